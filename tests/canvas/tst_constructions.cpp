// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <cmath>
#include <limits>
#include <optional>

#include "canvas/constructions.h"

using canvas::LineEnds;
using canvas::Point;

// Checks the geometric constructions of the canvas library against worked figures, comparing
// floating-point results exactly rather than within a tolerance. Qt Test runs a function such as
// midpoint() once per row of its matching _data() table, and QFETCH pulls the columns out by name,
// so names and types must agree in both places. Results then go through compareExactly(), where an
// empty optional means that the construction has no answer. The tests of orthocentre and of
// equidistance first need a circumcentre, and stop if there is none. Declaring the optional types
// to the meta-type system lets them serve as table columns.
Q_DECLARE_METATYPE(std::optional<LineEnds>)
Q_DECLARE_METATYPE(std::optional<Point>)

namespace {

// Finite itself, but its square, 1e400, is beyond the largest double (about 1.8e308) and becomes
// infinity.
constexpr double kHuge = 1e200;
// NaN compares unequal even to itself, so same() could not match a result that contains one. The
// row that uses it expects an empty optional instead.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Exact comparison: the figures' numbers are checked to the bit.
QString describe(const std::optional<Point>& p) {
    return p ? canvas::toString(*p) : QStringLiteral("nothing");
}
QString describe(const std::optional<LineEnds>& e) {
    if (!e)
        return QStringLiteral("nothing");
    // Seventeen significant digits tell any two different doubles apart, so a failure in the last
    // bit shows up in the message: 0.1 prints as 0.10000000000000001.
    return QStringLiteral("%1 .. %2").arg(e->atZero, 0, 'g', 17).arg(e->atFar, 0, 'g', 17);
}
// Two empty optionals are equal, and an empty one differs from any point. The coordinates are
// compared with ==, which takes 0.0 and -0.0 for the same value.
bool same(const std::optional<Point>& a, const std::optional<Point>& b) {
    if (!a || !b)
        return !a && !b;
    return a->x() == b->x() && a->y() == b->y();
}
// Same rule for the two ends of a line: empty matches empty, otherwise both numbers must be equal.
bool same(const std::optional<LineEnds>& a, const std::optional<LineEnds>& b) {
    if (!a || !b)
        return !a && !b;
    return a->atZero == b->atZero && a->atFar == b->atFar;
}

// Both arguments share one T, so tests whose expected column is a plain Point name
// std::optional<Point> explicitly and let both sides convert. QVERIFY2 returns from this helper
// and not from the calling test, so callers keep it as their last statement.
template <typename T>
void compareExactly(const T& actual, const T& expected) {
    QVERIFY2(same(actual, expected),
             qPrintable(
                 QStringLiteral("got %1, expected %2").arg(describe(actual), describe(expected))));
}

// Returns the optional and not a bare LineEnds, because Qt Test checks that the type streamed into
// a row is exactly the type given to addColumn.
std::optional<LineEnds> ends(double a, double b) {
    return LineEnds{a, b};
}
// The counterpart of ends() for columns of optional points.
std::optional<Point> pt(double x, double y) {
    return Point(x, y);
}

}  // namespace

// Qt Test runs the private slots as tests in the order they are declared, and pairs a slot with
// its table by the _data suffix. Renaming one without the other leaves the test without its rows.
class TestConstructions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void midpoint_data();
    void midpoint();
    void fourthVertex_data();
    void fourthVertex();
    void perpendicularBisector_data();
    void perpendicularBisector();
    void perpendicularThrough_data();
    void perpendicularThrough();
    void lineThroughPointsByRise_data();
    void lineThroughPointsByRise();
    void lineThroughPointsByDrop_data();
    void lineThroughPointsByDrop();
    void lineThroughPointsSteep_data();
    void lineThroughPointsSteep();
    void distance_data();
    void distance();
    void symmetricPoint_data();
    void symmetricPoint();
    void footOfPerpendicular_data();
    void footOfPerpendicular();
    void secondIntersection_data();
    void secondIntersection();
    void circumcentre_data();
    void circumcentre();
    void circumcentreIsEquidistant();
    void orthocentre_data();
    void orthocentre();
    void toStringOfAPoint();
};

