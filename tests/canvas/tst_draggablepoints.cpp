// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/draggablepoints.h"

using canvas::DrawOp;
using canvas::PointNumber;

namespace {

// A figure window's three free points A, B, C, tolerance 4 pixels.
const std::vector<QPointF> kTriangle{{100, 100}, {200, 100}, {150, 50}};

// Black background matters: releaseClearsMovesThenRedraws reads pixel (5, 5) back as qRgb(0, 0, 0)
// to show that a dot drawn there was wiped. The unit is pixels, so coordinates and tolerances in
// the tests are pixel values.
canvas::CanvasSetup pixelSetup() {
    canvas::CanvasSetup setup;
    setup.unit = toolkit::DrawingUnit::Pixel;
    setup.storedClientTwips = QSizeF(4500, 4500);
    setup.backColor = Qt::black;
    setup.foreColor = QColor(255, 255, 0);
    return setup;
}

}  // namespace

// Points are numbered from 1 and 0 means none grabbed. Hit testing is checked through the free
// function and through PointGrab, then the move on release, and last DraggablePoints, which holds
// its own points beside the grab.
class TestDraggablePoints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test, so recording is already on when a test constructs its Canvas; the
    // checks on recorded() and recordedSinceCls() rely on it.
    void init() { canvas::Canvas::setRecording(true); }
    void cleanup() { canvas::Canvas::setRecording(false); }

    void hitTest_data();
    void hitTest();
    void hitZoneIsAnOpenSquare();
    void releaseWithNothingGrabbedDoesNothing();
    void releaseClearsMovesThenRedraws();
    void grabbedPointStaysAfterRelease();
    void pressOnAnotherPointGrabsIt();
    void fieldPointsByAddress();
    void draggablePointsKeepTheGrabAcrossLoad();
    void pointMovedAwayStillFollowsTheRelease();
};

// Each row gives the number grabbed before the press and the number expected after it. A miss must
// hand back the earlier number, so rows starting from 0 expect 0 on a miss.
void TestDraggablePoints::hitTest_data() {
    QTest::addColumn<std::vector<QPointF>>("points");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<int>("grabbedBefore");
    QTest::addColumn<int>("expected");
    QTest::newRow("on A") << kTriangle << 4.0 << QPointF(100, 100) << 0 << 1;
    QTest::newRow("on C") << kTriangle << 4.0 << QPointF(150, 50) << 0 << 3;
    // The comparison is strict: |104 - 100| = 4 is not less than 4, so the press misses and the
    // result stays 0.
    QTest::newRow("exactly the tolerance in x") << kTriangle << 4.0 << QPointF(104, 100) << 0 << 0;
    QTest::newRow("exactly the tolerance in y") << kTriangle << 4.0 << QPointF(100, 96) << 0 << 0;
    QTest::newRow("just inside in x") << kTriangle << 4.0 << QPointF(103.9, 100) << 0 << 1;
    QTest::newRow("just inside in both") << kTriangle << 4.0 << QPointF(96.1, 103.9) << 0 << 1;
    QTest::newRow("inside in x, outside in y") << kTriangle << 4.0 << QPointF(101, 105) << 0 << 0;
    QTest::newRow("no hit keeps the grabbed point")
        << kTriangle << 4.0 << QPointF(10, 10) << 2 << 2;
    QTest::newRow("hit replaces the grabbed point")
        << kTriangle << 4.0 << QPointF(150, 52) << 1 << 3;
    const std::vector<QPointF> close{{100, 100}, {103, 100}, {300, 300}};
    // 101.5 is 1.5 from both 100 and 103, so both zones contain the press; the higher number, 2,
    // is taken, not the nearest point.
    QTest::newRow("last hit wins") << close << 4.0 << QPointF(101.5, 100) << 0 << 2;
    // 99 is 1 from the first point but exactly 4 from the second at 103, and an edge is outside,
    // so only point 1 is hit.
    QTest::newRow("only the first zone") << close << 4.0 << QPointF(99, 100) << 0 << 1;
    const std::vector<QPointF> same{{100, 100}, {100, 100}};
    QTest::newRow("coincident points: the later") << same << 4.0 << QPointF(100, 100) << 0 << 2;
    QTest::newRow("centimetre tolerance")
        << std::vector<QPointF>{{1.0, 2.0}} << 0.2 << QPointF(1.19, 1.81) << 0 << 1;
    // With nothing to hit, the earlier number 1 comes back although the list has no such point:
    // the hit test does not check it against the list.
    QTest::newRow("no points") << std::vector<QPointF>{} << 4.0 << QPointF(0, 0) << 1 << 1;
}

