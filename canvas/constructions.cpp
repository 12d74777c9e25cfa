// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/constructions.h"

#include <QLocale>
#include <cmath>

// Every formula is written exactly in the order in which the figures evaluate it, with the
// parentheses shown: the last bits of a coordinate depend on that order, and the figures' numbers
// are checked to the bit. The library is built without contraction into fused multiply-adds.
namespace canvas {
namespace {

double square(double v) {
    return v * v;
}

bool finite(double v) {
    return std::isfinite(v);
}

// Both ends or neither: a denominator that is tiny but not 0 passes the callers' exact tests, and
// the overflow or NaN it may lead to is stopped here.
std::optional<LineEnds> ends(double atZero, double atFar) {
    if (!finite(atZero) || !finite(atFar))
        return std::nullopt;
    return LineEnds{atZero, atFar};
}

// The same rule for a point: one coordinate that is infinite or NaN discards the other too.
std::optional<Point> point(double x, double y) {
    if (!finite(x) || !finite(y))
        return std::nullopt;
    return Point(x, y);
}

}  // namespace

// The shortest digits that read back as the same double, so two values differing only in their
// last bit print differently.
QString toString(const Point& p) {
    return QLatin1Char('(') + QString::number(p.x(), 'g', QLocale::FloatingPointShortest) +
           QLatin1String(", ") + QString::number(p.y(), 'g', QLocale::FloatingPointShortest) +
           QLatin1Char(')');
}

Point midpoint(Point p, Point q) {
    return {(p.x() + q.x()) * 0.5, (p.y() + q.y()) * 0.5};
}

// C + A - B on each axis: (0, 0), (4, 0), (5, 3) give (1, 3).
Point fourthVertex(Point a, Point b, Point c) {
    return {(c.x() + a.x()) - b.x(), (c.y() + a.y()) - b.y()};
}

std::optional<LineEnds> perpendicularBisector(Point p1, Point p2, double far) {
    const double x1 = p1.x(), y1 = p1.y(), x2 = p2.x(), y2 = p2.y();
    const double den = y1 - y2;
    if (den == 0)
        return std::nullopt;
    // Equating the squared distances to P1 and P2 cancels the squares of x and y and leaves y *
    // den = k + (x2 - x1) * x. For (0, 0), (2, 2) and far = 12: den = -2, k = -4, so y is 2 at x =
    // 0 and -10 at x = 12.
    const double k = (((square(x1) + square(y1)) - square(x2)) - square(y2)) * 0.5;
    const double y0 = k / den;
    const double yFar = ((x2 - x1) * far) / den + k / den;
    return ends(y0, yFar);
}

std::optional<LineEnds> perpendicularThrough(Point p, Point d, double far) {
    const double dx = d.x(), dy = d.y();
    if (dx == 0)
        return std::nullopt;
    // From (x - xP) * dx + (y - yP) * dy = 0, solved for x. A vertical d (dx = 0) has a horizontal
    // perpendicular, which has no single x for a given y.
    const double x0 = p.x() + (dy * p.y()) / dx;
    const double xFar = p.x() + (dy * (p.y() - far)) / dx;
    return ends(x0, xFar);
}

std::optional<LineEnds> lineThroughPointsByRise(Point c, Point d, double far) {
    const double den = d.x() - c.x();
    if (den == 0)
        return std::nullopt;
    // C = (1, 2), D = (3, 6), far = 10: 2 - 4 * 1 / 2 = 0 and 2 + 4 * 9 / 2 = 20.
    const double y0 = c.y() - ((d.y() - c.y()) * c.x()) / den;
    const double yFar = c.y() + ((d.y() - c.y()) * (far - c.x())) / den;
    return ends(y0, yFar);
}

std::optional<LineEnds> lineThroughPointsByDrop(Point p1, Point p2, double far) {
    const double x1 = p1.x(), y1 = p1.y(), x2 = p2.x(), y2 = p2.y();
    const double den = x2 - x1;
    if (den == 0)
        return std::nullopt;
    const double y0 = y1 + ((y1 - y2) * x1) / den;
    const double yFar = y1 + ((y1 - y2) * (x1 - far)) / den;
    return ends(y0, yFar);
}

std::optional<LineEnds> lineThroughPointsSteep(Point p1, Point p2, double far) {
    const double x1 = p1.x(), y1 = p1.y(), x2 = p2.x(), y2 = p2.y();
    const double den = y1 - y2;
    if (den == 0)
        return std::nullopt;
    // A vertical line works here: x2 - x1 is 0 and both ends are x1. A horizontal one is refused
    // above.
    const double x0 = x1 + ((x2 - x1) * y1) / den;
    const double xFar = x1 + ((x2 - x1) * (y1 - far)) / den;
    return ends(x0, xFar);
}

double distance(Point p, Point q) {
    return std::sqrt(square(q.x() - p.x()) + square(q.y() - p.y()));
}

double length(Point v) {
    return std::hypot(v.x(), v.y());
}

Point symmetricPoint(Point a, Point i) {
    return {i.x() * 2 - a.x(), i.y() * 2 - a.y()};
}

std::optional<Point> footOfPerpendicular(Point a, Point c, Point d) {
    const double xA = a.x(), yA = a.y(), xC = c.x(), yC = c.y(), xD = d.x(), yD = d.y();
    const double dx = xD - xC;
    const double dy = yD - yC;
    // Cramer's rule on two equations: the foot has the same product with CD as A has (sA), and it
    // lies on (CD) (sC). det is minus the squared length of CD. A = (2, 0), C = (0, 0), D = (2,
    // 2): det = -8, sA = 4, sC = 0, both numerators -8, foot (1, 1).
    const double det = (xC - xD) * dx - dy * dy;
    if (det == 0)
        return std::nullopt;
    const double sA = dx * xA + dy * yA;
    const double sC = dy * xC + (xC - xD) * yC;
    const double numX = (xC - xD) * sA - sC * dy;
    const double numY = sC * dx - sA * dy;
    return point(numX / det, numY / det);
}

std::optional<Point> secondIntersection(Point i, Point a, Point j, double rI, double rJ) {
    const double den = square(rI);
    if (den == 0)
        return std::nullopt;
    const double t = ((square(i.x() - j.x()) + square(i.y() - j.y())) - square(rJ)) / den;
    return point(i.x() + (a.x() - i.x()) * t, i.y() + (a.y() - i.y()) * t);
}

std::optional<Point> circumcentre(Point a, Point p, Point b) {
    const double xA = a.x(), yA = a.y(), xP = p.x(), yP = p.y(), xB = b.x(), yB = b.y();
    const double denP = yA - yP;
    const double denB = yA - yB;
    if (denP == 0 || denB == 0)
        return std::nullopt;
    const double r1 = (((square(xA) + square(yA)) - square(xP)) - square(yP)) / denP;
    const double r2 = (((square(xA) + square(yA)) - square(xB)) - square(yB)) / denB;
    // The bisectors of [AP] and [AB] are y = r1 / 2 + x * (xP - xA) / denP and y = r2 / 2 + x *
    // (xB - xA) / denB; den is the difference of their slopes, 0 when they are parallel.
    const double den = (xB - xA) / denB - (xP - xA) / denP;
    if (den == 0)
        return std::nullopt;
    const double xQ = ((r1 - r2) * 0.5) / den;
    // xQ put into the bisector of [AB], written out in full instead of reusing xQ and r2, which
    // could round differently.
    const double yQ = (((r1 - r2) * (0.5 * (xB - xA))) / den) / denB +
                      ((((square(xA) + square(yA)) - square(xB)) - square(yB)) * 0.5) / denB;
    return point(xQ, yQ);
}

std::optional<Point> circumcircleCentre(Point a, Point b, Point c) {
    // Four times the signed area of ABC. Its sign follows the order of the vertices and cancels
    // against the numerators. Unlike circumcentre, two points at the same height are accepted.
    const double d =
        2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    if (d == 0)
        return std::nullopt;
    const double a2 = a.x() * a.x() + a.y() * a.y();
    const double b2 = b.x() * b.x() + b.y() * b.y();
    const double c2 = c.x() * c.x() + c.y() * c.y();
    return point((a2 * (b.y() - c.y()) + b2 * (c.y() - a.y()) + c2 * (a.y() - b.y())) / d,
                 (a2 * (c.x() - b.x()) + b2 * (a.x() - c.x()) + c2 * (b.x() - a.x())) / d);
}

// A + B + O - 2Q, valid only if Q is equidistant from all three. A = (0, 2), B = (2, 0), O = (0,
// 0), Q = (1, 1) give (0, 0), the right angle.
Point orthocentre(Point a, Point b, Point o, Point q) {
    return {(o.x() + (b.x() + a.x())) - q.x() * 2, (o.y() + (b.y() + a.y())) - q.y() * 2};
}

std::optional<Point> intersectionOfLines(Point a, Point da, Point b, Point db) {
    const double det = da.x() * db.y() - da.y() * db.x();
    if (det == 0)
        return std::nullopt;
    const Point ab = b - a;
    // The cross product with db removes the unknown along the second line. t counts lengths of da,
    // so neither direction need be a unit vector.
    const double t = (ab.x() * db.y() - ab.y() * db.x()) / det;
    const Point at = a + da * t;
    return point(at.x(), at.y());
}

std::optional<Point> secondOnCircle(Point p, Point q, Point c) {
    const Point d = q - p;
    const Point cp = p - c;
    const double den = d.x() * d.x() + d.y() * d.y();
    if (den == 0)
        return std::nullopt;
    // Points p + d * t at the same distance from C as P satisfy t * (t * den + 2 * d.cp) = 0; t =
    // 0 is P itself, this is the other root. A tangent gives t = 0, hence P again. Q sets only the
    // direction and need not be on the circle.
    const double t = -2 * (d.x() * cp.x() + d.y() * cp.y()) / den;
    const Point at = p + d * t;
    return point(at.x(), at.y());
}

}  // namespace canvas