// In the last row 0.1 + 0.2 rounds to 0.30000000000000004, whose half is 0.15000000000000002. An
// expected value of 0.15 would fail the exact comparison.
void TestConstructions::midpoint_data() {
    QTest::addColumn<Point>("p");
    QTest::addColumn<Point>("q");
    QTest::addColumn<Point>("expected");
    QTest::newRow("two points") << Point(1, 2) << Point(3, 6) << Point(2, 4);
    QTest::newRow("coincident points") << Point(5, -7) << Point(5, -7) << Point(5, -7);
    QTest::newRow("sum before the half")
        << Point(0.1, 0.1) << Point(0.2, 0.2) << Point(0.15000000000000002, 0.15000000000000002);
}

void TestConstructions::midpoint() {
    QFETCH(Point, p);
    QFETCH(Point, q);
    QFETCH(Point, expected);
    // The explicit template argument turns the expected Point into an optional, since T cannot be
    // deduced as an optional from a plain Point.
    compareExactly<std::optional<Point>>(canvas::midpoint(p, q), expected);
}

// The vertex completing the parallelogram ABCD is A + C - B. In the second row that is (2 + 7 - 5,
// 3 + 6 - 1) = (4, 8); swapping the roles of the points would give another corner.
void TestConstructions::fourthVertex_data() {
    QTest::addColumn<Point>("a");
    QTest::addColumn<Point>("b");
    QTest::addColumn<Point>("c");
    QTest::addColumn<Point>("expected");
    QTest::newRow("unit square") << Point(0, 0) << Point(1, 0) << Point(1, 1) << Point(0, 1);
    QTest::newRow("D opposite B") << Point(2, 3) << Point(5, 1) << Point(7, 6) << Point(4, 8);
    QTest::newRow("coincident points") << Point(1, 1) << Point(1, 1) << Point(1, 1) << Point(1, 1);
}

void TestConstructions::fourthVertex() {
    QFETCH(Point, a);
    QFETCH(Point, b);
    QFETCH(Point, c);
    QFETCH(Point, expected);
    compareExactly<std::optional<Point>>(canvas::fourthVertex(a, b, c), expected);
}

// The two expected numbers are the ordinates of the bisector at x = 0 and x = far. For (100, 100)
// and (300, 200) the midpoint is (200, 150) and the slope -2, hence 150 + 400 = 550 at zero and
// 550 - 1600 = -1050 at 800. Points at the same height have a vertical bisector, which has no such
// ordinates, so the answer is empty.
void TestConstructions::perpendicularBisector_data() {
    QTest::addColumn<Point>("p1");
    QTest::addColumn<Point>("p2");
    QTest::addColumn<double>("far");
    QTest::addColumn<std::optional<LineEnds>>("expected");
    QTest::newRow("worked example")
        << Point(100, 100) << Point(300, 200) << 800.0 << ends(550, -1050);
    QTest::newRow("points swapped")
        << Point(300, 200) << Point(100, 100) << 800.0 << ends(550, -1050);
    QTest::newRow("figure windows' abscissa")
        << Point(100, 100) << Point(300, 200) << 400.0 << ends(550, -250);
    // ((x2 - x1) * X) / d + k / d, not ((x2 - x1) * X + k) / d.
    QTest::newRow("two quotients added") << Point(581.6, 557.5) << Point(404.2, 525.8) << 800.0
                                         << ends(3300.0241324921103, -1176.947476340692);
    QTest::newRow("P1 level with P2")
        << Point(100, 200) << Point(300, 200) << 800.0 << std::optional<LineEnds>();
    QTest::newRow("P1 on P2") << Point(100, 200) << Point(100, 200) << 800.0
                              << std::optional<LineEnds>();
    // The abscissa squared is infinite, so no finite ends can come out. The construction has to
    // answer with nothing rather than pass infinity or NaN on to a caller.
    QTest::newRow("squares overflow")
        << Point(kHuge, 1) << Point(0, 0) << 800.0 << std::optional<LineEnds>();
    QTest::newRow("NaN point") << Point(kNaN, 1) << Point(0, 0) << 800.0
                               << std::optional<LineEnds>();
}

