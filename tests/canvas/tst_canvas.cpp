// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPaintEvent>
#include <QTest>
#include <cmath>
#include <limits>

#include "canvas/canvas.h"
#include "tests/canvas/surfacewindow.h"
#include "toolkit/units.h"

using canvas::Canvas;
using canvas::CanvasSetup;
using canvas::DrawOp;
using canvas::PaintCall;
using canvastest::kYellow;
using canvastest::setupFor;
using canvastest::Window;
using toolkit::DrawingUnit;

namespace {

// qRgb fills in an alpha of 255, and QImage::pixel reports 255 as well for a format without alpha,
// so whole pixel values can be compared directly.
const QRgb kBlack = qRgb(0, 0, 0);
// Coordinates that a program can compute by accident. A comparison with NaN is false, so plain
// range checks let it through; the tests feed both values in to see that nothing is drawn.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Lit means any colour but black, so this suits surfaces whose back colour is black. A position
// outside the image counts as unlit, which also keeps QImage::pixel from being called with invalid
// coordinates.
bool lit(const QImage& image, int x, int y) {
    return image.rect().contains(x, y) && image.pixel(x, y) != kBlack;
}

// Whether one of the pixels within `slack` of (x, y) along a column is lit.
bool litNear(const QImage& image, int x, int y, int slack = 1) {
    // The slack runs up and down only: with the default of 1 it looks at three pixels, y - 1 to y
    // + 1, in the one column x. A caller must therefore get the column exactly right.
    for (int dy = -slack; dy <= slack; ++dy)
        if (lit(image, x, y + dy))
            return true;
    return false;
}

// Smallest rectangle holding every pixel that differs from the background. Uniting with a null
// QRect yields the other rectangle, so the first ink found starts the bounds, and an image without
// ink gives back a null one. Single pixels at (280, 190) and (450, 280) give a size of 171 x 91,
// since both end pixels count.
QRect inkBounds(const QImage& image, QRgb background = kBlack) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Matches the exact colour, so a blended edge pixel is not counted. QRect's right() and bottom()
// are the last pixels inside, hence the <=, and parts of the rectangle outside the image add
// nothing.
int countPixels(const QImage& image, QRgb color, const QRect& within) {
    int n = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (image.rect().contains(x, y) && image.pixel(x, y) == color)
                ++n;
    return n;
}

// Counts lit pixels rather than measuring a span, so a gap in the row lowers the result.
int litInRow(const QImage& image, int y) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += lit(image, x, y);
    return n;
}

int litInColumn(const QImage& image, int x) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += lit(image, x, y);
    return n;
}

// std::isfinite is false for NaN and for both infinities, so one bad component of the four is
// enough to fail.
bool finite(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height());
}
bool finite(const QLineF& l) {
    return std::isfinite(l.x1()) && std::isfinite(l.y1()) && std::isfinite(l.x2()) &&
           std::isfinite(l.y2());
}

// Everything handed to the painter while alive.
struct PaintLog {
    // The observer is static on Canvas and so takes in calls from whichever surface paints, not
    // from one window. It holds a pointer to this log, so the log has to stay where it was built.
    PaintLog() {
        Canvas::setPaintObserver([this](const PaintCall& call) { calls.push_back(call); });
    }
    // Unhooks the observer before the vector it writes to is destroyed; a later paint would
    // otherwise write into a dead object.
    ~PaintLog() { Canvas::setPaintObserver({}); }
    std::vector<PaintCall> calls;
    // True when no coordinate handed over is NaN, infinite or further than limit from zero, on
    // either axis. An empty log passes too, so a test that expects painting has to check for calls
    // or ink separately.
    bool allFiniteAndNear(double limit) const {
        for (const PaintCall& c : calls) {
            // This has to be tested on its own: abs(NaN) > limit is false, so the range check
            // below would let NaN pass.
            if (!finite(c.rect) || !finite(c.line))
                return false;
            for (double v : {c.rect.left(), c.rect.right(), c.rect.top(), c.rect.bottom(),
                             c.line.x1(), c.line.x2(), c.line.y1(), c.line.y2()})
                if (std::abs(v) > limit)
                    return false;
        }
        return true;
    }
};

}  // namespace

// Qt Test runs the private slots in order of declaration, and a slot named with _data supplies the
// rows for the slot of the same name. Tests that draw keep their surfaces as locals; what they
// share is static state, namely the scale factor, the recording flag and the two observers, which
// init and cleanup reset.
class TestCanvas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and again before each data row. A test that wants another
    // scale sets it before building its Window, because the Window's constructor already converts
    // twips to pixels.
    void init() {
        toolkit::setScaleFactor(1);
        Canvas::setRecording(true);
    }
    // Also runs after a failed check has returned early from a test. That matters for the
    // observers, whose lambdas refer to locals of the test that has just ended.
    void cleanup() {
        Canvas::setRecording(false);
        Canvas::setOperationObserver({});
        Canvas::setPaintObserver({});
        toolkit::setScaleFactor(1);
    }

    void palette_data();
    void palette();
    void startsEmptyOverTheStoredClientArea();
    void dotOfWidthFour();
    void dotOfWidthOne();
    void dotInAGivenColour();
    void currentPointAfterEachOperation();
    void printAfterClsAtTheTopLeft();
    void printOnATransparentBackground();
    void labelTouchesItsDot();
    void lineCutAtTheEdge();
    void lineFarOutsideStillCrossesTheWindow_data();
    void lineFarOutsideStillCrossesTheWindow();
    void lineWhollyOutsideDrawsNothing();
    void nonFiniteOperationsDrawNothing();
    void circleRadiusInTheHorizontalUnit();
    void circleInPixels();
    void hugeCircleCrossingTheWindow();
    void circleAroundOrAwayFromTheWindowDrawsNothing();
    void circleOfRadiusZero();
    void clsFillsWithBackColor();
    void recordingAndObserver();
    void recordingOff();
    void drawingSurvivesRepaintAndHiding_data();
    void drawingSurvivesRepaintAndHiding();
    void imageGrowsWithTheWidget();
    void imageMadeForTheExpectedSizeDrawsAsOneThatGrows_data();
    void imageMadeForTheExpectedSizeDrawsAsOneThatGrows();
    void imageCoversEverySizeTheShownWidgetTook();
    void onlyTheAffectedAreaIsRepainted();
    void mouseInTheDrawingUnit_data();
    void mouseInTheDrawingUnit();
    void anyButtonReachesTheWindow();
    void maximisedUserScaleKeepsItsUnit();
    void unitConversionsRoundTrip();
    void scaleTwoDrawsTwiceAsLarge();
    void scaleTwoKeepsTheProgramsCoordinates();
};

