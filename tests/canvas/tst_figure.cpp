// SPDX-License-Identifier: GPL-3.0-or-later
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <memory>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/declaredfigure.h"
#include "canvas/figure.h"

using canvas::DrawOp;
using canvas::Figure;
using canvas::PointNumber;

using namespace Qt::StringLiterals;

namespace {

// A figure window's three free points A, B, C, tolerance 4 pixels.
const std::vector<QPointF> kTriangle{{100, 100}, {200, 100}, {150, 50}};

// The black background is what the pixel check in releaseClearsMovesThenRedraws expects after a
// clear. With pixels as the unit, the position given by a mouse event can be compared directly
// with the window coordinates of the click.
canvas::CanvasSetup pixelSetup() {
    canvas::CanvasSetup setup;
    setup.unit = toolkit::DrawingUnit::Pixel;
    setup.storedClientTwips = QSizeF(4500, 4500);
    setup.backColor = Qt::black;
    setup.foreColor = QColor(255, 255, 0);
    return setup;
}

// A figure over these points, named A, B, C... in order.
std::unique_ptr<Figure> figureOf(const std::vector<QPointF>& points, double tolerance) {
    // Takes as many letters as there are points, so three points become A, B, C and an empty list
    // gives a figure without names. The string has eight letters: a ninth point would be left
    // without a name.
    auto figure = std::make_unique<Figure>(
        canvas::pointNames(QStringLiteral("ABCDEFGH").left(qsizetype(points.size()))), tolerance);
    figure->setPoints(points);
    return figure;
}

// Keeps the order and drops the positions, so a test can compare which points are present, and in
// what order, with a plain list of names.
QStringList namesOf(const std::vector<canvas::NamedPoint>& points) {
    QStringList names;
    for (const canvas::NamedPoint& p : points)
        names << p.name;
    return names;
}

}  // namespace

// A Figure holds its named points and the number of the grabbed one; a Canvas is attached to it
// for drawing. Indices passed to point() and setPoint() start at 0, while grabbedPoint() starts at
// 1 and uses 0 for none. The later tests cover the link between surface and figure, mouse signals,
// and figures declared in JSON.
class TestFigure : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Set before the test body constructs a Canvas, since several tests read back the recorded
    // operations. cleanup() switches it off again even when a test has failed, so the setting does
    // not leak into the next one.
    void init() { canvas::Canvas::setRecording(true); }
    void cleanup() { canvas::Canvas::setRecording(false); }

    void hitTest_data();
    void hitTest();
    void hitZoneIsAnOpenSquare();
    void releaseWithNothingGrabbedDoesNothing();
    void releaseClearsMovesThenRedraws();
    void grabbedPointStaysAfterRelease();
    void pressOnAnotherPointGrabsIt();
    void pointsSetOneByOne();
    void figureKeepsTheGrabAcrossLoad();
    void pointMovedAwayStillFollowsTheRelease();
    void namedFreeAndComputedPoints();
    void surfaceAndFigureOutliveEachOther();
    void pressFromAnySourceReachesTheMouseHandlers();
    void aFailedConstructionKeepsItsValueOrHidesItsLine();
    void badDeclarationsAreRefused_data();
    void badDeclarationsAreRefused();
};

