// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/overlay.h"

#include <QPainter>
#include <cmath>

namespace canvas {
namespace {

// Draws an overlay, or just measures it when the painter is null. Shapes in the drawing unit pass
// through a Rasteriser, which gets the painter and reports covered rectangles by two callbacks,
// while boxes of colour and text go straight to the painter in widget pixels. Both ways add what
// they cover, cut to the widget, to one area. A clip set on the way stays until the destructor
// restores the painter.
bool isFinite(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height());
}

}  // namespace

OverlayPainter::OverlayPainter(QPainter* painter, const UnitMapping& mapping, double scale,
                               const QRectF& widgetRect, const QFont& font)
    : m_painter(painter),
      m_mapping(mapping),
      m_scale(scale),
      m_widgetRect(widgetRect),
      m_font(font),
      m_raster([this] { return m_painter; },
               [this](const QRectF& r) { m_area |= r & m_widgetRect; }) {
    m_raster.setMapping(mapping);
    m_raster.setScale(scale);
    m_raster.setArea(widgetRect);
    m_raster.setFont(font);
}

OverlayPainter::~OverlayPainter() {
    // The painter goes on to the overlays above this one.
    if (m_clipped)
        m_painter->restore();
}

void OverlayPainter::leaveUncovered(std::span<const QRectF> rects) {
    if (!m_painter || rects.empty())
        return;
    // Rounded outwards to whole pixels: an edge from 10.2 to 19.5 protects 10 to 20.
    QRegion open(m_widgetRect.toAlignedRect());
    for (const QRectF& r : rects)
        if (isFinite(r))
            open -= r.toAlignedRect();
    // Saved once however many calls follow, to match the single restore in the destructor; the
    // clips of several calls add up.
    if (!m_clipped)
        m_painter->save();
    m_clipped = true;
    m_painter->setClipRegion(open, Qt::IntersectClip);
}

void OverlayPainter::dot(QPointF at, const QColor& color, int width) {
    m_raster.draw({DrawOp::Kind::PSet, at, {}, 0, color, width, {}});
}

void OverlayPainter::line(QPointF from, QPointF to, const QColor& color, int width) {
    m_raster.draw({DrawOp::Kind::Line, from, to, 0, color, width, {}});
}

void OverlayPainter::circle(QPointF centre, double radius, const QColor& color, int width) {
    m_raster.draw({DrawOp::Kind::Circle, centre, {}, radius, color, width, {}});
}

void OverlayPainter::text(QPointF at, const QString& text, const QColor& color) {
    m_raster.draw({DrawOp::Kind::Print, at, {}, 0, color, 1, text});
}

void OverlayPainter::fillRect(const QRectF& widgetRect, const QColor& color) {
    if (!isFinite(widgetRect))
        return;
    // A rectangle of negative width or height is turned the right way round first.
    const QRectF clipped = widgetRect.normalized() & m_widgetRect;
    if (clipped.isEmpty())
        return;
    if (m_painter)
        m_painter->fillRect(clipped, color);
    // Also grows without a painter, which is how measuring works.
    m_area |= clipped;
}

void OverlayPainter::textBox(const QRectF& widgetRect, const QString& text, const QColor& ink,
                             int flags) {
    if (!isFinite(widgetRect))
        return;
    const QRectF box = widgetRect.normalized();
    const QRectF clipped = box & m_widgetRect;
    if (clipped.isEmpty())
        return;
    if (m_painter) {
        m_painter->save();
        m_painter->setClipRect(clipped, Qt::IntersectClip);
        m_painter->setFont(m_font);
        m_painter->setPen(ink);
        // Laid out in the whole box though clipped to the widget, so a box partly outside keeps
        // its line breaks.
        m_painter->drawText(box, flags, text);
        m_painter->restore();
    }
    m_area |= clipped;
}

QPointF OverlayPainter::toWidget(QPointF unit) const {
    return m_mapping.toDesign(unit) * m_scale;
}

QPointF OverlayPainter::toUnit(QPointF widgetPixels) const {
    return m_mapping.fromDesign(widgetPixels / m_scale);
}

}  // namespace canvas
