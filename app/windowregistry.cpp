// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windowregistry.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QScreen>
#include <QWindow>

#include "app/chain.h"
#include "app/statementlinks.h"
#include "canvas/canvas.h"
#include "canvas/keyboardcursor.h"
#include "toolkit/accessibility.h"
#include "toolkit/keyboardhelp.h"
#include "toolkit/logging.h"
#include "toolkit/presence.h"
#include "toolkit/units.h"

namespace app {

namespace {

// How long the program is quiet after the pupil's last action before it builds ahead, and how
// long one slice of that building lasts.
constexpr std::chrono::milliseconds kQuiet{40};
constexpr std::chrono::microseconds kSlice{2000};
// The windows foreseen first (what CONTINUER and REFAIRE show) whose figure's surface is made in
// advance, its image the size of the screen: the others make theirs at the click.
constexpr qsizetype kSurfacesAheadAtMost = 4;

// Whether a screen reader may be listening, as the platform last said, heard from the program's
// start: a screen reader may have come before the first registry.
class ScreenReaderWatch final : public QAccessible::ActivationObserver {
public:
    ScreenReaderWatch() { QAccessible::installActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override { m_listening = active; }
    bool listening() const { return m_listening || QAccessible::isActive(); }

private:
    bool m_listening = false;
};

ScreenReaderWatch& screenReaders() {
    static auto* watch = new ScreenReaderWatch;
    return *watch;
}

[[maybe_unused]] const bool kScreenReadersHeardFromTheStart = (screenReaders(), true);

}  // namespace

QString toString(WindowEvent event) {
    switch (event) {
        case WindowEvent::Load:
            return QStringLiteral("Load");
        case WindowEvent::Activate:
            return QStringLiteral("Activate");
        case WindowEvent::Unload:
            return QStringLiteral("Unload");
    }
    return {};
}

// Carries a live window's events to its form. It dies with the window; once the window has been
// unloaded it passes nothing on, so a late event never reaches a form whose window is gone.
class WindowRegistry::Events : public QObject, public toolkit::WindowEvents {
public:
    Events(WindowRegistry* registry, Form* form, QObject* owner)
        : QObject(owner), m_registry(registry), m_form(form) {}
    void detach() { m_detached = true; }

    void backgroundClicked() override { forward(&Form::onClick); }
    void buttonClicked(const toolkit::ControlId& id) override { forward(&Form::onButtonClick, id); }
    void mousePressed(const toolkit::MouseArgs& args) override {
        forward(&Form::onMouseDown, args);
    }
    void mouseReleased(const toolkit::MouseArgs& args) override { forward(&Form::onMouseUp, args); }
    void dragOver(const toolkit::DragArgs& args) override { forward(&Form::onDragOver, args); }
    void dragDropped(const toolkit::DragArgs& args) override { forward(&Form::onDragDrop, args); }
    void menuChosen(const toolkit::MenuEntryLayout& entry) override {
        forward(&Form::onMenuClick, entry);
    }
    void closeRequested() override {
        if (!m_detached)
            m_registry->unload(m_form->name());
    }
    void platformActivated() override {
        if (!m_detached)
            m_registry->platformActivated(m_form->name());
    }

private:
    // Runs one of the form's handlers, as a handler of the registry's.
    template <typename... Args>
    void forward(void (Form::*handler)(const Args&...), const Args&... args) {
        if (!m_detached) {
            const Running running(*m_registry);
            (m_form->*handler)(args...);
        }
    }

