// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/robustness/pupil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/chain.h"
#include "writing/proofdata.h"

namespace robustness {
namespace {

// Carries out one random user event per call on the program's open windows and returns a text
// saying what was done. act() chooses the event; the helpers it calls find a target and send it
// through Qt Test or through Qt itself. A press and its release are separate calls joined by
// m_hold, which keeps the window, the button and the box being dragged. Choices are drawn from one
// seeded generator, so adding, removing or reordering a draw changes the events that follow for
// the same seed. Texts are mostly built before the event is sent, because handling it may destroy
// the objects they name.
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

// Walks submenus recursively and appends to leaves without clearing it. An action that opens a
// submenu is not itself added, only the entries below it.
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

// Qt counts a control as visible only if its ancestors are shown too. The result may be empty, and
// callers must test for that before drawing an index, since below(0) would ask for a range from 0
// to -1.
template <typename T>
std::vector<T*> visibleControls(toolkit::LiveWindow* window) {
    std::vector<T*> found = window->controlsOf<T>();
    std::erase_if(found, [](T* control) { return !control->isVisible(); });
    return found;
}

// A key as a keyboard types it: the modifiers pressed first, then the key, then all let go, each
// event sent to the window that has the keys at that moment. Qt Test's keyClick sends the whole
// sequence to the window it was given, which the first of them may have destroyed: Alt closes a
// text's context menu, which Qt deletes once closed, and the key after it went to freed memory.
void typeAsKeyboard(QWindow* to, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // Turns null by itself when the window is destroyed, so a later event in the sequence cannot
    // reach a dead window.
    const QPointer<QWindow> first(to);
    // Evaluated again for each event, because the one before may have moved the focus. The window
    // passed in serves only when no window has the focus.
    const auto target = [&first]() -> QWindow* {
        if (QWindow* focus = QGuiApplication::focusWindow())
            return focus;
        return first.data();
    };
    static constexpr std::pair<Qt::KeyboardModifier, Qt::Key> kModifierKeys[] = {
        {Qt::ShiftModifier, Qt::Key_Shift},
        {Qt::ControlModifier, Qt::Key_Control},
        {Qt::AltModifier, Qt::Key_Alt},
    };
    const auto send = [&target](bool press, Qt::Key code, Qt::KeyboardModifiers held,
                                const QString& text) {
        // With no focus window and the first one gone, the event is dropped and the rest of the
        // sequence still runs.
        if (QWindow* window = target())
            QTest::simulateEvent(window, press, code, held, text, false);
    };
    Qt::KeyboardModifiers held;
    for (const auto& [modifier, modifierKey] : kModifierKeys)
        if (modifiers & modifier) {
            // The modifier's own press goes out before it joins held. For Shift+Tab, Shift is
            // pressed with no modifier held, then Backtab is pressed and released with Shift held.
            send(true, modifierKey, held, {});
            held |= modifier;
        }
    // A zero means the key has no ASCII character, and the event then carries an empty text.
    const char ascii = QTest::keyToAscii(key);
    const QString text = ascii ? QString(QChar::fromLatin1(ascii)) : QString();
    send(true, key, held, text);
    send(false, key, held, text);
    // Modifiers are let go in the reverse order of their presses. Each one is still in held during
    // its own release and is removed just after.
    for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys); ++it)
        if (modifiers & it->first) {
            send(false, it->second, held, {});
            held &= ~it->first;
        }
}

}  // namespace

// Rolls 0 to 15 give the left button (80%), 16 to 18 the right (15%) and 19 the middle (5%).
Qt::MouseButton Pupil::anyButton() {
    const int roll = below(20);
    return roll < 16 ? Qt::LeftButton : roll < 19 ? Qt::RightButton : Qt::MiddleButton;
}

Qt::KeyboardModifiers Pupil::anyModifiers() {
    return chance(0.1) ? Qt::ShiftModifier : Qt::NoModifier;
}

// Returns an empty name when nothing is open, and draws no number in that case. Callers look the
// name up and test the window they get.
QString Pupil::randomOpenWindow() {
    const QStringList open = m_session.registry().openWindows();
    return open.isEmpty() ? QString() : open.at(below(int(open.size())));
}

