// SPDX-License-Identifier: GPL-3.0-or-later
// One redraw of each drawing window as the pupil causes it (a release that moves a free point:
// Cls and the whole figure), against the floor: the very primitives that redraw issued, drawn
// straight with QPainter into a QImage of the same size, in the same loop.
#include <benchmark/benchmark.h>
#include <functional>

#include <QApplication>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <memory>

#include "app/catalogue.h"
#include "app/chain.h"
#include "app/statementlinks.h"
#include "app/windowregistry.h"
#include "canvas/canvas.h"
#include "canvas/declaredfigure.h"
#include "canvas/explainer.h"
#include "study/studyform.h"
#include "tests/support/program.h"
#include "tests/support/study.h"
#include "toolkit/units.h"

namespace {

using canvas::DrawOp;
using Clock = std::chrono::steady_clock;

// A drawing window brought to the point where a release redraws its whole figure.
struct Prepared {
    std::unique_ptr<studytest::Study> study;      // a study window, with its own registry
    std::unique_ptr<support::Program> companion;  // or a companion figure window
    app::Form* form = nullptr;
    QPointF grabbed;  // where the grabbed free point stands
};

// The free point a press grabs: the first dot of the figure whose press makes a release redraw.
bool grabAFreePoint(Prepared& p) {
    canvas::Canvas* surface = p.form->surface();
    const std::vector<DrawOp> figure = surface->recordedSinceCls();
    for (const DrawOp& op : figure) {
        if (op.kind != DrawOp::Kind::PSet)
            continue;
        p.form->onMouseDown({Qt::LeftButton, {}, op.from});
        const std::size_t before = surface->recorded().size();
        p.form->onMouseUp({Qt::LeftButton, {}, op.from});
        if (surface->recorded().size() > before) {
            p.grabbed = op.from;
            return true;
        }
    }
    return false;
}

// A drawing window of the catalogue: an example's study, or one of its companion figures.
struct FigureWindow {
    QString name;
    int example = 0;
    bool study = false;
};

// Every drawing window of the catalogue, example by example: the study, then the companions of
// the diagram, the proof and the wrap-up page.
std::vector<FigureWindow> catalogueFigureWindows() {
    std::vector<FigureWindow> windows;
    for (const auto& example : app::catalogue().examples()) {
        windows.push_back(
            {example->chain[app::Activity::Study].window.toString(), example->number, true});
        for (app::Activity activity :
             {app::Activity::Writing, app::Activity::Diagram, app::Activity::WrapUp})
            if (const QStringView companion = example->chain[activity].companion;
                !companion.isEmpty())
                windows.push_back({companion.toString(), example->number, false});
    }
    return windows;
}

// Builds a study's figure press by press: the suites' standard figure where there is one, else
// each construction press at its own place on a ring across the drawing (a press that places
// nothing ignores where it is).
bool constructStudy(studytest::Study& s) {
    if (studytest::standardFigure(s.example).constructionPresses > 0) {
        studytest::construct(s);
        return true;
    }
    const app::Example* example = app::catalogue().example(s.example);
    const canvas::FigureDeclaration* declaration =
        example ? canvas::FigureDeclaration::read(example->folder + QStringLiteral("/figure.json"))
                : nullptr;
    if (!declaration || !declaration->study())
        return false;
    const std::size_t presses = declaration->study()->presses.size();
    for (std::size_t press = 0; press < presses; ++press) {
        const double angle =
            0.4 + 2 * M_PI * double(press) / double(std::max<std::size_t>(3, presses));
        s.clickPixel(QPoint(int(300 + 170 * std::cos(angle)), int(230 + 120 * std::sin(angle))));
    }
    return true;
}

std::unique_ptr<Prepared> prepare(const FigureWindow& window, double scale) {
    toolkit::setScaleFactor(scale);
    canvas::Canvas::setRecording(true);
    auto p = std::make_unique<Prepared>();
    if (window.study) {
        // A study: its figure built press by press, as the study suite builds it.
        p->study = std::make_unique<studytest::Study>(window.example);
        if (p->study->name != window.name || !constructStudy(*p->study))
            return nullptr;
        p->form = p->study->form();
    } else {
        // Shown on the platform too: a repaint of a window never exposed paints nothing.
        p->companion = std::make_unique<support::Program>();
        if (!p->companion->open(window.name))
            return nullptr;
        p->form = p->companion->registry.form(window.name);
    }
    if (!p->form || !p->form->surface() || !grabAFreePoint(*p))
        return nullptr;
    return p;
}

void drawStraight(QPainter& painter, const canvas::Canvas& surface, const std::vector<DrawOp>& ops,
                  const QFont& font, double scale) {
    painter.setFont(font);
    for (const DrawOp& op : ops) {
        const QPointF from = surface.toWidget(op.from);
        QPen pen(op.color, op.width * scale);
        painter.setPen(pen);
        switch (op.kind) {
            case DrawOp::Kind::Cls:
                painter.fillRect(painter.window(), surface.backColor());
                break;
            case DrawOp::Kind::PSet:
                painter.setBrush(op.color);
                painter.setPen(Qt::NoPen);
                painter.drawEllipse(from, op.width * scale / 2, op.width * scale / 2);
                painter.setBrush(Qt::NoBrush);
                break;
            case DrawOp::Kind::Line:
                painter.drawLine(from, surface.toWidget(op.to));
                break;
            case DrawOp::Kind::Circle: {
                const double r = surface.toWidget(op.from + QPointF(op.radius, 0)).x() - from.x();
                painter.drawEllipse(from, r, r);
                break;
            }
            case DrawOp::Kind::Print:
                painter.drawText(QRectF(from, QSizeF(1000, 100)), Qt::AlignLeft | Qt::AlignTop,
                                 op.text);
                break;
        }
    }
}

void redrawAgainstFloor(benchmark::State& state, const FigureWindow& window, double scale) {
    std::unique_ptr<Prepared> p = prepare(window, scale);
    if (!p) {
        state.SkipWithError("no free point to move");
        return;
    }
    canvas::Canvas* surface = p->form->surface();
    const std::vector<DrawOp> ops = surface->recordedSinceCls();
    QImage image(surface->image().size(), QImage::Format_RGB32);
    const QFont font = surface->font();
    double floorSeconds = 0, ownSeconds = 0;
    auto* study = dynamic_cast<study::StudyForm*>(p->form);
    for (auto _ : state) {
        // Example 1 takes eleven moves only: keep the study in its drag phase.
        if (study)
            study->setCounters(study->clickCount(), 0, study->grabbedPoint());
        const auto t0 = Clock::now();
        {
            // The clearing too: the redraw starts with Cls, which the operations after it omit.
            QPainter painter(&image);
            painter.fillRect(image.rect(), surface->backColor());
            drawStraight(painter, *surface, ops, font, scale);
        }
        benchmark::DoNotOptimize(image.constBits());
        const auto t1 = Clock::now();
        p->form->onMouseUp({Qt::LeftButton, {}, p->grabbed});
        benchmark::DoNotOptimize(surface->image().constBits());
        const auto t2 = Clock::now();
        floorSeconds += std::chrono::duration<double>(t1 - t0).count();
        ownSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
        // The recording would otherwise grow with every redraw.
        if (surface->recorded().size() > 100000)
            canvas::Canvas::setRecording(false);
    }
    const double n = double(state.iterations());
    state.counters["primitives"] = double(ops.size());
    state.counters["floor_us"] = floorSeconds / n * 1e6;
    state.counters["redraw_us"] = ownSeconds / n * 1e6;
    state.counters["ratio"] = ownSeconds / floorSeconds;
}

double secondsSince(Clock::time_point& t) {
    const auto now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - t).count();
    t = now;
    return elapsed;
}