// The last column is a point number counted from 1. Where nothing is hit it equals grabbedBefore,
// because a miss leaves the grab alone instead of clearing it.
void TestFigure::hitTest_data() {
    QTest::addColumn<std::vector<QPointF>>("points");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<int>("grabbedBefore");
    QTest::addColumn<int>("expected");
    QTest::newRow("on A") << kTriangle << 4.0 << QPointF(100, 100) << 0 << 1;
    QTest::newRow("on C") << kTriangle << 4.0 << QPointF(150, 50) << 0 << 3;
    QTest::newRow("exactly the tolerance in x") << kTriangle << 4.0 << QPointF(104, 100) << 0 << 0;
    QTest::newRow("exactly the tolerance in y") << kTriangle << 4.0 << QPointF(100, 96) << 0 << 0;
    QTest::newRow("just inside in x") << kTriangle << 4.0 << QPointF(103.9, 100) << 0 << 1;
    QTest::newRow("just inside in both") << kTriangle << 4.0 << QPointF(96.1, 103.9) << 0 << 1;
    // Both axes must be inside the tolerance: x is off by 1, but y is off by 5, which is more than
    // 4, so A is not hit.
    QTest::newRow("inside in x, outside in y") << kTriangle << 4.0 << QPointF(101, 105) << 0 << 0;
    QTest::newRow("no hit keeps the grabbed point")
        << kTriangle << 4.0 << QPointF(10, 10) << 2 << 2;
    // The press is 2 below C at (150, 50), well within 4, so the grab passes from A (1) to C (3)
    // without any release in between.
    QTest::newRow("hit replaces the grabbed point")
        << kTriangle << 4.0 << QPointF(150, 52) << 1 << 3;
    const std::vector<QPointF> close{{100, 100}, {103, 100}, {300, 300}};
    // The press lies 1.5 from each of the first two points. The later one in the list wins, so the
    // order of the points decides between overlapping zones.
    QTest::newRow("last hit wins") << close << 4.0 << QPointF(101.5, 100) << 0 << 2;
    QTest::newRow("only the first zone") << close << 4.0 << QPointF(99, 100) << 0 << 1;
    const std::vector<QPointF> same{{100, 100}, {100, 100}};
    QTest::newRow("coincident points: the later") << same << 4.0 << QPointF(100, 100) << 0 << 2;
    // The tolerance is in the same unit as the points: both offsets are 0.19, just under 0.2.
    QTest::newRow("centimetre tolerance")
        << std::vector<QPointF>{{1.0, 2.0}} << 0.2 << QPointF(1.19, 1.81) << 0 << 1;
    QTest::newRow("no points") << std::vector<QPointF>{} << 4.0 << QPointF(0, 0) << 1 << 1;
}

void TestFigure::hitTest() {
    QFETCH(std::vector<QPointF>, points);
    QFETCH(double, tolerance);
    QFETCH(QPointF, press);
    QFETCH(int, grabbedBefore);
    QFETCH(int, expected);
    QCOMPARE(int(canvas::hitTest(points, tolerance, press, PointNumber(grabbedBefore))), expected);
    const auto figure = figureOf(points, tolerance);
    // Seeded after figureOf() has placed the points, so grabAt() starts from the row's earlier
    // grab and must either replace it or leave it as it is.
    figure->setGrabbedPoint(PointNumber(grabbedBefore));
    figure->grabAt(press);
    QCOMPARE(int(figure->grabbedPoint()), expected);
}

void TestFigure::hitZoneIsAnOpenSquare() {
    // The corners of the square are in (a square, not a disc), its edges are not.
    const std::array<QPointF, 1> a{QPointF(50, 50)};
    // Each axis is tested by itself: 3.99 is under 4 twice, although the straight distance is
    // about 5.64.
    QCOMPARE(int(canvas::hitTest(a, 4, {53.99, 53.99}, 0)), 1);
    QCOMPARE(int(canvas::hitTest(a, 4, {46.01, 46.01}, 0)), 1);
    QCOMPARE(int(canvas::hitTest(a, 4, {46, 50}, 0)), 0);
    QCOMPARE(int(canvas::hitTest(a, 4, {50, 54}, 0)), 0);
}

void TestFigure::releaseWithNothingGrabbedDoesNothing() {
    canvas::Canvas surface(pixelSetup(), nullptr);
    const auto figure = figureOf(kTriangle, 4);
    figure->attach(surface);
    figure->grabAt({10, 10});  // hits nothing
    int redraws = 0;
    // With no grab the call must return false before any effect: no clear on the attached surface,
    // no callback, no point changed.
    QVERIFY(!figure->moveGrabbedPoint({20, 20}, [&] { ++redraws; }));
    QCOMPARE(redraws, 0);
    QVERIFY(surface.recorded().empty());
    // Copied into a vector because QCOMPARE needs the same type on both sides, and points() does
    // not return one.
    QCOMPARE(std::vector<QPointF>(figure->points().begin(), figure->points().end()), kTriangle);
}

