// SPDX-License-Identifier: GPL-3.0-or-later
// The layers above and beside the persistent image: overlays that come and go without touching
// the figure, and the display list that draws the figure again on another painter.
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <limits>

#include "canvas/canvas.h"
#include "tests/canvas/surfacewindow.h"
#include "toolkit/units.h"

using canvas::Canvas;
using canvas::CanvasSetup;
using canvas::DrawOp;
using canvas::OverlayPainter;
using canvastest::Window;
using toolkit::DrawingUnit;

namespace {

// In a user scale as well as the stored units.
CanvasSetup setupFor(DrawingUnit unit, QSizeF storedTwips, QRectF userScale = {0, 0, 12, 12}) {
    // The call must stay qualified. A bare setupFor(unit, storedTwips) would pick this very
    // function through its default argument and recurse without end.
    CanvasSetup setup = canvastest::setupFor(unit, storedTwips);
    setup.userScale = userScale;
    return setup;
}

// Grabbing paints the widget with its overlays on top, where image() gives the persistent figure
// alone. Converting to RGB32 puts grabs in one format, so that two of them compare equal pixel for
// pixel and pixel() can be held against qRgb values.
QImage shown(Canvas* surface) {
    return surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A figure that reaches every edge: lines off the surface, a circle, dots and labels.
void drawFigure(Canvas& s, double unitsPerPixel) {
    // Positions and radii are written in pixels and multiplied into the unit under test, so the
    // same figure comes out whatever the unit. At 15 twips to the pixel, the dot at (40, 30) is
    // issued at (600, 450).
    const double u = unitsPerPixel;
    s.setDrawWidth(4);
    s.pSet({40 * u, 30 * u});
    s.print(QStringLiteral(" A"));
    s.pSet({250 * u, 160 * u}, canvas::redInk());
    s.print(QStringLiteral("B"));
    s.setDrawWidth(1);
    s.line({-500 * u, 20 * u}, {900 * u, 190 * u}, canvas::greenInk());
    s.line({40 * u, 30 * u}, {250 * u, 160 * u});
    s.circle({150 * u, 100 * u}, 60 * u, canvas::blueInk());
    // A radius of ten million pixels puts the outline far outside the 300 x 200 surface, so this
    // call exercises huge coordinates rather than adding anything to see.
    s.circle({150 * u, 100 * u}, 1e7 * u);
    s.print(QStringLiteral("deux\r\nlignes"));
}

// Records the areas repainted.
struct PaintWatch : QObject {
    // The filter sees each event before the widget does. Declare the watch after the window it
    // observes, so that it is destroyed first.
    explicit PaintWatch(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Returning true would swallow the paint event, and the widget would no longer draw
        // itself.
        return false;
    }
    QRegion painted;
};

// A cross of the given half size around a point of the unit.
canvas::OverlayPaint cross(QPointF at, double half, const QColor& color) {
    // The captures are copies because the surface runs this function at later paints, when the
    // arguments of cross() are gone. Capturing by reference would leave it reading dead objects.
    return [=](OverlayPainter& p) {
        p.line({at.x() - half, at.y()}, {at.x() + half, at.y()}, color);
        p.line({at.x(), at.y() - half}, {at.x(), at.y() + half}, color);
    };
}

}  // namespace

class TestOverlays : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { toolkit::setScaleFactor(1); }
    void cleanup() {
        // The observer belongs to the class, not to one surface, and a test may install one that
        // refers to its own local vector. Clearing it here also covers a test that returned early
        // on a failed check.
        Canvas::setPaintObserver({});
        toolkit::setScaleFactor(1);
    }

    void overlaysNeverTouchTheFigure();
    void overlaysPaintInTheirOrder();
    void settingAnOverlayRepaintsOnlyItsArea();
    void overlaysDrawOnlyFiniteCoordinates();
    void displayListHoldsTheFigureSinceCls();
    void figureDrawnAgainIsTheImage_data();
    void figureDrawnAgainIsTheImage();
    void figureDrawnAgainAtAnotherScale();
};

