// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's cross over the figure of example 1's study, maximised at scale 2 (the largest
// figure): an arrow key, from the key event to the surface painted again, against the pupil's
// release that redraws the whole figure, and against a repaint of the whole surface.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <chrono>

#include "app/windowregistry.h"
#include "canvas/canvas.h"
#include "canvas/figure.h"
#include "canvas/keyboardcursor.h"
#include "program/program.h"
#include "toolkit/livewindow.h"
#include "toolkit/units.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Study {
    app::WindowRegistry registry;
    toolkit::LiveWindow* window = nullptr;
    canvas::Canvas* surface = nullptr;

    Study() {
        toolkit::setScaleFactor(2);
        program::registerAllForms(registry);
        registry.show(QStringLiteral("exemple1p"));
        window = registry.liveWindow(QStringLiteral("exemple1p"));
        surface = qobject_cast<canvas::Canvas*>(window->clientArea()->surface());
        QCoreApplication::processEvents();
        // The study's whole figure: A, B, C, the triangle and the three bisectors.
        const QPointF presses[] = {{300, 120}, {150, 380}, {520, 400}, {10, 10},
                                   {10, 10},   {10, 10},   {10, 10}};
        for (QPointF at : presses) {
            surface->press(at);
            surface->release(at);
        }
        window->activateWindow();
        surface->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    // Until the window is on screen again.
    void paintNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }
};

void key(QWidget* to, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(to, &press);
}

void arrowKey(benchmark::State& state) {
    Study study;
    if (!study.surface->hasOverlay(QLatin1String(canvas::KeyboardCursor::kOverlay))) {
        state.SkipWithError("the cross is not shown");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        key(study.surface, n++ % 2 ? Qt::Key_Left : Qt::Key_Right);
        study.paintNow();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void wholeRedraw(benchmark::State& state) {
    Study study;
    // A point grabbed, then each release moves it: Cls and the whole figure, as the mouse does.
    const QPointF a = study.surface->figure()->point(0);
    study.surface->press(a);
    int n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        study.surface->release(a + QPointF(n++ % 2, 0));
        study.paintNow();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void wholeRepaint(benchmark::State& state) {
    Study study;
    for (auto _ : state) {
        const auto start = Clock::now();
        study.surface->update();
        study.paintNow();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", BENCH_SCREEN);
    QApplication application(argc, argv);
    for (auto [name, run] : {std::pair{"arrow key, cross redrawn", &arrowKey},
                             std::pair{"release, whole figure redrawn", &wholeRedraw},
                             std::pair{"whole surface repainted", &wholeRepaint}})
        benchmark::RegisterBenchmark(name, run)
            ->UseManualTime()
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