void TestFigure::releaseClearsMovesThenRedraws() {
    canvas::Canvas surface(pixelSetup(), nullptr);
    surface.pSet({5, 5});
    const auto figure = figureOf(kTriangle, 4);
    figure->attach(surface);
    // Taken before the move yet expected to show the new position of B inside the callback, so
    // points() has to be a view of the figure's own storage; a copy would still hold (200, 100).
    const auto points = figure->points();
    figure->grabAt({201, 99});
    QCOMPARE(int(figure->grabbedPoint()), 2);
    int redraws = 0;
    const QPointF release(123.25, 77.5);
    // The order is clear, move, redraw. If the callback ran before the move it would draw B at its
    // old place; if the clear came last it would wipe the new drawing.
    const bool moved = figure->moveGrabbedPoint(release, [&] {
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
    QCOMPARE(surface.recordedSinceCls().size(), std::size_t(1));
    QCOMPARE(surface.image().pixel(5, 5), qRgb(0, 0, 0));
}

void TestFigure::grabbedPointStaysAfterRelease() {
    const auto figure = figureOf(kTriangle, 4);
    figure->grabAt({150, 50});
    // No surface is attached and the callback is empty, yet the point moves and the call succeeds:
    // the move does not depend on drawing.
    QVERIFY(figure->moveGrabbedPoint({10, 10}, {}));
    QCOMPARE(int(figure->grabbedPoint()), 3);
    // A press on an empty spot, then a release elsewhere: C moves again.
    figure->grabAt({400, 400});
    QVERIFY(figure->moveGrabbedPoint({30, 40}, {}));
    QCOMPARE(figure->point(2), QPointF(30, 40));
}

void TestFigure::pressOnAnotherPointGrabsIt() {
    const auto figure = figureOf(kTriangle, 4);
    figure->grabAt({100, 100});
    figure->grabAt({200, 100});
    QVERIFY(figure->moveGrabbedPoint({210, 110}, {}));
    QCOMPARE(figure->point(0), kTriangle[0]);
    QCOMPARE(figure->point(1), QPointF(210, 110));
}

void TestFigure::pointsSetOneByOne() {
    // A study places its points press by press.
    Figure figure(canvas::pointNames(u"ABC"), 4);
    figure.setPoint(0, {100, 100});
    figure.setPoint(1, {200, 100});
    figure.setPoint(2, {150, 50});
    // 2 off C on each axis. The result is 3 while the same point is read as point(2), since grab
    // numbers are one higher than indices.
    figure.grabAt({148, 52});
    QCOMPARE(int(figure.grabbedPoint()), 3);
    QVERIFY(figure.moveGrabbedPoint({1, 2}, {}));
    QCOMPARE(figure.point(2), QPointF(1, 2));
    QCOMPARE(figure.point(0), QPointF(100, 100));
}

void TestFigure::figureKeepsTheGrabAcrossLoad() {
    const std::vector<QPointF> initial{{100, 100}, {200, 100}, {150, 50}};
    const auto points = figureOf(initial, 4);
    QVERIFY(!points->moveGrabbedPoint({5, 5}, {}));  // never grabbed: nothing
    points->grabAt({199, 101});
    QVERIFY(points->moveGrabbedPoint({250, 250}, {}));
    // The window is unloaded and shown again: its Load puts the points back.
    points->setPoints(initial);
    QCOMPARE(points->point(1), QPointF(200, 100));
    QCOMPARE(int(points->grabbedPoint()), 2);
    points->grabAt({0, 0});
    QVERIFY(points->moveGrabbedPoint({60, 70}, {}));
    QCOMPARE(points->point(1), QPointF(60, 70));
    // A Load that forgets the grab.
    points->setPoints(initial);
    // Must be called separately, as setPoints() keeps the grab. After it the same missed press and
    // release return false and B stays at (200, 100).
    points->forgetGrab();
    points->grabAt({0, 0});
    QVERIFY(!points->moveGrabbedPoint({60, 70}, {}));
    QCOMPARE(points->point(1), QPointF(200, 100));
}

void TestFigure::pointMovedAwayStillFollowsTheRelease() {
    const auto points = figureOf({{100, 100}}, 4);
    points->grabAt({100, 100});
    QVERIFY(points->moveGrabbedPoint({-5000, 1e6}, {}));
    QCOMPARE(points->point(0), QPointF(-5000, 1e6));
    // The hit test compares coordinates only and does not ask whether the point is visible, so a
    // point dropped far outside can be picked up again.
    points->grabAt({-5000, 1e6});  // out of sight, but still a hit by coordinates
    QCOMPARE(int(points->grabbedPoint()), 1);
    QVERIFY(points->moveGrabbedPoint({12, 13}, {}));
    QCOMPARE(points->point(0), QPointF(12, 13));
}

void TestFigure::namedFreeAndComputedPoints() {
    canvas::Canvas surface(pixelSetup(), nullptr);
    Figure figure(canvas::pointNames(u"ABC"), 4);
    figure.attach(surface);
    // Attaching links both sides: the surface can also name its figure.
    QCOMPARE(surface.figure(), &figure);
    // Only the points placed so far are on the figure.
    QVERIFY(figure.freePoints().empty());
    // Placing B alone puts just B on the figure; A and C have names but stay out of freePoints()
    // until they have a position.
    figure.setPoint(1, {30, 40});
    QCOMPARE(namesOf(figure.freePoints()), QStringList{QStringLiteral("B")});
    QCOMPARE(figure.freePoints().front().position, QPointF(30, 40));
    figure.setPoints(kTriangle);
    QCOMPARE(namesOf(figure.freePoints()), canvas::pointNames(u"ABC"));

    // Labelled dots other than the free points are its computed points, by the name written,
    // each where it was drawn last.
    figure.dot(kTriangle[0], QStringLiteral(" A"));
    figure.dot({10, 10}, QStringLiteral(" O"));
    figure.dot({20, 20}, QStringLiteral("H"));
    figure.dot({11, 12}, QStringLiteral(" O"));
    const std::vector<canvas::NamedPoint> computed = figure.computedPoints();
    // O comes first because it was first drawn before H; drawing it again updates its position to
    // (11, 12) but keeps its place in the list.
    QCOMPARE(namesOf(computed), (QStringList{QStringLiteral("O"), QStringLiteral("H")}));
    QCOMPARE(computed.front().position, QPointF(11, 12));
    // Dot, then label: the label starts at the dot.
    const std::vector<DrawOp>& ops = surface.displayList();
    // Four dots with two operations each, a PSet and a Print, make 8. Entries 6 and 7 therefore
    // belong to the last dot, the second O.
    QCOMPARE(ops.size(), std::size_t(8));
    QCOMPARE(ops[6].kind, DrawOp::Kind::PSet);
    QCOMPARE(ops[7].kind, DrawOp::Kind::Print);
    QCOMPARE(ops[7].from, QPointF(11, 12));

    // A move clears the surface and what was drawn on it.
    figure.grabAt(kTriangle[2]);
    // O and H disappear with the clear before the callback runs, so the D drawn by the callback is
    // the only computed point left.
    QVERIFY(figure.moveGrabbedPoint({60, 60}, [&] { figure.dot({5, 5}, QStringLiteral("D")); }));
    QCOMPARE(namesOf(figure.computedPoints()), QStringList{QStringLiteral("D")});
    // Takes the points off the figure without erasing their stored positions: freePoints() is
    // empty, but point(2) still returns where C was dropped.
    figure.takeAllOff();
    QVERIFY(figure.freePoints().empty());
    QCOMPARE(figure.point(2), QPointF(60, 60));
}

void TestFigure::surfaceAndFigureOutliveEachOther() {
    // The form outlives its window's surface; a surface may also outlive a figure.
    Figure figure(canvas::pointNames(u"A"), 4);
    {
        canvas::Canvas surface(pixelSetup(), nullptr);
        figure.attach(surface);
        QCOMPARE(figure.surface(), &surface);
    }
    // The surface's destruction must reset the figure's pointer, otherwise the dot() and changed()
    // calls below would use a dead object.
    QCOMPARE(figure.surface(), nullptr);
    figure.dot({1, 1}, QStringLiteral("A"));  // a closed window draws nothing
    figure.changed();
    canvas::Canvas surface(pixelSetup(), nullptr);
    {
        // The opposite order: the figure dies first, and the surface has to let go of it.
        Figure shortLived(canvas::pointNames(u"A"), 4);
        shortLived.attach(surface);
    }
    QCOMPARE(surface.figure(), nullptr);
}

void TestFigure::pressFromAnySourceReachesTheMouseHandlers() {
    QWidget client;
    client.resize(300, 300);
    auto* surface = new canvas::Canvas(pixelSetup(), &client);
    // Filling the client from its top left corner makes window coordinates and surface coordinates
    // the same, so a click at (40, 50) can be compared with press({40, 50}).
    surface->setGeometry(client.rect());
    client.show();
    QVERIFY(QTest::qWaitForWindowExposed(&client));
    QSignalSpy downs(surface, &canvas::Canvas::mouseDown);
    QSignalSpy ups(surface, &canvas::Canvas::mouseUp);
    QSignalSpy changes(surface, &canvas::Canvas::figureChanged);
    // These two go through Qt's event delivery to the window, which is why it has to be exposed
    // first. The direct press() and release() calls below must emit signals with identical
    // arguments.
    QTest::mousePress(client.windowHandle(), Qt::LeftButton, {}, QPoint(40, 50));
    QTest::mouseRelease(client.windowHandle(), Qt::LeftButton, {}, QPoint(70, 80));
    surface->press({40, 50});
    surface->release({70, 80});
    QCOMPARE(downs.size(), 2);
    QCOMPARE(ups.size(), 2);
    QCOMPARE(downs[0], downs[1]);
    QCOMPARE(ups[0], ups[1]);
    QCOMPARE(downs[1].at(2).toPointF(), QPointF(40, 50));
    // One change for each press and each release, from either source: 2 + 2 = 4, even with no
    // figure attached.
    QCOMPARE(changes.size(), 4);
}

namespace {

// Two circles through A of centres I and J, and B, their second common point.
const char* const kTwoCircles = R"json({
  "points": ["A", "I", "J"],
  "objects": [
    {"name": "C", "construction": "symmetricPoint", "of": ["A", "I"]},
    {"name": "D", "construction": "symmetricPoint", "of": ["A", "J"]},
    {"name": "B", "construction": "footOfPerpendicular", "of": ["A", "C", "D"]},
    {"name": "(IJ)", "construction": "lineThroughPoints", "formula": "drop", "of": ["I", "J"],
     "undefined": "hidden"}
  ],
  "companion": {"draw": {"diagram": [{"compute": "C"}, {"compute": "D"}, {"compute": "B"},
    {"width": 4}, {"dot": "B", "label": "B", "ink": "red"}, {"line": "(IJ)", "far": 300}]},
    "load": {"diagram": ["place"]}},
  "places": {"diagram": [[100, 50], [80, 100], [140, 100]]}
})json";

// A parse error is not reported here: text that is not valid JSON reaches fromJson() as an empty
// object, so a typo in a test's JSON shows up as a refused declaration.
std::unique_ptr<canvas::FigureDeclaration> declared(const char* json, QString* error = nullptr) {
    return canvas::FigureDeclaration::fromJson(QJsonDocument::fromJson(json).object(), error);
}

}  // namespace

