// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/unitmapping.h"

#include <cmath>

#include "toolkit/units.h"

namespace canvas {
namespace {

// Converts points between a window's drawing unit and design pixels, with twips as the common
// measure unless the unit is already the pixel. toDesign and fromDesign are inverses, so a change
// to a case in one needs the same change in the other. With a user scale, one divides by the
// scale's size and the other by the stored client size, so neither may be zero.
constexpr double kTwipsPerCentimetre = 1440 / 2.54;

}  // namespace

QPointF UnitMapping::toDesign(QPointF unit) const {
    const double perPixel = toolkit::kTwipsPerDesignPixel;
    switch (m_unit) {
        case toolkit::DrawingUnit::Twip:
            return unit / perPixel;
        case toolkit::DrawingUnit::Pixel:
            return unit;
        case toolkit::DrawingUnit::Centimetre:
            return unit * kTwipsPerCentimetre / perPixel;
        case toolkit::DrawingUnit::User: {
            const QRectF& scale = m_userScale;
            const QSizeF stored = m_storedClientTwips;
            // With a scale running from 0 to 12 over 7200 stored twips, x = 3 lies 1800 twips from
            // the left edge.
            return {(unit.x() - scale.left()) * stored.width() / scale.width() / perPixel,
                    (unit.y() - scale.top()) * stored.height() / scale.height() / perPixel};
        }
    }
    return unit;
}

QPointF UnitMapping::fromDesign(QPointF design) const {
    const double twipsX = design.x() * toolkit::kTwipsPerDesignPixel;
    const double twipsY = design.y() * toolkit::kTwipsPerDesignPixel;
    switch (m_unit) {
        case toolkit::DrawingUnit::Twip:
            return {twipsX, twipsY};
        case toolkit::DrawingUnit::Pixel:
            return design;
        case toolkit::DrawingUnit::Centimetre:
            return {twipsX / kTwipsPerCentimetre, twipsY / kTwipsPerCentimetre};
        case toolkit::DrawingUnit::User:
            return {
                m_userScale.left() + twipsX * m_userScale.width() / m_storedClientTwips.width(),
                m_userScale.top() + twipsY * m_userScale.height() / m_storedClientTwips.height()};
    }
    return design;
}

double UnitMapping::designPixelsPerUnitX() const {
    // Subtracting the converted origin cancels the scale's offset, and abs keeps the length
    // positive when the scale's width is negative.
    return std::abs(toDesign({1, 0}).x() - toDesign({0, 0}).x());
}

}  // namespace canvas
