// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard in a live window: the program's own keys, the order of Tab and the frame that
// shows the focus.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "toolkit/livewindow.h"
#include "toolkit/livewindowparts.h"
#include "toolkit/units.h"

namespace toolkit {

LiveWindow* nearestLiveWindow(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* window = qobject_cast<LiveWindow*>(w))
            return window;
        if (w->isWindow() && qobject_cast<QDialog*>(w))
            return nullptr;
    }
    return nullptr;
}

namespace {

bool isCloseKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_F4 &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

// A key is offered to the focus widget and then to its parents: only the first counts.
bool isFirstReceiver(const QWidget* widget) {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? widget == focus : widget->isWindow();
}

}  // namespace

void KeyboardRouter::ensure() {
    static KeyboardRouter* router = [] {
        auto* r = new KeyboardRouter(qApp);
        qApp->installEventFilter(r);
        connect(qApp, &QApplication::focusChanged, r, [](QWidget* old, QWidget* now) {
            for (QWidget* w : {old, now})
                if (LiveWindow* window = nearestLiveWindow(w)) {
                    window->focusChanged();
                    // A panel's host shows no frame of its own while the panel has the focus.
                    if (auto* host = qobject_cast<LiveWindow*>(window->window());
                        host && host != window)
                        host->focusChanged();
                }
        });
        return r;
    }();
    Q_UNUSED(router);
}

bool KeyboardRouter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    LiveWindow* window = nearestLiveWindow(widget);
    if (!window) {
        // Alt+F4 in a dialog closes the dialog, as its close box would, where no window manager
        // takes the key first (Wayland compositors leave it to the program).
        QWidget* dialog = widget->window();
        if (type == QEvent::KeyPress && isCloseKey(static_cast<QKeyEvent*>(event)) &&
            qobject_cast<QDialog*>(dialog) && isFirstReceiver(widget)) {
            dialog->close();
            return true;
        }
        return false;
    }
    if (type != QEvent::KeyPress) {
        // The mouse ends the showing of the focus in the whole window, its panels included.
        QWidget* top = window->window();
        if (auto* topWindow = qobject_cast<LiveWindow*>(top))
            topWindow->setKeyboardInUse(false);
        for (LiveWindow* inside : top->findChildren<LiveWindow*>())
            inside->setKeyboardInUse(false);
        return false;
    }
    if (!isFirstReceiver(widget))
        return false;
    return window->keyPressed(widget, static_cast<QKeyEvent*>(event));
}

namespace {

// The frame around the control that has the keyboard focus: blue outside, white inside, so that it
// shows on the program's pale, grey and black grounds alike. Drawn over the window, never in it.
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("focusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    static int thickness() { return 3 * std::max(1, int(std::lround(scaleFactor()))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int t = thickness();
        const int inner = t / 3;
        const QRect r = rect();
        const QRegion band = QRegion(r).subtracted(QRegion(r.adjusted(t, t, -t, -t)));
        painter.setClipRegion(band);
        painter.fillRect(r, QColor(0, 0, 255));
        painter.setClipRegion(QRegion(r.adjusted(t - inner, t - inner, inner - t, inner - t))
                                  .subtracted(QRegion(r.adjusted(t, t, -t, -t))));
        painter.fillRect(r, Qt::white);
    }
};

}  // namespace

QWidget* newFocusFrame(QWidget* parent) {
    return new FocusFrame(parent);
}

QWidget* LiveWindow::controlOf(QWidget* widget) const {
    for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        if (w == m_client->surface())
            return w;
        for (const Entry& entry : m_controls)
            if (entry.widget == w)
                return w;
    }
    return nullptr;
}

QWidget* LiveWindow::focusedControl() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && nearestLiveWindow(focus) == this ? controlOf(focus) : nullptr;
}