void TestConstructions::perpendicularBisector() {
    QFETCH(Point, p1);
    QFETCH(Point, p2);
    QFETCH(double, far);
    QFETCH(std::optional<LineEnds>, expected);
    compareExactly(canvas::perpendicularBisector(p1, p2, far), expected);
}

// Here the ends are abscissas, at y = 0 and y = far, the reverse of the bisector. Through (2, 3)
// across the direction (1, 1) runs x + y = 5, which gives 5 and 5 - 600 = -595.
void TestConstructions::perpendicularThrough_data() {
    QTest::addColumn<Point>("p");
    QTest::addColumn<Point>("d");
    QTest::addColumn<double>("far");
    QTest::addColumn<std::optional<LineEnds>>("expected");
    QTest::newRow("diagonal direction") << Point(2, 3) << Point(1, 1) << 600.0 << ends(5, -595);
    QTest::newRow("as written") << Point(3.3, 7.7) << Point(0.3, -1.1) << 600.0
                                << ends(-24.933333333333337, 2175.066666666667);
    // A vertical perpendicular is an ordinary case when x is a function of y: x stays at 4 at both
    // ends. The next row is the one without an answer, since a vertical direction makes the
    // perpendicular horizontal.
    QTest::newRow("horizontal direction: vertical perpendicular")
        << Point(4, 9) << Point(2, 0) << 600.0 << ends(4, 4);
    QTest::newRow("vertical direction")
        << Point(2, 3) << Point(0, 5) << 600.0 << std::optional<LineEnds>();
    QTest::newRow("no direction") << Point(2, 3) << Point(0, 0) << 600.0
                                  << std::optional<LineEnds>();
    // The direction is not null, yet the abscissa at y = 0 would be about 1e200 * 1e200 / 1e-200
    // away, far out of range. A test for a zero divisor alone would let this row through.
    QTest::newRow("quotient overflows")
        << Point(2, kHuge) << Point(1e-200, kHuge) << 600.0 << std::optional<LineEnds>();
}

void TestConstructions::perpendicularThrough() {
    QFETCH(Point, p);
    QFETCH(Point, d);
    QFETCH(double, far);
    QFETCH(std::optional<LineEnds>, expected);
    compareExactly(canvas::perpendicularThrough(p, d, far), expected);
}

// Ordinates at x = 0 and x = far again. From (2, 1) to (4, 5) the slope is 4 / 2 = 2, so the line
// passes through -3 at zero and 2000 - 3 = 1997 at 1000. Equal abscissas leave nothing to divide
// by, whether the points differ or coincide.
void TestConstructions::lineThroughPointsByRise_data() {
    QTest::addColumn<Point>("c");
    QTest::addColumn<Point>("d");
    QTest::addColumn<double>("far");
    QTest::addColumn<std::optional<LineEnds>>("expected");
    QTest::newRow("through the origin") << Point(0, 0) << Point(10, 5) << 1000.0 << ends(0, 500);
    QTest::newRow("y = 2x - 3") << Point(2, 1) << Point(4, 5) << 1000.0 << ends(-3, 1997);
    QTest::newRow("horizontal line") << Point(2, 7) << Point(9, 7) << 1000.0 << ends(7, 7);
    QTest::newRow("C above D") << Point(3, 1) << Point(3, 8) << 1000.0 << std::optional<LineEnds>();
    QTest::newRow("C on D") << Point(3, 1) << Point(3, 1) << 1000.0 << std::optional<LineEnds>();
}

void TestConstructions::lineThroughPointsByRise() {
    QFETCH(Point, c);
    QFETCH(Point, d);
    QFETCH(double, far);
    QFETCH(std::optional<LineEnds>, expected);
    compareExactly(canvas::lineThroughPointsByRise(c, d, far), expected);
}

