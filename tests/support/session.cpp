// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/session.h"

#include <sys/resource.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMenuBar>
#include <QTest>
#include <cfloat>
#include <cmath>

#include "app/catalogue.h"
#include "toolkit/layout.h"
#include "toolkit/livewindow.h"

namespace robustness {

// Runs the whole program inside a test process and gathers whatever breaks its rules as lines of
// text. Program events feed the lists a Session holds: warnings, handler traces, Activate faults
// and, when recording is on, the bad coordinates a DrawWatch has seen. `Session::check()` empties
// the fault lists and adds what it reads from the registry and Qt's widgets, so it belongs after
// an event has run and `settle()` has destroyed the unloaded windows. The chain walk at the end
// drives the same session through the menu, the figures and the buttons, settling after each
// action.
const QString kMenu = QString::fromUtf8("sommairedémo");

// Built from the catalogue's chains on the first call, three pairs to a chain, and kept for the
// life of the process: a chain added after that call gets no pair here.
const std::vector<Pair>& companionPairs() {
    static const std::vector<Pair> pairs = [] {
        std::vector<Pair> all;
        for (const app::ExampleChain& chain : app::exampleChains())
            for (app::Activity activity :
                 {app::Activity::Diagram, app::Activity::Writing, app::Activity::WrapUp})
                all.push_back(
                    {chain[activity].companion.toString(), chain[activity].window.toString()});
        return all;
    }();
    return pairs;
}

// The studies come first in chain order, then the companions, so one chain contributes four names
// that do not stand side by side.
QStringList drawingWindows() {
    QStringList names;
    for (const app::ExampleChain& chain : app::exampleChains())
        names << chain[app::Activity::Study].window.toString();
    for (const Pair& pair : companionPairs())
        names << pair.companion;
    return names;
}

// ---- DrawWatch ----

DrawWatch::DrawWatch() {
    canvas::Canvas::setRecording(true);
    // The observers belong to the class Canvas, not to one surface, and they capture `this`: the
    // watch must stay at one address, and its destructor must remove them.
    canvas::Canvas::setOperationObserver([this](const canvas::DrawOp& op) {
        ++m_operations;
        if (!isFinite(op))
            m_bad << QStringLiteral("operation ") + canvas::toString(op);
    });
    canvas::Canvas::setPaintObserver([this](const canvas::PaintCall& call) {
        ++m_paintCalls;
        if (!staysNear(call)) {
            const QRectF r = call.rect;
            const QLineF l = call.line;
            // The rectangle and the line are both printed whatever the shape, because `staysNear`
            // tests both and either may hold the bad number.
            m_bad << QStringLiteral("paint call %1: rect (%2, %3, %4, %5) line (%6, %7)-(%8, %9)")
                         .arg(int(call.shape))
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height())
                         .arg(l.x1())
                         .arg(l.y1())
                         .arg(l.x2())
                         .arg(l.y2());
        }
    });
}

DrawWatch::~DrawWatch() {
    canvas::Canvas::setOperationObserver({});
    canvas::Canvas::setPaintObserver({});
    // Recording ends up off even if it was on before the watch was made; the earlier setting is
    // not restored.
    canvas::Canvas::setRecording(false);
}

bool DrawWatch::isFinite(const canvas::DrawOp& op) {
    // The figures hand their coordinates on in single precision: beyond FLT_MAX they would
    // arrive as infinities.
    const auto finite = [](double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; };
    // All five numbers count for any kind of operation. A coordinate of 1e39 is finite as a double
    // but above FLT_MAX (about 3.4e38), so it is reported.
    return finite(op.from.x()) && finite(op.from.y()) && finite(op.to.x()) && finite(op.to.y()) &&
           finite(op.radius);
}

bool DrawWatch::staysNear(const canvas::PaintCall& call) {
    // What reaches the painter is clipped to the surface: a few thousand pixels at most on any
    // screen, so anything beyond this went round the clipping.
    constexpr double kRunaway = 1e5;
    const auto near = [](double v) { return std::isfinite(v) && std::fabs(v) <= kRunaway; };
    const QRectF& r = call.rect;
    const QLineF& l = call.line;
    // The limit is inclusive and applies to both signs: -100000 passes, 100001 does not.
    return near(r.x()) && near(r.y()) && near(r.width()) && near(r.height()) && near(l.x1()) &&
           near(l.y1()) && near(l.x2()) && near(l.y2());
}

