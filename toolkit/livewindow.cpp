// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/livewindow.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "toolkit/units.h"

namespace toolkit {

// ---- ClientArea ----

ClientArea::ClientArea(WindowEvents* events, QWidget* parent) : QWidget(parent), m_events(events) {
    setObjectName(QStringLiteral("clientArea"));
    setAutoFillBackground(true);
}

void ClientArea::setSurface(QWidget* surface) {
    m_surface = surface;
    if (!surface)
        return;
    surface->setGeometry(rect());
    surface->lower();
}

void ClientArea::resizeEvent(QResizeEvent* event) {
    if (m_surface)
        m_surface->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (!m_events)
        return;
    m_pressedHere = true;
    m_events->mousePressed(
        {event->button(), event->modifiers(),
         QPointF(pixelsToTwips(event->position().x()), pixelsToTwips(event->position().y()))});
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_events)
        return;
    m_events->mouseReleased(
        {event->button(), event->modifiers(),
         QPointF(pixelsToTwips(event->position().x()), pixelsToTwips(event->position().y()))});
    // A click on the background is a press and a release on it, as the pupil means it.
    if (std::exchange(m_pressedHere, false) && rect().contains(event->position().toPoint()))
        m_events->backgroundClicked();
}

// ---- LiveWindow ----