void TestCanvas::palette_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("expected");
    // Red, green, blue for the indices 0 to 15. Later tests draw with 9, 10 and 12, the full blue,
    // green and red of this table.
    const int rgb[16][3] = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                            {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                            {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                            {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i)
        QTest::addRow("QBColor(%d)", i) << i << QColor(rgb[i][0], rgb[i][1], rgb[i][2]);
    // One step beyond either end of the table: an index out of range gives black instead of
    // failing.
    QTest::newRow("below the table") << -1 << QColor(Qt::black);
    QTest::newRow("above the table") << 16 << QColor(Qt::black);
}

void TestCanvas::palette() {
    QFETCH(int, index);
    QFETCH(QColor, expected);
    QCOMPARE(canvas::qbColor(index).rgb(), expected.rgb());
}

void TestCanvas::startsEmptyOverTheStoredClientArea() {
    // Drawn into from the window's Load, before the window is laid out.
    Canvas surface(setupFor(DrawingUnit::Pixel, {4500, 3000}), nullptr);
    // 4500 x 3000 twips at 15 twips to the pixel are 300 x 200 pixels. The surface has no parent
    // and is neither laid out nor shown here, so the image must get this size from the setup
    // alone.
    QVERIFY(surface.image().width() >= 300 && surface.image().height() >= 200);
    QVERIFY(inkBounds(surface.image()).isNull());
    surface.setDrawWidth(1);
    // Close to the far corner of 300 x 200, so an image that is too small would lose the dot.
    surface.pSet({290, 190});
    QVERIFY(lit(surface.image(), 290, 190));
}

void TestCanvas::dotOfWidthFour() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    w.surface->setDrawWidth(4);
    w.surface->pSet({20, 20});
    const QImage image = w.surface->image();
    const QRect ink = inkBounds(image);
    // Bounds, middle row and middle column must each be exactly 4 pixels. The corners are not
    // checked, so a rounded dot passes as well as a square one.
    QCOMPARE(ink.size(), QSize(4, 4));
    QVERIFY(ink.contains(20, 20));
    QCOMPARE(litInRow(image, ink.center().y()), 4);
    QCOMPARE(litInColumn(image, ink.center().x()), 4);
    QCOMPARE(image.pixel(20, 20), kYellow.rgb());
}

// No width is set first, so this also fixes the starting draw width at one pixel.
void TestCanvas::dotOfWidthOne() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    w.surface->pSet({20, 20});
    QCOMPARE(inkBounds(w.surface->image()), QRect(20, 20, 1, 1));
    QCOMPARE(w.surface->image().pixel(20, 20), kYellow.rgb());
    // A point given as reals lies in one pixel.
    w.surface->cls();
    // The fraction is cut off, not rounded: x = 40.7 belongs to pixel 40, where rounding would
    // give 41.
    w.surface->pSet({40.7, 30.2});
    QCOMPARE(inkBounds(w.surface->image()), QRect(40, 30, 1, 1));
}

void TestCanvas::dotInAGivenColour() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    w.surface->setDrawWidth(4);
    // A colour passed to the call takes the place of the yellow fore colour, both on the image and
    // in the recorded operation.
    w.surface->pSet({50, 50}, canvas::qbColor(12));
    QCOMPARE(w.surface->image().pixel(50, 50), qRgb(255, 0, 0));
    QCOMPARE(w.surface->recorded().back().color.rgb(), qRgb(255, 0, 0));
}

// The current point is held in the drawing unit, here twips, with its fraction. A dot leaves it on
// the dot, a line at its end, a circle at its centre; changing the draw width leaves it alone and
// cls returns it to the origin.
void TestCanvas::currentPointAfterEachOperation() {
    Window w(setupFor(DrawingUnit::Twip, {4500, 3000}));
    Canvas& s = *w.surface;
    QCOMPARE(s.currentPoint(), QPointF(0, 0));
    s.pSet({150.5, 300});
    QCOMPARE(s.currentPoint(), QPointF(150.5, 300));
    // The end lies well outside the 4500 x 3000 area. Clipping may shorten what is drawn but must
    // not alter the current point.
    s.line({10, 20}, {30000, -4000});
    QCOMPARE(s.currentPoint(), QPointF(30000, -4000));
    s.circle({600, 700}, 250);
    QCOMPARE(s.currentPoint(), QPointF(600, 700));
    s.setDrawWidth(4);
    QCOMPARE(s.currentPoint(), QPointF(600, 700));
    s.cls();
    QCOMPARE(s.currentPoint(), QPointF(0, 0));
}

void TestCanvas::printAfterClsAtTheTopLeft() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    w.surface->pSet({100, 100});
    w.surface->cls();
    // No position is given, so the text starts at the current point, which cls has just moved from
    // (100, 100) back to the origin.
    w.surface->print(QStringLiteral("On peut déplacer les points"));
    const QImage image = w.surface->image();
    const QRect ink = inkBounds(image);
    const QFontMetrics metrics(w.surface->font());
    QVERIFY(!ink.isNull());
    // The text's box starts at the top left corner: its ink lies within it, near the corner.
    QVERIFY2(ink.left() >= 0 && ink.left() <= 3, qPrintable(QString::number(ink.left())));
    QVERIFY2(ink.top() >= 0 && ink.top() <= metrics.ascent(),
             qPrintable(QString::number(ink.top())));
    // Together with the limit on the top edge, this keeps the ink within the height of a single
    // line of text.
    QVERIFY(ink.bottom() < metrics.height());
    QVERIFY(!lit(image, 100, 100));
    // In the pen colour: the strongest ink is yellow.
    int best = 0;
    // Glyph edges may be blended with the black behind them, so a pixel picked at random need not
    // be yellow. The brightest one comes closest to the pure pen colour; full yellow has a qGray
    // of 215, and the limits of 200 and 80 below leave room for thin strokes.
    QRgb strongest = kBlack;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            if (qGray(image.pixel(x, y)) > best) {
                best = qGray(image.pixel(x, y));
                strongest = image.pixel(x, y);
            }
    QVERIFY(qRed(strongest) > 200 && qGreen(strongest) > 200 && qBlue(strongest) < 80);
}