bool LiveWindow::keyPressed(QWidget* receiver, QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    setKeyboardInUse(true);
    if (m_dragSource && !m_carried)
        return false;  // the mouse is dragging
    const bool plain = modifiers == Qt::NoModifier;
    if (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        QWidget* control = controlOf(receiver);
        if (isCarrying()) {
            dropOn(control == m_client->surface() ? nullptr : control);
            return true;
        }
        if (auto* box = qobject_cast<TextBox*>(control); box && box->isDraggable()) {
            pickUp(box);
            return true;
        }
        return false;
    }
    if (plain && key == Qt::Key_Escape) {
        if (isCarrying()) {
            putBack();
            return true;
        }
        if (m_escapeKey == EscapeKey::Closes) {
            close();
            return true;
        }
        return false;
    }
    if (key == Qt::Key_F4 && modifiers == Qt::AltModifier) {
        // A panel has no close box: the window it stands in closes, as its close box would.
        if (auto* top = qobject_cast<LiveWindow*>(window()))
            top->close();
        return true;
    }
    if (m_menuBar && plain && key == Qt::Key_F10) {
        openMenuBar();
        return true;
    }
    if (m_menuBar && key == Qt::Key_Alt) {
        setMnemonicsShown(true);
        return false;
    }
    if (m_menuBar && modifiers == Qt::AltModifier && event->text().size() == 1) {
        const QChar wanted = event->text().at(0).toUpper();
        for (QAction* action : m_menuBar->actions()) {
            if (action->property("mnemonic").toChar() != wanted)
                continue;
            setMnemonicsShown(true);
            if (action->menu())
                m_menuBar->setActiveAction(action);
            else
                action->trigger();
            return true;
        }
    }
    return false;
}

// ---- the keyboard focus ----

void sortInReadingOrder(std::vector<QWidget*>& controls) {
    std::stable_sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) {
        const QRect ga = a->geometry(), gb = b->geometry();
        return std::pair(ga.top(), ga.left()) < std::pair(gb.top(), gb.left());
    });
}

void LiveWindow::setKeyboardGroups(std::vector<std::vector<QWidget*>> groups) {
    m_keyboardGroups.clear();
    for (const auto& group : groups)
        m_keyboardGroups.emplace_back(group.begin(), group.end());
    if (isVisible())
        applyKeyboardOrder();
}