void TestDraggablePoints::hitTest() {
    QFETCH(std::vector<QPointF>, points);
    QFETCH(double, tolerance);
    QFETCH(QPointF, press);
    QFETCH(int, grabbedBefore);
    QFETCH(int, expected);
    QCOMPARE(int(canvas::hitTest(points, tolerance, press, PointNumber(grabbedBefore))), expected);
    // The same row again through PointGrab, seeded with the earlier number, so that press() must
    // agree with the free function in both hits and misses.
    canvas::PointGrab grab;
    grab.setGrabbedPoint(PointNumber(grabbedBefore));
    grab.press(points, tolerance, press);
    QCOMPARE(int(grab.grabbedPoint()), expected);
}

void TestDraggablePoints::hitZoneIsAnOpenSquare() {
    // The corners of the square are in (a square, not a disc), its edges are not.
    const QPointF a(50, 50);
    // This corner is 3.99 away on each axis but about 5.64 in a straight line, so a round zone of
    // radius 4 would miss it.
    QCOMPARE(int(canvas::hitTest({a}, 4, {53.99, 53.99}, 0)), 1);
    QCOMPARE(int(canvas::hitTest({a}, 4, {46.01, 46.01}, 0)), 1);
    QCOMPARE(int(canvas::hitTest({a}, 4, {46, 50}, 0)), 0);
    QCOMPARE(int(canvas::hitTest({a}, 4, {50, 54}, 0)), 0);
}

void TestDraggablePoints::releaseWithNothingGrabbedDoesNothing() {
    canvas::Canvas surface(pixelSetup(), nullptr);
    std::vector<QPointF> points = kTriangle;
    canvas::PointGrab grab;
    grab.press(points, 4, {10, 10});  // hits nothing
    int redraws = 0;
    QVERIFY(!grab.release(points, {20, 20}, &surface, [&] { ++redraws; }));
    QCOMPARE(redraws, 0);
    QVERIFY(surface.recorded().empty());
    QCOMPARE(points, kTriangle);
}

void TestDraggablePoints::releaseClearsMovesThenRedraws() {
    canvas::Canvas surface(pixelSetup(), nullptr);
    // A mark from before the release; the pixel check at the end shows that it is gone from the
    // image as well as from the recording.
    surface.pSet({5, 5});
    std::vector<QPointF> points = kTriangle;
    canvas::PointGrab grab;
    grab.press(points, 4, {201, 99});
    QCOMPARE(int(grab.grabbedPoint()), 2);
    int redraws = 0;
    const QPointF release(123.25, 77.5);
    // A failing QCOMPARE in here returns from the lambda only, so the test body carries on. The
    // line is drawn after the checks because it would replace Cls as the last recorded operation.
    const bool moved = grab.release(points, release, &surface, [&] {
        ++redraws;
        // By the time the figure is drawn again the surface is clear and B has moved.
        QCOMPARE(surface.recorded().back().kind, DrawOp::Kind::Cls);
        QCOMPARE(surface.currentPoint(), QPointF(0, 0));
        QCOMPARE(points[1], release);
        surface.line(points[0], points[1]);
    });
    QVERIFY(moved);
    QCOMPARE(redraws, 1);
    QCOMPARE(points[0], kTriangle[0]);
    QCOMPARE(points[2], kTriangle[2]);
    // Only the line drawn by the callback follows the Cls, so the release itself draws nothing
    // after clearing.
    QCOMPARE(surface.recordedSinceCls().size(), std::size_t(1));
    QCOMPARE(surface.image().pixel(5, 5), qRgb(0, 0, 0));
}