void TestCanvas::printOnATransparentBackground() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    Canvas& s = *w.surface;
    // A red band under the text.
    s.setDrawWidth(1);
    // Twenty lines one pixel wide, on rows 0 to 19, make a solid block. It is counted, cleared and
    // drawn again in the same way, so that the two counts differ only by the text.
    for (int y = 0; y < 20; ++y)
        s.line({0, double(y)}, {200, double(y)}, canvas::qbColor(12));
    const QRgb red = qRgb(255, 0, 0);
    const QRect band(0, 0, 200, 20);
    const int before = countPixels(s.image(), red, band);
    s.cls();
    for (int y = 0; y < 20; ++y)
        s.line({0, double(y)}, {200, double(y)}, canvas::qbColor(12));
    // The last line left the current point at (200, 19), to the right of the counted band; the
    // text has to start inside it.
    s.setCurrentPoint({0, 0});
    s.print(QStringLiteral("I"));
    const int after = countPixels(s.image(), red, band);
    // The glyph covers a few pixels; the rest of its box still shows the band.
    QVERIFY(after < before);
    // The letter must cover some red, checked above, but fewer than 100 pixels of the band.
    QVERIFY(after > before - 100);
}

void TestCanvas::labelTouchesItsDot() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    Canvas& s = *w.surface;
    s.setDrawWidth(4);
    s.pSet({60, 40});
    // The text's box starts at the dot's own coordinates, not beside the dot, so the two overlap.
    s.print(QStringLiteral("A"));
    const QImage image = s.image();
    const QRect ink = inkBounds(image);
    // Dot and label together: the dot's pixels around (60, 40), the label below and to the right.
    QCOMPARE(ink.topLeft(), QPoint(58, 38));
    // A dot of width 4 at (60, 40) covers 58 to 61 across and 38 to 41 down. Ink beyond 63 and 43
    // must therefore come from the letter.
    QVERIFY(ink.right() > 63 && ink.bottom() > 43);
    QCOMPARE(s.recorded().back().from, QPointF(60, 40));
}

void TestCanvas::lineCutAtTheEdge() {
    // 300 pixels wide; the line runs to x = 800.
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    PaintLog log;
    // The slope is (180 - 20) / 800 = 0.2, so the line passes y = 50 at x = 150 and leaves the 300
    // pixel window near y = 80.
    w.surface->line({0, 20}, {800, 180}, canvas::qbColor(10));
    const QImage image = w.surface->image();
    QVERIFY(lit(image, 0, 20));
    for (int x : {50, 150, 299}) {
        const double y = 20 + 0.2 * x;
        QVERIFY2(litNear(image, x, int(std::floor(y))), qPrintable(QString::number(x)));
    }
    QCOMPARE(image.pixel(150, 50), qRgb(0, 255, 0));
    // The recorded operation keeps the end as the program gave it, while the coordinates handed to
    // the painter must stay within 310. Clipping thus has to happen between recording and
    // painting.
    QCOMPARE(w.surface->recorded().back().to, QPointF(800, 180));
    QVERIFY(!log.calls.empty());
    QVERIFY(log.allFiniteAndNear(310));
}

// Each row gives a line and two pixels it must light within one pixel up or down. The window is
// 300 x 200, so the probes sit near opposite edges and show that the clipped line still crosses it
// at the right slope.
void TestCanvas::lineFarOutsideStillCrossesTheWindow_data() {
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QPoint>("probe1");
    QTest::addColumn<QPoint>("probe2");
    QTest::newRow("diagonal from 1e12 away")
        << QPointF(-1e12, -1e12) << QPointF(1e12, 1e12) << QPoint(10, 10) << QPoint(190, 190);
    QTest::newRow("to x = 10000") << QPointF(0, 50) << QPointF(10000, 50) << QPoint(0, 50)
                                  << QPoint(299, 50);
    // Across 2e12 pixels of height x changes by just 1, so inside the window the line stays at
    // about x = 100.5, in column 100.
    QTest::newRow("nearly vertical, ends at 1e12")
        << QPointF(100, 1e12) << QPointF(101, -1e12) << QPoint(100, 5) << QPoint(100, 195);
    QTest::newRow("horizontal, ends at 1e300")
        << QPointF(-1e300, 120) << QPointF(1e300, 120) << QPoint(1, 120) << QPoint(298, 120);
    // Squaring 1e308 overflows a double, so clipping that goes through the line's squared length
    // would end up with infinity.
    QTest::newRow("diagonal to 1e308")
        << QPointF(0, 0) << QPointF(1e308, 1e308) << QPoint(10, 10) << QPoint(190, 190);
    // The line is y = x + 60, which gives the probes (20, 80) and (120, 180).
    QTest::newRow("both ends beyond the same side, crossing")
        << QPointF(-30000, -30000 + 60) << QPointF(30000, 30000 + 60) << QPoint(20, 80)
        << QPoint(120, 180);
}

void TestCanvas::lineFarOutsideStillCrossesTheWindow() {
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QPoint, probe1);
    QFETCH(QPoint, probe2);
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    PaintLog log;
    w.surface->line(from, to);
    const QImage image = w.surface->image();
    QVERIFY(litNear(image, probe1.x(), probe1.y()));
    QVERIFY(litNear(image, probe2.x(), probe2.y()));
    // Lighting the right pixels is not enough: the painter must also receive finite coordinates
    // near the 300 x 200 window, not the huge ends.
    QVERIFY(log.allFiniteAndNear(400));
}

