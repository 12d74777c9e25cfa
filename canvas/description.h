// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <span>

#include "canvas/recording.h"

// What a figure shows, said in French for a screen reader, from what it drew: its labelled points,
// its triangle, segments, lines, perpendicular bisectors and circles, and the point where the
// bisectors seem to meet ("points A, B, C et O ; triangle ABC ; médiatrices de [AB], [BC] et
// [CA] ; elles semblent se couper en O"). Only what the pupil can see is named.
namespace canvas {

// `tolerance`: how near, in the drawing's unit, a point must be to lie on a line or a circle.
QString describeFigure(std::span<const DrawOp> drawing, double tolerance);

// "A, B et C"
QString frenchList(const QStringList& items);

}  // namespace canvas