    WindowRegistry* m_registry;
    Form* m_form;
    bool m_detached = false;
};

WindowRegistry::WindowRegistry() {
    QAccessible::installActivationObserver(this);
    // The style would keep pictures of the buttons keyed by their window's palette, which is new
    // with every window shown: none would be found again, and Qt 6.4 never frees their keys.
    QPixmapCache::setCacheLimit(0);
    if (qApp)
        qApp->installEventFilter(this);
    // A window is built in advance only once the program has been quiet for a moment after what
    // the pupil did, a slice at a time: a zero timer runs once the events waiting have been
    // handled, so a key or a click waits for one slice at most.
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &WindowRegistry::buildAhead);
    m_paintWait.setSingleShot(true);
    m_paintWait.setInterval(1000);
    connect(&m_paintWait, &QTimer::timeout, this, [this] {
        m_awaitingPaint.clear();
        deleteUnloaded();
        if (m_foresight)
            m_idle.start(kQuiet);
    });
}

WindowRegistry::~WindowRegistry() {
    QAccessible::removeActivationObserver(this);
    if (qApp)
        qApp->removeEventFilter(this);
    // All detached first: a companion's panel, and its events, die with the window it stands in.
    for (auto& [name, slot] : m_slots)
        if (slot.window && slot.events)
            slot.events->detach();
    for (auto& [name, slot] : m_slots) {
        delete slot.window.data();
        delete slot.ready.data();
    }
    for (const QPointer<toolkit::LiveWindow>& window : m_unloaded)
        delete window.data();
}

void WindowRegistry::add(std::unique_ptr<Form> form) {
    const QString name = form->name();
    form->m_navigator = this;
    m_slots[name].form = std::move(form);
}

void WindowRegistry::add(const QString& name, std::function<std::unique_ptr<Form>()> make) {
    Slot& slot = m_slots[name];
    slot.form.reset();
    slot.make = std::move(make);
}

Form* WindowRegistry::formOf(const Slot& slot) const {
    if (slot.make) {
        const auto make = std::move(slot.make);
        slot.make = nullptr;
        slot.form = make();
        if (slot.form)
            slot.form->m_navigator = const_cast<WindowRegistry*>(this);
    }
    return slot.form.get();
}

Form* WindowRegistry::form(const QString& name) const {
    const auto it = m_slots.find(name);
    return it == m_slots.end() ? nullptr : formOf(it->second);
}

QStringList WindowRegistry::formNames() const {
    QStringList names;
    for (const auto& [name, slot] : m_slots)
        names << name;
    return names;
}

toolkit::LiveWindow* WindowRegistry::liveWindow(const QString& name) const {
    const auto it = m_slots.find(name);
    return it == m_slots.end() ? nullptr : it->second.window.data();
}

const canvas::Canvas* WindowRegistry::surfaceOf(const QString& name) const {
    const auto it = m_slots.find(name);
    return it == m_slots.end() || !it->second.window ? nullptr : it->second.form->surface();
}

QStringList WindowRegistry::openWindows() const {
    QStringList open;
    for (const auto& [name, slot] : m_slots)
        if (slot.window)
            open << name;
    return open;
}

void WindowRegistry::trace(WindowEvent event, const QString& name) const {
    if (m_trace)
        m_trace(event, name);
}

const toolkit::WindowLayout* WindowRegistry::usableLayout(const Form& form, bool warn) const {
    const toolkit::WindowLayout* layout = form.layout();
    if (!layout) {
        if (warn)
            qCWarning(toolkit::lcContent, "no stored layout for the window %s",
                      qUtf8Printable(form.name()));
        return nullptr;
    }
    if (form.drawsFigure() && !layout->drawing) {
        if (warn)
            qCWarning(toolkit::lcContent, "the layout of %s has no drawing",
                      qUtf8Printable(form.name()));
        return nullptr;
    }
    return layout;
}

WindowRegistry::BuiltFor WindowRegistry::builtFor(const toolkit::WindowLayout* layout) const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return {layout, toolkit::scaleFactor(), screen ? screen->availableGeometry() : QRect(),
            QApplication::palette().cacheKey(), QApplication::font().toString()};
}

namespace {

// The figure's surface of a window that draws, under its controls.
canvas::Canvas* addSurface(toolkit::LiveWindow& window) {
    canvas::CanvasSetup setup = canvas::CanvasSetup::fromLayout(window.layout());
    // A maximised window is larger than its stored client area: the image is made at once for
    // the size the window is about to take.
    setup.expectedClientTwips = window.clientSizeTwips();
    auto* surface = new canvas::Canvas(setup, window.clientArea());
    surface->setAccessibleName(QStringLiteral("figure"));
    new canvas::KeyboardCursor(surface);
    window.clientArea()->setSurface(surface);
    return surface;
}

canvas::Canvas* surfaceOfWindow(const toolkit::LiveWindow& window) {
    return qobject_cast<canvas::Canvas*>(window.clientArea()->surface());
}

}  // namespace