void TestCanvas::lineWhollyOutsideDrawsNothing() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    PaintLog log;
    // This one runs above the window at y = -50; the next passes to the right of it at x = 400,
    // past the width of 300. Neither may reach the painter, yet both are recorded.
    w.surface->line({-1e12, -50}, {1e12, -50});
    w.surface->line({400, -1e9}, {400, 1e9});
    QVERIFY(log.calls.empty());
    QVERIFY(inkBounds(w.surface->image()).isNull());
    QCOMPARE(w.surface->recorded().size(), std::size_t(2));
}

// An operation with a NaN or infinite coordinate or radius is still issued and shown to the
// observer, but leaves no ink. The six seen are the dot, the text, two lines and two circles;
// setting the draw width is not an operation.
void TestCanvas::nonFiniteOperationsDrawNothing() {
    Window w(setupFor(DrawingUnit::Twip, {4500, 3000}));
    PaintLog log;
    std::vector<DrawOp> issued;
    Canvas::setOperationObserver([&](const DrawOp& op) { issued.push_back(op); });
    Canvas& s = *w.surface;
    s.setDrawWidth(4);
    // The current point moves to the NaN position even though no dot appears, which is why the
    // text that follows has nowhere to go.
    s.pSet({kNaN, 100});
    s.print(QStringLiteral("A"));  // at the failed point: not drawn either
    s.line({0, 0}, {kInf, 100});
    s.line({kNaN, 0}, {100, 100});
    s.circle({100, 100}, kNaN);
    s.circle({-kInf, 100}, 10);
    QVERIFY(inkBounds(s.image()).isNull());
    QVERIFY(log.allFiniteAndNear(1e5));
    // Every operation was issued and seen, with its coordinates as given.
    QCOMPARE(issued.size(), std::size_t(6));
    QVERIFY(std::isnan(issued[0].from.x()));
    QCOMPARE(issued[1].kind, DrawOp::Kind::Print);
    QVERIFY(std::isinf(issued[2].to.x()));
}

void TestCanvas::circleRadiusInTheHorizontalUnit() {
    // The user scale over 9504 x 6816 twips: 792 twips across (52.8 px), 568 down (37.87 px).
    CanvasSetup setup = setupFor(DrawingUnit::User, {9504, 6816});
    Window w(setup);
    // The radius of 1 is measured in the horizontal unit: 9504 / 12 = 792 twips, or 52.8 pixels at
    // 15 twips each. The centre (6, 6) is the middle of the 12 x 12 scale.
    w.surface->circle({6, 6}, 1);
    const QImage image = w.surface->image();
    const QPointF c = w.surface->toWidget({6, 6});
    QCOMPARE(c, QPointF(316.8, 227.2));
    // A round circle of radius 52.8 pixels.
    QVERIFY(litNear(image, int(c.x() + 52.8), int(c.y())));
    QVERIFY(litNear(image, int(c.x() - 52.8), int(c.y())));
    QVERIFY(litNear(image, int(c.x()), int(c.y() + 52.8)));
    QVERIFY(litNear(image, int(c.x()), int(c.y() - 52.8)));
    // If the radius were scaled separately on each axis, the outline would be an ellipse passing
    // here, 37.9 pixels below the centre.
    QVERIFY(!litNear(image, int(c.x()), int(c.y() + 37.9), 2));
    QVERIFY(!lit(image, int(c.x()), int(c.y())));
}

void TestCanvas::circleInPixels() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    w.surface->circle({100, 100}, 30, canvas::qbColor(9));
    const QImage image = w.surface->image();
    QCOMPARE(image.pixel(130, 100), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(70, 100), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(100, 130), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(100, 70), qRgb(0, 0, 255));
    QVERIFY(!lit(image, 100, 100));
    // Radius 30 around pixel 100 runs from 70 to 130 with both ends included, hence 61 pixels and
    // not 60.
    QCOMPARE(inkBounds(image), QRect(70, 70, 61, 61));
}

void TestCanvas::hugeCircleCrossingTheWindow() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    PaintLog log;
    // Centre 1e12 to the left; the circle passes at x = 150, almost straight.
    w.surface->circle({-1e12, 100}, 1e12 + 150);
    const QImage image = w.surface->image();
    // Over the 100 pixels from the middle to the edge, a circle of radius 1e12 bends by about 100
    // * 100 / 2e12 = 5e-9 pixels. The same column must therefore be lit at the top, middle and
    // bottom.
    for (int y : {2, 100, 197})
        QVERIFY2(lit(image, 150, y) || lit(image, 149, y), qPrintable(QString::number(y)));
    QVERIFY(!lit(image, 140, 100) && !lit(image, 160, 100));
    QVERIFY(log.allFiniteAndNear(400));
    // A large circle whose arc crosses a corner.
    w.surface->cls();
    // The distance from the centre to (100, 100) is 40100 along each axis, so this radius takes
    // the arc exactly through that pixel.
    w.surface->circle({-40000, -40000}, std::hypot(40100.0, 40100.0));
    QVERIFY(litNear(w.surface->image(), 100, 100, 2));
    // The log has run on since the first circle, so this covers the painter calls of both.
    QVERIFY(log.allFiniteAndNear(400));
}

// The outline meets the window only if the radius lies between the distances to its nearest and
// farthest points. The first radius is far above the farthest, about 180 pixels; the other two
// fall short of the nearest. In these cases the painter must not be called at all.
void TestCanvas::circleAroundOrAwayFromTheWindowDrawsNothing() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    PaintLog log;
    w.surface->circle({150, 100}, 1e9);          // the window lies inside it
    w.surface->circle({5000, 5000}, 100);        // far away
    w.surface->circle({-1e12, 0}, 1e12 - 1000);  // passes a thousand pixels to the left
    QVERIFY(log.calls.empty());
    QVERIFY(inkBounds(w.surface->image()).isNull());
}

