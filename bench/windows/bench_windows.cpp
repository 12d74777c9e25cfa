// SPDX-License-Identifier: GPL-3.0-or-later
// Every window change a pupil causes (each entry of the main menu, each CONTINUER, each REFAIRE),
// timed from the click to the first paint of every window it shows, against its floor: the same
// widgets, with the same texts, places, fonts and figure, created straight with Qt, and the
// windows the change closes closed. Medians of interleaved runs; under callgrind (see
// instructions.sh beside this file) one run of each, counted in instructions.
#include <malloc.h>

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(label)
#endif

#include "app/mainmenu.h"
#include "app/windowregistry.h"
#include "canvas/canvas.h"
#include "program/program.h"
#include "toolkit/controls.h"
#include "toolkit/livewindow.h"
#include "toolkit/pagefile.h"
#include "toolkit/units.h"

namespace {

using Clock = std::chrono::steady_clock;

QString menuName() {
    return QString::fromUtf8(program::startWindow());
}

// The program under measure: between two clicks it builds at idle what may come next, as it has
// time to while a pupil reads and thinks.
app::WindowRegistry* g_registry = nullptr;

void settle() {
    for (int i = 0; i < 3 || (g_registry && g_registry->buildingAhead()); ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The top-level windows that have painted since the last clear.
class PaintLog : public QObject {
public:
    PaintLog() { qApp->installEventFilter(this); }
    void clear() { m_painted.clear(); }
    bool painted(QWidget* window) const { return m_painted.contains(window); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* widget = qobject_cast<QWidget*>(watched))
                m_painted.insert(widget->window());
        return false;
    }

private:
    QSet<QWidget*> m_painted;
};

QSet<QWidget*> visibleWindows() {
    QSet<QWidget*> shown;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip)
            shown.insert(top);
    return shown;
}

// The label under which callgrind counts the next timed change; none outside callgrind.
QByteArray g_countAs;

// Runs the change as a click would, then waits for every window it shows to paint; milliseconds.
double timed(PaintLog& log, const std::function<void()>& change) {
    const QSet<QWidget*> before = visibleWindows();
    log.clear();
    const QByteArray countAs = std::exchange(g_countAs, {});
    if (!countAs.isEmpty())
        CALLGRIND_ZERO_STATS;
    const auto start = Clock::now();
    change();
    // What the click left to be deleted goes as a click's handler returns to the event loop:
    // the windows it closed, the program's and the floors' alike.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (;;) {
        QCoreApplication::processEvents();
        bool waiting = false;
        for (QWidget* window : visibleWindows())
            waiting = waiting || (!before.contains(window) && !log.painted(window));
        if (!waiting || Clock::now() - start > std::chrono::seconds(RUNNING_ON_VALGRIND ? 300 : 5))
            break;
    }
    if (!countAs.isEmpty())
        CALLGRIND_DUMP_STATS_AT(countAs.constData());
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ---- what a change shows, caught from the program to build the floor from ----

struct FigureOp {
    canvas::DrawOp::Kind kind;
    QPointF from, to;  // widget pixels
    double radius = 0;
    QColor color;
    double penWidth = 1;
    QString text;
};

struct ControlShot {
    const toolkit::ControlLayout* layout = nullptr;
    QRect geometry;
    bool visible = true;
    bool enabled = true;
    QString text;
};

struct WindowShot {
    QString name;
    QString host;  // the window whose client area a companion stands in, as a panel
    // A copy: the window it was caught from, and its layout, go when the window is unloaded.
    std::shared_ptr<const toolkit::WindowLayout> layout;
    QRect geometry;
    bool maximized = false;
    std::vector<ControlShot> controls;
    bool draws = false;
    QColor back;
    QFont figureFont;
    std::vector<FigureOp> figure;
};

WindowShot shotOf(app::WindowRegistry& registry, const QString& name) {
    toolkit::LiveWindow* live = registry.liveWindow(name);
    WindowShot shot;
    shot.name = name;
    shot.layout = std::make_shared<const toolkit::WindowLayout>(
        live->layout());  // as built: the main menu with its examples' entries
    shot.geometry = live->geometry();
    if (!live->isWindow())
        shot.host = static_cast<toolkit::LiveWindow*>(live->window())->name();
    shot.maximized = live->isMaximized();
    for (const toolkit::ControlLayout& stored : shot.layout->controls) {
        QWidget* widget = live->control(stored.name, stored.index);
        if (!widget)
            continue;
        ControlShot control{&stored, widget->geometry(), !widget->isHidden(), widget->isEnabled(),
                            stored.text};
        if (auto* box = qobject_cast<toolkit::TextBox*>(widget))
            control.text = box->text();
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            control.text = button->text();
        shot.controls.push_back(control);
    }
    if (canvas::Canvas* surface = registry.form(name)->surface()) {
        shot.draws = true;
        shot.back = surface->backColor();
        shot.figureFont = surface->font();
        const double scale = toolkit::scaleFactor();
        for (const canvas::DrawOp& op : surface->recordedSinceCls()) {
            FigureOp f{op.kind,
                       surface->toWidget(op.from),
                       surface->toWidget(op.to),
                       0,
                       op.color,
                       op.width * scale,
                       op.text};
            if (op.kind == canvas::DrawOp::Kind::Circle)
                f.radius = surface->toWidget(op.from + QPointF(op.radius, 0)).x() - f.from.x();
            shot.figure.push_back(f);
        }
    } else {
        shot.back = shot.layout->backColor;
    }
    return shot;
}

// ---- the floor: the same widgets, straight ----

QFont fontOf(const toolkit::StoredFont& stored, const QString& family) {
    QFont font(family);
    if (family != stored.family)
        font.setStretch(90);
    font.setPixelSize(
        std::max(1, int(std::lround(stored.pointSize * 96.0 / 72.0 * toolkit::scaleFactor()))));
    font.setBold(stored.bold);
    font.setItalic(stored.italic);
    font.setUnderline(stored.underline);
    return font;
}

// A round dot w pixels wide: in each row, the pixels whose centres lie in the disc.
void fillRoundDot(QPainter& p, QPointF centre, int w, const QColor& color) {
    const double radius = w / 2.0;
    const int left = int(std::floor(centre.x() - radius + 0.5));
    const int top = int(std::floor(centre.y() - radius + 0.5));
    for (int row = 0; row < w; ++row) {
        const double dy = row + 0.5 - radius;
        int span = 0;
        for (int column = 0; column < w; ++column) {
            const double dx = column + 0.5 - radius;
            span += dx * dx + dy * dy <= radius * radius;
        }
        if (span > 0)
            p.fillRect(left + (w - span) / 2, top + row, span, 1, color);
    }
}

class FloorClient : public QWidget {
public:
    explicit FloorClient(const WindowShot& shot) : m_shot(shot) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!m_shot.draws) {
            painter.fillRect(rect(), m_shot.back);
            return;
        }
        if (m_figure.size() != size()) {
            m_figure = QImage(size(), QImage::Format_RGB32);
            m_figure.fill(m_shot.back);
            // Aliased, as the figure is drawn: a floor that smooths its lines does more.
            QPainter p(&m_figure);
            p.setFont(m_shot.figureFont);
            for (const FigureOp& op : m_shot.figure) {
                p.setPen(QPen(op.color, op.penWidth));
                switch (op.kind) {
                    case canvas::DrawOp::Kind::Cls:
                        p.fillRect(m_figure.rect(), m_shot.back);
                        break;
                    case canvas::DrawOp::Kind::PSet:
                        fillRoundDot(p, op.from, int(std::lround(op.penWidth)), op.color);
                        break;
                    case canvas::DrawOp::Kind::Line:
                        p.drawLine(op.from, op.to);
                        break;
                    case canvas::DrawOp::Kind::Circle:
                        p.drawEllipse(op.from, op.radius, op.radius);
                        break;
                    case canvas::DrawOp::Kind::Print:
                        p.drawText(op.from + QPointF(0, QFontMetricsF(p.font()).ascent()), op.text);
                        break;
                }
            }
        }
        painter.drawImage(0, 0, m_figure);
    }