QString Pupil::act() {
    // Comes before the dialog test, so a button that is down is still moved or released while a
    // dialog is up. It also means that act() cannot start a second press before the release.
    if (m_hold)
        return moveOrRelease();
    // A dialog holds the program: only what is in it answers the pupil.
    if (QWidget* dialog = QApplication::activeModalWidget())
        return actInDialog(dialog);
    // The bounds below are cumulative: a menu entry has 10 chances in 100, a press 40, a button
    // click 16, a double-click 3, a close 4, a switch 4, a proof 3, and a key the remaining 20.
    // Widening one range narrows the next.
    const int roll = below(100);
    if (roll < 10)
        return chooseMenuEntry();
    if (roll < 50)
        return press();
    if (roll < 66)
        return clickButton();
    if (roll < 69)
        return doubleClick();
    if (roll < 73)
        return closeBox();
    if (roll < 77)
        return switchWindow();
    if (roll < 80)
        return writeProof();
    return pressKey();
}

QString Pupil::typeKey(QWindow* to) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    static const Key keys[] = {
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},
        {Qt::Key_Return, Qt::NoModifier, "Enter"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"},
        {Qt::Key_F6, Qt::NoModifier, "F6"},
        {Qt::Key_F10, Qt::NoModifier, "F10"},
        {Qt::Key_Left, Qt::NoModifier, "Left"},
        {Qt::Key_Right, Qt::NoModifier, "Right"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Down, Qt::ShiftModifier, "Shift+Down"},
        {Qt::Key_F4, Qt::AltModifier, "Alt+F4"},
        {Qt::Key_P, Qt::ControlModifier, "Ctrl+P"},
    };
    // The 4 extra values stand for a letter. With 13 keys in the table the roll runs from 0 to 16:
    // 0 to 12 pick a key, 13 to 16 a letter, about one time in four.
    const int roll = below(int(std::size(keys)) + 4);
    if (roll < int(std::size(keys))) {
        const Key& key = keys[roll];
        typeAsKeyboard(to, key.key, key.modifiers);
        return QString::fromLatin1(key.name);
    }
    // A letter: a point's name on a figure, an entry's key with Alt, a name typed in a dialog.
    const char letter = char('A' + below(26));
    const bool alt = chance(0.3);
    // Relies on Qt numbering its letter keys in sequence: C is 2 after A, so it becomes Key_A + 2,
    // which is Key_C. No Shift is sent, although the returned name is a capital.
    typeAsKeyboard(to, Qt::Key(Qt::Key_A + (letter - 'A')), alt ? Qt::AltModifier : Qt::NoModifier);
    return (alt ? QStringLiteral("Alt+") : QString()) + QLatin1Char(letter);
}

QString Pupil::pressKey() {
    QWindow* to = QGuiApplication::focusWindow();
    if (!to) {
        const QString name = randomOpenWindow();
        toolkit::LiveWindow* window = m_session.registry().liveWindow(name);
        if (!window)
            return QStringLiteral("nothing open");
        // Without a focus window the key goes to the native window of the top-level that contains
        // the chosen one.
        to = window->window()->windowHandle();
    }
    // Named before the key: Alt+F4 may close the window.
    const QString where = to->objectName().isEmpty() ? to->title() : to->objectName();
    return QStringLiteral("key %1 in %2").arg(typeKey(to), where);
}

QString Pupil::actInDialog(QWidget* dialog) {
    // The pupil saves only where the storm lets it: back in the documents folder before acting.
    if (auto* files = qobject_cast<QFileDialog*>(dialog);
        files && !m_documents.isEmpty() &&
        files->directory().absolutePath() != QDir(m_documents).absolutePath())
        files->setDirectory(m_documents);
    // Read before any event, since a click or a key may close and destroy the dialog.
    const QString name = dialog->metaObject()->className();
    // Three times in ten a button is clicked. Otherwise, or when the dialog has no button that is
    // both visible and enabled, control falls through to a key.
    if (chance(0.3)) {
        std::vector<QAbstractButton*> buttons;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->isEnabled())
                buttons.push_back(button);
        if (!buttons.empty()) {
            QAbstractButton* button = buttons[below(int(buttons.size()))];
            const QString what = QStringLiteral("click %1 in %2").arg(button->text(), name);
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            return what;
        }
    }
    QWindow* to = QGuiApplication::focusWindow();
    if (!to)
        to = dialog->window()->windowHandle();
    return QStringLiteral("key %1 in %2").arg(typeKey(to), name);
}