void TestCanvas::circleOfRadiusZero() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    w.surface->circle({30, 40}, 0);
    const QRect ink = inkBounds(w.surface->image());
    // Either result is accepted, nothing or the one pixel at the centre; ink anywhere else is not.
    QVERIFY(ink.isNull() || ink == QRect(30, 40, 1, 1));
}

void TestCanvas::clsFillsWithBackColor() {
    CanvasSetup setup = setupFor(DrawingUnit::Pixel, {4500, 3000});
    setup.backColor = QColor(0x12, 0x34, 0x56);
    Window w(setup);
    w.surface->setDrawWidth(4);
    w.surface->line({0, 0}, {300, 200});
    w.surface->cls();
    // The background has to be passed in, since with the default of black the whole cleared image
    // would count as ink. The null rectangle then means that no pixel differs from the back
    // colour.
    QCOMPARE(inkBounds(w.surface->image(), qRgb(0x12, 0x34, 0x56)), QRect());
    // Cls is itself recorded as the last operation, but the list since the last Cls starts after
    // it and so is empty. The draw width is not reset by clearing.
    QVERIFY(w.surface->recordedSinceCls().empty());
    QCOMPARE(w.surface->recorded().back().kind, DrawOp::Kind::Cls);
    QCOMPARE(w.surface->drawWidth(), 4);
}

void TestCanvas::recordingAndObserver() {
    Window w(setupFor(DrawingUnit::User, {9504, 6816}));
    Canvas& s = *w.surface;
    int observed = 0;
    Canvas::setOperationObserver([&](const DrawOp&) { ++observed; });
    s.setDrawWidth(4);
    s.pSet({1.25, 2.5});
    s.print(QStringLiteral(" A"));
    s.setDrawWidth(1);
    s.line({0, 3.75}, {600, -1.5}, canvas::qbColor(10));
    s.cls();
    s.circle({6, 6}, 2.5, canvas::qbColor(12));
    // Dot, text, line, Cls and circle make five. The two changes of draw width are not counted;
    // they appear as the width stored in the operations that follow, 4 for the dot and 1 for the
    // line.
    QCOMPARE(observed, 5);
    const std::vector<DrawOp>& ops = s.recorded();
    QCOMPARE(ops.size(), std::size_t(5));
    QCOMPARE(ops[0].kind, DrawOp::Kind::PSet);
    QCOMPARE(ops[0].from, QPointF(1.25, 2.5));
    QCOMPARE(ops[0].width, 4);
    QCOMPARE(ops[0].color.rgb(), kYellow.rgb());
    QCOMPARE(ops[1].kind, DrawOp::Kind::Print);
    // Text is recorded with the current point it started from, here the place of the dot before
    // it.
    QCOMPARE(ops[1].from, QPointF(1.25, 2.5));
    QCOMPARE(ops[1].text, QStringLiteral(" A"));
    QCOMPARE(ops[2].kind, DrawOp::Kind::Line);
    QCOMPARE(ops[2].to, QPointF(600, -1.5));
    QCOMPARE(ops[2].width, 1);
    QCOMPARE(ops[2].color.rgb(), qRgb(0, 255, 0));
    QCOMPARE(ops[3].kind, DrawOp::Kind::Cls);
    // The full record still holds the operations before the Cls; this list holds just the circle
    // drawn after it.
    const std::vector<DrawOp> since = s.recordedSinceCls();
    QCOMPARE(since.size(), std::size_t(1));
    QCOMPARE(since[0].radius, 2.5);
    // Coordinates are written in the drawing unit, followed by the colour actually used and the
    // draw width.
    QCOMPARE(canvas::toString(ops[2]), QStringLiteral("Line (0, 3.75)-(600, -1.5) #00ff00 w1"));
}

void TestCanvas::recordingOff() {
    Canvas::setRecording(false);
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    w.surface->pSet({1, 1});
    QVERIFY(w.surface->recorded().empty());
    // Turning recording off stops the list from growing but not the drawing itself.
    QVERIFY(lit(w.surface->image(), 1, 1));
}

void TestCanvas::drawingSurvivesRepaintAndHiding_data() {
    QTest::addColumn<bool>("autoRedraw");
    QTest::newRow("stored with AutoRedraw") << true;
    QTest::newRow("stored without AutoRedraw") << false;
}

// Drawing has to survive whichever way AutoRedraw was stored, so both rows expect the same result.
void TestCanvas::drawingSurvivesRepaintAndHiding() {
    QFETCH(bool, autoRedraw);
    toolkit::WindowLayout stored;
    stored.geometry = QRectF(0, 0, 4500, 3000);
    stored.backColor = Qt::black;
    stored.foreColor = kYellow;
    stored.drawing = toolkit::DrawingLayout{DrawingUnit::Pixel, {0, 0, 12, 12}, autoRedraw, {}};
    Window w(CanvasSetup::fromLayout(stored));
    w.client.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.client));
    w.surface->setDrawWidth(4);
    w.surface->line({10, 10}, {290, 190}, canvas::qbColor(12));
    w.surface->pSet({150, 30});
    w.surface->print(QStringLiteral("B"));
    // The copy is taken before anything is repainted or hidden, so that later changes to the
    // surface's own image cannot slip into the expected picture.
    const QImage drawn = w.surface->image().copy();
    QVERIFY(!inkBounds(drawn).isNull());
    // Covered and uncovered, minimised and restored: everything is painted again from the image.
    w.surface->repaint();
    // grab() makes the widget paint itself into a pixmap, which is then compared pixel by pixel
    // with the image. QImage treats images of different formats as unequal, hence the conversion
    // first.
    QCOMPARE(w.surface->grab().toImage().convertToFormat(QImage::Format_RGB32), drawn);
    w.client.hide();
    w.client.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.client));
    QCOMPARE(w.surface->grab().toImage().convertToFormat(QImage::Format_RGB32), drawn);
}

