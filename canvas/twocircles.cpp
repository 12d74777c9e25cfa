// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/twocircles.h"

#include "canvas/canvas.h"
#include "canvas/figure.h"

namespace canvas {

// Works out the figure of two circles through A from its free points and paints it. Results stay
// in the struct between calls, and computeB reads c and d, so computeDiameters has to run before
// it. draw keeps that order and computes the values just before painting what needs them.
void TwoCircles::computeRadii(const Figure& figure) {
    rI = distance(figure.point(A), figure.point(I));
    rJ = distance(figure.point(A), figure.point(J));
}

void TwoCircles::computeDiameters(const Figure& figure) {
    c = symmetricPoint(figure.point(A), figure.point(I));
    d = symmetricPoint(figure.point(A), figure.point(J));
}

void TwoCircles::computeB(const Figure& figure) {
    // [AC] and [AD] are diameters, so the angles ABC and ABD are right angles: B lies on (CD), at
    // the foot of the perpendicular from A.
    if (auto foot = footOfPerpendicular(figure.point(A), c, d))
        b = *foot;
}

void TwoCircles::draw(Figure& figure, std::optional<QColor> bcdColor) {
    Canvas& surface = *figure.surface();
    const Point a = figure.point(A), i = figure.point(I), j = figure.point(J);
    surface.setDrawWidth(4);
    figure.dot(a, QStringLiteral("A"));
    figure.dot(i, QStringLiteral("I"));
    figure.dot(j, QStringLiteral("J"));
    computeRadii(figure);
    surface.setDrawWidth(1);
    surface.circle(i, rI);
    surface.circle(j, rJ);
    computeDiameters(figure);
    surface.line(a, c);
    surface.line(a, d);
    computeB(figure);
    surface.setDrawWidth(4);
    figure.dot(b, QStringLiteral("B"), bcdColor);
    figure.dot(c, QStringLiteral("C"), bcdColor);
    figure.dot(d, QStringLiteral("D"), bcdColor);
}

}  // namespace canvas
