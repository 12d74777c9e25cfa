// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/robustness/pupil.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace robustness {
namespace {

QString at(QPoint p) {
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

QString buttonName(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton:
            return QStringLiteral("right");
        case Qt::MiddleButton:
            return QStringLiteral("middle");
        default:
            return QStringLiteral("left");
    }
}

void leafActions(const QList<QAction*>& actions, QList<QAction*>& leaves) {
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            leafActions(action->menu()->actions(), leaves);
        else
            leaves << action;
    }
}

template <typename T>
std::vector<T*> visibleControls(toolkit::LiveWindow* window) {
    std::vector<T*> found = window->controlsOf<T>();
    std::erase_if(found, [](T* control) { return !control->isVisible(); });
    return found;
}

}  // namespace

Qt::MouseButton Pupil::anyButton() {
    const int roll = below(20);
    return roll < 16 ? Qt::LeftButton : roll < 19 ? Qt::RightButton : Qt::MiddleButton;
}

Qt::KeyboardModifiers Pupil::anyModifiers() {
    return chance(0.1) ? Qt::ShiftModifier : Qt::NoModifier;
}

QString Pupil::randomOpenWindow() {
    const QStringList open = m_session.registry().openWindows();
    return open.isEmpty() ? QString() : open.at(below(int(open.size())));
}

QString Pupil::act() {
    if (m_hold)
        return moveOrRelease();
    const int roll = below(100);
    if (roll < 12)
        return chooseMenuEntry();
    if (roll < 62)
        return press();
    if (roll < 82)
        return clickButton();
    if (roll < 86)
        return doubleClick();
    if (roll < 91)
        return closeBox();
    return switchWindow();
}

QString Pupil::chooseMenuEntry() {
    toolkit::LiveWindow* menu = m_session.registry().liveWindow(kMenu);
    if (!menu || !menu->menuBar())
        return press();
    QList<QAction*> leaves;
    leafActions(menu->menuBar()->actions(), leaves);
    if (leaves.isEmpty())
        return press();
    QAction* entry = leaves.at(below(int(leaves.size())));
    const QString what = QStringLiteral("menu ") + entry->objectName();
    entry->trigger();
    return what;
}

QPoint Pupil::pointIn(toolkit::LiveWindow* window, QString* where, bool mayLeave) {
    // In the top-level's coordinates: a companion is a panel of its activity window.
    const auto inWindow = [window](QWidget* w, QPoint local) {
        return w->mapTo(window->window(), local);
    };
    const auto anywhereIn = [this](QWidget* w) {
        return QPoint(below(std::max(1, w->width())), below(std::max(1, w->height())));
    };
    const int roll = below(100);
    if (mayLeave && roll < 12) {
        // Released or dragged outside the window: the window keeps the mouse and sees far-away
        // coordinates, up to the far side of a large desktop.
        const int reach = chance(0.5) ? 200 : 20000;
        const QPoint p(below(2 * reach + window->width()) - reach,
                       below(2 * reach + window->height()) - reach);
        *where = QStringLiteral("outside");
        return p;
    }
    if (roll < 40) {
        const auto boxes = visibleControls<toolkit::TextBox>(window);
        if (!boxes.empty()) {
            toolkit::TextBox* box = boxes[below(int(boxes.size()))];
            *where = toolkit::toString(box->id());
            return inWindow(box, anywhereIn(box));
        }
    }
    if (roll < 50) {
        const auto buttons = visibleControls<toolkit::CommandButton>(window);
        if (!buttons.empty()) {
            toolkit::CommandButton* button = buttons[below(int(buttons.size()))];
            *where = toolkit::toString(button->id());
            return inWindow(button, anywhereIn(button));
        }
    }
    if (canvas::Canvas* surface = m_session.registry().form(window->name())->surface()) {
        if (roll < 80) {
            // On or next to a point of the figure, where the presses grab and the releases pile
            // points onto each other.
            const std::vector<canvas::DrawOp> ops = surface->recordedSinceCls();
            std::vector<QPointF> dots;
            for (const canvas::DrawOp& op : ops)
                if (op.kind == canvas::DrawOp::Kind::PSet)
                    dots.push_back(op.from);
            if (!dots.empty()) {
                const QPointF dot = surface->toWidget(dots[below(int(dots.size()))]);
                const QPoint near(int(std::lround(dot.x())) + below(7) - 3,
                                  int(std::lround(dot.y())) + below(7) - 3);
                *where = QStringLiteral("figure point");
                return inWindow(surface, near);
            }
        }
        *where = QStringLiteral("figure");
        return inWindow(surface, anywhereIn(surface));
    }
    *where = QStringLiteral("background");
    return inWindow(window->clientArea(), anywhereIn(window->clientArea()));
}