void TestCanvas::imageGrowsWithTheWidget() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    w.surface->pSet({280, 190});
    // The dot at (280, 190) now lies outside the widget. An image that shrank along with it would
    // lose the dot before the next resize.
    w.surface->resize(150, 100);  // smaller: nothing is lost
    w.surface->resize(640, 480);  // maximised
    const QImage image = w.surface->image();
    QVERIFY(image.width() >= 640 && image.height() >= 480);
    QVERIFY(lit(image, 280, 190));
    // Still one pixel in the same place: growing neither stretches the old drawing nor leaves
    // anything but the back colour in the added area.
    QCOMPARE(inkBounds(image), QRect(280, 190, 1, 1));
    // The new area is drawable at once.
    w.surface->pSet({600, 450});
    QVERIFY(lit(w.surface->image(), 600, 450));
}

void TestCanvas::imageMadeForTheExpectedSizeDrawsAsOneThatGrows_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("shown");
    // Expected 640 x 480 over a stored 300 x 200: shown as expected, smaller, larger, or wider
    // and less tall.
    for (double scale : {1.0, 2.0}) {
        // The suffix keeps the row names of the two scales apart.
        const char* at = scale == 1 ? "" : " at scale 2";
        QTest::addRow("as expected%s", at) << scale << QSize(640, 480);
        QTest::addRow("smaller%s", at) << scale << QSize(400, 250);
        QTest::addRow("larger%s", at) << scale << QSize(900, 700);
        QTest::addRow("wider, less tall%s", at) << scale << QSize(800, 300);
    }
}

void TestCanvas::imageMadeForTheExpectedSizeDrawsAsOneThatGrows() {
    QFETCH(double, scale);
    QFETCH(QSize, shown);
    toolkit::setScaleFactor(scale);
    // Made for the size its window was about to take, the image draws the figure of the Load
    // exactly as one made at the stored size that grows when shown: what reached beyond the
    // stored area is clipped where it was, whatever size the window took in the end.
    CanvasSetup setup = setupFor(DrawingUnit::Pixel, {4500, 3000});
    CanvasSetup reserved = setup;
    // The only difference between the two setups. At 15 twips to the pixel it stands for 640 x
    // 480, against the stored 300 x 200.
    reserved.expectedClientTwips = QSizeF(9600, 7200);
    Window grownWindow(setup);
    Window madeWindow(reserved);
    for (Window* window : {&grownWindow, &madeWindow}) {
        Window& w = *window;
        Canvas& s = *w.surface;
        s.setDrawWidth(4);
        // Runs past the stored 300 x 200, as the two circles and the next line do. Before the
        // window is shown, both surfaces must cut these off at the stored edge, even where the
        // image made ahead has room for more.
        s.line({10, 10}, {400, 230});
        s.circle({280, 150}, 60);
        s.setDrawWidth(1);
        s.line({20, 190}, {700, 195});
        s.circle({150, 100}, 140);
        s.pSet({295, 195});
        w.client.resize(shown);
        w.surface->setGeometry(w.client.rect());
        w.client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.client));
        QCoreApplication::processEvents();
        // Drawn once shown, over the whole widget.
        s.line({5, double(shown.height() - 3)}, {double(shown.width() - 3), 5});
    }
    const QImage grown = grownWindow.surface->image();
    const QImage made = madeWindow.surface->image();
    QCOMPARE(madeWindow.surface->imageSize(), grownWindow.surface->imageSize());
    // The image made ahead may be larger than the grown one, so the area they share is compared.
    // The next check makes sure that no ink lies beyond that area.
    QCOMPARE(made.copy(grown.rect()), grown);
    QCOMPARE(inkBounds(made) & grown.rect(), inkBounds(made));
    QCOMPARE(madeWindow.surface->grab().toImage().convertToFormat(QImage::Format_RGB32),
             grownWindow.surface->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void TestCanvas::imageCoversEverySizeTheShownWidgetTook() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    w.client.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.client));
    w.surface->pSet({280, 190});
    // Laid out, then maximised: wider for a moment, then taller.
    w.surface->resize(500, 300);
    w.surface->resize(400, 450);
    // The largest width and the largest height seen are kept separately: 500 from the first size
    // and 450 from the second, although the widget never measured 500 x 450.
    QCOMPARE(w.surface->imageSize(), QSizeF(500, 450));
    const QImage& image = w.surface->image();
    QCOMPARE(QSizeF(image.size()) / image.devicePixelRatio(), w.surface->imageSize());
    QVERIFY(lit(image, 280, 190));
    // What lies beyond the widget's width now but within the width it took is drawn as before.
    w.surface->pSet({450, 280});
    QVERIFY(lit(w.surface->image(), 450, 280));
    // From 280 to 450 is 171 pixels and from 190 to 280 is 91, so the two dots are the whole
    // drawing.
    QCOMPARE(inkBounds(w.surface->image()), QRect(280, 190, 171, 91));
}

namespace {
// The areas the surface is asked to repaint.
struct PaintSpy : QObject {
    std::vector<QRect> rects;
    // Returning false passes the event on, so the surface still paints as usual while it is being
    // watched.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};
}  // namespace

void TestCanvas::onlyTheAffectedAreaIsRepainted() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    w.client.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.client));
    // Lets the paints caused by showing the window finish before the spy is installed; they would
    // otherwise count as part of the dot's area.
    QCoreApplication::processEvents();
    PaintSpy spy;
    w.surface->installEventFilter(&spy);
    w.surface->setDrawWidth(4);
    w.surface->pSet({100, 100});
    // The repaint may arrive later through the event loop, so the check is retried while events
    // are processed.
    QTRY_VERIFY(!spy.rects.empty());
    QRect painted;
    for (const QRect& r : spy.rects)
        painted |= r;
    // The united areas may exceed the 4 pixel dot by a few pixels, but a repaint of the whole 300
    // x 200 surface would fail.
    QVERIFY2(painted.width() <= 10 && painted.height() <= 10,
             qPrintable(QStringLiteral("%1 x %2").arg(painted.width()).arg(painted.height())));
    QVERIFY(painted.contains(100, 100));
    QCOMPARE(w.surface->grab().toImage().convertToFormat(QImage::Format_RGB32), w.surface->image());
}