// The same y = 2x - 3 as in the table by rise, now with far at 10000, and given in both orders:
// the ends must not depend on which point comes first.
void TestConstructions::lineThroughPointsByDrop_data() {
    QTest::addColumn<Point>("p1");
    QTest::addColumn<Point>("p2");
    QTest::addColumn<double>("far");
    QTest::addColumn<std::optional<LineEnds>>("expected");
    QTest::newRow("y = 2x - 3") << Point(2, 1) << Point(4, 5) << 10000.0 << ends(-3, 19997);
    QTest::newRow("points swapped") << Point(4, 5) << Point(2, 1) << 10000.0 << ends(-3, 19997);
    QTest::newRow("horizontal line")
        << Point(100, 250) << Point(900, 250) << 10000.0 << ends(250, 250);
    QTest::newRow("vertical line")
        << Point(400, 100) << Point(400, 900) << 10000.0 << std::optional<LineEnds>();
    // The abscissas differ, by 1e-200, but the slope would be 2e200 / 1e-200 = 2e400, which no
    // double holds.
    QTest::newRow("ordinates overflow")
        << Point(0, -kHuge) << Point(1e-200, kHuge) << 10000.0 << std::optional<LineEnds>();
}

void TestConstructions::lineThroughPointsByDrop() {
    QFETCH(Point, p1);
    QFETCH(Point, p2);
    QFETCH(double, far);
    QFETCH(std::optional<LineEnds>, expected);
    compareExactly(canvas::lineThroughPointsByDrop(p1, p2, far), expected);
}

// The line as x = f(y), so the cases trade places with those by drop: a vertical line has ends 400
// and 400, and a horizontal one has none. For x = (y + 3) / 2 the ends are 1.5 at y = 0 and 10003
// / 2 = 5001.5 at y = 10000.
void TestConstructions::lineThroughPointsSteep_data() {
    QTest::addColumn<Point>("p1");
    QTest::addColumn<Point>("p2");
    QTest::addColumn<double>("far");
    QTest::addColumn<std::optional<LineEnds>>("expected");
    QTest::newRow("x = (y + 3) / 2") << Point(2, 1) << Point(4, 5) << 10000.0 << ends(1.5, 5001.5);
    QTest::newRow("vertical line")
        << Point(400, 100) << Point(400, 900) << 10000.0 << ends(400, 400);
    QTest::newRow("horizontal line")
        << Point(100, 250) << Point(900, 250) << 10000.0 << std::optional<LineEnds>();
}

void TestConstructions::lineThroughPointsSteep() {
    QFETCH(Point, p1);
    QFETCH(Point, p2);
    QFETCH(double, far);
    QFETCH(std::optional<LineEnds>, expected);
    compareExactly(canvas::lineThroughPointsSteep(p1, p2, far), expected);
}

void TestConstructions::distance_data() {
    QTest::addColumn<Point>("p");
    QTest::addColumn<Point>("q");
    QTest::addColumn<double>("expected");
    QTest::newRow("3-4-5") << Point(0, 0) << Point(3, 4) << 5.0;
    QTest::newRow("points swapped") << Point(3, 4) << Point(0, 0) << 5.0;
    QTest::newRow("same point") << Point(2, 2) << Point(2, 2) << 0.0;
    QTest::newRow("as written") << Point(1.1, 7.7) << Point(4.4, 2.2) << 6.41404708432983;
}

void TestConstructions::distance() {
    QFETCH(Point, p);
    QFETCH(Point, q);
    QFETCH(double, expected);
    const double r = canvas::distance(p, q);
    // The result is a plain double, so it is compared directly, still without a tolerance. The
    // message carries 17 digits to show a difference in the last bit.
    QVERIFY2(r == expected, qPrintable(QString::number(r, 'g', 17)));
}