void TestDraggablePoints::grabbedPointStaysAfterRelease() {
    std::vector<QPointF> points = kTriangle;
    canvas::PointGrab grab;
    grab.press(points, 4, {150, 50});
    // Without a surface to clear and with an empty redraw callback, the release still moves the
    // point and returns true.
    QVERIFY(grab.release(points, {10, 10}, nullptr, {}));
    QCOMPARE(int(grab.grabbedPoint()), 3);
    // A press on an empty spot, then a release elsewhere: C moves again.
    grab.press(points, 4, {400, 400});
    QVERIFY(grab.release(points, {30, 40}, nullptr, {}));
    QCOMPARE(points[2], QPointF(30, 40));
}

void TestDraggablePoints::pressOnAnotherPointGrabsIt() {
    std::vector<QPointF> points = kTriangle;
    canvas::PointGrab grab;
    grab.press(points, 4, {100, 100});
    grab.press(points, 4, {200, 100});
    QVERIFY(grab.release(points, {210, 110}, nullptr, {}));
    QCOMPARE(points[0], kTriangle[0]);
    QCOMPARE(points[1], QPointF(210, 110));
}

void TestDraggablePoints::fieldPointsByAddress() {
    QPointF a(100, 100), b(200, 100), c(150, 50);
    canvas::PointGrab grab;
    // press() gets positions, release() gets addresses so that the fields themselves are written.
    // The grab is just a number, so both lists must keep the same order: 3 means c in each.
    grab.press({a, b, c}, 4, {148, 52});
    QCOMPARE(int(grab.grabbedPoint()), 3);
    QVERIFY(grab.release({&a, &b, &c}, {1, 2}, nullptr, {}));
    QCOMPARE(c, QPointF(1, 2));
    QCOMPARE(a, QPointF(100, 100));
}

void TestDraggablePoints::draggablePointsKeepTheGrabAcrossLoad() {
    canvas::DraggablePoints points({{100, 100}, {200, 100}, {150, 50}}, 4);
    QVERIFY(!points.release({5, 5}, nullptr, {}));  // never grabbed: nothing
    points.press({199, 101});
    QVERIFY(points.release({250, 250}, nullptr, {}));
    // The window is unloaded and shown again: its Load puts the points back.
    points.resetPoints();
    // point() counts from 1 here, so 2 is B, the same number that grabbedPoint() reports.
    QCOMPARE(points.point(2), QPointF(200, 100));
    QCOMPARE(int(points.grabbedPoint()), 2);
    points.press({0, 0});
    QVERIFY(points.release({60, 70}, nullptr, {}));
    QCOMPARE(points.point(2), QPointF(60, 70));
    // A Load that forgets the grab.
    points.resetPoints();
    points.forgetGrab();
    points.press({0, 0});
    QVERIFY(!points.release({60, 70}, nullptr, {}));
    QCOMPARE(points.point(2), QPointF(200, 100));
}

void TestDraggablePoints::pointMovedAwayStillFollowsTheRelease() {
    canvas::DraggablePoints points({{100, 100}}, 4);
    points.press({100, 100});
    // The release position is stored as given, not limited to the surface, which is why the next
    // press has to use the same far coordinates to hit the point.
    QVERIFY(points.release({-5000, 1e6}, nullptr, {}));
    QCOMPARE(points.point(1), QPointF(-5000, 1e6));
    points.press({-5000, 1e6});  // out of sight, but still a hit by coordinates
    QCOMPARE(int(points.grabbedPoint()), 1);
    QVERIFY(points.release({12, 13}, nullptr, {}));
    QCOMPARE(points.point(1), QPointF(12, 13));
}

QTEST_MAIN(TestDraggablePoints)
#include "tst_draggablepoints.moc"