private:
    const WindowShot& m_shot;
    QImage m_figure;
};

class FloorPicture : public QWidget {
public:
    FloorPicture(const toolkit::ControlLayout& layout, QWidget* parent)
        : QWidget(parent), m_file(layout.picture), m_stretch(layout.stretch) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QSize stored = toolkit::storedPictureSize(m_file);
        const QRect target = m_stretch ? rect() : QRect(QPoint(), stored * toolkit::scaleFactor());
        if (target.width() >= stored.width() && target.height() >= stored.height()) {
            painter.drawImage(0, 0, toolkit::storedPictureAt(m_file, target.size()));
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(target, toolkit::storedPicture(m_file));
        }
    }

private:
    QString m_file;
    bool m_stretch;
};

class FloorLine : public QWidget {
public:
    FloorLine(const toolkit::ControlLayout& layout, QWidget* parent)
        : QWidget(parent), m_layout(layout) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(m_layout.foreColor.value_or(Qt::black),
                            std::max(1, m_layout.lineWidth) * toolkit::scaleFactor()));
        painter.drawLine(QPointF(toolkit::twipsToPixels(m_layout.line.p1()) - pos()),
                         QPointF(toolkit::twipsToPixels(m_layout.line.p2()) - pos()));
    }

private:
    const toolkit::ControlLayout& m_layout;
};