// The stored 9000 x 6000 twips are 600 x 400 pixels at scale 1. Presses are given in screen
// pixels, so at scale 2 they are twice as far from the corner for the same expected point. The
// unit travels as an int and is cast back in the test.
void TestCanvas::mouseInTheDrawingUnit_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QSizeF>("stored");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPointF>("expected");
    const QSizeF stored(9000, 6000);
    // 38 * 15 = 570 and 10 * 15 = 150.
    QTest::newRow("twips, column 38")
        << int(DrawingUnit::Twip) << stored << 1.0 << QPoint(38, 10) << QPointF(570, 150);
    // An inch has 1440 twips and 2.54 centimetres, so 570 twips come to about 1.005 centimetres.
    QTest::newRow("centimetres, column 38") << int(DrawingUnit::Centimetre) << stored << 1.0
                                            << QPoint(38, 0) << QPointF(570 / (1440 / 2.54), 0);
    QTest::newRow("pixels") << int(DrawingUnit::Pixel) << stored << 1.0 << QPoint(38, 17)
                            << QPointF(38, 17);
    QTest::newRow("user scale, middle")
        << int(DrawingUnit::User) << stored << 1.0 << QPoint(300, 200) << QPointF(6, 6);
    // Twelve units span 600 pixels across and 400 down, so one pixel is 12 / 600 = 0.02 by 12 /
    // 400 = 0.03.
    QTest::newRow("user scale, corner")
        << int(DrawingUnit::User) << stored << 1.0 << QPoint(1, 1) << QPointF(0.02, 0.03);
    QTest::newRow("pixels at scale 2")
        << int(DrawingUnit::Pixel) << stored << 2.0 << QPoint(76, 34) << QPointF(38, 17);
    // An odd screen pixel falls halfway between two design pixels, and the half must be kept
    // instead of rounded away.
    QTest::newRow("pixels at scale 2, odd column")
        << int(DrawingUnit::Pixel) << stored << 2.0 << QPoint(77, 34) << QPointF(38.5, 17);
    QTest::newRow("twips at scale 2")
        << int(DrawingUnit::Twip) << stored << 2.0 << QPoint(76, 20) << QPointF(570, 150);
    QTest::newRow("user scale at scale 2, middle")
        << int(DrawingUnit::User) << stored << 2.0 << QPoint(600, 400) << QPointF(6, 6);
}

void TestCanvas::mouseInTheDrawingUnit() {
    QFETCH(int, unit);
    QFETCH(QSizeF, stored);
    QFETCH(double, scale);
    QFETCH(QPoint, press);
    QFETCH(QPointF, expected);
    toolkit::setScaleFactor(scale);
    Window w(setupFor(DrawingUnit(unit), stored));
    w.client.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.client));
    std::vector<QPointF> downs, ups;
    connect(w.surface, &Canvas::mouseDown, this,
            [&](Qt::MouseButton, Qt::KeyboardModifiers, QPointF p) { downs.push_back(p); });
    connect(w.surface, &Canvas::mouseUp, this,
            [&](Qt::MouseButton, Qt::KeyboardModifiers, QPointF p) { ups.push_back(p); });
    // Through the window, as a real press arrives.
    QTest::mousePress(w.client.windowHandle(), Qt::LeftButton, {}, press);
    QTest::mouseRelease(w.client.windowHandle(), Qt::LeftButton, {}, press);
    QCOMPARE(downs.size(), std::size_t(1));
    QCOMPARE(ups.size(), std::size_t(1));
    // The tolerance absorbs rounding in the division by the unit. On failure the values are
    // printed with 17 digits, enough to tell any two doubles apart.
    QVERIFY2(
        std::abs(downs[0].x() - expected.x()) < 1e-12 &&
            std::abs(downs[0].y() - expected.y()) < 1e-12,
        qPrintable(
            QStringLiteral("%1, %2").arg(downs[0].x(), 0, 'g', 17).arg(downs[0].y(), 0, 'g', 17)));
    QCOMPARE(ups[0], downs[0]);
}

void TestCanvas::anyButtonReachesTheWindow() {
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    std::vector<Qt::MouseButton> buttons;
    Qt::KeyboardModifiers shift;
    connect(w.surface, &Canvas::mouseDown, this,
            [&](Qt::MouseButton b, Qt::KeyboardModifiers m, QPointF) {
                buttons.push_back(b);
                shift = m;
            });
    connect(w.surface, &Canvas::mouseUp, this,
            [&](Qt::MouseButton b, Qt::KeyboardModifiers, QPointF) { buttons.push_back(b); });
    QTest::mouseClick(w.surface, Qt::RightButton, Qt::ShiftModifier, {10, 10});
    QTest::mouseClick(w.surface, Qt::MiddleButton, {}, {10, 10});
    // Each click delivers a press and then a release, so each button appears twice, in the order
    // of the clicks.
    QCOMPARE(buttons, (std::vector<Qt::MouseButton>{Qt::RightButton, Qt::RightButton,
                                                    Qt::MiddleButton, Qt::MiddleButton}));
    Q_UNUSED(shift);
}

void TestCanvas::maximisedUserScaleKeepsItsUnit() {
    Window w(setupFor(DrawingUnit::User, {9000, 6000}));  // 600 x 400 pixels stored
    w.client.resize(1000, 700);
    w.surface->setGeometry(w.client.rect());
    QCOMPARE(w.surface->toUnit({300, 200}), QPointF(6, 6));
    // The unit stays at 50 pixels across and 33.3 down, as stored, so a larger window shows more
    // units: (900, 600) is 18 on both axes, past the scale's 12.
    QCOMPARE(w.surface->toUnit({900, 600}), QPointF(18, 18));
    QCOMPARE(w.surface->toWidget({12, 12}), QPointF(600, 400));
    // A scale whose height was changed for square units.
    CanvasSetup square = setupFor(DrawingUnit::User, {9000, 6000});
    // Now 600 / 12 and 400 / 8 both give 50 pixels per unit, so (300, 200) becomes (6, 4).
    square.userScale = QRectF(0, 0, 12, 8);
    Window v(square);
    QCOMPARE(v.surface->toUnit({300, 200}), QPointF(6, 4));
    QCOMPARE(v.surface->toWidget({1, 1}), QPointF(50, 50));
}