void TestFigure::aFailedConstructionKeepsItsValueOrHidesItsLine() {
    const auto declaration = declared(kTwoCircles);
    QVERIFY(declaration);
    canvas::Canvas surface(pixelSetup(), nullptr);
    Figure figure(declaration->points(), 4);
    figure.attach(surface);
    figure.setPoints(std::vector<QPointF>{{100, 50}, {80, 100}, {140, 100}});
    // The same object serves both runs because it carries the last value of each construction; a
    // fresh one would have no earlier B to fall back on.
    canvas::FigureValues values(*declaration);
    const canvas::Drawing& drawing = declaration->companionWindow(u"diagram"_s)->draw;
    values.run(drawing, figure);
    // B is the reflection of A in (IJ), (IJ) is drawn.
    QCOMPARE(figure.computedPoints().at(0).position, QPointF(100, 150));
    QCOMPARE(surface.displayList().back().kind, canvas::DrawOp::Kind::Line);
    // I on J: one circle, no second common point: B stays where it was, (IJ) is not drawn.
    figure.setPoint(2, {80, 100});
    // Clearing first means the dot and the last operation checked below come from the second run,
    // not from the first.
    surface.cls();
    values.run(drawing, figure);
    QCOMPARE(figure.computedPoints().at(0).position, QPointF(100, 150));
    // The line is the last drawing step, so when it is skipped the display list ends with the
    // label of B.
    QCOMPARE(surface.displayList().back().kind, canvas::DrawOp::Kind::Print);
}

