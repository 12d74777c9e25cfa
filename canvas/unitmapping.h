// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "toolkit/layout.h"

namespace canvas {

// A window's drawing unit against design pixels (the 800 x 600 screen the layouts were drawn
// for), origin at the top left corner, y downwards. A user scale keeps the unit size it has over
// the stored client area, so a larger window shows more of the plane.
class UnitMapping {
public:
    UnitMapping() = default;
    UnitMapping(toolkit::DrawingUnit unit, const QRectF& userScale, QSizeF storedClientTwips)
        : m_unit(unit), m_userScale(userScale), m_storedClientTwips(storedClientTwips) {}

    // The top left corner of a design pixel, and back.
    QPointF toDesign(QPointF unit) const;
    QPointF fromDesign(QPointF design) const;
    // How many design pixels one unit spans horizontally: a circle's radius.
    double designPixelsPerUnitX() const;

    toolkit::DrawingUnit unit() const { return m_unit; }

private:
    toolkit::DrawingUnit m_unit = toolkit::DrawingUnit::Pixel;
    QRectF m_userScale{0, 0, 12, 12};
    QSizeF m_storedClientTwips;
};

}  // namespace canvas