QString Pupil::press() {
    const QString name = randomOpenWindow();
    toolkit::LiveWindow* window = m_session.registry().liveWindow(name);
    if (!window)
        return QStringLiteral("nothing open");
    QString where;
    const QPoint p = pointIn(window, &where, false);
    const Qt::MouseButton button = anyButton();
    m_hold = Hold{window, name, button, {}};
    QTest::mousePress(window->window()->windowHandle(), button, anyModifiers(), p);
    if (window->isDragging() && window->draggedBox())
        m_hold->dragged = toolkit::toString(window->draggedBox()->id());
    return QStringLiteral("press %1 in %2 at %3 %4").arg(buttonName(button), name, where, at(p));
}

QString Pupil::moveOrRelease() {
    toolkit::LiveWindow* window = m_hold->window;
    if (!window || !window->isVisible()) {
        // The window under the button went away: the release reaches whatever is on screen.
        const QString other = randomOpenWindow();
        if (other.isEmpty())
            m_session.registry().show(kMenu);
        window = m_session.registry().liveWindow(other.isEmpty() ? kMenu : other);
    }
    // Named before the event: a release that clicks a button may destroy the window.
    const QString name = window->name();
    QString where;
    const QPoint p = pointIn(window, &where, true);
    if (chance(0.6)) {
        QTest::mouseMove(window->window()->windowHandle(), p);
        toolkit::LiveWindow* pressed = m_hold->window;
        if (!m_hold->dragged.isEmpty() && pressed && pressed->isVisible() && !pressed->isDragging())
            m_faults << QStringLiteral("the drag of %1 in %2 ended with the button still held")
                            .arg(m_hold->dragged, m_hold->name);
        return QStringLiteral("move in %1 to %2 %3").arg(name, where, at(p));
    }
    const Qt::MouseButton button = m_hold->button;
    m_hold.reset();
    QTest::mouseRelease(window->window()->windowHandle(), button, anyModifiers(), p);
    return QStringLiteral("release %1 in %2 at %3 %4").arg(buttonName(button), name, where, at(p));
}

QString Pupil::clickButton() {
    std::vector<toolkit::CommandButton*> buttons;
    for (const QString& name : m_session.registry().openWindows())
        for (toolkit::CommandButton* b :
             visibleControls<toolkit::CommandButton>(m_session.registry().liveWindow(name)))
            buttons.push_back(b);
    if (buttons.empty())
        return press();
    toolkit::CommandButton* button = buttons[below(int(buttons.size()))];
    QWidget* top = button->window();
    auto* window = qobject_cast<toolkit::LiveWindow*>(button->parentWidget()->parentWidget());
    const QString what =
        QStringLiteral("click %1 of %2")
            .arg(toolkit::toString(button->id()), window ? window->name() : QStringLiteral("?"));
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(top, button->rect().center()));
    return what;
}

QString Pupil::doubleClick() {
    const QString name = randomOpenWindow();
    toolkit::LiveWindow* window = m_session.registry().liveWindow(name);
    if (!window)
        return QStringLiteral("nothing open");
    QString where;
    const QPoint p = pointIn(window, &where, false);
    QTest::mouseDClick(window->window()->windowHandle(), Qt::LeftButton, {}, p);
    return QStringLiteral("double-click in %1 at %2 %3").arg(name, where, at(p));
}

QString Pupil::closeBox() {
    const QString name = randomOpenWindow();
    toolkit::LiveWindow* window = m_session.registry().liveWindow(name);
    if (!window)
        return QStringLiteral("nothing open");
    window->close();
    return QStringLiteral("close box of ") + name;
}

QString Pupil::switchWindow() {
    const QString name = randomOpenWindow();
    toolkit::LiveWindow* window = m_session.registry().liveWindow(name);
    if (!window)
        return QStringLiteral("nothing open");
    // The desktop hands the activation to the window (task bar, Alt+Tab).
    window->activateWindow();
    return QStringLiteral("switch to ") + name;
}

}  // namespace robustness