void addMenu(QMenu* menu, const toolkit::MenuEntryLayout& parent) {
    for (const toolkit::MenuEntryLayout& entry : parent.entries) {
        if (entry.entries.empty())
            menu->addAction(entry.caption);
        else
            addMenu(menu->addMenu(entry.caption), entry);
    }
}

using FloorWindows = std::map<QString, QPointer<QWidget>>;

// A companion shown as a panel stands in its host's client area, as in the program. Built in
// advance, a top-level window is made and laid out but left hidden, for show() alone to remain.
QWidget* buildFloor(const WindowShot& shot, const QString& family, const FloorWindows& open,
                    bool inAdvance = false) {
    const toolkit::WindowLayout& layout = *shot.layout;
    const bool companion = layout.style == toolkit::WindowStyle::Companion;
    QWidget* hostClient = nullptr;
    if (const auto host = open.find(shot.host); !shot.host.isEmpty() && host != open.end())
        if (host->second)
            hostClient =
                host->second->findChild<FloorClient*>(QString(), Qt::FindDirectChildrenOnly);
    auto* window = hostClient ? new QWidget(hostClient)
                              : new QWidget(nullptr, companion ? Qt::Tool | Qt::FramelessWindowHint
                                                               : Qt::Window);
    window->setObjectName(shot.name);
    window->setWindowTitle(layout.caption);
    if (companion && !hostClient)
        window->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!layout.menu.empty()) {
        auto* bar = new QMenuBar(window);
        bar->setNativeMenuBar(false);
        for (const toolkit::MenuEntryLayout& entry : layout.menu) {
            if (entry.entries.empty())
                bar->addAction(entry.caption);
            else
                addMenu(bar->addMenu(entry.caption), entry);
        }
        column->setMenuBar(bar);
    }
    auto* client = new FloorClient(shot);
    const QFont windowFont = fontOf(layout.font, family);
    client->setFont(windowFont);
    column->addWidget(client, 1);
    // A control in its window's font keeps it, as in the program.
    auto fontFor = [&](QWidget* widget, const toolkit::StoredFont& stored) {
        if (const QFont font = fontOf(stored, family); font != windowFont)
            widget->setFont(font);
    };
    for (const ControlShot& c : shot.controls) {
        const toolkit::ControlLayout& stored = *c.layout;
        QWidget* widget = nullptr;
        switch (stored.kind) {
            case toolkit::ControlKind::CommandButton:
                widget = new QPushButton(c.text, client);
                fontFor(widget, stored.font);
                break;
            case toolkit::ControlKind::TextBox: {
                auto* box = new QPlainTextEdit(client);
                box->setReadOnly(true);
                box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                box->setLineWrapMode(stored.multiLine ? QPlainTextEdit::WidgetWidth
                                                      : QPlainTextEdit::NoWrap);
                box->setFrameShape(stored.hasBorder ? QFrame::Box : QFrame::NoFrame);
                box->document()->setDocumentMargin(1);
                fontFor(box, stored.font);
                QPalette palette = box->palette();
                palette.setColor(QPalette::Base, stored.backColor.value_or(Qt::white));
                palette.setColor(QPalette::Text, stored.foreColor.value_or(Qt::black));
                box->setPalette(palette);
                // An empty box is left as its new document is.
                if (!c.text.isEmpty()) {
                    QString shown = c.text;
                    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                    box->setPlainText(shown);
                }
                widget = box;
                break;
            }
            case toolkit::ControlKind::Image:
            case toolkit::ControlKind::PictureBox:
                widget = new FloorPicture(stored, client);
                break;
            case toolkit::ControlKind::Line:
                widget = new FloorLine(stored, client);
                break;
            case toolkit::ControlKind::RichTextBox: {
                auto* view = new QTextBrowser(client);
                std::unique_ptr<QTextDocument> page = toolkit::openPage(stored.fileName);
                page->setParent(view);
                view->setDocument(page.release());
                widget = view;
                break;
            }
        }
        widget->setGeometry(c.geometry);
        widget->setEnabled(c.enabled);
        widget->setVisible(c.visible);
    }
    window->setGeometry(shot.geometry);
    if (inAdvance) {
        if (window->isWindow()) {
            if (shot.maximized)
                window->setWindowState(Qt::WindowMaximized);
            window->ensurePolished();
            window->winId();
            QCoreApplication::sendPostedEvents(window, QEvent::LayoutRequest);
        }
    } else if (shot.maximized) {
        window->showMaximized();
    } else {
        window->show();
    }
    return window;
}