// ---- Session ----

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this figure in kilobytes already. It is a high-water mark: freeing memory does
    // not lower it.
    return usage.ru_maxrss;
}

Session::Session(Recording recording)
    : m_messages([this](const QString& text) { m_warnings << text; }) {
    // Made once the program's forms are registered. With `Recording::Off` the optional stays
    // empty, and `draws()` must not be called.
    if (recording == Recording::On)
        m_draws.emplace();
    m_registry.setTrace([this](app::WindowEvent event, const QString& name) {
        // Only the recent handlers are of any use in a report; a long run must not pile them up.
        if (m_trace.size() >= 200)
            m_trace.removeFirst();
        m_trace << app::toString(event) + QLatin1Char(' ') + name;
        // Activate runs when the program's active window changes, and only then: twice for one
        // window with no other window activated between, and the window not unloaded, is a
        // spurious Activate (a study would start again, a message would vanish).
        if (event == app::WindowEvent::Activate) {
            // Activate A, B, A passes; A, A is a fault, even if some window other than A was
            // unloaded in between. The fault waits in its list for the next `check()`.
            if (name == m_lastActivated)
                m_activateFaults << QStringLiteral("a second Activate of ") + name +
                                        QStringLiteral(" while it stayed the active window");
            m_lastActivated = name;
        } else if (event == app::WindowEvent::Unload && name == m_lastActivated) {
            // Forgetting the name lets a window that was unloaded and loaded again have its
            // Activate: A, Unload A, A is no fault.
            m_lastActivated.clear();
        }
    });
    // The end is only counted, so the process goes on and `endFaults` can compare the count with
    // the windows open.
    QObject::connect(&m_registry, &app::WindowRegistry::lastWindowUnloaded, &m_registry, [this] {
        ++m_ends;
        m_trace << QStringLiteral("(the program ends)");
    });
}

Session::~Session() = default;

// Warnings, Activate faults and bad coordinates are taken out as they are reported, so they appear
// once. The faults of open windows and pairs are read afresh, and return at every check while they
// last.
QStringList Session::check() {
    QStringList faults = aliveFaults() + companionFaults() + endFaults();
    faults += std::exchange(m_activateFaults, {});
    for (const QString& warning : std::exchange(m_warnings, {}))
        faults << QStringLiteral("warning: ") + warning;
    // The list also holds finite coordinates that went past the limits of `isFinite` or
    // `staysNear`.
    for (const QString& bad : m_draws ? m_draws->takeBad() : QStringList())
        faults << QStringLiteral("non-finite coordinate drawn in ") + bad;
    return faults;
}

QStringList Session::aliveFaults() const {
    QStringList faults;
    const QStringList open = m_registry.openWindows();
    if (m_registry.formNames().size() != toolkit::storedWindowNames().size())
        faults
            << QStringLiteral("the registry knows %1 windows").arg(m_registry.formNames().size());
    for (const QString& name : open) {
        toolkit::LiveWindow* window = m_registry.liveWindow(name);
        // The null test must come first, since the next one calls the window.
        if (!window || window->name() != name || m_registry.form(name)->window() != window)
            faults << name + QStringLiteral(" is open but its window is not its own");
        else if (!window->isVisible())
            faults << name + QStringLiteral(" is open but not visible");
    }
    const QString active = m_registry.activeWindow();
    if (!active.isEmpty() && !open.contains(active))
        faults << QStringLiteral("the active window %1 is not open").arg(active);
    // The opposite view, from Qt's windows to the registry. Pointers are compared, not names, so
    // an old window left on screen is caught even when another is open under its name.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<toolkit::LiveWindow*>(top);
        if (window && window->isVisible() && m_registry.liveWindow(window->name()) != window)
            faults << window->name() + QStringLiteral(" is on screen but was unloaded");
    }
    return faults;
}

QStringList Session::companionFaults() const {
    QStringList faults;
    for (const Pair& pair : companionPairs()) {
        const bool companion = m_registry.isOpen(pair.companion);
        const bool activity = m_registry.isOpen(pair.activity);
        if (companion && !activity)
            faults << pair.companion + QStringLiteral(" is open without ") + pair.activity;
        else if (activity && !companion)
            faults << pair.activity + QStringLiteral(" is open without ") + pair.companion;
    }
    return faults;
}

