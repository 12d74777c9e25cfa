// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QString>
#include <optional>

// The geometric constructions of the six figures, as closed formulas evaluated in double
// precision in the order written. A construction fails (returns nothing) when one of its
// denominators is exactly 0 or when its result is not finite; the caller then keeps the previous
// value or skips the drawing. The constructions without a denominator (midpoint, fourth vertex,
// distance, symmetric point, orthocentre) always give their value; only coordinates near the
// limits of a double could make it infinite, and the surface draws nothing that is not finite.
namespace canvas {

using Point = QPointF;

QString toString(const Point& p);  // "(1.5, -2)", for failing test rows

// The ordinates (or abscissae) of a line at two fixed abscissae (or ordinates).
struct LineEnds {
    double atZero = 0;  // y at x = 0 (or x at y = 0 for the steep form)
    double atFar = 0;   // y at x = X (or x at y = X)
};

Point midpoint(Point p, Point q);
// D such that ABCD is a parallelogram (D opposite B).
Point fourthVertex(Point a, Point b, Point c);
// y = f(x) of the perpendicular bisector of [P1P2] at x = 0 and x = far. Fails when y1 = y2.
std::optional<LineEnds> perpendicularBisector(Point p1, Point p2, double far);
// x = f(y) of the line through P perpendicular to d, at y = 0 and y = far. Fails when dx = 0.
std::optional<LineEnds> perpendicularThrough(Point p, Point d, double far);
// y = f(x) of the line (P1P2), from P1 by the rise y2 - y1 over x2 - x1. Fails when x1 = x2.
std::optional<LineEnds> lineThroughPointsByRise(Point c, Point d, double far);
// The same line from P1 by the drop y1 - y2: the two forms differ in their last bits. Fails when
// x1 = x2.
std::optional<LineEnds> lineThroughPointsByDrop(Point p1, Point p2, double far);
// x = f(y), the steep form of the same line. Fails when y1 = y2.
std::optional<LineEnds> lineThroughPointsSteep(Point p1, Point p2, double far);
double distance(Point p, Point q);
// The length of the vector v by hypot, which does not overflow where squaring would. The
// figures' constructions keep distance above: the recorded drawings depend on its last bits.
double length(Point v);
// The point diametrically opposite A on the circle of centre I through A.
Point symmetricPoint(Point a, Point i);
// The orthogonal projection of A on (CD). Fails when C = D.
std::optional<Point> footOfPerpendicular(Point a, Point c, Point d);
// The second point of the line (AI) on the circle of centre J, radius rJ. Fails when rI = 0.
std::optional<Point> secondIntersection(Point i, Point a, Point j, double rI, double rJ);
// The centre of the circle through A, P and B. Fails when yA = yP, yA = yB or the points align.
std::optional<Point> circumcentre(Point a, Point p, Point b);
// The centre of the circle through A, B and C by the general formula. Fails when they align.
std::optional<Point> circumcircleCentre(Point a, Point b, Point c);
// The orthocentre of ABO from its circumcentre Q.
Point orthocentre(Point a, Point b, Point o, Point q);
// Where the line through A along da meets the line through B along db. Fails when they are
// parallel.
std::optional<Point> intersectionOfLines(Point a, Point da, Point b, Point db);
// The second point where the line from P through Q meets the circle of centre C through P.
// Fails when P = Q.
std::optional<Point> secondOnCircle(Point p, Point q, Point c);

}  // namespace canvas
