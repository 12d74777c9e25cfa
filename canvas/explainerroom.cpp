// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/explainerroom.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "canvas/overlay.h"
#include "canvas/rasteriser.h"
#include "toolkit/units.h"

namespace canvas {
namespace {

// Chooses where a block of text can stand on a figure's surface. Two measures feed the choice:
// KeepClear gathers boxes, strokes and rings from recorded drawing operations and lit objects,
// mapped by the painter into widget pixels, and InkMap turns the rendered image into a grid of
// summed pixel counts. roomForSentence wraps the text at up to three widths, slides each resulting
// box over the area, and ranks the places by what they touch, then by the ink they cover. It only
// reads both measures, so they must be filled beforehand and in the same widget coordinates as the
// area.
constexpr int kBarrierWeight = 1000;
constexpr double kClearance = 2;  // design pixels kept free round what is to be seen

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

// The distance from p to the nearest and to the farthest point of the rectangle.
std::pair<double, double> distances(QPointF p, const QRectF& r) {
    // Clamping p into the rectangle gives its nearest point, which is p itself when p lies inside.
    // The farthest point is a corner, reached by the larger gap on each axis. From (0, 0) to a
    // rectangle spanning (3, 4) to (6, 8), the pair is 5 and 10.
    const double nx = std::clamp(p.x(), r.left(), r.right());
    const double ny = std::clamp(p.y(), r.top(), r.bottom());
    const double fx = std::max(std::abs(p.x() - r.left()), std::abs(p.x() - r.right()));
    const double fy = std::max(std::abs(p.y() - r.top()), std::abs(p.y() - r.bottom()));
    return {length(QPointF(nx, ny) - p), std::hypot(fx, fy)};
}

}  // namespace

int KeepClear::touched(const QRectF& rect) const {
    int count = 0;
    // A barrier adds 1000 where anything else adds 1, so a place over one control scores worse
    // than a place over a dozen labels.
    for (const QRectF& box : m_barriers)
        count += box.intersects(rect) ? kBarrierWeight : 0;
    for (const QRectF& box : m_boxes)
        count += box.intersects(rect);
    for (const Stroke& s : m_strokes) {
        // Growing the rectangle by half the stroke's width lets a thin line be clipped instead of
        // a thick one. The grown corners stay square, so a stroke just missing a corner may still
        // count.
        const QRectF grown = rect.adjusted(-s.halfWidth, -s.halfWidth, s.halfWidth, s.halfWidth);
        count += clipLine(s.line.p1(), s.line.p2(), grown).has_value();
    }
    for (const Ring& ring : m_rings) {
        // A ring is a band, touched when the rectangle's range of distances from the centre
        // overlaps it. With radius 100 and half width 3, a rectangle whose farthest point is 80
        // away lies wholly inside the circle and does not count.
        const auto [nearest, farthest] = distances(ring.centre, rect);
        count +=
            nearest <= ring.radius + ring.halfWidth && farthest >= ring.radius - ring.halfWidth;
    }
    return count;
}

std::vector<QRectF> KeepClear::labels(std::span<const DrawOp> drawing,
                                      const OverlayPainter& painter) {
    const double clearance = kClearance * toolkit::scaleFactor();
    const QFontMetricsF metrics(painter.font());
    std::vector<QRectF> boxes;
    for (const DrawOp& op : drawing) {
        if (op.kind != DrawOp::Kind::Print || op.text.trimmed().isEmpty())
            continue;
        const QPointF at = painter.toWidget(op.from);
        if (!std::isfinite(at.x()) || !std::isfinite(at.y()))
            continue;
        // The text hangs down and right from its mapped position: the box takes the width of its
        // longest line and one line height per line.
        const QStringList lines = Rasteriser::splitLines(op.text);
        double width = 0;
        for (const QString& line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        const QRectF box(at, QSizeF(width, metrics.height() * double(lines.size())));
        // Visibility is tested before the clearance is added, so a text wholly outside the widget
        // adds no box even if its margin would reach in.
        if (box.intersects(painter.widgetRect()))
            boxes.push_back(box.adjusted(-clearance, -clearance, clearance, clearance));
    }
    return boxes;
}

void KeepClear::addDrawing(std::span<const DrawOp> drawing, const OverlayPainter& painter) {
    const double s = toolkit::scaleFactor();
    for (const QRectF& label : labels(drawing, painter))
        addBox(label);
    for (const DrawOp& op : drawing) {
        if (op.kind != DrawOp::Kind::PSet)
            continue;
        const QPointF at = painter.toWidget(op.from);
        if (!std::isfinite(at.x()) || !std::isfinite(at.y()))
            continue;
        // A width below 1 counts as 1. At scale 1, a dot of width 1 gives a half side of 0.5 + 2 =
        // 2.5, so a square of 5 pixels.
        const double half = (std::max(1, op.width) / 2.0 + kClearance) * s;
        const QRectF box(at - QPointF(half, half), QSizeF(2 * half, 2 * half));
        if (box.intersects(painter.widgetRect()))
            addBox(box);
    }
}

void KeepClear::addLit(std::span<const FigureObject> objects, const OverlayPainter& painter) {
    using Kind = FigureObject::Kind;
    const double s = toolkit::scaleFactor();
    const double halfStroke = (lit::kWidth / 2.0 + kClearance) * s;
    const QRectF seen = painter.widgetRect();
    // The visible area is widened by half a stroke before clipping, so a line just past the edge
    // still counts when its thickness reaches into view.
    const auto stroke = [&](QPointF a, QPointF b) {
        // A line of the figure may run far beyond the surface: only what is seen counts.
        if (const auto part =
                clipLine(painter.toWidget(a), painter.toWidget(b),
                         seen.adjusted(-halfStroke, -halfStroke, halfStroke, halfStroke)))
            addStroke(*part, halfStroke);
    };
    for (const FigureObject& o : objects) {
        switch (o.kind) {
            case Kind::Point: {
                // At scale 1 the half side is 6 + 1 + 2 = 9, so the box round a lit point is 18
                // pixels wide.
                const double r = (lit::kRingRadius + 1 + kClearance) * s;
                addBox(QRectF(painter.toWidget(o.a) - QPointF(r, r), QSizeF(2 * r, 2 * r)));
                break;
            }
            case Kind::Segment:
            case Kind::Line:
                stroke(o.a, o.b);
                break;
            case Kind::Circle: {
                const QPointF centre = painter.toWidget(o.a);
                // The radius is in the figure's unit, so it is measured in pixels by mapping a
                // point one radius to the right of the centre.
                const double radius = length(painter.toWidget(o.a + QPointF(o.radius, 0)) - centre);
                if (std::isfinite(radius) && std::isfinite(centre.x()) && std::isfinite(centre.y()))
                    addRing(centre, radius, halfStroke);
                break;
            }
            case Kind::RightAngle: {
                stroke(o.b, o.a);
                stroke(o.b, o.c);
                // The square extends from the vertex in all four directions, so it covers the
                // angle's mark whichever way the arms point.
                const QPointF b = painter.toWidget(o.b);
                const double side = (lit::kRightAngleSide + kClearance) * s;
                addBox(QRectF(b - QPointF(side, side), QSizeF(2 * side, 2 * side)));
                break;
            }
        }
    }
}

InkMap::InkMap(const QImage& image, QRgb background, const QRectF& logical) {
    const double dpr = image.devicePixelRatio();
    m_cell = 4 * std::max(1.0, toolkit::scaleFactor());
    // The cell side is kept in logical pixels for queries and converted here to image pixels: 4
    // logical pixels at a ratio of 1.5 make 6.
    const int cellPixels = std::max(1, int(std::lround(m_cell * dpr)));
    const int width = std::min(image.width(), int(std::ceil(logical.right() * dpr)));
    const int height = std::min(image.height(), int(std::ceil(logical.bottom() * dpr)));
    // Rows are read below as arrays of QRgb, which needs four bytes per pixel. For another format
    // the map stays empty and inkIn answers 0 everywhere.
    const bool pixelsOfFourBytes = image.format() == QImage::Format_RGB32 ||
                                   image.format() == QImage::Format_ARGB32 ||
                                   image.format() == QImage::Format_ARGB32_Premultiplied;
    if (width <= 0 || height <= 0 || !pixelsOfFourBytes)
        return;
    // Rounded up so that a partial last cell is counted: 10 pixels in cells of 4 give 3 columns.
    m_columns = (width + cellPixels - 1) / cellPixels;
    m_rows = (height + cellPixels - 1) / cellPixels;
    std::vector<qint64> counts(std::size_t(m_columns) * std::size_t(m_rows), 0);
    // Alpha is forced to opaque here and in the pixel test, so only the colour decides whether a
    // pixel is drawn.
    const QRgb back = background | 0xff000000u;
    const std::vector<QRgb> blank(std::size_t(cellPixels), back);
    const std::size_t cellBytes = std::size_t(cellPixels) * sizeof(QRgb);
    // Every pen is at least `scale` pixels wide, so one row in that many sees every stroke; the
    // count is only compared between places.
    const int rowStep = std::max(1, int(toolkit::scaleFactor() * dpr));
    for (int y = 0; y < height; y += rowStep) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        qint64* row = counts.data() + std::size_t(y / cellPixels) * std::size_t(m_columns);
        for (int column = 0, x = 0; column < m_columns; ++column, x += cellPixels) {
            // The last cell may be cut short by the edge. It then skips the whole-run comparison,
            // which needs a full cell, and is counted pixel by pixel.
            const int end = std::min(width, x + cellPixels);
            // Most of a figure is its background: whole runs of it are passed at once.
            if (end - x == cellPixels && std::memcmp(line + x, blank.data(), cellBytes) == 0)
                continue;
            int drawn = 0;
            for (int k = x; k < end; ++k)
                drawn += (line[k] | 0xff000000u) != back;
            row[column] += drawn;
        }
    }
    // The extra first row and column stay 0, so neither the summing nor the queries need a special
    // case at the edges.
    const std::size_t stride = std::size_t(m_columns) + 1;
    m_sums.assign(stride * (std::size_t(m_rows) + 1), 0);
    // Each entry adds its cell to the sums above and to the left, then takes away their overlap,
    // which was counted twice. Counts of 1, 2 over 3, 4 end with 4 + 3 + 4 - 1 = 10.
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            m_sums[(r + 1) * stride + (c + 1)] =
                counts[std::size_t(r) * m_columns + c] + m_sums[r * stride + (c + 1)] +
                m_sums[(r + 1) * stride + c] - m_sums[r * stride + c];
}

qint64 InkMap::inkIn(const QRectF& rect) const {
    if (m_sums.empty())
        return 0;
    const auto cellOf = [this](double at, int count) {
        return std::clamp(int(std::floor(at / m_cell)), 0, count);
    };
    const int c0 = cellOf(rect.left(), m_columns), r0 = cellOf(rect.top(), m_rows);
    // The left and top round down while the right and bottom round up, so partly covered cells
    // count whole. With cells of 4, a span from 5 to 9 takes cells 1 and 2.
    const int c1 = std::clamp(int(std::ceil(rect.right() / m_cell)), 0, m_columns);
    const int r1 = std::clamp(int(std::ceil(rect.bottom() / m_cell)), 0, m_rows);
    if (c1 <= c0 || r1 <= r0)
        return 0;
    const std::size_t stride = std::size_t(m_columns) + 1;
    // Four lookups give the total whatever the rectangle's size: the sum up to the far corner,
    // less the parts above and to the left, plus their overlap, which was removed twice.
    return m_sums[r1 * stride + c1] - m_sums[r0 * stride + c1] - m_sums[r1 * stride + c0] +
           m_sums[r0 * stride + c0];
}

QRectF roomForSentence(const QString& text, const QFont& font, int textFlags, const QRectF& area,
                       double padding, double widest, const KeepClear& keep, const InkMap& ink) {
    const QFontMetricsF metrics(font);
    const double full = std::max(1.0, std::min(area.width(), widest) - 2 * padding);
    // Narrower boxes, taller, fit between the points where a wide band cannot; never so narrow
    // that a sentence becomes a column of words.
    const double narrowest = std::min(full, 24 * metrics.averageCharWidth());
    std::vector<QSizeF> sizes;
    for (const double share : {1.0, 0.75, 0.5}) {
        const double width = std::max(narrowest, full * share);
        // The height of 1e6 leaves the text free to grow downwards, so only the width shapes the
        // wrapping.
        const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, width, 1e6), textFlags, text);
        const QSizeF size(std::ceil(wrapped.width()) + 1 + 2 * padding,
                          std::ceil(wrapped.height()) + 2 * padding);
        // A short sentence may wrap to the same size at several widths; the repeat would only try
        // the same places again.
        if (sizes.empty() || size != sizes.back())
            sizes.push_back(size);
    }
    const double step = std::max(2.0, metrics.height() / 2);
    std::optional<QRectF> best;
    int bestTouched = 0;
    qint64 bestInk = 0;
    for (const QSizeF& size : sizes) {
        // A box taller than the area gets its top edge as the only height to try, and overhangs
        // the bottom.
        const double lastTop = std::max(area.top(), area.bottom() - size.height());
        const double lastLeft = std::max(area.left(), area.right() - size.width());
        std::vector<double> lefts{area.left(), (area.left() + lastLeft) / 2, lastLeft};
        // When the box nearly fills the width, the three left edges fall within a pixel of each
        // other and collapse into one.
        lefts.erase(std::unique(lefts.begin(), lefts.end(),
                                [](double a, double b) { return std::abs(a - b) < 1; }),
                    lefts.end());
        // The last step is cut to end exactly at the bottom. With a height of 100, a box of 30 and
        // a step of 8, the tops run 0, 8, up to 64, then 70.
        for (double top = area.top();; top = std::min(lastTop, top + step)) {
            for (const double left : lefts) {
                const QRectF candidate(QPointF(left, top), size);
                const int touched = keep.touched(candidate);
                if (best && touched > bestTouched)
                    continue;
                const qint64 drawn = ink.inkIn(candidate);
                // Places touching more were skipped above, so the ink comparison only settles
                // equal counts. Both tests are strict, which keeps the earlier place on a tie.
                if (!best || touched < bestTouched || drawn < bestInk) {
                    best = candidate;
                    bestTouched = touched;
                    bestInk = drawn;
                    // Nothing can beat a place that touches nothing and covers no ink, so the
                    // search ends here.
                    if (touched == 0 && drawn == 0)
                        return *best;
                }
            }
            if (top >= lastTop)
                break;
        }
    }
    return best.value_or(QRectF(area.topLeft(), sizes.front()));
}

}  // namespace canvas