// Compares with the previous check and then moves the marks, so it must run once per check. Before
// any window has been open, an empty list is no fault. If a window was open last time, none is now
// and `m_ends` has not grown, the missing end is reported.
QStringList Session::endFaults() {
    QStringList faults;
    const QStringList open = m_registry.openWindows();
    const bool ended = m_ends > m_endsChecked;
    if (ended && !open.isEmpty())
        faults << QStringLiteral("the program ends with windows open: ") + open.join(u", ");
    if (!ended && open.isEmpty() && m_openAtLastCheck)
        faults << QStringLiteral("every window is closed but the program does not end");
    m_endsChecked = m_ends;
    m_openAtLastCheck = !open.isEmpty();
    return faults;
}

// ---- the chain walk ----

namespace {

QString clickButton(Session& session, const QString& window, const QString& button) {
    toolkit::LiveWindow* live = session.registry().liveWindow(window);
    if (!live)
        return window + QStringLiteral(" is not open");
    toolkit::CommandButton* b = live->button(button);
    if (!b)
        return window + QStringLiteral(" has no ") + button;
    // CONTINUER may still be hidden: the walk does not wait for the activity to be done.
    b->click();
    // Settling may destroy the window, so `live` and `b` are not to be used after it.
    session.settle();
    return {};
}

QString chooseMenuEntry(Session& session, const QString& entry) {
    toolkit::LiveWindow* menu = session.registry().liveWindow(kMenu);
    if (!menu || !menu->menuBar())
        return QStringLiteral("the main menu is not open");
    // Found by object name, not by caption, and at any depth, so the entry is triggered without
    // its menu being opened.
    auto* action = menu->menuBar()->findChild<QAction*>(entry);
    if (!action)
        return QStringLiteral("the main menu has no ") + entry;
    action->trigger();
    session.settle();
    return {};
}

// A few clicks spread over the figure, as a pupil builds it.
void clickAround(Session& session, const QString& window, int clicks) {
    toolkit::LiveWindow* live = session.registry().liveWindow(window);
    canvas::Canvas* surface = live ? session.registry().form(window)->surface() : nullptr;
    // Returns without a word; a figure that is missing is not reported from here.
    if (!surface)
        return;
    for (int i = 0; i < clicks; ++i) {
        // Tenths of the surface from 2 to 8: i = 0 gives 20 % and 20 %, i = 1 gives 70 % and 50 %,
        // i = 2 gives 50 % and 80 %. After seven different points they repeat, so twelve clicks
        // press five of them twice.
        const QPoint p(surface->width() * (2 + (i * 5) % 7) / 10,
                       surface->height() * (2 + (i * 3) % 7) / 10);
        QTest::mouseClick(live->window()->windowHandle(), Qt::LeftButton, {},
                          surface->mapTo(live->window(), p));
    }
    session.settle();
}

}  // namespace

// Needs the main menu open and nothing else, or the first example already fails on the final
// comparison. Stops at the first example with a fault and names it by its id.
QString walkEveryExample(Session& session) {
    for (const auto& example : app::catalogue().examples()) {
        const app::ExampleChain& chain = example->chain;
        const auto name = [&](app::Activity activity) { return chain[activity].window.toString(); };
        const auto companion = [&](app::Activity activity) {
            return chain[activity].companion.toString();
        };
        // Each activity: the window whose figure gets a few clicks, then the CONTINUER that
        // leaves it.
        const std::pair<QString, QString> steps[] = {
            {name(app::Activity::Study), name(app::Activity::Study)},
            {companion(app::Activity::Diagram), name(app::Activity::Diagram)},
            {companion(app::Activity::Writing), name(app::Activity::Writing)},
            {companion(app::Activity::WrapUp), companion(app::Activity::WrapUp)},
        };
        // Only the first activity is chosen from the menu; the later ones must be opened by the
        // Command1 of the one before.
        QString fault = chooseMenuEntry(session, example->activityMenus[0].name);
        for (const auto& [figure, leaving] : steps) {
            if (!fault.isEmpty())
                break;
            clickAround(session, figure, figure == name(app::Activity::Study) ? 12 : 3);
            fault = clickButton(session, leaving, QStringLiteral("Command1"));
        }
        // The list must be exactly the main menu: a window left behind is a fault, and so is a
        // menu that has closed.
        if (fault.isEmpty() && session.registry().openWindows() != QStringList{kMenu})
            fault =
                QStringLiteral("the chain left ") + session.registry().openWindows().join(u", ");
        if (!fault.isEmpty())
            return example->id + QStringLiteral(": ") + fault;
    }
    return {};
}

}  // namespace robustness