// ---- the changes ----

struct Change {
    QString label;
    QString before;  // the menu entry that opens the window clicked in; empty for the menu itself
    std::function<void(app::WindowRegistry&)> click;
    // Caught from the program, for the floor:
    std::vector<WindowShot> shown;  // the windows the change shows
    std::vector<WindowShot> open;   // the windows open before it, but the main menu
    QStringList closed;             // of those, the ones the change closes or reloads
};

void chooseEntry(app::WindowRegistry& registry, const QString& entry) {
    toolkit::LiveWindow* menu = registry.liveWindow(menuName());
    if (QAction* action = menu ? menu->menuBar()->findChild<QAction*>(entry) : nullptr)
        action->trigger();
}

void backToMenu(app::WindowRegistry& registry) {
    for (const QString& name : registry.openWindows())
        if (name != menuName())
            registry.unload(name);
    settle();
    if (!registry.isOpen(menuName()))
        registry.show(menuName());
    settle();
}

void leaves(const toolkit::MenuEntryLayout& entry, std::vector<toolkit::MenuEntryLayout>& out) {
    if (entry.entries.empty() && !entry.shows.isEmpty())
        out.push_back(entry);
    for (const toolkit::MenuEntryLayout& child : entry.entries)
        leaves(child, out);
}

std::vector<Change> discover(app::WindowRegistry& registry) {
    std::vector<toolkit::MenuEntryLayout> entries;
    for (const toolkit::MenuEntryLayout& entry : app::mainMenuLayout()->menu)
        leaves(entry, entries);
    std::vector<Change> changes;
    for (const toolkit::MenuEntryLayout& entry : entries) {
        const QString name = entry.name;
        changes.push_back({QStringLiteral("menu: ") + entry.caption + QStringLiteral(" (") +
                               entry.shows + QLatin1Char(')'),
                           {},
                           [name](app::WindowRegistry& r) { chooseEntry(r, name); },
                           {},
                           {},
                           {}});
        backToMenu(registry);
        chooseEntry(registry, name);
        settle();
        for (const QString& window : registry.openWindows()) {
            toolkit::LiveWindow* live = registry.liveWindow(window);
            for (toolkit::CommandButton* button : live->controlsOf<toolkit::CommandButton>()) {
                const QString caption = button->text();
                if (caption != QLatin1String("CONTINUER") && caption != QLatin1String("REFAIRE"))
                    continue;
                const QString label = caption + QStringLiteral(" in ") + window;
                if (std::any_of(changes.begin(), changes.end(),
                                [&](const Change& c) { return c.label == label; }))
                    continue;
                const toolkit::ControlId id = button->id();
                changes.push_back({label,
                                   name,
                                   [window, id](app::WindowRegistry& r) {
                                       if (toolkit::LiveWindow* w = r.liveWindow(window))
                                           if (toolkit::CommandButton* b =
                                                   w->button(id.name, id.index))
                                               b->click();
                                   },
                                   {},
                                   {},
                                   {}});
            }
        }
    }
    backToMenu(registry);
    return changes;
}

