// SPDX-License-Identifier: GPL-3.0-or-later
// An authored example: reading its file, checking it as --verifier does, and laying out its
// seven windows, at scale 2 (the fonts of the layout's two measures, and the screen's).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QJsonObject>

#include "authoring/authoredexample.h"
#include "authoring/declaration.h"
#include "authoring/verifier.h"
#include "authoring/windowlayouts.h"
#include "toolkit/units.h"

namespace {

QByteArray seventh() {
    QFile file(QStringLiteral(PASAPAS_SEVENTH_EXAMPLE "/exemple.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void readExample(benchmark::State& state) {
    const QByteArray bytes = seventh();
    for (auto _ : state) {
        authoring::ReadExample read =
            authoring::readAuthoredExample(bytes, QStringLiteral("exemple7"));
        benchmark::DoNotOptimize(read.example);
    }
}

// What start-up does for each authored example: read its folder's file and make the entry the
// main menu needs, nothing laid out.
void menuEntry(benchmark::State& state) {
    for (auto _ : state) {
        authoring::CatalogueEntryRead read =
            authoring::readCatalogueEntry(QStringLiteral(PASAPAS_SEVENTH_EXAMPLE));
        benchmark::DoNotOptimize(read.entry);
    }
}

// What the first window of an authored example asks for: the whole stored form in memory.
void storedForm(benchmark::State& state) {
    const authoring::ReadExample read =
        authoring::readAuthoredFolder(QStringLiteral(PASAPAS_SEVENTH_EXAMPLE));
    for (auto _ : state) {
        authoring::StoredForm form =
            authoring::storedForm(*read.example, authoring::Completeness::SoundOnly);
        benchmark::DoNotOptimize(form.files.data());
    }
}

void layOutWindows(benchmark::State& state) {
    const authoring::ReadExample read =
        authoring::readAuthoredExample(seventh(), QStringLiteral("exemple7"));
    for (auto _ : state) {
        authoring::AuthoredWindows windows = authoring::layOutWindows(*read.example);
        benchmark::DoNotOptimize(windows.windows.data());
    }
}

void verifyFolder(benchmark::State& state) {
    for (auto _ : state) {
        authoring::Findings findings =
            authoring::verifyFolder(QStringLiteral(PASAPAS_SEVENTH_EXAMPLE));
        benchmark::DoNotOptimize(findings.data());
    }
}

}  // namespace

BENCHMARK(readExample)->Unit(benchmark::kMicrosecond);
BENCHMARK(menuEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(storedForm)->Unit(benchmark::kMillisecond);
BENCHMARK(layOutWindows)->Unit(benchmark::kMillisecond);
BENCHMARK(verifyFolder)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    toolkit::setScaleFactor(2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
