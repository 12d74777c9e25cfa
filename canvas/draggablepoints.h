#pragma once

#include <QPointF>
#include <span>

// The press-and-release protocol by which the pupil moves the free points of a figure: a press
// grabs the last point (in test order) whose open square of side 2 x tolerance contains it; a
// press that hits nothing keeps the grabbed point; a release moves the grabbed point there.
namespace canvas {

// Free points are numbered from 1 in test order; 0 means none grabbed.
using PointNumber = qint16;

// The grabbed point after a press at `press`: the last hit, or `grabbed` when nothing is hit.
PointNumber hitTest(std::span<const QPointF> freePoints, double tolerance, QPointF press,
                    PointNumber grabbed);

}  // namespace canvas