void WindowRegistry::create(Slot& slot) {
    Form* form = slot.form.get();
    const toolkit::WindowLayout* layout = usableLayout(*form, true);
    if (!layout)
        return;
    // The window built in advance, if it is still the one that would be built now.
    toolkit::LiveWindow* window = std::exchange(slot.ready, nullptr);
    if (window && slot.readyFor != builtFor(layout)) {
        delete window;
        window = nullptr;
    }
    if (window)
        window->finishBuilding();
    else
        window = new toolkit::LiveWindow(*layout, nullptr);
    // The window exists from here on: a Show of it from inside its own Load only brings it
    // forward (the wrap-up pages rely on it).
    slot.window = window;
    slot.events = new Events(this, form, window);
    window->setEvents(slot.events);
    form->m_window = window;
    if (layout->drawing) {
        canvas::Canvas* surface = surfaceOfWindow(*window);
        if (!surface)
            surface = addSurface(*window);
        Events* events = slot.events;
        QObject::connect(surface, &canvas::Canvas::mouseDown, events,
                         [events](Qt::MouseButton b, Qt::KeyboardModifiers m, QPointF p) {
                             events->mousePressed({b, m, p});
                         });
        QObject::connect(surface, &canvas::Canvas::mouseUp, events,
                         [events](Qt::MouseButton b, Qt::KeyboardModifiers m, QPointF p) {
                             events->mouseReleased({b, m, p});
                         });
        form->m_surface = surface;
    }
    if (const WindowLinks* links = storedLinks(form->name()))
        watchStatements(*window, *links);
    trace(WindowEvent::Load, form->name());
    form->onLoad();
}

void WindowRegistry::watchStatements(toolkit::LiveWindow& window, const WindowLinks& links) {
    auto* presence = new toolkit::Presence(&window, [this, &window, &links](QWidget* on) {
        QStringList objects;
        if (auto* box = qobject_cast<toolkit::TextBox*>(on))
            objects = objectsNamedBy(links, window.layout(), *box).value_or(QStringList());
        if (Form* figure = form(links.figure); figure && figure->isOpen())
            figure->onStatementLit(objects);
    });
    for (toolkit::TextBox* box : window.controlsOf<toolkit::TextBox>())
        presence->watch(box);
}

void WindowRegistry::show(const QString& name) {
    const Running running(*this);
    const auto it = m_slots.find(name);
    if (it == m_slots.end()) {
        qCWarning(toolkit::lcWindows, "no window is called %s", qUtf8Printable(name));
        return;
    }
    Slot& slot = it->second;
    if (!formOf(slot)) {
        qCWarning(toolkit::lcContent, "no form can be made for the window %s",
                  qUtf8Printable(name));
        return;
    }
    if (!slot.window)
        create(slot);
    // Load may have unloaded the window again.
    if (slot.window)
        present(slot);
}

namespace {

// A window opened with the keys takes them at its first stop, framed, so that a screen reader
// reads its statement after its title; opened with the mouse, it shows nothing of the keyboard.
void focusOnOpening(toolkit::LiveWindow& window) {
    window.setKeyboardInUse(true);
    window.focusFirstControl();
}

}  // namespace

void WindowRegistry::present(Slot& slot) {
    toolkit::LiveWindow* window = slot.window;
    const QString name = slot.form->name();
    const bool opening = !window->isVisible();
    // The window that led here may be gone already (a CONTINUER unloads it first): the pupil's
    // last key or press tells how they came.
    const bool byKeyboard = m_pupilOnKeys;
    const bool companion = window->layout().style == toolkit::WindowStyle::Companion;
    // A companion stands in its activity window's client area, above the activity's controls.
    toolkit::LiveWindow* host = companion ? liveWindow(slot.form->activityWindow()) : nullptr;
    if (host)
        window->dockInto(host);
    else if (companion)
        window->undock();
    // The top-level that has to come forward: a panel comes with its host.
    toolkit::LiveWindow* top = host ? host : window;
    top->restoreFromMinimised();
    if (!window->isVisible()) {
        if (m_foresight) {
            m_awaitingPaint.push_back(window->window());
            m_paintWait.start();
        }
        if (window->layout().maximized)
            window->showMaximized();
        else
            window->show();
    }
    window->raise();
    if (host) {
        host->raise();
        // The host's activation is only the echo of this Show: the companion is the active one.
        if (QApplication::activeWindow() != host) {
            // Chosen again, the pair comes forward where the desktop has no way of asking.
            if (opening)
                host->activateWindow();
            else
                host->comeForward();
            if (!m_pendingEchoes.contains(host->name()))
                m_pendingEchoes << host->name();
        }
    } else if (!companion) {
        if (opening)
            window->activateWindow();
        else
            window->comeForward();
        m_pendingEchoes << name;
        if (opening && byKeyboard)
            focusOnOpening(*window);
    }
    makeActive(name);
}