void prepare(app::WindowRegistry& registry, const Change& change) {
    backToMenu(registry);
    if (!change.before.isEmpty()) {
        chooseEntry(registry, change.before);
        settle();
    }
}

// One run of the change in the program, caught for its floor.
void catchShots(app::WindowRegistry& registry, PaintLog& log, Change& change) {
    canvas::Canvas::setRecording(true);
    prepare(registry, change);
    QMap<QString, QWidget*> before;
    for (const QString& name : registry.openWindows()) {
        before.insert(name, registry.liveWindow(name));
        if (name != menuName())
            change.open.push_back(shotOf(registry, name));
    }
    timed(log, [&] { change.click(registry); });
    settle();
    for (const QString& name : before.keys())
        if (name != menuName() && registry.liveWindow(name) != before.value(name))
            change.closed << name;
    for (const QString& name : registry.openWindows())
        if (registry.liveWindow(name) != before.value(name))
            change.shown.push_back(shotOf(registry, name));
    canvas::Canvas::setRecording(false);
}

// Hosts before the panels that stand in them.
std::vector<const WindowShot*> hostsFirst(const std::vector<WindowShot>& shots) {
    std::vector<const WindowShot*> ordered;
    for (const WindowShot& shot : shots)
        ordered.push_back(&shot);
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const WindowShot* shot) { return shot->host.isEmpty(); });
    return ordered;
}

double floorRun(PaintLog& log, const Change& change, const QString& family) {
    FloorWindows open;
    for (const WindowShot* shot : hostsFirst(change.open))
        open[shot->name] = buildFloor(*shot, family, open);
    settle();
    const double ms = timed(log, [&] {
        for (const QString& name : change.closed) {
            if (QWidget* window = open[name]) {
                window->hide();
                window->deleteLater();
            }
            open.erase(name);
        }
        for (const WindowShot* shot : hostsFirst(change.shown))
            open[shot->name] = buildFloor(*shot, family, open);
    });
    // The top-levels only: a panel goes with its host.
    for (auto& [name, window] : open)
        if (window && window->isWindow())
            delete window;
    settle();
    return ms;
}

