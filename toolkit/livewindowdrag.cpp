// SPDX-License-Identifier: GPL-3.0-or-later
// The drag of text boxes inside a live window, by the mouse and by the keyboard.
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "toolkit/accessibility.h"
#include "toolkit/livewindow.h"
#include "toolkit/units.h"

namespace toolkit {

// ---- the automatic drag of text boxes ----

QWidget* LiveWindow::controlAt(QPoint clientPos) const {
    QWidget* w = m_client->childAt(clientPos);
    while (w && w != m_client) {
        for (const Entry& entry : m_controls)
            if (entry.widget == w)
                return w;
        w = w->parentWidget();
    }
    return nullptr;
}

DragArgs LiveWindow::dragArgsAt(QPoint globalPos, DragState state) const {
    return dragArgsOver(controlAt(m_client->mapFromGlobal(globalPos)), globalPos, state);
}

DragArgs LiveWindow::dragArgsOver(QWidget* target, QPoint globalPos, DragState state) const {
    DragArgs args;
    args.source = m_dragSource;
    args.state = state;
    // A disabled or kept control takes no drag events: they belong to the window, as with a
    // press.
    if (const auto* box = qobject_cast<TextBox*>(target); box && box->isKept())
        target = nullptr;
    if (target && !target->isEnabled())
        target = nullptr;
    args.targetWidget = target;
    const QPoint local =
        target ? target->mapFromGlobal(globalPos) : m_client->mapFromGlobal(globalPos);
    args.position = QPointF(pixelsToTwips(local.x()), pixelsToTwips(local.y()));
    if (target)
        args.target = idOf(target);
    return args;
}

void LiveWindow::dragStarted(TextBox* source, QPoint globalPos) {
    if (!m_events || !source || !source->isVisible() || !source->isEnabled() || source->isKept())
        return;
    cancelDrag();
    m_dragSource = source;
    m_dragOffset = globalPos - source->mapToGlobal(QPoint(0, 0));
    auto* outline = new QFrame(m_client);
    outline->setObjectName(QStringLiteral("dragOutline"));
    outline->setFrameShape(QFrame::Box);
    outline->setLineWidth(std::max(1, int(scaleFactor())));
    outline->setStyleSheet(
        QStringLiteral("QFrame { border: %1px dashed black; background: transparent; }")
            .arg(std::max(1, int(scaleFactor()))));
    outline->setAttribute(Qt::WA_TransparentForMouseEvents);
    outline->setGeometry(QRect(m_client->mapFromGlobal(globalPos - m_dragOffset), source->size()));
    outline->show();
    outline->raise();
    // A companion panel stays above the activity's controls, the dragged outline included.
    for (auto* panel : m_client->findChildren<LiveWindow*>(QString(), Qt::FindDirectChildrenOnly))
        panel->raise();
    m_dragOutline = outline;
    m_dragLastTarget = nullptr;
    dragMoved(globalPos);
}

void LiveWindow::dragMoved(QPoint globalPos) {
    if (m_dragSource)
        moveOver(controlAt(m_client->mapFromGlobal(globalPos)), globalPos);
}

void LiveWindow::moveOver(QWidget* over, QPoint globalPos) {
    if (m_dragOutline)
        m_dragOutline->move(m_client->mapFromGlobal(globalPos - m_dragOffset));
    DragArgs args = dragArgsOver(over, globalPos, DragState::Over);
    QWidget* target = args.targetWidget;
    if (target != m_dragLastTarget) {
        if (m_dragLastTarget) {
            DragArgs leave = args;
            leave.targetWidget = m_dragLastTarget;
            leave.target = idOf(m_dragLastTarget);
            leave.position = QPointF(pixelsToTwips(m_dragLastTarget->mapFromGlobal(globalPos).x()),
                                     pixelsToTwips(m_dragLastTarget->mapFromGlobal(globalPos).y()));
            leave.state = DragState::Leave;
            m_dragLastTarget = target;
            m_events->dragOver(leave);
            if (!m_dragSource)
                return;  // the handler ended the drag
        }
        m_dragLastTarget = target;
        args.state = DragState::Enter;
    }
    m_events->dragOver(args);
}

void LiveWindow::dragReleased(QPoint globalPos) {
    if (m_dragSource)
        releaseOver(controlAt(m_client->mapFromGlobal(globalPos)), globalPos);
}

void LiveWindow::releaseOver(QWidget* over, QPoint globalPos) {
    const DragArgs args = dragArgsOver(over, globalPos, DragState::Over);
    delete m_dragOutline;
    m_dragLastTarget = nullptr;
    // The source is kept until the drop has been delivered: the handler reads its text and Tag.
    m_events->dragDropped(args);
    m_dragSource = nullptr;
    m_carried = false;
}

void LiveWindow::cancelDrag() {
    delete m_dragOutline;
    m_carried = false;
    m_dragSource = nullptr;
    m_dragLastTarget = nullptr;
}

// ---- the keyboard's drag ----

namespace {

// How long "refusé" stays over a box that a drop from the keyboard left as it was.
constexpr int kRefusalShownMs = 1500;

// "refusé" over the box's top edge, in white on dark red, for a moment: a keyboard pupil sees the
// drop refused where the mouse pupil sees the box stay as it was.
void showRefusal(QWidget* target) {
    QWidget* parent = target->parentWidget();
    if (!parent)
        return;
    for (auto* old :
         parent->findChildren<QLabel*>(QStringLiteral("refusal"), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    auto* mark = new QLabel(QStringLiteral("refusé"), parent);
    mark->setObjectName(QStringLiteral("refusal"));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: #a00000; padding: 1px "
                       "4px; font-weight: bold; }"));
    mark->adjustSize();
    const QRect box = target->geometry();
    mark->move(std::max(0, box.right() - mark->width()), std::max(0, box.top() - mark->height()));
    mark->show();
    mark->raise();
    QTimer::singleShot(kRefusalShownMs, mark, &QObject::deleteLater);
}

bool showsNothing(const TextBox& box) {
    const QString shown = displayText(box.text()).simplified();
    return shown.isEmpty() || shown == QLatin1String("?");
}

}  // namespace

void LiveWindow::pickUp(TextBox* source) {
    if (!source || !source->isDraggable())
        return;
    // A box still to fill holds nothing to carry; a kept one stays where it is.
    if (showsNothing(*source)) {
        announce(this, QStringLiteral("rien à prendre : case vide"));
        return;
    }
    if (source->isKept()) {
        announce(this, QStringLiteral("rien à prendre : ") + source->spokenText());
        return;
    }
    dragStarted(source, source->mapToGlobal(source->rect().center()));
    if (m_dragSource != source)
        return;
    m_carried = true;
    markCarried(source);
    announce(this, QStringLiteral("pris : ") + displayText(source->text()).simplified());
}

// Carried by the keys, the statement stays where it was picked up, framed thick in blue under a
// "pris" tab, so that it shows from anywhere in the window while the keys go to its box; the
// mouse's faint outline follows the pointer instead. Each stop the keys reach says what is held.
void LiveWindow::markCarried(TextBox* source) {
    if (!m_dragOutline)
        return;
    const int line = std::max(3, int(3 * scaleFactor()));
    m_dragOutline->setStyleSheet(
        QStringLiteral("QFrame { border: %1px solid #0000c0; background: transparent; }")
            .arg(line));
    m_dragOutline->setGeometry(
        QRect(m_client->mapFromGlobal(source->mapToGlobal(QPoint(0, 0))), source->size())
            .adjusted(-line, -line, line, line));
    auto* tab = new QLabel(QStringLiteral("pris"), m_dragOutline);
    tab->setObjectName(QStringLiteral("carriedTab"));
    tab->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: #0000c0; padding: 0px 4px; font-weight: bold; }"));
    tab->adjustSize();
    tab->move(0, 0);
    tab->show();
}

void LiveWindow::dropOn(QWidget* target) {
    if (!isCarrying())
        return;
    const QWidget* at = target ? target : m_client;
    const QPoint globalPos = at->mapToGlobal(at->rect().center());
    const int announced = announcementCount();
    const QString nameBefore = target ? target->accessibleName() : QString();
    const QPointer<QWidget> dropped(target);
    const QPointer<TextBox> source(m_dragSource);
    // Dropped where it was picked up, the box has not moved: no move to report.
    if (target != m_dragLastTarget)
        moveOver(target, globalPos);
    if (m_dragSource)
        releaseOver(target, globalPos);
    if (!dropped)
        return;
    // What the drop made of the box, unless the window said it already; a box left as it was
    // refused it.
    auto* box = qobject_cast<TextBox*>(dropped.data());
    const bool changed = dropped->accessibleName() != nameBefore;
    if (!changed && box && box != source) {
        showRefusal(box);
        // Said with what the window said of the drop (the hint it gives), in one sentence: of two
        // said at once, a screen reader lets only the last be heard.
        const QString refused = QStringLiteral("refusé : ") + box->spokenText();
        announce(this, announcementCount() == announced
                           ? refused
                           : refused + QStringLiteral(". ") + lastAnnouncement());
        return;
    }
    if (announcementCount() != announced)
        return;
    if (changed)
        announce(dropped, box ? box->spokenText() : dropped->accessibleName());
}

void LiveWindow::putBack() {
    if (!isCarrying())
        return;
    const QString text = displayText(m_dragSource->text()).simplified();
    cancelDrag();
    announce(this, QStringLiteral("reposé : ") + text);
}

}  // namespace toolkit