void WindowRegistry::makeActive(const QString& name) {
    if (m_active == name)
        return;
    m_active = name;
    const auto it = m_slots.find(name);
    if (it == m_slots.end() || !it->second.window)
        return;
    Slot& slot = it->second;
    trace(WindowEvent::Activate, name);
    slot.form->onActivate();
}

void WindowRegistry::unload(const QString& name) {
    const Running running(*this);
    const auto it = m_slots.find(name);
    if (it == m_slots.end() || !it->second.window || it->second.unloading)
        return;
    Slot& slot = it->second;
    slot.unloading = true;
    trace(WindowEvent::Unload, name);
    slot.form->onUnload();
    slot.unloading = false;
    toolkit::LiveWindow* window = slot.window;
    if (!window)
        return;
    slot.window = nullptr;
    slot.events->detach();
    slot.events = nullptr;
    slot.form->m_window = nullptr;
    slot.form->m_surface = nullptr;
    if (m_active == name)
        m_active.clear();
    m_pendingEchoes.removeAll(name);
    window->cancelDrag();
    // A companion still open in the model must not die with the window it stood in; one
    // already unloaded goes with it.
    for (auto* panel : window->clientArea()->findChildren<toolkit::LiveWindow*>(
             QString(), Qt::FindDirectChildrenOnly))
        if (liveWindow(panel->name()) == panel)
            panel->undock();
    if (window->isActiveWindow())
        m_activeUnloaded = true;
    window->hide();
    // Not deleted at once: the handler that unloaded it may be running inside one of its
    // controls, and the windows it shows paint first (deleting a window takes longer than
    // painting one).
    m_unloaded.push_back(window);
    if (openWindows().isEmpty())
        m_lastUnloaded = true;
}

void WindowRegistry::setForesight(std::function<QStringList(const WindowRegistry&)> foresight,
                                  int limit) {
    m_foresight = std::move(foresight);
    m_readyLimit = std::max(0, limit);
    m_idle.start(kQuiet);
}

bool WindowRegistry::buildingAhead() const {
    // Waiting for a window just shown to paint is waiting to build too.
    return m_idle.isActive() || m_paintWait.isActive();
}

QStringList WindowRegistry::readyWindows() const {
    QStringList ready;
    for (const auto& [name, slot] : m_slots)
        if (slot.ready && !nextStepAhead(slot))
            ready << name;
    return ready;
}

toolkit::LiveWindow* WindowRegistry::windowBuiltAhead(const QString& name) const {
    const auto it = m_slots.find(name);
    return it == m_slots.end() ? nullptr : it->second.ready.data();
}

void WindowRegistry::letReadyGo(Slot& slot) {
    delete slot.ready.data();
    slot.ready = nullptr;
}