// The floor of a program that had every window of the change ready: the click only closes the
// windows it closes and shows the ones built before it.
double builtFloorRun(PaintLog& log, const Change& change, const QString& family) {
    FloorWindows open;
    for (const WindowShot* shot : hostsFirst(change.open))
        open[shot->name] = buildFloor(*shot, family, open);
    FloorWindows ready;
    for (const WindowShot* shot : hostsFirst(change.shown)) {
        FloorWindows hosts = ready;  // a host reloaded by the change is the one built for it
        hosts.insert(open.begin(), open.end());
        ready[shot->name] = buildFloor(*shot, family, hosts, true);
    }
    settle();
    const double ms = timed(log, [&] {
        for (const QString& name : change.closed) {
            if (QWidget* window = open[name]) {
                window->hide();
                window->deleteLater();
            }
            open.erase(name);
        }
        for (const WindowShot* shot : hostsFirst(change.shown))
            if (QWidget* window = ready[shot->name])
                window->show();  // a panel in a window already shown waits for its own
    });
    for (FloorWindows* windows : {&open, &ready})
        for (auto& [name, window] : *windows)
            if (window && window->isWindow())
                delete window;
    settle();
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const bool counting = RUNNING_ON_VALGRIND;
    const int runs = counting ? 1 : argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    const QString filter = argc > 2 ? QString::fromUtf8(argv[2]) : QString();
    PaintLog log;
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    g_registry = &registry;
    // The program as it was, building every window at the click, for comparison.
    if (qEnvironmentVariableIsSet("PASAPAS_BENCH_NOTHING_AHEAD"))
        registry.setForesight({}, 0);
    registry.show(menuName());
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // The heap's blocks and the large ones mapped apart from it (the figures' images).
    const auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return double(info.uordblks) + double(info.hblkhd);
    };
    const double heapBefore = heapInUse();
    const auto buildStart = Clock::now();
    settle();
    // What the windows built ahead hold, and how long building them took in all, slices and
    // the quiet moment before them included.
    std::printf("built in advance with the main menu open: %lld windows in %.1f ms, %.1f MiB\n",
                qlonglong(registry.readyWindows().size()),
                std::chrono::duration<double, std::milli>(Clock::now() - buildStart).count(),
                (heapInUse() - heapBefore) / (1024.0 * 1024.0));
    const QString family = toolkit::screenFamily(toolkit::StoredFont{}.family);
    std::vector<Change> changes = discover(registry);
    // Threads keep what they counted until a dump: the start-up's go here, not to the first change.
    if (counting)
        CALLGRIND_DUMP_STATS_AT("start-up");
    // Columns: the program, the floor built at the click, the floor built in advance (only
    // shown at the click), medians of the runs, and the medians of the program's ratios to each
    // in the same run.
    std::printf("%-52s %9s %9s %9s %6s %6s\n", "change (medians of runs, ms)", "program", "floor",
                "ready", "ratio", "/ready");
    double worst = 0, worstReady = 0;
    // Against the floor built in advance, over the changes that show a window (a change that
    // only closes one has nothing to paint).
    std::vector<double> showingToReady;
    // One part of a name chooses every change whose name holds it; names joined by '|' choose
    // those changes exactly.
    const QStringList wanted = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (Change& change : changes) {
        if (wanted.size() == 1 ? !change.label.contains(wanted.front())
                               : !wanted.isEmpty() && !wanted.contains(change.label))
            continue;
        catchShots(registry, log, change);
        std::vector<double> own, floor, ready;
        // The three one after the other, in turn first, and each run's ratios taken from those
        // three alone: the machine's load, which drifts from run to run, weighs on all alike.
        const std::function<void()> measures[] = {
            [&] {
                prepare(registry, change);
                if (counting)
                    g_countAs = (QStringLiteral("program ") + change.label).toUtf8();
                own.push_back(timed(log, [&] { change.click(registry); }));
                backToMenu(registry);
            },
            [&] {
                if (counting)
                    g_countAs = (QStringLiteral("floor ") + change.label).toUtf8();
                floor.push_back(floorRun(log, change, family));
            },
            [&] {
                if (counting)
                    g_countAs = (QStringLiteral("ready ") + change.label).toUtf8();
                ready.push_back(builtFloorRun(log, change, family));
            }};
        std::vector<double> toFloor, toReady;
        for (int i = 0; i < runs; ++i) {
            for (int k = 0; k < 3; ++k)
                measures[(i + k) % 3]();
            toFloor.push_back(own.back() / floor.back());
            toReady.push_back(own.back() / ready.back());
        }
        const double ratio = median(toFloor);
        const double ratioReady = median(toReady);
        worst = std::max(worst, ratio);
        worstReady = std::max(worstReady, ratioReady);
        if (!change.shown.empty())
            showingToReady.push_back(ratioReady);
        std::printf("%-52s %9.2f %9.2f %9.2f %6.2f %6.2f\n", qUtf8Printable(change.label),
                    median(own), median(floor), median(ready), ratio, ratioReady);
        std::fflush(stdout);
    }
    std::printf("runs: %d; worst ratio %.2f, to the floor built in advance %.2f\n", runs, worst,
                worstReady);
    if (!showingToReady.empty()) {
        const auto [least, most] =
            std::minmax_element(showingToReady.begin(), showingToReady.end());
        std::printf(
            "the %zu changes that show a window, to the floor built in advance: median "
            "%.2f, %.2f to %.2f, %lld within 1.1\n",
            showingToReady.size(), median(showingToReady), *least, *most,
            qlonglong(std::count_if(showingToReady.begin(), showingToReady.end(),
                                    [](double r) { return r <= 1.1; })));
    }
    backToMenu(registry);
    return 0;
}
