// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one redraw of a figure window: Cls, then a figure of 40 primitives (12 dots with
// their labels, 14 segments, 2 circles), through the window's Canvas and, as the floor, the same
// primitives drawn straight with QPainter into a QImage of the same size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>

#include "canvas/canvas.h"
#include "toolkit/controls.h"
#include "toolkit/units.h"

namespace {

// A companion figure window: 4296 x 6816 twips, drawn in pixels, yellow on black.
constexpr double kClientWidthTwips = 4296;
constexpr double kClientHeightTwips = 6816;
const QColor kPen(255, 255, 0);

struct Figure {
    std::array<QPointF, 12> points;
    std::array<QString, 12> labels;
    std::array<std::pair<int, int>, 14> segments;
    std::array<std::pair<QPointF, double>, 2> circles;
    std::array<QColor, 14> segmentColors;
};

Figure makeFigure() {
    Figure f;
    for (int i = 0; i < 12; ++i) {
        f.points[std::size_t(i)] =
            QPointF(30 + 40.5 * (i % 6) + 3 * (i / 6), 60 + 150.25 * (i / 6) + 7 * (i % 3));
        f.labels[std::size_t(i)] = QStringLiteral(" ") + QChar(u'A' + i);
    }
    for (int i = 0; i < 14; ++i) {
        f.segments[std::size_t(i)] = {i % 12, (i * 5 + 3) % 12};
        f.segmentColors[std::size_t(i)] = i % 3 == 0   ? QColor(0, 255, 0)
                                          : i % 3 == 1 ? QColor(255, 0, 0)
                                                       : kPen;
    }
    f.circles = {{{{140.5, 200}, 60.0}, {{150, 260.5}, 95.25}}};
    return f;
}

const Figure& figure() {
    static const Figure f = makeFigure();
    return f;
}

void drawThroughCanvas(canvas::Canvas& s, const Figure& f) {
    s.cls();
    s.setDrawWidth(4);
    for (std::size_t i = 0; i < f.points.size(); ++i) {
        s.pSet(f.points[i]);
        s.print(f.labels[i]);
    }
    s.setDrawWidth(1);
    for (std::size_t i = 0; i < f.segments.size(); ++i)
        s.line(f.points[std::size_t(f.segments[i].first)],
               f.points[std::size_t(f.segments[i].second)], f.segmentColors[i]);
    for (const auto& [centre, radius] : f.circles)
        s.circle(centre, radius, QColor(0, 0, 255));
}

// The same primitives with the painter's plainest calls: a square for a dot, one painter for all.
void drawStraight(QImage& image, const QFont& font, double scale, const Figure& f) {
    image.fill(Qt::black);
    QPainter p(&image);
    p.setFont(font);
    const int dot = int(std::lround(4 * scale));
    const QFontMetricsF metrics(font);
    for (std::size_t i = 0; i < f.points.size(); ++i) {
        const QPointF at = f.points[i] * scale;
        p.fillRect(QRect(int(at.x()) - dot / 2, int(at.y()) - dot / 2, dot, dot), kPen);
        p.setPen(kPen);
        p.drawText(QPointF(at.x(), at.y() + metrics.ascent()), f.labels[i]);
    }
    const int width = int(std::lround(scale));
    for (std::size_t i = 0; i < f.segments.size(); ++i) {
        p.setPen(QPen(f.segmentColors[i], width));
        p.drawLine(f.points[std::size_t(f.segments[i].first)] * scale,
                   f.points[std::size_t(f.segments[i].second)] * scale);
    }
    p.setPen(QPen(QColor(0, 0, 255), width));
    for (const auto& [centre, radius] : f.circles)
        p.drawEllipse(centre * scale, radius * scale, radius * scale);
}

// A figure window: its client area with the surface over it, shown.
struct Window {
    explicit Window(double scale) {
        toolkit::setScaleFactor(scale);
        client.setFont(toolkit::screenFont(toolkit::StoredFont{}));
        client.resize(toolkit::twipsToPixels(QSizeF(kClientWidthTwips, kClientHeightTwips)));
        canvas::CanvasSetup setup;
        setup.unit = toolkit::DrawingUnit::Pixel;
        setup.storedClientTwips = QSizeF(kClientWidthTwips, kClientHeightTwips);
        setup.foreColor = kPen;
        surface = new canvas::Canvas(setup, &client);
        surface->setGeometry(client.rect());
        client.show();
        QApplication::processEvents();
    }
    ~Window() { toolkit::setScaleFactor(1); }
    QWidget client;
    canvas::Canvas* surface = nullptr;
};

void BM_CanvasRedraw(benchmark::State& state) {
    const double scale = double(state.range(0));
    Window w(scale);
    for (auto _ : state) {
        drawThroughCanvas(*w.surface, figure());
        benchmark::DoNotOptimize(w.surface->image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * 40);
}

void BM_QPainterFloor(benchmark::State& state) {
    const double scale = double(state.range(0));
    toolkit::setScaleFactor(scale);
    const QFont font = toolkit::screenFont(toolkit::StoredFont{});
    QImage image(toolkit::twipsToPixels(QSizeF(kClientWidthTwips, kClientHeightTwips)),
                 QImage::Format_RGB32);
    toolkit::setScaleFactor(1);
    for (auto _ : state) {
        drawStraight(image, font, scale, figure());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * 40);
}

// Both in the same loop, one after the other, so that a change of machine load hits both: the
// iteration time is the canvas's; the counters give both means and their ratio.
void BM_CanvasOverFloor(benchmark::State& state) {
    const double scale = double(state.range(0));
    Window w(scale);
    toolkit::setScaleFactor(scale);
    const QFont font = w.client.font();
    QImage image(w.surface->image().size(), QImage::Format_RGB32);
    using Clock = std::chrono::steady_clock;
    double floorSeconds = 0, canvasSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        drawStraight(image, font, scale, figure());
        benchmark::DoNotOptimize(image.constBits());
        const auto t1 = Clock::now();
        drawThroughCanvas(*w.surface, figure());
        benchmark::DoNotOptimize(w.surface->image().constBits());
        const auto t2 = Clock::now();
        const double canvas = std::chrono::duration<double>(t2 - t1).count();
        floorSeconds += std::chrono::duration<double>(t1 - t0).count();
        canvasSeconds += canvas;
        state.SetIterationTime(canvas);
    }
    const double n = double(state.iterations());
    state.counters["floor_us"] = floorSeconds / n * 1e6;
    state.counters["canvas_us"] = canvasSeconds / n * 1e6;
    state.counters["ratio"] = canvasSeconds / floorSeconds;
}

// The redraw and its way to the screen: the updated area painted from the image.
void BM_CanvasRedrawAndRepaint(benchmark::State& state) {
    const double scale = double(state.range(0));
    Window w(scale);
    for (auto _ : state) {
        drawThroughCanvas(*w.surface, figure());
        w.surface->repaint();
    }
    state.SetItemsProcessed(state.iterations() * 40);
}

// A nearly degenerate figure: lines and a circle a trillion pixels away that cross the window.
void BM_CanvasFarAway(benchmark::State& state) {
    Window w(double(state.range(0)));
    canvas::Canvas& s = *w.surface;
    for (auto _ : state) {
        s.cls();
        s.line({-1e12, -1e12}, {1e12, 1e12});
        s.line({0, 1e12}, {1, -1e12});
        s.line({0, 50}, {10000, 90});
        s.circle({-1e12, 100}, 1e12 + 150);
        s.circle({143, 227}, 1e9);
        benchmark::DoNotOptimize(s.image().constBits());
    }
}

}  // namespace

BENCHMARK(BM_QPainterFloor)
    ->Arg(1)
    ->Arg(2)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasRedraw)
    ->Arg(1)
    ->Arg(2)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasOverFloor)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasRedrawAndRepaint)
    ->Arg(1)
    ->Arg(2)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFarAway)
    ->Arg(1)
    ->Arg(2)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