void TestOverlays::overlaysNeverTouchTheFigure() {
    // 4500 x 3000 twips at 15 twips to the pixel make a surface of 300 x 200 pixels. The pixel
    // positions checked in these tests rest on that size.
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    drawFigure(*w.surface, 1);
    const QImage figure = w.surface->image().copy();
    const QImage before = shown(w.surface);
    w.surface->setOverlay(QStringLiteral("cursor"), 10, cross({100, 100}, 8, Qt::white));
    w.surface->setOverlay(QStringLiteral("sentence"), 0, [](OverlayPainter& p) {
        const QRectF box(0, p.widgetRect().bottom() - 30, p.widgetRect().width(), 30);
        p.fillRect(box, Qt::darkBlue);
        p.textBox(box, QStringLiteral("Les points A et B sont confondus."), Qt::white);
    });
    QVERIFY(w.surface->hasOverlay(QStringLiteral("cursor")));
    const QRect area = w.surface->overlayArea(QStringLiteral("cursor")).toAlignedRect();
    // The cross reaches 8 pixels either side of 100, so it covers pixels 92 to 108, which is 17
    // each way. The limit of 24 below leaves some room for the pen but fails if the area grows
    // towards the whole surface.
    QVERIFY(area.contains(QRect(92, 92, 17, 17)));
    QVERIFY(area.width() < 24 && area.height() < 24);
    const QImage covered = shown(w.surface);
    // (100, 94) is on the upright arm of the cross, which starts at y 92. (10, 190) is in the
    // strip of 30 pixels along the bottom.
    QCOMPARE(covered.pixel(100, 94), qRgb(255, 255, 255));
    QCOMPARE(covered.pixel(10, 190), QColor(Qt::darkBlue).rgb());
    QCOMPARE(w.surface->image(), figure);
    w.surface->clearOverlay(QStringLiteral("cursor"));
    // The sentence is still up, so the grab must still differ. Only once both overlays are gone
    // does it equal the first grab again.
    QVERIFY(shown(w.surface) != before);
    w.surface->clearOverlay(QStringLiteral("sentence"));
    QCOMPARE(shown(w.surface), before);
    QVERIFY(w.surface->overlayArea(QStringLiteral("cursor")).isEmpty());
    // Clearing a name that was not set must be harmless; reaching the end of the test is the whole
    // check.
    w.surface->clearOverlay(QStringLiteral("never set"));
}

void TestOverlays::overlaysPaintInTheirOrder() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    w.surface->setOverlay(QStringLiteral("high"), 5, cross({50, 50}, 5, Qt::red));
    w.surface->setOverlay(QStringLiteral("low"), 1, cross({50, 50}, 5, Qt::green));
    // "low" was set last, yet red shows: the order number decides what lies on top, not the order
    // of the calls.
    QCOMPARE(shown(w.surface).pixel(50, 50), QColor(Qt::red).rgb());
    // Set again lower than the other: the other now covers it.
    w.surface->setOverlay(QStringLiteral("high"), 0, cross({50, 50}, 5, Qt::red));
    QCOMPARE(shown(w.surface).pixel(50, 50), QColor(Qt::green).rgb());
}

void TestOverlays::settingAnOverlayRepaintsOnlyItsArea() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    w.client.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.client));
    drawFigure(*w.surface, 1);
    // Lets the paints caused by showing the window and drawing the figure go by before the watch
    // is installed; otherwise they would count as the overlay's.
    QTest::qWait(20);
    const std::size_t issued = w.surface->displayList().size();
    PaintWatch watch(w.surface);
    w.surface->setOverlay(QStringLiteral("cursor"), 0, cross({100, 100}, 6, Qt::white));
    // Setting an overlay only schedules a repaint, so the check runs the event loop until a paint
    // event arrives.
    QTRY_VERIFY(!watch.painted.isEmpty());
    const QRect first = w.surface->overlayArea(QStringLiteral("cursor")).toAlignedRect();
    QVERIFY(first.adjusted(-2, -2, 2, 2).contains(watch.painted.boundingRect()));
    // Moved: where it was and where it is, nothing else, and the figure is not drawn again.
    watch.painted = {};
    w.surface->setOverlay(QStringLiteral("cursor"), 0, cross({120, 100}, 6, Qt::white));
    QTRY_VERIFY(!watch.painted.isEmpty());
    const QRect second = w.surface->overlayArea(QStringLiteral("cursor")).toAlignedRect();
    const QRegion allowed =
        QRegion(first.adjusted(-2, -2, 2, 2)).united(second.adjusted(-2, -2, 2, 2));
    // Regions are subtracted rather than bounding rectangles compared: a single rectangle round
    // both places would also take in the gap between them and hide a repaint there.
    QVERIFY(watch.painted.subtracted(allowed).isEmpty());
    QVERIFY(!watch.painted.contains(QPoint(20, 20)));
    QCOMPARE(w.surface->displayList().size(), issued);
}

void TestOverlays::overlaysDrawOnlyFiniteCoordinates() {
    std::vector<canvas::PaintCall> calls;
    Canvas::setPaintObserver([&](const canvas::PaintCall& call) { calls.push_back(call); });
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    w.surface->setOverlay(QStringLiteral("wild"), 0, [=](OverlayPainter& p) {
        p.line({nan, 0}, {10, 10}, Qt::white);
        // The middle of this line is (0, 6) and its slope is practically nil, so it crosses the
        // surface at y 6. That is the row read at the end of the test.
        p.line({-1e300, 5}, {1e300, 7}, Qt::white);
        p.dot({inf, 3}, Qt::white);
        // The distance from this centre to the origin is 1e12 times the square root of 2, exactly
        // the radius. The circle therefore passes through the surface's corner and cannot be
        // dismissed as out of sight.
        p.circle({1e12, 1e12}, 1e12 * std::sqrt(2.0), Qt::white);
        p.text({nan, nan}, QStringLiteral("x"), Qt::white);
        p.fillRect(QRectF(0, 0, inf, 10), Qt::white);
    });
    // Drops whatever was painted before this point, so that the loop judges the calls of the grab
    // alone.
    calls.clear();
    const QImage painted = shown(w.surface);
    QVERIFY(!calls.empty());
    for (const canvas::PaintCall& c : calls) {
        for (double v : {c.rect.left(), c.rect.right(), c.rect.top(), c.rect.bottom(), c.line.x1(),
                         c.line.x2(), c.line.y1(), c.line.y2()}) {
            QVERIFY(std::isfinite(v));
            QVERIFY(std::abs(v) < 1e5);
        }
    }
    // The line across the whole width is there.
    QCOMPARE(painted.pixel(150, 6), qRgb(255, 255, 255));
}

