// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/form.h"

namespace app {

struct WindowLinks;

enum class WindowEvent { Load, Activate, Unload };
QString toString(WindowEvent event);

// The program's fixed set of windows, each known by its name and existing at most once.
// Show and Unload run the forms' handlers synchronously, nested inside the calling handler.
// Which window is active is the registry's call: it changes when Show activates a window or when
// the pupil presses in a window; platform activation reports only count when they are not the
// echo of our own Show.
class WindowRegistry : public QObject, public Navigator, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    WindowRegistry();
    ~WindowRegistry() override;

    void add(std::unique_ptr<Form> form);
    // A form made only when its window is first asked for, so that what it reads (a figure's
    // declaration) is not read at start-up; `make` may give none, and the window then cannot
    // be shown.
    void add(const QString& name, std::function<std::unique_ptr<Form>()> make);
    Form* form(const QString& name) const;
    QStringList formNames() const;

    void show(const QString& name) override;
    void unload(const QString& name) override;
    const canvas::Canvas* surfaceOf(const QString& name) const override;

    toolkit::LiveWindow* liveWindow(const QString& name) const;
    bool isOpen(const QString& name) const { return liveWindow(name) != nullptr; }
    QStringList openWindows() const;
    QString activeWindow() const { return m_active; }

    // The windows the pupil may ask for next, most likely first. At idle, one at a time, the
    // registry builds up to `limit` of them in advance from their layouts, hidden, with no
    // native window (so that no screen reader meets them before their time) and not loaded: a
    // Show of one of them then runs its Load and shows it, as it would a window built on the spot,
    // without the building. Windows no longer foreseen are let go.
    void setForesight(std::function<QStringList(const WindowRegistry&)> foresight, int limit);
    // Windows are still to be built in advance (a pupil's next click comes much later; a
    // benchmark waits for it).
    bool buildingAhead() const;
    // The windows built in advance, waiting to be shown.
    QStringList readyWindows() const;
    // The window being built or built in advance for this name; null when there is none.
    toolkit::LiveWindow* windowBuiltAhead(const QString& name) const;

    // Every Load, Activate and Unload, as it runs; for tests and for the robustness suite.
    void setTrace(std::function<void(WindowEvent, const QString&)> trace) {
        m_trace = std::move(trace);
    }

    // The pupil pressed a mouse button in this window (before the press reaches its control).
    void pupilPressedIn(const QString& name);
    // The platform says this window became active.
    void platformActivated(const QString& name);

Q_SIGNALS:
    // The last open window was unloaded and the handler that unloaded it has returned with no
    // window open again: the program ends.
    void lastWindowUnloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accessibilityActiveChanged(bool active) override;

private:
    class Events;
    // Marks a handler, Show or Unload as running: the program's end is decided only when the
    // outermost one returns, since a handler may unload the last window and show the next one
    // (REFAIRE, CONTINUER with the main menu closed).
    class Running {
    public:
        explicit Running(WindowRegistry& registry) : m_registry(registry) {
            ++m_registry.m_running;
        }
        ~Running() {
            if (--m_registry.m_running == 0)
                m_registry.handlersReturned();
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        WindowRegistry& m_registry;
    };
    // What a window built in advance was built for: shown when any of it has changed, it would
    // not be the window built on the spot.
    struct BuiltFor {
        const toolkit::WindowLayout* layout = nullptr;
        double scale = 0;
        QRect screen;
        qint64 palette = 0;
        QString font;
        bool operator==(const BuiltFor&) const = default;
    };
    struct Slot {
        // Made from `make` at the first need of it.
        mutable std::unique_ptr<Form> form;
        mutable std::function<std::unique_ptr<Form>()> make;
        QPointer<toolkit::LiveWindow> window;
        Events* events = nullptr;  // owned by the live window
        bool unloading = false;
        // Built in advance, hidden, not loaded; `readyFor` says for what.
        QPointer<toolkit::LiveWindow> ready;
        BuiltFor readyFor;
        bool surfaceAhead = false;  // its figure's surface is made in advance too
    };

    Form* formOf(const Slot& slot) const;
    // The layout its live window is built from; null, with a warning when `warn`, if it has
    // none it can be shown with.
    const toolkit::WindowLayout* usableLayout(const Form& form, bool warn) const;
    BuiltFor builtFor(const toolkit::WindowLayout* layout) const;
    void create(Slot& slot);
    void buildAhead();
    // What is left to do of a window built in advance; none once it is ready to be shown.
    enum class StepAhead { Controls, Surface, NativeWindow };
    std::optional<StepAhead> nextStepAhead(const Slot& slot) const;
    void letReadyGo(Slot& slot);
    // Lights on the companion figure what the text under the pupil's pointer or focus names.
    void watchStatements(toolkit::LiveWindow& window, const WindowLinks& links);
    void present(Slot& slot);
    void makeActive(const QString& name);
    void switchToPartner();
    void trace(WindowEvent event, const QString& name) const;
    void handlersReturned();
    // The windows unloaded, hidden, are deleted once the windows shown since have painted.
    void deleteUnloaded();
    void endIfNothingOpen();

    std::map<QString, Slot> m_slots;
    QString m_active;
    QStringList m_pendingEchoes;
    // Where the keyboard was in each window when F6 left it, to come back there.
    std::map<QString, QPointer<QWidget>> m_focusLeftByF6;
    bool m_keyboardHelpSaid = false;
    bool m_pupilOnKeys = false;  // the pupil's last action was a key, not a press of the mouse
    std::function<void(WindowEvent, const QString&)> m_trace;
    std::function<QStringList(const WindowRegistry&)> m_foresight;
    int m_readyLimit = 0;
    QTimer m_idle;
    // The windows just shown that have not painted yet: nothing is built before they have.
    std::vector<QPointer<QWidget>> m_awaitingPaint;
    QTimer m_paintWait;  // in case one never paints (minimised, covered)
    std::vector<QPointer<toolkit::LiveWindow>> m_unloaded;
    int m_running = 0;
    bool m_lastUnloaded = false;
    bool m_activeUnloaded = false;  // the window unloaded had the keys
};

// What the pupil may ask for next, most likely first: from the window they work in, then from
// each window open, what its CONTINUER and REFAIRE show; then, in their order, what the entries
// of the open windows' menus show that is not open, each with the window it comes up with.
QStringList windowsLikelyNext(const WindowRegistry& registry);
// Enough for every window the menu can open (51 with seven examples): they hold 14 to 16 MiB
// of heap in all (bench_windows says how much at its start).
inline constexpr int kWindowsReadyAtMost = 64;

}  // namespace app
