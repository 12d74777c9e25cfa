// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/rasteriser.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace canvas {
namespace {

// Beyond this many design pixels from the surface, a coordinate draws nothing of its own: text
// and dots there are dropped before any conversion to integers.
constexpr double kFarAway = 1e7;

std::function<void(const PaintCall&)> g_paintObserver;

bool isFinite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Half a pixel for odd widths. The painter draws an aliased pen of odd width w at coordinate c
// over the pixels [c - (w-1)/2, c + (w+1)/2), of even width over [c - w/2, c + w/2): a design
// pixel x is the pixel [x, x + 1) at scale 1, and the scaled drawing must cover the same area.
double oddHalf(int width) {
    return (width & 1) ? 0.5 : 0.0;
}

// The program draws with widths 1 and 4; anything beyond a few hundred pixels is a slip, kept
// cheap to draw.
constexpr int kWidestPen = 255;

int designWidthOf(int drawWidth) {
    return std::clamp(drawWidth, 1, kWidestPen);
}

int screenWidthOf(int designWidth, double scale) {
    return std::clamp(int(std::lround(designWidth * scale)), 1, 4 * kWidestPen);
}

// Where the painter must be told to draw a design point, for a pen of this design width.
QPointF painterPoint(QPointF design, int designWidth, int screenWidth, double s) {
    const double shift = s * oddHalf(designWidth) - oddHalf(screenWidth);
    return {s * design.x() + shift, s * design.y() + shift};
}

void reportCall(PaintCall::Shape shape, const QRectF& rect, const QLineF& line = {}) {
    Rasteriser::report(PaintCall{shape, rect, line});
}

// Wide pens have round ends, like a dot of the same width; a thin one (up to 2 pixels, one design
// pixel at scale 2) looks the same with square ends, which the painter draws much faster.
QPen penOf(const QColor& color, int screenWidth) {
    if (screenWidth <= 2)
        return QPen(color, screenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    return QPen(color, screenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

}  // namespace

// Each end moved onto the edge it lies beyond with the slope of the whole segment: a far end
// (1e12, 1e300) lands exactly on the edge, where a parameter along the segment would lose every
// digit. On halved coordinates, so that no difference of two finite values overflows.
std::optional<QLineF> clipLine(QPointF a, QPointF b, const QRectF& r) {
    enum : int { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };
    const double left = r.left() * 0.5, right = r.right() * 0.5;
    const double top = r.top() * 0.5, bottom = r.bottom() * 0.5;
    auto code = [&](double x, double y) {
        int outside = 0;
        if (x < left)
            outside |= kLeft;
        else if (x > right)
            outside |= kRight;
        if (y < top)
            outside |= kTop;
        else if (y > bottom)
            outside |= kBottom;
        return outside;
    };
    double ax = a.x() * 0.5, ay = a.y() * 0.5, bx = b.x() * 0.5, by = b.y() * 0.5;
    const double dx = bx - ax, dy = by - ay;
    int ca = code(ax, ay), cb = code(bx, by);
    // Each pass puts one end on an edge; four per end at most.
    for (int pass = 0; pass < 8; ++pass) {
        if ((ca | cb) == 0) {
            const QLineF clipped(2 * ax, 2 * ay, 2 * bx, 2 * by);
            if (!std::isfinite(clipped.x1()) || !std::isfinite(clipped.y1()) ||
                !std::isfinite(clipped.x2()) || !std::isfinite(clipped.y2()))
                return std::nullopt;
            return clipped;
        }
        if (ca & cb)
            return std::nullopt;
        const bool first = ca != 0;
        double& x = first ? ax : bx;
        double& y = first ? ay : by;
        const int outside = first ? ca : cb;
        // From whichever end is nearer the edge, for the fewest lost digits.
        if (outside & (kLeft | kRight)) {
            const double edge = (outside & kLeft) ? left : right;
            const bool fromA = std::abs(edge - ax) <= std::abs(edge - bx);
            y = (fromA ? ay : by) + (edge - (fromA ? ax : bx)) * (dy / dx);
            x = edge;
        } else {
            const double edge = (outside & kTop) ? top : bottom;
            const bool fromA = std::abs(edge - ay) <= std::abs(edge - by);
            x = (fromA ? ax : bx) + (edge - (fromA ? ay : by)) * (dx / dy);
            y = edge;
        }
        if (!std::isfinite(x) || !std::isfinite(y))
            return std::nullopt;
        (first ? ca : cb) = code(x, y);
    }
    return std::nullopt;
}

Rasteriser::Rasteriser(PainterSource painter, PaintedArea painted)
    : m_painter(std::move(painter)), m_painted(std::move(painted)) {}

void Rasteriser::setPaintObserver(std::function<void(const PaintCall&)> observer) {
    g_paintObserver = std::move(observer);
}

void Rasteriser::report(const PaintCall& call) {
    if (g_paintObserver)
        g_paintObserver(call);
}

void Rasteriser::setFont(const QFont& font) {
    if (m_font != font)
        m_font = font;
}

const Rasteriser::TextMetrics& Rasteriser::textMetrics() {
    if (!m_metrics || m_metrics->font != m_font) {
        const QFontMetricsF metrics(m_font);
        m_metrics = TextMetrics{m_font, metrics.ascent(), metrics.height()};
    }
    return *m_metrics;
}

double Rasteriser::lineHeight() {
    return textMetrics().lineHeight;
}

void Rasteriser::draw(const DrawOp& op) {
    switch (op.kind) {
        case DrawOp::Kind::PSet:
            if (isFinite(op.from))
                dot(m_mapping.toDesign(op.from), op.width, op.color);
            break;
        case DrawOp::Kind::Line:
            if (isFinite(op.from) && isFinite(op.to))
                line(m_mapping.toDesign(op.from), m_mapping.toDesign(op.to), op.width, op.color);
            break;
        case DrawOp::Kind::Circle:
            if (isFinite(op.from) && std::isfinite(op.radius))
                circle(m_mapping.toDesign(op.from),
                       std::abs(op.radius) * m_mapping.designPixelsPerUnitX(), op.width, op.color);
            break;
        case DrawOp::Kind::Print:
            if (isFinite(op.from))
                text(m_mapping.toDesign(op.from), splitLines(op.text), op.color);
            break;
        case DrawOp::Kind::Cls:
            break;
    }
}

QStringList Rasteriser::splitLines(const QString& text) {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return {text};
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

void Rasteriser::text(QPointF design, const QStringList& lines, const QColor& color) {
    const TextMetrics& metrics = textMetrics();
    const double lineHeight = metrics.lineHeight;
    const QPointF topLeft = design * m_scale;
    const QRectF surface = m_area;
    const bool near = std::abs(design.x()) < kFarAway && std::abs(design.y()) < kFarAway;
    for (qsizetype k = 0; near && k < lines.size(); ++k) {
        const QString& piece = lines[k];
        const double top = topLeft.y() + double(k) * lineHeight;
        if (piece.isEmpty() || top >= surface.bottom() || top + lineHeight <= 0 ||
            topLeft.x() >= surface.right())
            continue;
        if (topLeft.x() < 0 && topLeft.x() + QFontMetricsF(m_font).horizontalAdvance(piece) <= 0)
            continue;
        const QPointF baseline(topLeft.x(), top + metrics.ascent);
        if (QPainter* p = m_painter()) {
            if (p->font() != m_font)
                p->setFont(m_font);
            p->setPen(color);
            p->drawText(baseline, piece);
            reportCall(PaintCall::Shape::Text, QRectF(baseline, QSizeF(0, 0)));
        }
        m_painted(QRectF(topLeft.x(), top, surface.right() - topLeft.x(), lineHeight));
    }
}

void Rasteriser::dot(QPointF design, int drawWidth, const QColor& color) {
    dotPixels(design, designWidthOf(drawWidth), color);
}

void Rasteriser::dotPixels(QPointF design, int designWidth, const QColor& color) {
    if (std::abs(design.x()) > kFarAway || std::abs(design.y()) > kFarAway)
        return;
    const int w = screenWidthOf(designWidth, m_scale);
    const QPointF at = painterPoint(design, designWidth, w, m_scale);
    // The pixels of a pen of width w centred at c: [floor(c - w/2 + 1/2), + w).
    const double left = std::floor(at.x() - w / 2.0 + 0.5);
    const double top = std::floor(at.y() - w / 2.0 + 0.5);
    const QRectF surface = m_area;
    if (left >= surface.right() || top >= surface.bottom() || left + w <= 0 || top + w <= 0)
        return;
    const int x0 = int(left), y0 = int(top);
    if (QPainter* p = m_painter()) {
        // A round dot: each row spans the pixels whose centres lie within the disc of diameter w.
        const double radius = w / 2.0;
        int runStart = 0, runSpan = -1;
        auto flush = [&](int endRow) {
            if (runSpan <= 0)
                return;
            const QRect rect(x0 + (w - runSpan) / 2, y0 + runStart, runSpan, endRow - runStart);
            p->fillRect(rect, color);
            reportCall(PaintCall::Shape::Rect, rect);
        };
        for (int row = 0; row < w; ++row) {
            const double dy = row + 0.5 - radius;
            int span = 0;
            for (int column = 0; column < w; ++column) {
                const double dx = column + 0.5 - radius;
                if (dx * dx + dy * dy <= radius * radius)
                    ++span;
            }
            if (span != runSpan) {
                flush(row);
                runStart = row;
                runSpan = span;
            }
        }
        flush(w);
    }
    m_painted(QRectF(x0, y0, w, w));
}

void Rasteriser::line(QPointF from, QPointF to, int drawWidth, const QColor& color) {
    const int designWidth = designWidthOf(drawWidth);
    const int w = screenWidthOf(designWidth, m_scale);
    const QPointF a = painterPoint(from, designWidth, w, m_scale);
    const QPointF b = painterPoint(to, designWidth, w, m_scale);
    if (!isFinite(a) || !isFinite(b))
        return;
    if (a == b) {
        dotPixels(from, designWidth, color);
        return;
    }
    const double margin = w + 2;
    const auto clipped = clipLine(a, b, m_area.adjusted(-margin, -margin, margin, margin));
    if (!clipped)
        return;
    if (QPainter* p = m_painter()) {
        p->setPen(penOf(color, w));
        p->drawLine(*clipped);
        reportCall(PaintCall::Shape::Line, {}, *clipped);
    }
    m_painted(QRectF(clipped->p1(), clipped->p2()).normalized().adjusted(-w, -w, w, w));
}

void Rasteriser::circle(QPointF centre, double radius, int drawWidth, const QColor& color) {
    const int designWidth = designWidthOf(drawWidth);
    if (radius == 0) {
        dotPixels(centre, designWidth, color);
        return;
    }
    const double s = m_scale;
    const int w = screenWidthOf(designWidth, s);
    const QPointF c = painterPoint(centre, designWidth, w, s);
    const double r = radius * s;
    if (!isFinite(c) || !std::isfinite(r))
        return;
    const double margin = w + 2;
    const QRectF area = m_area.adjusted(-margin, -margin, margin, margin);
    // Nothing to draw when the circle misses the surface or surrounds it.
    const QPointF nearest(std::clamp(c.x(), area.left(), area.right()),
                          std::clamp(c.y(), area.top(), area.bottom()));
    if (std::hypot(nearest.x() - c.x(), nearest.y() - c.y()) > r + margin)
        return;
    double farthest = 0;
    for (const QPointF corner :
         {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
        farthest = std::max(farthest, std::hypot(corner.x() - c.x(), corner.y() - c.y()));
    if (farthest < r - margin)
        return;

    QPainter* p = m_painter();
    if (p)
        p->setPen(penOf(color, w));
    const double direct = 2 * (area.width() + area.height());
    if (r <= direct) {
        if (p) {
            p->drawEllipse(c, r, r);
            reportCall(PaintCall::Shape::Ellipse, QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
        }
        m_painted(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r).adjusted(-w, -w, w, w));
        return;
    }

    // A huge circle crosses the surface almost straight: draw only its arcs inside the surface,
    // as short chords, from the angles where it crosses the edges.
    std::vector<double> angles;
    auto crossVertical = [&](double x) {
        const double d = std::abs(x - c.x());
        if (d > r)
            return;
        const double h = std::sqrt((r - d) * (r + d));
        for (const double dy : {h, -h})
            if (c.y() + dy >= area.top() && c.y() + dy <= area.bottom())
                angles.push_back(std::atan2(dy, x - c.x()));
    };
    auto crossHorizontal = [&](double y) {
        const double d = std::abs(y - c.y());
        if (d > r)
            return;
        const double h = std::sqrt((r - d) * (r + d));
        for (const double dx : {h, -h})
            if (c.x() + dx >= area.left() && c.x() + dx <= area.right())
                angles.push_back(std::atan2(y - c.y(), dx));
    };
    crossVertical(area.left());
    crossVertical(area.right());
    crossHorizontal(area.top());
    crossHorizontal(area.bottom());
    if (angles.size() < 2)
        return;
    std::sort(angles.begin(), angles.end());
    const double step = std::sqrt(1.6 / r);  // chords within a fifth of a pixel of the arc
    auto onCircle = [&](double angle) {
        return QPointF(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
    };
    QRectF drawn;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const double start = angles[i];
        double end = i + 1 < angles.size() ? angles[i + 1] : angles[0] + 2 * std::numbers::pi;
        if (end <= start)
            continue;
        if (!area.contains(onCircle((start + end) / 2)))
            continue;
        const int chords = std::clamp(int(std::ceil((end - start) / step)), 1, 4096);
        QPolygonF arc;
        arc.reserve(chords + 1);
        for (int k = 0; k <= chords; ++k)
            arc << onCircle(start + (end - start) * k / chords);
        if (p) {
            p->drawPolyline(arc);
            for (qsizetype k = 1; k < arc.size(); ++k)
                reportCall(PaintCall::Shape::Line, {}, QLineF(arc[k - 1], arc[k]));
        }
        drawn |= arc.boundingRect();
    }
    if (!drawn.isNull())
        m_painted(drawn.adjusted(-w, -w, w, w));
}

}  // namespace canvas
