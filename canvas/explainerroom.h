// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <span>
#include <vector>

#include "canvas/figureobjects.h"
#include "canvas/recording.h"

class QFont;

// Where a figure can write a sentence without hiding what the pupil must see: never over a point,
// a label, a lit object or a control, and over as little of the drawing as the surface allows.
namespace canvas {

class OverlayPainter;

// How lit objects are drawn, in design pixels: a thicker stroke for lines and circles, a ring
// round each point, a square in each right angle, whose arms are lit as well.
namespace lit {
constexpr int kWidth = 3;
constexpr double kRingRadius = 6;
constexpr double kRightAngleSide = 9;
}  // namespace lit

// What must stay in sight on a surface, in widget pixels.
class KeepClear {
public:
    void addBox(const QRectF& box) { m_boxes.push_back(box); }
    // A control over the surface: covered only where no other place is left.
    void addBarrier(const QRectF& box) { m_barriers.push_back(box); }
    void addStroke(QLineF line, double halfWidth) { m_strokes.push_back({line, halfWidth}); }
    void addRing(QPointF centre, double radius, double halfWidth) {
        m_rings.push_back({centre, radius, halfWidth});
    }

    // How many of them the rectangle touches, a barrier counting for more than all the others.
    int touched(const QRectF& rect) const;

    // The points' dots and the printed texts (labels and the hint line) of a drawing, as drawn
    // there by `painter`'s mapping, scale and font.
    void addDrawing(std::span<const DrawOp> drawing, const OverlayPainter& painter);
    // Lit objects as paintLit draws them.
    void addLit(std::span<const FigureObject> objects, const OverlayPainter& painter);

    // The printed texts only: what a light must leave uncovered.
    static std::vector<QRectF> labels(std::span<const DrawOp> drawing,
                                      const OverlayPainter& painter);

private:
    struct Stroke {
        QLineF line;
        double halfWidth;
    };
    struct Ring {
        QPointF centre;
        double radius, halfWidth;
    };
    std::vector<QRectF> m_boxes;
    std::vector<QRectF> m_barriers;
    std::vector<Stroke> m_strokes;
    std::vector<Ring> m_rings;
};

// How much is drawn over any rectangle of a surface's image, read in one pass over it: the image
// is cut into small cells, each counting its pixels that are not the background.
class InkMap {
public:
    InkMap() = default;
    // `logical` is the part of the image the widget shows, in logical pixels.
    InkMap(const QImage& image, QRgb background, const QRectF& logical);

    // The drawn pixels in the cells the rectangle (logical pixels) covers.
    qint64 inkIn(const QRectF& rect) const;

private:
    double m_cell = 1;  // logical pixels a side
    int m_columns = 0, m_rows = 0;
    std::vector<qint64>
        m_sums;  // summed over the cells above and to the left, one row and column more
};

// The rectangle a sentence takes within `area` (widget pixels): as wide as `widest` at most,
// wrapped to its width; of the places tried, the one that touches the fewest things to keep
// clear (none if it can), and then covers the least of the drawing, the first tried on a tie (top
// left, widest).
QRectF roomForSentence(const QString& text, const QFont& font, int textFlags, const QRectF& area,
                       double margin, double widest, const KeepClear& keep, const InkMap& ink);

}  // namespace canvas