void TestConstructions::symmetricPoint_data() {
    QTest::addColumn<Point>("a");
    QTest::addColumn<Point>("i");
    QTest::addColumn<Point>("expected");
    QTest::newRow("through the centre") << Point(1, 2) << Point(3, 3) << Point(5, 4);
    QTest::newRow("A on the centre") << Point(3, 3) << Point(3, 3) << Point(3, 3);
}

void TestConstructions::symmetricPoint() {
    QFETCH(Point, a);
    QFETCH(Point, i);
    QFETCH(Point, expected);
    compareExactly<std::optional<Point>>(canvas::symmetricPoint(a, i), expected);
}

// In the first row (CD) is the x axis, so the foot below (1, 2) is (1, 0). With C on D there is no
// line to project on, and the answer is empty.
void TestConstructions::footOfPerpendicular_data() {
    QTest::addColumn<Point>("a");
    QTest::addColumn<Point>("c");
    QTest::addColumn<Point>("d");
    QTest::addColumn<std::optional<Point>>("expected");
    QTest::newRow("worked example") << Point(1, 2) << Point(-1, 0) << Point(3, 0) << pt(1, 0);
    QTest::newRow("A on (CD)") << Point(2, 0) << Point(-1, 0) << Point(3, 0) << pt(2, 0);
    QTest::newRow("as written") << Point(2.3, 4.1) << Point(0.7, -1.9) << Point(6.1, 3.3)
                                << pt(4.528042704626334, 1.7862633451957295);
    QTest::newRow("C on D") << Point(1, 2) << Point(3, 0) << Point(3, 0) << std::optional<Point>();
    // A lies on (CD), so its foot would be A itself, a representable point. The dot product of A -
    // C and D - C is 1e308 + 1e308, however, which overflows, and nothing is expected.
    QTest::newRow("products overflow")
        << Point(1e308, 1e308) << Point(0, 0) << Point(1, 1) << std::optional<Point>();
}

void TestConstructions::footOfPerpendicular() {
    QFETCH(Point, a);
    QFETCH(Point, c);
    QFETCH(Point, d);
    QFETCH(std::optional<Point>, expected);
    compareExactly(canvas::footOfPerpendicular(a, c, d), expected);
}

// The expected point is where the line (IA) meets the circle of centre J again, A being the first
// meeting; it is not the second common point of two circles. As I + t(A - I), t is (IJ^2 - rJ^2) /
// rI^2. The worked example gives (10 - 2) / 4 = 2, hence (4, 0).
void TestConstructions::secondIntersection_data() {
    QTest::addColumn<Point>("i");
    QTest::addColumn<Point>("a");
    QTest::addColumn<Point>("j");
    QTest::addColumn<double>("rI");
    QTest::addColumn<double>("rJ");
    QTest::addColumn<std::optional<Point>>("expected");
    QTest::newRow("worked example")
        << Point(0, 0) << Point(2, 0) << Point(3, 1) << 2.0 << std::sqrt(2.0) << pt(4, 0);
    QTest::newRow("as written") << Point(1.1, 2.3) << Point(4.7, 0.6) << Point(6.2, 5.9)
                                << 3.9812058474788765 << 5.508175741568166
                                << pt(3.0601261829652975, 1.374384858044165);
    QTest::newRow("A on I") << Point(1, 1) << Point(1, 1) << Point(3, 1) << 0.0 << 2.0
                            << std::optional<Point>();
    // rI^2 is exactly 0 as evaluated, although rI is not.
    QTest::newRow("rI squared underflows") << Point(0, 0) << Point(1e-200, 0) << Point(3, 1)
                                           << 1e-200 << 2.0 << std::optional<Point>();
    // The square of 1e-160 is about 1e-320, tiny but not zero, so the divisor passes a test
    // against zero. The quotient, about 6 / 1e-320, is what overflows.
    QTest::newRow("t overflows") << Point(0, 0) << Point(1, 0) << Point(3, 1) << 1e-160 << 2.0
                                 << std::optional<Point>();
}

void TestConstructions::secondIntersection() {
    QFETCH(Point, i);
    QFETCH(Point, a);
    QFETCH(Point, j);
    QFETCH(double, rI);
    QFETCH(double, rJ);
    QFETCH(std::optional<Point>, expected);
    compareExactly(canvas::secondIntersection(i, a, j, rI, rJ), expected);
}

