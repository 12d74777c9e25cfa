// SPDX-License-Identifier: GPL-3.0-or-later
// One walk of the whole chain of the six examples (menu, study, diagram, proof, wrap-up page, and
// back to the menu), timed; with the peak resident memory and the heap in use after each run, so
// that a growth from walk to walk shows as it happens.
//   bench_chainwalk --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>

#include "tests/support/session.h"
#include "toolkit/units.h"

namespace {

// Lives in main, inside the application's lifetime.
robustness::Session* g_session = nullptr;

robustness::Session& session() {
    return *g_session;
}

void BM_ChainWalk(benchmark::State& state) {
    for (auto _ : state) {
        const QString fault = robustness::walkEveryExample(session());
        if (!fault.isEmpty()) {
            state.SkipWithError(qPrintable(fault));
            break;
        }
    }
    state.counters["peak_kB"] = double(robustness::peakResidentKilobytes());
    state.counters["heap_kB"] = double(mallinfo2().uordblks / 1024);
}
BENCHMARK(BM_ChainWalk)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    toolkit::setScaleFactor(1);
    robustness::Session program(robustness::Recording::Off);
    program.registry().show(robustness::kMenu);
    program.settle();
    g_session = &program;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