// Each row pairs a declaration with the full text of its error, so rewording a message in the
// parser means changing the row here.
void TestFigure::badDeclarationsAreRefused_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("error");
    QTest::newRow("no free points") << R"json({"objects": []})json"
                                    << "no free points";
    QTest::newRow("unknown construction")
        << R"json({"points": ["A", "B"], "objects": [{"name": "M", "construction": "centre", "of": ["A", "B"]}]})json"
        << "M: no construction \"centre\"";
    // An input must be a free point or an object that stands earlier in the list. N is neither,
    // and the message quotes the input, not M, the object that uses it.
    QTest::newRow("an input declared after")
        << R"json({"points": ["A"], "objects": [{"name": "M", "construction": "midpoint", "of": ["A", "N"]}]})json"
        << "\"N\" is neither a free point nor an object declared before";
    QTest::newRow("too few inputs")
        << R"json({"points": ["A", "B"], "objects": [{"name": "M", "construction": "fourthVertex", "of": ["A", "B"]}]})json"
        << "M: fourthVertex takes 3 inputs";
    QTest::newRow("a point drawn as a line")
        << R"json({"points": ["A"], "companion": {"draw": {"diagram": [{"line": "A"}]}}, "places": {"diagram": [[0, 0]]}})json"
        << "\"A\" is no line";
    QTest::newRow("an unknown ink")
        << R"json({"points": ["A"], "companion": {"draw": {"diagram": [{"dot": "A", "ink": "pink"}]}}, "places": {"diagram": [[0, 0]]}})json"
        << "no ink \"pink\"";
    // Two free points but a single place; the message begins with the name of the window whose
    // list is too short.
    QTest::newRow("a place missing")
        << R"json({"points": ["A", "B"], "companion": {"draw": {"diagram": []}}, "places": {"diagram": [[0, 0]]}})json"
        << "diagram: one place for each free point";
    QTest::newRow("an unknown release rule")
        << R"json({"points": ["A"], "study": {"release": {"rule": "never"}}})json"
        << "no release rule \"never\"";
}

void TestFigure::badDeclarationsAreRefused() {
    QFETCH(QString, json);
    QFETCH(QString, error);
    QString said;
    // Refusal means a null result plus a message in said. The temporary from toUtf8() lives until
    // the end of the full expression, so the pointer stays valid throughout the call.
    QVERIFY(!declared(json.toUtf8().constData(), &said));
    QCOMPARE(said, error);
}

// Supplies main() with the application object that the QWidget in the mouse test needs. The moc
// output is included after it because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestFigure)
#include "tst_figure.moc"
