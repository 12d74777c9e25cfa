// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <optional>

#include "canvas/constructions.h"

namespace canvas {

class Figure;

// What examples 5 and 6 share, study and figure windows alike: a point A, the circles of centres
// I and J through A, the points C and D diametrically opposite A and the second common point B of
// the circles. The free points of the figure are A, I, J in that order.
struct TwoCircles {
    enum FreePoint { A, I, J };

    double rI = 0;
    double rJ = 0;
    Point b;
    Point c;
    Point d;

    void computeRadii(const Figure& figure);
    void computeDiameters(const Figure& figure);
    // When I = J the two circles are one: B keeps its last value.
    void computeB(const Figure& figure);

    // A, I, J, the circles, [AC], [AD], then the dots of B, C and D in this colour (no colour:
    // the pen's); their labels stay in the pen colour.
    void draw(Figure& figure, std::optional<QColor> bcdColor);
};

}  // namespace canvas