void WindowRegistry::buildAhead() {
    if (m_running > 0 || !m_foresight)
        return;
    // The window the pupil asked for paints first.
    std::erase_if(m_awaitingPaint,
                  [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    if (!m_awaitingPaint.empty())
        return;
    m_paintWait.stop();
    QStringList wanted;
    for (const QString& name : m_foresight(*this))
        if (!wanted.contains(name) && m_slots.count(name))
            wanted << name;
    if (wanted.size() > m_readyLimit)
        wanted.erase(wanted.begin() + m_readyLimit, wanted.end());
    for (auto& [name, slot] : m_slots)
        if (slot.ready && !wanted.contains(name))
            letReadyGo(slot);
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        Slot& slot = m_slots.find(wanted[i])->second;
        // Only the most likely windows keep an image of their figure's size in advance.
        slot.surfaceAhead = i < kSurfacesAheadAtMost;
        if (slot.ready && !slot.surfaceAhead)
            if (canvas::Canvas* surface = surfaceOfWindow(*slot.ready)) {
                slot.ready->clientArea()->setSurface(nullptr);
                delete surface;
            }
    }
    for (const QString& name : wanted) {
        Slot& slot = m_slots.find(name)->second;
        const Form* form = formOf(slot);
        const toolkit::WindowLayout* layout = form ? usableLayout(*form, false) : nullptr;
        if (!layout)
            continue;
        const BuiltFor now = builtFor(layout);
        if (slot.ready && slot.readyFor == now && !nextStepAhead(slot))
            continue;
        if (!slot.ready || slot.readyFor != now) {
            letReadyGo(slot);
            slot.ready = new toolkit::LiveWindow(*layout, nullptr, toolkit::Building::InSlices);
            slot.readyFor = now;
        }
        switch (*nextStepAhead(slot)) {
            case StepAhead::Controls:
                slot.ready->buildFor(kSlice);
                break;
            case StepAhead::Surface:
                addSurface(*slot.ready);
                break;
            case StepAhead::NativeWindow:
                slot.ready->winId();
                // Told before it is mapped, as showing it would tell it.
                if (layout->maximized)
                    slot.ready->setWindowState(slot.ready->windowState() | Qt::WindowMaximized);
                break;
        }
        m_idle.start(0);
        return;
    }
}

std::optional<WindowRegistry::StepAhead> WindowRegistry::nextStepAhead(const Slot& slot) const {
    const toolkit::LiveWindow& window = *slot.ready;
    if (!window.isBuilt())
        return StepAhead::Controls;
    // The surface's image is made at idle too: at the click, a new image of the screen's size
    // would be mapped and filled page after page, the window unloaded still holding the old one.
    if (slot.surfaceAhead && window.layout().drawing && !surfaceOfWindow(window))
        return StepAhead::Surface;
    // Its native window as well, while no screen reader listens: a native window is among the
    // application's windows that a screen reader is shown, hidden or not.
    if (!screenReaders().listening() && window.isWindow() &&
        window.layout().style != toolkit::WindowStyle::Companion &&
        !window.testAttribute(Qt::WA_WState_Created))
        return StepAhead::NativeWindow;
    return std::nullopt;
}

void WindowRegistry::accessibilityActiveChanged(bool active) {
    if (!active)
        return;
    // A screen reader has come: the windows built in advance with their native windows would be
    // among the windows it is shown. They are built again without.
    for (auto& [name, slot] : m_slots)
        if (slot.ready && slot.ready->testAttribute(Qt::WA_WState_Created))
            letReadyGo(slot);
    if (m_foresight)
        m_idle.start(kQuiet);
}

void WindowRegistry::deleteUnloaded() {
    for (const QPointer<toolkit::LiveWindow>& window : std::exchange(m_unloaded, {}))
        if (window)
            window->deleteLater();
}

void WindowRegistry::handlersReturned() {
    endIfNothingOpen();
    std::erase_if(m_awaitingPaint,
                  [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    if (m_awaitingPaint.empty())
        deleteUnloaded();
    if (m_foresight)
        m_idle.start(kQuiet);
}

void WindowRegistry::endIfNothingOpen() {
    // The window that had the keys is gone and one window is left (the main menu): the keys go
    // to it at once, not after the desktop has looked for another. A handler that showed the
    // next window (REFAIRE, CONTINUER) has given them already.
    if (std::exchange(m_activeUnloaded, false)) {
        std::vector<toolkit::LiveWindow*> left;
        for (const auto& [name, slot] : m_slots)
            if (slot.window && slot.window->isWindow() && slot.window->isVisible())
                left.push_back(slot.window);
        if (left.size() == 1 && !left.front()->isActiveWindow()) {
            left.front()->takeKeys();
            // Only the echo of the close: a later Show is not to be undone by it.
            m_pendingEchoes << left.front()->name();
        }
    }
    if (std::exchange(m_lastUnloaded, false) && openWindows().isEmpty())
        Q_EMIT lastWindowUnloaded();
}

void WindowRegistry::pupilPressedIn(const QString& name) {
    const Running running(*this);
    m_pendingEchoes.clear();
    if (isOpen(name))
        makeActive(name);
}

void WindowRegistry::platformActivated(const QString& name) {
    const Running running(*this);
    if (m_pendingEchoes.removeOne(name))
        return;
    toolkit::LiveWindow* window = liveWindow(name);
    if (!window)
        return;
    // The host of the active companion is active on the platform; the model already knows.
    // A press in a panel of it (the pupil coming back by clicking the figure) is the press's
    // to report.
    for (auto* panel : window->clientArea()->findChildren<toolkit::LiveWindow*>(
             QString(), Qt::FindDirectChildrenOnly)) {
        if (!panel->isVisible())
            continue;
        if (panel->name() == m_active ||
            panel->rect().contains(panel->mapFromGlobal(QCursor::pos())))
            return;
    }
    makeActive(name);
}

void WindowRegistry::switchToPartner() {
    // The window the keyboard is in: a companion's panel counts as its own window.
    toolkit::LiveWindow* current = nullptr;
    for (QWidget* w = QApplication::focusWidget(); w && !current; w = w->parentWidget())
        current = qobject_cast<toolkit::LiveWindow*>(w);
    if (!current)
        current = qobject_cast<toolkit::LiveWindow*>(QApplication::activeWindow());
    if (!current || liveWindow(current->name()) != current)
        return;
    const QString name = current->name();
    QString partner = form(name)->activityWindow();
    if (partner.isEmpty())
        for (const auto& [other, slot] : m_slots)
            if (slot.window && slot.form->activityWindow() == name)
                partner = other;
    toolkit::LiveWindow* window = liveWindow(partner);
    if (!window)
        return;
    m_focusLeftByF6[name] = QApplication::focusWidget();
    // As a press in the other window would: it becomes the program's active window.
    pupilPressedIn(partner);
    if (!isOpen(partner))
        return;
    window->activateWindow();
    window->setKeyboardInUse(true);
    // Back where the pupil was in it, if that is still a stop; else at its first stop.
    QWidget* left = m_focusLeftByF6[partner];
    if (left && window->isAncestorOf(left) && left->isVisibleTo(window) && left->isEnabled() &&
        (left->focusPolicy() & Qt::TabFocus))
        left->setFocus(Qt::TabFocusReason);
    else
        window->focusFirstControl();
}

bool WindowRegistry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !m_awaitingPaint.empty() && watched->isWidgetType()) {
        const QWidget* painted = static_cast<QWidget*>(watched)->window();
        std::erase_if(m_awaitingPaint,
                      [painted](const QPointer<QWidget>& w) { return w == painted; });
        // The quiet counts from the end of that painting, not from its start: on a slow machine
        // the first paint alone can outlast it, and building would then delay what was drawn.
        if (m_awaitingPaint.empty())
            deleteUnloaded();
        if (m_awaitingPaint.empty())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_awaitingPaint.empty())
                        return;
                    m_paintWait.stop();
                    m_idle.start(kQuiet);
                },
                Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress) {
        m_pupilOnKeys = true;
        const auto* key = static_cast<QKeyEvent*>(event);
        // F6 goes between an activity window and its companion, once per press.
        QWidget* focus = QApplication::focusWidget();
        const bool once = watched->isWidgetType() &&
                          (focus ? watched == focus : static_cast<QWidget*>(watched)->isWindow());
        if (key->key() == Qt::Key_F6 && key->modifiers() == Qt::NoModifier && once) {
            switchToPartner();
            return true;
        }
        // F1, in any window of the program, lists the keys of that window.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && once) {
            if (auto* window =
                    qobject_cast<toolkit::LiveWindow*>(static_cast<QWidget*>(watched)->window())) {
                toolkit::showKeyboardHelp(*window);
                return true;
            }
        }
    }
    // The first window the pupil sees says that F1 gives the keys.
    if (event->type() == QEvent::WindowActivate && !m_keyboardHelpSaid) {
        if (auto* window = qobject_cast<toolkit::LiveWindow*>(watched)) {
            m_keyboardHelpSaid = true;
            toolkit::announce(window, toolkit::kKeyboardHelpHint);
        }
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        m_pupilOnKeys = false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only the first delivery of a press counts (Qt also offers it to the window).
        if (widget && !widget->isWindow()) {
            // The window pressed in is the nearest one up: a companion's panel counts as its own.
            toolkit::LiveWindow* window = nullptr;
            for (QWidget* w = widget; w && !window; w = w->parentWidget())
                window = qobject_cast<toolkit::LiveWindow*>(w);
            if (window) {
                const QString name = window->name();
                if (form(name) && liveWindow(name) == window)
                    pupilPressedIn(name);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

namespace {

void addMenuWindows(const toolkit::MenuEntryLayout& entry, const WindowRegistry& registry,
                    QStringList& windows) {
    if (!entry.shows.isEmpty() && !registry.isOpen(entry.shows))
        windows << windowsShownWith(entry.shows);
    for (const toolkit::MenuEntryLayout& sub : entry.entries)
        addMenuWindows(sub, registry, windows);
}

}  // namespace

QStringList windowsLikelyNext(const WindowRegistry& registry) {
    QStringList next;
    if (!registry.activeWindow().isEmpty())
        next << windowsShownAfter(registry.activeWindow());
    const QStringList open = registry.openWindows();
    for (const QString& name : open)
        next << windowsShownAfter(name);
    for (const QString& name : open)
        if (const toolkit::LiveWindow* window = registry.liveWindow(name))
            for (const toolkit::MenuEntryLayout& entry : window->layout().menu)
                addMenuWindows(entry, registry, next);
    next.removeDuplicates();
    return next;
}

}  // namespace app