// The same figure drawn by plain calls of the surface, as a hand-written figure would make them:
// Cls, then each dot, label, line and circle with its width, on the same surface.
void drawByPlainCalls(canvas::Canvas& surface, const std::vector<DrawOp>& ops) {
    surface.cls();
    for (const DrawOp& op : ops) {
        surface.setDrawWidth(op.width);
        switch (op.kind) {
            case DrawOp::Kind::Cls:
                surface.cls();
                break;
            case DrawOp::Kind::PSet:
                surface.pSet(op.from, op.color);
                break;
            case DrawOp::Kind::Line:
                surface.line(op.from, op.to, op.color);
                break;
            case DrawOp::Kind::Circle:
                surface.circle(op.from, op.radius, op.color);
                break;
            case DrawOp::Kind::Print:
                surface.setCurrentPoint(op.from);
                surface.print(op.text);
                break;
        }
    }
}

// A release's redraw, the figure run from its declaration, against the same figure drawn by
// plain calls.
void declaredAgainstPlainCalls(benchmark::State& state, const FigureWindow& window, double scale) {
    std::unique_ptr<Prepared> p = prepare(window, scale);
    if (!p) {
        state.SkipWithError("no free point to move");
        return;
    }
    canvas::Canvas* surface = p->form->surface();
    const std::vector<DrawOp> ops = surface->recordedSinceCls();
    canvas::Canvas::setRecording(false);
    auto* study = dynamic_cast<study::StudyForm*>(p->form);
    double plain = 0, declared = 0;
    for (auto _ : state) {
        if (study)
            study->setCounters(study->clickCount(), 0, study->grabbedPoint());
        auto t = Clock::now();
        drawByPlainCalls(*surface, ops);
        benchmark::DoNotOptimize(surface->image().constBits());
        plain += secondsSince(t);
        p->form->onMouseUp({Qt::LeftButton, {}, p->grabbed});
        benchmark::DoNotOptimize(surface->image().constBits());
        const double own = secondsSince(t);
        declared += own;
        state.SetIterationTime(own);
    }
    const double n = double(state.iterations());
    state.counters["plain_us"] = plain / n * 1e6;
    state.counters["declared_us"] = declared / n * 1e6;
    state.counters["ratio"] = declared / plain;
}