// In the worked example the three points are at distance 5 from the origin, which is therefore the
// centre.
void TestConstructions::circumcentre_data() {
    QTest::addColumn<Point>("a");
    QTest::addColumn<Point>("p");
    QTest::addColumn<Point>("b");
    QTest::addColumn<std::optional<Point>>("expected");
    QTest::newRow("worked example") << Point(3, 4) << Point(0, -5) << Point(5, 0) << pt(0, 0);
    QTest::newRow("as written") << Point(3.7, 1.3) << Point(0.9, 8.1) << Point(10.2, 5.5)
                                << pt(5.309328091493924, 5.9391350964975);
    // This triangle has a centre, but the bisector of [AB] is vertical and cannot be written as y
    // = f(x), so nothing is expected. The next row is the same case for [AP].
    QTest::newRow("A level with B")
        << Point(1, 4) << Point(3, 9) << Point(6, 4) << std::optional<Point>();
    QTest::newRow("A level with P")
        << Point(1, 4) << Point(3, 4) << Point(6, 9) << std::optional<Point>();
    QTest::newRow("A, P, B aligned")
        << Point(0, 1) << Point(1, 2) << Point(2, 3) << std::optional<Point>();
    QTest::newRow("squares overflow")
        << Point(kHuge, 1) << Point(0, 2) << Point(1, 3) << std::optional<Point>();
}

void TestConstructions::circumcentre() {
    QFETCH(Point, a);
    QFETCH(Point, p);
    QFETCH(Point, b);
    QFETCH(std::optional<Point>, expected);
    compareExactly(canvas::circumcentre(a, p, b), expected);
}

// A property check beside the tables: the centre must be equally far from the three points. The
// distances pass through several roundings, hence a tolerance of 1e-9 instead of exact equality.
void TestConstructions::circumcentreIsEquidistant() {
    const Point a(120, 80), p(40, 210), b(260, 190);
    const auto q = canvas::circumcentre(a, p, b);
    // Must come before the dereferences below; on failure QVERIFY leaves the test.
    QVERIFY(q);
    const double ra = canvas::distance(*q, a);
    QVERIFY(std::abs(canvas::distance(*q, p) - ra) < 1e-9);
    QVERIFY(std::abs(canvas::distance(*q, b) - ra) < 1e-9);
}

// The centre of the circle through the three points is (0, 0) here, so A + B + O - 2Q reduces to
// the plain sum (3 + 5 + 0, 4 + 0 - 5) = (8, -1).
void TestConstructions::orthocentre_data() {
    QTest::addColumn<Point>("a");
    QTest::addColumn<Point>("b");
    QTest::addColumn<Point>("o");
    QTest::addColumn<Point>("expected");
    QTest::newRow("worked example") << Point(3, 4) << Point(5, 0) << Point(0, -5) << Point(8, -1);
}

void TestConstructions::orthocentre() {
    QFETCH(Point, a);
    QFETCH(Point, b);
    QFETCH(Point, o);
    QFETCH(Point, expected);
    // The orthocentre takes the circumcentre as an input, so it is computed first. O goes in the
    // middle, the place of P in the circumcentre table.
    const auto q = canvas::circumcentre(a, o, b);
    QVERIFY(q);
    compareExactly<std::optional<Point>>(canvas::orthocentre(a, b, o, *q), expected);
}

// Pins the text form: no trailing zeros, a dot as decimal separator, and an exponent for a number
// as large as 1e12.
void TestConstructions::toStringOfAPoint() {
    QCOMPARE(canvas::toString(Point(1.5, -2)), QStringLiteral("(1.5, -2)"));
    QCOMPARE(canvas::toString(Point(0.1, 1e12)), QStringLiteral("(0.1, 1e+12)"));
}

// Needs no display, as this main creates a QCoreApplication. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestConstructions)
#include "tst_constructions.moc"