void LiveWindow::applyKeyboardOrder() {
    std::vector<std::vector<QWidget*>> groups;
    if (m_keyboardGroups.empty()) {
        std::vector<QWidget*> boxes, others;
        for (const Entry& entry : m_controls) {
            QWidget* w = entry.widget;
            if (!w || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            auto* box = qobject_cast<TextBox*>(w);
            (box && box->isDraggable() ? boxes : others).push_back(w);
        }
        groups = {boxes, others};
    } else {
        for (const auto& group : m_keyboardGroups) {
            std::vector<QWidget*>& g = groups.emplace_back();
            for (QWidget* w : group)
                if (w)
                    g.push_back(w);
        }
    }
    if (QWidget* surface = m_client->surface())
        groups.push_back({surface});
    QWidget* previous = m_client;
    for (std::vector<QWidget*>& group : groups) {
        sortInReadingOrder(group);
        for (QWidget* w : group) {
            QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
}

void LiveWindow::focusFirstControl() {
    const std::vector<QWidget*> stops = tabStops(TabStops::OwnControls);
    (stops.empty() ? m_client : stops.front())->setFocus(Qt::TabFocusReason);
}

void LiveWindow::setKeyboardInUse(bool inUse) {
    if (m_keyboardInUse == inUse)
        return;
    m_keyboardInUse = inUse;
    if (!inUse)
        setMnemonicsShown(false);
    focusChanged();
    Q_EMIT keyboardInUseChanged(inUse);
}

void LiveWindow::focusChanged() {
    QWidget* control = focusedControl();
    if (m_focusFrame) {
        if (control && m_keyboardInUse && isActiveWindow()) {
            const int t = FocusFrame::thickness();
            QRect around = control->geometry().adjusted(-t, -t, t, t);
            // A control that fills a companion's panel (its figure) has no room for the frame
            // inside: drawn there, the frame would hide the figure's text along its edges. It
            // goes round the panel, in its activity window.
            QWidget* frameParent = m_client;
            if (isPanel() && !m_client->rect().contains(around) && parentWidget()) {
                frameParent = parentWidget();
                around = geometry().adjusted(-t, -t, t, t);
            }
            if (m_focusFrame->parentWidget() != frameParent)
                m_focusFrame->setParent(frameParent);
            m_focusFrame->setGeometry(around.intersected(frameParent->rect()));
            m_focusFrame->show();
            m_focusFrame->raise();
        } else {
            m_focusFrame->hide();
        }
    }
    if (control != m_lastFocused) {
        m_lastFocused = control;
        showToolTipOf(control);
        Q_EMIT focusedControlChanged(control);
    }
}

// The keys show what the pointer would: a control reached by them shows its tooltip under it,
// where it covers neither the control nor the pointer's place above it; the next stop takes it
// away. A screen reader hears it as the control's description.
void LiveWindow::showToolTipOf(QWidget* control) {
    if (control && m_keyboardInUse && isActiveWindow() && !control->toolTip().isEmpty()) {
        QToolTip::showText(control->mapToGlobal(QPoint(0, control->height() + 2)),
                           control->toolTip(), control);
        m_toolTipShown = true;
    } else if (m_toolTipShown) {
        QToolTip::hideText();
        m_toolTipShown = false;
    }
}

std::vector<QWidget*> LiveWindow::tabStops(TabStops which) {
    applyKeyboardOrder();
    std::vector<QWidget*> stops;
    for (QWidget* w = m_client->nextInFocusChain(); w != m_client; w = w->nextInFocusChain()) {
        if (nearestLiveWindow(w) == this && w->isVisibleTo(this) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            stops.push_back(w);
    }
    if (which == TabStops::OwnControls)
        return stops;
    // The companions standing in the window come after its own controls, as they stand to
    // their right.
    for (auto* panel : m_client->findChildren<LiveWindow*>(QString(), Qt::FindDirectChildrenOnly))
        if (panel->isVisibleTo(this)) {
            const std::vector<QWidget*> more = panel->tabStops(TabStops::OwnControls);
            stops.insert(stops.end(), more.begin(), more.end());
        }
    return stops;
}

bool LiveWindow::focusNextPrevChild(bool next) {
    // Tab goes through the whole window, its companion's panel after its own controls.
    if (auto* host = isPanel() ? nearestLiveWindow(parentWidget()) : nullptr)
        return host->focusNextPrevChild(next);
    const std::vector<QWidget*> stops = tabStops(TabStops::WithPanels);
    if (stops.empty())
        return false;
    const auto at = std::find(stops.begin(), stops.end(), QApplication::focusWidget());
    std::size_t index = 0;
    if (at == stops.end())
        index = next ? 0 : stops.size() - 1;
    else if (next)
        index = (std::size_t(at - stops.begin()) + 1) % stops.size();
    else
        index = (std::size_t(at - stops.begin()) + stops.size() - 1) % stops.size();
    // The window Tab lands in shows its focus frame, a companion's panel as much as this window.
    if (LiveWindow* to = nearestLiveWindow(stops[index]))
        to->setKeyboardInUse(true);
    stops[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void LiveWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (isFixedBox(m_layout) && isWindow()) {
        // Some window managers draw a minimise box whatever the window asks (they ignore the
        // Motif hints): as a box torn off the menu it came from, it gets none. Told once its
        // native window exists, before it is mapped.
        setAttribute(Qt::WA_X11NetWmWindowTypeMenu);
    }
    if (isWindow())
        watchMinimising();
    applyKeyboardOrder();
    // A companion's panel never takes the keyboard from its activity window by being shown.
    if (isPanel())
        return;
    // Nothing has the focus until the pupil presses Tab: the first press reaches the first
    // control, and no control looks chosen when the window opens.
    if (!focusWidget())
        m_client->setFocus(Qt::OtherFocusReason);
}

}  // namespace toolkit