// Lighting the text of the activity window that names the most objects, and putting it out, each
// painted, against a redraw of the figure, painted too.
void lightAgainstRedraw(benchmark::State& state, const FigureWindow& window, double scale) {
    std::unique_ptr<Prepared> p = prepare(window, scale);
    const app::WindowLinks* links = p ? app::storedLinks(p->form->activityWindow()) : nullptr;
    if (!links) {
        state.SkipWithError("no figure with links");
        return;
    }
    canvas::Canvas::setRecording(false);
    QStringList most;
    for (const app::LinkedText& text : links->texts)
        if (text.objects.size() > most.size())
            most = text.objects;
    canvas::Canvas* surface = p->form->surface();
    double redraw = 0, light = 0, unlight = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        p->form->onMouseUp({Qt::LeftButton, {}, p->grabbed});
        surface->repaint();
        redraw += secondsSince(t);
        p->form->onStatementLit(most);
        surface->repaint();
        const double on = secondsSince(t);
        p->form->onStatementLit({});
        surface->repaint();
        const double off = secondsSince(t);
        light += on;
        unlight += off;
        state.SetIterationTime(on + off);
    }
    const double n = double(state.iterations());
    state.counters["objects"] = double(support::explainerOf(p->form) ? most.size() : 0);
    state.counters["redraw_us"] = redraw / n * 1e6;
    state.counters["light_us"] = light / n * 1e6;
    state.counters["unlight_us"] = unlight / n * 1e6;
    state.counters["light_ratio"] = light / redraw;
    state.counters["unlight_ratio"] = unlight / redraw;
}

// The check after a release that puts a free point on another one, with its sentence placed and
// painted, against the redraw of that release, painted too.
void checkAgainstRedraw(benchmark::State& state, const FigureWindow& window, double scale) {
    std::unique_ptr<Prepared> p = prepare(window, scale);
    if (!p) {
        state.SkipWithError("no free point to move");
        return;
    }
    canvas::Canvas* surface = p->form->surface();
    std::optional<QPointF> other;
    for (const DrawOp& op : surface->recordedSinceCls())
        if (op.kind == DrawOp::Kind::PSet && op.from != p->grabbed && !other)
            other = op.from;
    canvas::Canvas::setRecording(false);
    auto* study = dynamic_cast<study::StudyForm*>(p->form);
    double redraw = 0, check = 0;
    for (auto _ : state) {
        if (study)
            study->setCounters(study->clickCount(), 0, study->grabbedPoint());
        auto t = Clock::now();
        p->form->onMouseUp({Qt::LeftButton, {}, other.value_or(p->grabbed)});
        surface->repaint();
        redraw += secondsSince(t);
        Q_EMIT surface->figureChanged();
        surface->repaint();
        const double checked = secondsSince(t);
        check += checked;
        state.SetIterationTime(checked);
    }
    const double n = double(state.iterations());
    const canvas::Explainer* explainer = support::explainerOf(p->form);
    state.counters["sentence"] = explainer && explainer->sentence() ? 1 : 0;
    state.counters["redraw_us"] = redraw / n * 1e6;
    state.counters["check_us"] = check / n * 1e6;
    state.counters["ratio"] = check / redraw;
}

// Each measure: five repetitions of the time it takes itself, reported as their aggregates.
void registerMeasure(const QString& name, std::function<void(benchmark::State&)> run) {
    benchmark::RegisterBenchmark(name.toStdString().c_str(), std::move(run))
        ->UseManualTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", BENCH_SCREEN);
    QApplication application(argc, argv);
    const std::vector<FigureWindow> windows = catalogueFigureWindows();
    for (double scale : {1.0, 2.0})
        for (const FigureWindow& window : windows)
            registerMeasure(
                QStringLiteral("%1/scale%2").arg(window.name).arg(scale),
                [window, scale](benchmark::State& s) { redrawAgainstFloor(s, window, scale); });
    for (double scale : {1.0, 2.0})
        for (const FigureWindow& window : windows)
            registerMeasure(QStringLiteral("declared/%1/scale%2").arg(window.name).arg(scale),
                            [window, scale](benchmark::State& s) {
                                declaredAgainstPlainCalls(s, window, scale);
                            });
    // What the figure explains, at scale 2: the lit figures beside the diagrams and proofs, and the
    // check on the studies and the wrap-up figures.
    for (const FigureWindow& window : windows) {
        const app::Example* example = app::catalogue().example(window.example);
        const QStringView wrapUp = example->chain[app::Activity::WrapUp].companion;
        if (!window.study && window.name != wrapUp)
            registerMeasure(QStringLiteral("light/%1/scale2").arg(window.name),
                            [window](benchmark::State& s) { lightAgainstRedraw(s, window, 2); });
    }
    for (const FigureWindow& window : windows) {
        const app::Example* example = app::catalogue().example(window.example);
        if (window.study || window.name == example->chain[app::Activity::WrapUp].companion)
            registerMeasure(QStringLiteral("check/%1/scale2").arg(window.name),
                            [window](benchmark::State& s) { checkAgainstRedraw(s, window, 2); });
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
