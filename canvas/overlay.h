// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <span>

#include "canvas/rasteriser.h"
#include "canvas/unitmapping.h"

class QPainter;

namespace canvas {

// What an overlay draws with: the figure's own unit, widths and clipping (nothing that is not
// finite reaches the painter), or widget pixels for a box of text. The same calls measure the
// area an overlay covers, so that only that area is ever repainted.
class OverlayPainter {
public:
    // A null painter measures.
    OverlayPainter(QPainter* painter, const UnitMapping& mapping, double scale,
                   const QRectF& widgetRect, const QFont& font);
    ~OverlayPainter();
    OverlayPainter(const OverlayPainter&) = delete;
    OverlayPainter& operator=(const OverlayPainter&) = delete;

    // In the drawing unit; widths in design pixels, as DrawWidth.
    void dot(QPointF at, const QColor& color, int width = 4);
    void line(QPointF from, QPointF to, const QColor& color, int width = 1);
    void circle(QPointF centre, double radius, const QColor& color, int width = 1);
    // From its top left corner, in the surface's font.
    void text(QPointF at, const QString& text, const QColor& color);

    // In widget pixels, clipped to the widget.
    void fillRect(const QRectF& widgetRect, const QColor& color);
    void textBox(const QRectF& widgetRect, const QString& text, const QColor& ink,
                 int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);

    // Nothing drawn from here on covers these rectangles (widget pixels): the labels a light
    // passes over stay readable.
    void leaveUncovered(std::span<const QRectF> rects);

    QPointF toWidget(QPointF unit) const;
    QPointF toUnit(QPointF widgetPixels) const;
    QRectF widgetRect() const { return m_widgetRect; }
    const QFont& font() const { return m_font; }

    // Everything drawn so far, in widget pixels.
    QRectF area() const { return m_area; }

private:
    QPainter* m_painter;
    UnitMapping m_mapping;
    double m_scale;
    QRectF m_widgetRect;
    QFont m_font;
    QRectF m_area;
    Rasteriser m_raster;
    bool m_clipped = false;
};

// Draws one overlay. It is called to measure as well as to paint: it must draw the same each time
// until the overlay is set again.
using OverlayPaint = std::function<void(OverlayPainter&)>;

}  // namespace canvas
