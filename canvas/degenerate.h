// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <utility>

#include "canvas/constructions.h"

// The conditions under which a figure stops meaning what it shows: two free points on one another,
// three points aligned, a construction with nothing to divide by, lines parallel, circles tangent,
// a point gone out of the window. Each figure's check is a pure function of its free points; the
// window shows the sentence that the situation stands for, the drawing itself never changes.
namespace canvas {

// Where the figure is seen: the size of one design pixel and the visible part of the plane, both
// in the figure's own unit.
struct Frame {
    double pixel = 1;
    QRectF visible;
};

// What went wrong, by the key of its sentence, and the names that fill the sentence's blanks.
struct Degeneracy {
    QString situation;
    QStringList names;
    QString sentence;  // as declared, blanks unfilled; empty: the stored sentence of the key
    friend bool operator==(const Degeneracy&, const Degeneracy&) = default;
};

using Check = std::optional<Degeneracy>;

QString toString(const Check& check);  // "aligned A B C", or "sound"

// A pair of free points, by their index in the figure's order.
using PointPair = std::pair<int, int>;

// Example 1: the triangle ABC and the perpendicular bisectors of the listed sides.
Check checkBisectors(Point a, Point b, Point c, std::span<const PointPair> bisectors,
                     const Frame& frame);

// Example 2: the parallelograms ABCD and AECF, and BEDF.
Check checkParallelograms(Point a, Point b, Point c, Point e, const Frame& frame);

// Example 3: the quadrilateral ABCD and the parallelogram IJKL of the midpoints of its sides.
Check checkMidpoints(Point a, Point b, Point c, Point d, const Frame& frame);

// Example 4: the parallelogram ABCD of centre O and the altitudes of ABO. The study draws the whole
// line (CD), which a vertical (AB) takes away with it.
enum class SideCD { Segment, WholeLine };
Check checkAltitudes(Point a, Point b, Point c, SideCD side, const Frame& frame);

// Examples 5 and 6: the circles of centres I and J through A. Example 6 adds M, N and the three
// red lines.
enum class CirclesFigure { Diameters, Altitudes };
Check checkTwoCircles(Point a, Point i, Point j, CirclesFigure kind, const Frame& frame);

// The French sentence of a situation for the pupil, from the stored sentences of the example, its
// blanks %1, %2 ... filled with the names; nothing when none is stored.
std::optional<QString> explanation(int example, const Degeneracy& degeneracy);

}  // namespace canvas