QString Pupil::chooseMenuEntry() {
    toolkit::LiveWindow* menu = m_session.registry().liveWindow(kMenu);
    // Without an open menu window, a menu bar or any entry in it, the turn becomes a press, so
    // act() still does something.
    if (!menu || !menu->menuBar())
        return press();
    QList<QAction*> leaves;
    leafActions(menu->menuBar()->actions(), leaves);
    if (leaves.isEmpty())
        return press();
    QAction* entry = leaves.at(below(int(leaves.size())));
    const QString what = QStringLiteral("menu ") + entry->objectName();
    // Activates the entry directly, without opening its menu and without a mouse or key event.
    entry->trigger();
    return what;
}

// Returns a point in the top-level's coordinates and writes into where what was aimed at. The
// tests are a cascade over one roll: a kind of target that is absent passes the roll on to the
// next test. A roll of 30 in a window with no visible text box tries the buttons, then the
// figure's points, then the whole figure, and the background last.
QPoint Pupil::pointIn(toolkit::LiveWindow* window, QString* where, bool mayLeave) {
    // In the top-level's coordinates: a companion is a panel of its activity window.
    const auto inWindow = [window](QWidget* w, QPoint local) {
        return w->mapTo(window->window(), local);
    };
    const auto anywhereIn = [this](QWidget* w) {
        // The minimum of 1 keeps the range valid for a widget of zero width or height, which then
        // yields coordinate 0.
        return QPoint(below(std::max(1, w->width())), below(std::max(1, w->height())));
    };
    const int roll = below(100);
    // Only moveOrRelease() allows this branch. When it is allowed, it takes rolls 0 to 11 from the
    // text boxes, whose share falls from 40 to 28 in 100.
    if (mayLeave && roll < 12) {
        // Released or dragged outside the window: the window keeps the mouse and sees far-away
        // coordinates, up to the far side of a large desktop.
        const int reach = chance(0.5) ? 200 : 20000;
        // The range reaches beyond both sides and includes the window itself. With a reach of 200
        // and a width of 640, x runs from -200 to 839.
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
            // Points drawn more than once are kept as often as they were drawn, which makes them
            // likelier to be chosen.
            for (const canvas::DrawOp& op : ops)
                if (op.kind == canvas::DrawOp::Kind::PSet)
                    dots.push_back(op.from);
            if (!dots.empty()) {
                const QPointF dot = surface->toWidget(dots[below(int(dots.size()))]);
                // below(7) - 3 shifts each coordinate by -3 to 3 pixels, so a dot at x = 100.6
                // rounds to 101 and gives 98 to 104.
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
    // Set before the event is sent, so that isHolding() and act() already see the button as down
    // while the press is being handled.
    m_hold = Hold{window, name, button, {}};
    QTest::mousePress(window->window()->windowHandle(), button, anyModifiers(), p);
    // Filled in only if the press really started a drag. An empty name turns off the drag check in
    // moveOrRelease().
    if (window->isDragging() && window->draggedBox())
        m_hold->dragged = toolkit::toString(window->draggedBox()->id());
    return QStringLiteral("press %1 in %2 at %3 %4").arg(buttonName(button), name, where, at(p));
}

QString Pupil::moveOrRelease() {
    toolkit::LiveWindow* window = m_hold->window;
    // The pointer is null if the window was destroyed; a hidden window counts as gone too. m_hold
    // stays set either way, since only a release ends it.
    if (!window || !window->isVisible()) {
        // The window under the button went away: the release reaches whatever is on screen.
        const QString other = randomOpenWindow();
        // With no window open the menu is shown first, so that there is a window to receive the
        // event.
        if (other.isEmpty())
            m_session.registry().show(kMenu);
        window = m_session.registry().liveWindow(other.isEmpty() ? kMenu : other);
    }
    // Named before the event: a release that clicks a button may destroy the window.
    const QString name = window->name();
    QString where;
    const QPoint p = pointIn(window, &where, true);
    // Six times in ten the button stays down, so a press is followed by 1.5 moves on average
    // before its release.
    if (chance(0.6)) {
        QTest::mouseMove(window->window()->windowHandle(), p);
        toolkit::LiveWindow* pressed = m_hold->window;
        // Looks at the window that was pressed, which may differ from the one that got the move. A
        // drag is expected to go on only while that window exists and is visible. The box's name
        // is kept, so later moves add the fault again until the release.
        if (!m_hold->dragged.isEmpty() && pressed && pressed->isVisible() && !pressed->isDragging())
            m_faults << QStringLiteral("the drag of %1 in %2 ended with the button still held")
                            .arg(m_hold->dragged, m_hold->name);
        return QStringLiteral("move in %1 to %2 %3").arg(name, where, at(p));
    }
    // Copied out first because the reset destroys the Hold. The reset comes before the event, so
    // code run by the release sees no button held.
    const Qt::MouseButton button = m_hold->button;
    m_hold.reset();
    QTest::mouseRelease(window->window()->windowHandle(), button, anyModifiers(), p);
    return QStringLiteral("release %1 in %2 at %3 %4").arg(buttonName(button), name, where, at(p));
}

QString Pupil::clickButton() {
    // Buttons of all open windows go into one list, so a window with many visible buttons is
    // clicked more often than one with few.
    std::vector<toolkit::CommandButton*> buttons;
    for (const QString& name : m_session.registry().openWindows())
        for (toolkit::CommandButton* b :
             visibleControls<toolkit::CommandButton>(m_session.registry().liveWindow(name)))
            buttons.push_back(b);
    if (buttons.empty())
        return press();
    toolkit::CommandButton* button = buttons[below(int(buttons.size()))];
    QWidget* top = button->window();
    // Expects the button to sit two levels below its LiveWindow. If the cast fails the click is
    // still sent, and the text shows a question mark for the window.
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
    // Goes through Qt's close event, which a window may refuse; the returned text is the same
    // either way.
    window->close();
    return QStringLiteral("close box of ") + name;
}

// Runs complete drags within a single call and never sets m_hold, so isHolding() does not report
// them. With no proof open, or no stored data for the one chosen, a key is pressed instead.
QString Pupil::writeProof() {
    QStringList proofs;
    for (const app::ExampleChain& chain : app::exampleChains())
        if (const QString name = chain[app::Activity::Writing].window.toString();
            m_session.registry().isOpen(name))
            proofs << name;
    if (proofs.isEmpty())
        return pressKey();
    const QString name = proofs.at(below(int(proofs.size())));
    const QPointer<toolkit::LiveWindow> window = m_session.registry().liveWindow(name);
    const writing::ProofData* proof = writing::storedProof(name);
    if (!proof)
        return pressKey();
    // A drop may end the activity and its window with it.
    const QPointer<QWindow> handle = window->window()->windowHandle();
    for (const writing::AnswerRow& answer : proof->answerKey) {
        // Checked again for each row, because the release of the row before may have destroyed
        // either one; both pointers then read as null.
        if (!handle || !window)
            break;
        toolkit::TextBox* from = window->textBox(proof->sourceArray, answer.source);
        toolkit::TextBox* onto = window->textBox(proof->slotArray, answer.slot);
        // A row whose sentence or line is missing or hidden is skipped, and the rows after it are
        // still tried.
        if (!from || !onto || !from->isVisible() || !onto->isVisible())
            continue;
        const QPoint grip = from->mapTo(window->window(), from->rect().center());
        const QPoint drop = onto->mapTo(window->window(), onto->rect().center());
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        // A short step comes before the jump to the line: from a grip at (100, 50) the pointer
        // goes to (104, 53), then straight to the drop.
        QTest::mouseMove(handle, grip + QPoint(4, 3));
        QTest::mouseMove(handle, drop);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, drop);
    }
    // The button is looked up only if the window outlived the drops, and clicked only if it is
    // found and visible and the native window still exists.
    if (toolkit::CommandButton* verify =
            window ? window->button(QStringLiteral("Command2")) : nullptr;
        handle && verify && verify->isVisible())
        QTest::mouseClick(handle, Qt::LeftButton, {},
                          verify->mapTo(window->window(), verify->rect().center()));
    return QStringLiteral("the proof of %1 written whole, then VERIFIER").arg(name);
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