void TestOverlays::displayListHoldsTheFigureSinceCls() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    // With recording off the display list must still fill up: the two are separate, and replaying
    // a figure depends on the list only.
    Canvas::setRecording(false);
    w.surface->pSet({1, 1});
    w.surface->line({0, 0}, {5, 5});
    QCOMPARE(w.surface->displayList().size(), std::size_t(2));
    w.surface->cls();
    QVERIFY(w.surface->displayList().empty());
    w.surface->circle({3, 3}, 2, canvas::redInk());
    QCOMPARE(w.surface->displayList().size(), std::size_t(1));
    QCOMPARE(w.surface->displayList().front().kind, DrawOp::Kind::Circle);
    QCOMPARE(w.surface->displayList().front().color, canvas::redInk());
    QVERIFY(w.surface->recorded().empty());  // the tests' recording stays off
}

void TestOverlays::figureDrawnAgainIsTheImage_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("unitsPerPixel");
    QTest::addColumn<QRectF>("userScale");
    QTest::addColumn<double>("scale");
    QTest::newRow("pixels") << int(DrawingUnit::Pixel) << 1.0 << QRectF(0, 0, 12, 12) << 1.0;
    QTest::newRow("twips") << int(DrawingUnit::Twip) << 15.0 << QRectF(0, 0, 12, 12) << 1.0;
    // 12 units across 300 pixels and 8 units down 200 pixels both give 0.04 unit per pixel, so one
    // factor serves both axes and circles stay round.
    QTest::newRow("user scale") << int(DrawingUnit::User) << 0.04 << QRectF(0, 0, 12, 8) << 1.0;
    QTest::newRow("pixels at scale 2")
        << int(DrawingUnit::Pixel) << 1.0 << QRectF(0, 0, 12, 12) << 2.0;
}

void TestOverlays::figureDrawnAgainIsTheImage() {
    QFETCH(int, unit);
    QFETCH(double, unitsPerPixel);
    QFETCH(QRectF, userScale);
    QFETCH(double, scale);
    // The scale is set before the window is built, so that the surface and its image are created
    // at that scale.
    toolkit::setScaleFactor(scale);
    Window w(setupFor(DrawingUnit(unit), {4500, 3000}, userScale));
    w.surface->pSet({5 * unitsPerPixel, 5 * unitsPerPixel});  // before the Cls: not replayed
    w.surface->cls();
    drawFigure(*w.surface, unitsPerPixel);
    const QImage& image = w.surface->image();
    QImage again(image.size(), QImage::Format_RGB32);
    again.setDevicePixelRatio(image.devicePixelRatio());
    again.fill(Qt::white);
    {
        QPainter painter(&again);
        // A painter on a plain image starts with its own default font; without the surface's font
        // the labels would differ from the stored image.
        painter.setFont(w.surface->font());
        w.surface->paintFigure(painter, QRectF(QPointF(0, 0), QSizeF(w.surface->size())));
    }
    const QRect area(QPoint(0, 0), w.surface->size());
    QCOMPARE(again.copy(area), image.copy(area));
}

void TestOverlays::figureDrawnAgainAtAnotherScale() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    w.surface->setDrawWidth(4);
    w.surface->pSet({100, 50}, canvas::redInk());
    // Twice as large, in a target off the origin and of other proportions: centred, fitting.
    QImage page(1000, 1000, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        // The scale that fits is the smaller of 600 / 300 = 2 and 800 / 200 = 4. The dot at (100,
        // 50) thus lands 200 across and 100 down from the figure's corner.
        w.surface->paintFigure(painter, QRectF(100, 100, 600, 800));
    }
    // 300 x 200 scaled by 2 is 600 x 400, centred vertically in 800: from (100, 300).
    QCOMPARE(page.pixel(100 + 200, 300 + 100), canvas::redInk().rgb());
    // The figure has a black ground and the page a white one, so each pair of pixels brackets an
    // edge: left at x 100, top at y 300, bottom at y 300 + 400 = 700.
    QCOMPARE(page.pixel(101, 301), qRgb(0, 0, 0));
    QCOMPARE(page.pixel(101, 299), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(99, 301), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(699, 699), qRgb(0, 0, 0));
    QCOMPARE(page.pixel(699, 701), qRgb(255, 255, 255));
}

QTEST_MAIN(TestOverlays)
#include "tst_overlays.moc"