namespace {

Qt::WindowFlags flagsFor(const WindowLayout& layout) {
    if (layout.style == WindowStyle::Companion)
        return Qt::Tool | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (layout.controlBox) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (layout.minButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (layout.maxButton)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

}  // namespace

LiveWindow::LiveWindow(const WindowLayout& layout, WindowEvents* events)
    : QWidget(nullptr, flagsFor(layout)), m_layout(layout), m_events(events) {
    setObjectName(layout.name);
    setWindowTitle(layout.caption);
    setAccessibleName(layout.caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (layout.style == WindowStyle::Companion) {
        // A companion comes to the front without taking the keyboard from its activity window.
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!layout.menu.empty()) {
        m_menuBar = new QMenuBar(this);
        m_menuBar->setNativeMenuBar(false);
        for (const MenuEntryLayout& entry : layout.menu) {
            if (entry.entries.empty()) {
                QAction* action = m_menuBar->addAction(entry.caption);
                action->setObjectName(entry.name);
                connect(action, &QAction::triggered, this, [this, entry] {
                    if (m_events)
                        m_events->menuChosen(entry);
                });
            } else {
                QMenu* menu = m_menuBar->addMenu(entry.caption);
                menu->setObjectName(entry.name);
                buildMenu(menu, entry);
            }
        }
        column->setMenuBar(m_menuBar);
    }
    m_client = new ClientArea(events, this);
    QPalette palette = m_client->palette();
    palette.setColor(QPalette::Window, layout.backColor);
    if (layout.foreColor)
        palette.setColor(QPalette::WindowText, *layout.foreColor);
    m_client->setPalette(palette);
    // The window's font serves its drawing and the controls that take it; a window of pictures
    // alone (the main menu) has no use for it, and finding the family is not free.
    const bool picturesOnly =
        !layout.drawing && std::all_of(layout.controls.begin(), layout.controls.end(), [](auto& c) {
            return c.kind == ControlKind::Image || c.kind == ControlKind::PictureBox ||
                   c.kind == ControlKind::Line;
        });
    if (!picturesOnly)
        m_client->setFont(screenFont(layout.font));
    column->addWidget(m_client, 1);

    for (const ControlLayout& control : layout.controls)
        addControl(control);

    setGeometryTwips(layout.geometry);
}

LiveWindow::~LiveWindow() {
    delete m_dragOutline;
}

void LiveWindow::setEvents(WindowEvents* events) {
    m_events = events;
    m_client->setEvents(events);
}

void LiveWindow::buildMenu(QMenu* menu, const MenuEntryLayout& parent) {
    for (const MenuEntryLayout& entry : parent.entries) {
        if (!entry.entries.empty()) {
            QMenu* sub = menu->addMenu(entry.caption);
            sub->setObjectName(entry.name);
            buildMenu(sub, entry);
            continue;
        }
        QAction* action = menu->addAction(entry.caption);
        action->setObjectName(entry.name);
        connect(action, &QAction::triggered, this, [this, entry] {
            if (m_events)
                m_events->menuChosen(entry);
        });
    }
}

QWidget* LiveWindow::addControl(const ControlLayout& layout) {
    QWidget* widget = nullptr;
    switch (layout.kind) {
        case ControlKind::CommandButton: {
            auto* button = new CommandButton(layout, m_client);
            const ControlId id{layout.name, layout.index};
            connect(button, &QPushButton::clicked, this, [this, id] {
                if (m_events)
                    m_events->buttonClicked(id);
            });
            widget = button;
            break;
        }
        case ControlKind::TextBox:
            widget = new TextBox(layout, this, m_client);
            break;
        case ControlKind::Image:
        case ControlKind::PictureBox:
            widget = new PictureControl(layout, m_client);
            break;
        case ControlKind::Line:
            widget = new LineControl(layout, m_client);
            break;
        case ControlKind::RichTextBox:
            widget = new RichTextView(layout, m_client);
            break;
    }
    if (layout.kind != ControlKind::Line)
        widget->setGeometry(twipsToPixels(layout.geometry));
    m_controls.push_back({{layout.name, layout.index}, widget});
    return widget;
}

QWidget* LiveWindow::control(const QString& name, int index) const {
    for (const Entry& entry : m_controls)
        if (entry.id.index == index && entry.id.name == name)
            return entry.widget;
    return nullptr;
}

TextBox* LiveWindow::textBox(const QString& name, int index) const {
    return qobject_cast<TextBox*>(control(name, index));
}

CommandButton* LiveWindow::button(const QString& name, int index) const {
    return qobject_cast<CommandButton*>(control(name, index));
}

ControlId LiveWindow::idOf(const QWidget* widget) const {
    for (const Entry& entry : m_controls)
        if (entry.widget == widget)
            return entry.id;
    return {};
}

void LiveWindow::setControlGeometry(QWidget* widget, const QRectF& twips) {
    if (widget)
        widget->setGeometry(twipsToPixels(twips));
}

QRectF LiveWindow::controlGeometry(QWidget* widget) const {
    if (!widget)
        return {};
    const QRect g = widget->geometry();
    return {pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()),
            pixelsToTwips(g.height())};
}

void LiveWindow::setGeometryTwips(const QRectF& twips) {
    const QRect pixels = twipsToPixels(twips);
    move(pixels.topLeft());
    resize(pixels.width(), pixels.height() + (m_menuBar ? m_menuBar->sizeHint().height() : 0));
    m_geometryTwips = twips;
    m_geometryPixels = pixels;
}

QRectF LiveWindow::geometryTwips() const {
    // The top-level's own size, not the client area's: that one is laid out only once shown.
    const QRect g = geometry();
    const int menuHeight = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    const QSize client(g.width(), g.height() - menuHeight);
    QRectF twips(pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(client.width()),
                 pixelsToTwips(client.height()));
    if (g.topLeft() == m_geometryPixels.topLeft())
        twips.moveTopLeft(m_geometryTwips.topLeft());
    if (client == m_geometryPixels.size())
        twips.setSize(m_geometryTwips.size());
    return twips;
}

void LiveWindow::closeEvent(QCloseEvent* event) {
    // The form decides: its Unload handler runs, then the registry destroys the window.
    event->ignore();
    if (m_events && m_layout.controlBox && m_layout.style != WindowStyle::Companion)
        m_events->closeRequested();
}

void LiveWindow::changeEvent(QEvent* event) {
    if (m_events && event->type() == QEvent::ActivationChange && isActiveWindow())
        m_events->platformActivated();
    QWidget::changeEvent(event);
}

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
    DragArgs args;
    args.source = m_dragSource;
    args.state = state;
    const QPoint clientPos = m_client->mapFromGlobal(globalPos);
    QWidget* target = controlAt(clientPos);
    // A disabled control takes no drag events: they belong to the window, as with a press.
    if (target && !target->isEnabled())
        target = nullptr;
    args.targetWidget = target;
    const QPoint local = target ? target->mapFromGlobal(globalPos) : clientPos;
    args.position = QPointF(pixelsToTwips(local.x()), pixelsToTwips(local.y()));
    if (target)
        args.target = idOf(target);
    return args;
}

void LiveWindow::dragStarted(TextBox* source, QPoint globalPos) {
    if (!m_events || !source || !source->isVisible() || !source->isEnabled())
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
    m_dragOutline = outline;
    m_dragLastTarget = nullptr;
    dragMoved(globalPos);
}

void LiveWindow::dragMoved(QPoint globalPos) {
    if (!m_dragSource)
        return;
    if (m_dragOutline)
        m_dragOutline->move(m_client->mapFromGlobal(globalPos - m_dragOffset));
    DragArgs args = dragArgsAt(globalPos, DragState::Over);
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
    if (!m_dragSource)
        return;
    const DragArgs args = dragArgsAt(globalPos, DragState::Over);
    delete m_dragOutline;
    m_dragLastTarget = nullptr;
    // The source is kept until the drop has been delivered: the handler reads its text and Tag.
    m_events->dragDropped(args);
    m_dragSource = nullptr;
}

void LiveWindow::cancelDrag() {
    delete m_dragOutline;
    m_dragSource = nullptr;
    m_dragLastTarget = nullptr;
}

}  // namespace toolkit