void TestCanvas::unitConversionsRoundTrip() {
    for (DrawingUnit unit :
         {DrawingUnit::Twip, DrawingUnit::Pixel, DrawingUnit::Centimetre, DrawingUnit::User}) {
        Window w(setupFor(unit, {9504, 6816}));
        // The corner, an arbitrary point inside and one next to the far corner of the 633.6 x
        // 454.4 pixel area. Dividing and multiplying back may leave a rounding error, hence the
        // small tolerance.
        for (QPointF p : {QPointF(0, 0), QPointF(37, 211), QPointF(633, 454)}) {
            const QPointF back = w.surface->toWidget(w.surface->toUnit(p));
            QVERIFY(std::abs(back.x() - p.x()) < 1e-9 && std::abs(back.y() - p.y()) < 1e-9);
        }
    }
}

void TestCanvas::scaleTwoDrawsTwiceAsLarge() {
    toolkit::setScaleFactor(2);
    Window w(setupFor(DrawingUnit::Pixel, {4500, 3000}));
    Canvas& s = *w.surface;
    QVERIFY(s.image().width() >= 600 && s.image().height() >= 400);
    // A one-pixel dot covers the design pixel: a 2 x 2 block.
    s.pSet({20, 30});
    QCOMPARE(inkBounds(s.image()), QRect(40, 60, 2, 2));
    // A 4-pixel dot: 8 across, over the place of the 4 pixels at scale 1 (18..21).
    s.cls();
    s.setDrawWidth(4);
    s.pSet({20, 20});
    QImage image = s.image();
    // Pixels 18 to 21 at scale 1 become 36 to 43 here, so the block starts at 36 and is 8 across.
    QCOMPARE(inkBounds(image), QRect(36, 36, 8, 8));
    QCOMPARE(litInRow(image, 40), 8);
    QCOMPARE(litInColumn(image, 40), 8);
    // Horizontal and vertical lines: each design pixel becomes 2 x 2, crisp.
    s.cls();
    s.setDrawWidth(1);
    s.line({10, 50}, {100, 50});
    s.line({150, 10}, {150, 100});
    s.setDrawWidth(4);
    s.line({10, 150}, {100, 150});
    // The variable holds a snapshot, so it has to be fetched again after each round of drawing.
    image = s.image();
    // The columns sampled stay clear of the lines' ends, near 20 and 200, where the shape of the
    // ends could affect the result.
    for (int x = 30; x < 190; x += 7) {
        QVERIFY(lit(image, x, 100) && lit(image, x, 101));
        QVERIFY(!lit(image, x, 99) && !lit(image, x, 102));
        // The line of width 4 at y = 150 covers design rows 148 to 151, which are screen rows 296
        // to 303.
        for (int y = 296; y < 304; ++y)
            QVERIFY(lit(image, x, y));
        QVERIFY(!lit(image, x, 295) && !lit(image, x, 304));
    }
    for (int y = 30; y < 190; y += 7) {
        QVERIFY(lit(image, 300, y) && lit(image, 301, y));
        QVERIFY(!lit(image, 299, y) && !lit(image, 302, y));
    }
    // Crisp: only the pen colour on the background, no blended edge.
    QCOMPARE(
        countPixels(image, kBlack, image.rect()) + countPixels(image, kYellow.rgb(), image.rect()),
        image.width() * image.height());
    // A circle of radius 30 design pixels: 60 on the screen.
    s.cls();
    s.setDrawWidth(1);
    s.circle({100, 100}, 30);
    image = s.image();
    // The centre lies at 200 and the radius is 60; since a design pixel is two screen pixels wide,
    // the outline may light either of the two.
    QVERIFY(lit(image, 260, 200) || lit(image, 261, 200));
    QVERIFY(lit(image, 200, 260) || lit(image, 200, 261));
    QVERIFY(!lit(image, 200, 200));
    QCOMPARE(
        countPixels(image, kBlack, image.rect()) + countPixels(image, kYellow.rgb(), image.rect()),
        image.width() * image.height());
    // Text starts at the scaled point.
    s.cls();
    s.setCurrentPoint({50, 60});
    s.print(QStringLiteral("A"));
    const QRect ink = inkBounds(s.image());
    // The point (50, 60) lies at (100, 120) on the screen. A few pixels of room on the left allow
    // for the blank margin a glyph may have.
    QVERIFY(ink.left() >= 100 && ink.left() <= 104 && ink.top() >= 120);
}

void TestCanvas::scaleTwoKeepsTheProgramsCoordinates() {
    auto drawFigure = [](Canvas& s) {
        s.setDrawWidth(4);
        s.pSet({100, 100});
        s.print(QStringLiteral(" A"));
        s.setDrawWidth(1);
        s.line({100, 100}, {200, 150});
        s.circle({150, 120}, 40);
    };
    Window one(setupFor(DrawingUnit::Twip, {4500, 3000}));
    drawFigure(*one.surface);
    // Taken before the factor is changed, as the reference for the press at scale 2 below.
    const QPointF pressAtOne = one.surface->toUnit({38, 10});
    toolkit::setScaleFactor(2);
    Window two(setupFor(DrawingUnit::Twip, {4500, 3000}));
    drawFigure(*two.surface);
    const auto& a = one.surface->recorded();
    const auto& b = two.surface->recorded();
    QCOMPARE(a.size(), b.size());
    // The sizes were compared first, and a failed QCOMPARE returns from the test, so the index is
    // valid in both lists. The operations are compared as text, which covers their coordinates,
    // colour and width in the program's own unit.
    for (std::size_t i = 0; i < a.size(); ++i)
        QCOMPARE(canvas::toString(b[i]), canvas::toString(a[i]));
    // The screen pixel (76, 20) at scale 2 is the same design point as (38, 10) at scale 1, so the
    // program must see the same twips.
    QCOMPARE(two.surface->toUnit({76, 20}), pressAtOne);
}

// Supplies main() with the application object that widgets need. The moc output is included below
// it because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
