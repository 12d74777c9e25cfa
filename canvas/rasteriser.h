// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QStringList>
#include <functional>
#include <optional>

#include "canvas/recording.h"
#include "canvas/unitmapping.h"

class QPainter;

namespace canvas {

// What an operation handed to QPainter, in logical pixels, after clipping: lets a test check that
// no non-finite or runaway coordinate ever reaches the painter.
struct PaintCall {
    enum class Shape { Fill, Rect, Line, Ellipse, Text };
    Shape shape = Shape::Rect;
    QRectF rect;  // Fill, Rect, Ellipse (bounding box), Text (its position as a point)
    QLineF line;  // Line
};

// Turns operations in a window's unit into painter calls: round dots of the exact pixels, lines
// and circles clipped to the surface before they reach the painter (a far end such as 1e300 must
// not), text by lines. Sizes are in design pixels, `scale` logical pixels each. Used for the
// persistent image, for overlays above it and for a figure drawn again on another painter.
class Rasteriser {
public:
    // Asked for only when something is to be painted. A null painter measures: nothing is painted
    // but the areas are reported all the same.
    using PainterSource = std::function<QPainter*()>;
    // Every area painted, in logical pixels.
    using PaintedArea = std::function<void(const QRectF&)>;

    Rasteriser(PainterSource painter, PaintedArea painted);

    void setMapping(const UnitMapping& mapping) { m_mapping = mapping; }
    const UnitMapping& mapping() const { return m_mapping; }
    void setScale(double logicalPerDesign) { m_scale = logicalPerDesign; }
    double scale() const { return m_scale; }
    // What exists of the surface, in logical pixels: nothing is painted beyond it.
    void setArea(const QRectF& logical) { m_area = logical; }
    void setFont(const QFont& font);

    // One operation, as the surface drew it when it was issued (Cls is the surface's own).
    void draw(const DrawOp& op);

    // In design pixels.
    void dot(QPointF design, int drawWidth, const QColor& color);
    void line(QPointF from, QPointF to, int drawWidth, const QColor& color);
    void circle(QPointF centre, double radius, int drawWidth, const QColor& color);
    // Lines of text from their top left corner, one below the other.
    void text(QPointF design, const QStringList& lines, const QColor& color);

    // A printed text's lines: "\r\n", "\r" and "\n" all end one.
    static QStringList splitLines(const QString& text);
    // The height of one line of text, in logical pixels.
    double lineHeight();

    // Called for everything handed to any painter; an empty function switches it off.
    static void setPaintObserver(std::function<void(const PaintCall&)> observer);
    // What a surface hands to its painter by itself (its Cls).
    static void report(const PaintCall& call);

private:
    struct TextMetrics {
        QFont font;
        double ascent = 0;
        double lineHeight = 0;
    };
    const TextMetrics& textMetrics();

    void dotPixels(QPointF design, int designWidth, const QColor& color);

    PainterSource m_painter;
    PaintedArea m_painted;
    UnitMapping m_mapping;
    double m_scale = 1;
    QRectF m_area;
    QFont m_font;
    std::optional<TextMetrics> m_metrics;  // of the font last printed with
};

// Cohen–Sutherland on a rectangle; nothing when the segment misses it or a coordinate is not
// finite.
std::optional<QLineF> clipLine(QPointF a, QPointF b, const QRectF& r);

}  // namespace canvas
