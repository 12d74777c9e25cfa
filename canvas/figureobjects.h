// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QString>
#include <map>
#include <optional>
#include <span>

#include "canvas/canvas.h"

// The objects of a figure as the texts name them, found in what the figure drew: a point by its
// label, "[AB]" on a drawn line that holds A and B, "(AH)" a drawn line through A and H,
// "médiatrice [AB]" a drawn line all of whose points are as far from A as from B, "cercle I" a
// drawn circle of centre I, "angle ABC" the right angle at B when A, B and C are on the figure.
// So a highlight goes exactly over what the pupil sees, and a name the figure does not show
// finds nothing.
namespace canvas {

struct FigureObject {
    enum class Kind { Point, Segment, Line, Circle, RightAngle };
    Kind kind = Kind::Point;
    QPointF a;          // the point; a segment's or a line's first end; a circle's centre
    QPointF b;          // a segment's or a line's other end; a right angle's vertex
    QPointF c;          // the right angle's second arm
    double radius = 0;  // a circle's
};

// The labelled points of a drawing: each dot followed by its label, the label read without its
// blanks; "0", with which two figures label O, is read as O.
std::map<QString, QPointF> labelledPoints(std::span<const DrawOp> drawing);

// The object of that name in the drawing, within `tolerance` in the drawing's unit.
std::optional<FigureObject> findObject(const QString& name, std::span<const DrawOp> drawing,
                                       double tolerance);

// The same by the points themselves, for one who asks about many of them: the latest line drawn
// all of whose points are as far from p as from q; the latest circle of that centre; the segment
// [pq] on a drawn line (kind Segment) or the line drawn through p and q (kind Line).
std::optional<FigureObject> findBisector(QPointF p, QPointF q, std::span<const DrawOp> drawing,
                                         double tolerance);
std::optional<FigureObject> findCircle(QPointF centre, std::span<const DrawOp> drawing,
                                       double tolerance);
std::optional<FigureObject> findThrough(QPointF p, QPointF q, FigureObject::Kind kind,
                                        std::span<const DrawOp> drawing, double tolerance);

// "le segment [AB]", "la médiatrice de [AB]", "le point O": how an object is said.
QString spokenName(const QString& object);

}  // namespace canvas
