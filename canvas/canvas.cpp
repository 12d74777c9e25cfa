// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/canvas.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "toolkit/units.h"

namespace canvas {
namespace {

constexpr double kTwipsPerCentimetre = 1440 / 2.54;
// Beyond this many design pixels from the surface, a coordinate draws nothing of its own: text
// and dots there are dropped before any conversion to integers.
constexpr double kFarAway = 1e7;

bool g_recording = false;
std::function<void(const DrawOp&)> g_operationObserver;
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

int screenWidthOf(int designWidth) {
    return std::clamp(int(std::lround(designWidth * toolkit::scaleFactor())), 1, 4 * kWidestPen);
}

// Where the painter must be told to draw a design point, for a pen of this design width.
QPointF painterPoint(QPointF design, int designWidth, int screenWidth) {
    const double s = toolkit::scaleFactor();
    const double shift = s * oddHalf(designWidth) - oddHalf(screenWidth);
    return {s * design.x() + shift, s * design.y() + shift};
}

void report(PaintCall::Shape shape, const QRectF& rect, const QLineF& line = {}) {
    if (g_paintObserver)
        g_paintObserver(PaintCall{shape, rect, line});
}

// Cohen–Sutherland, each end moved onto the edge it lies beyond with the slope of the whole
// segment: a far end (1e12, 1e300) lands exactly on the edge, where a parameter along the
// segment would lose every digit. On halved coordinates, so that no difference of two finite
// values overflows.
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

// Wide pens have round ends, like a dot of the same width; a thin one (up to 2 pixels, one design
// pixel at scale 2) looks the same with square ends, which the painter draws much faster.
QPen penOf(const QColor& color, int screenWidth) {
    if (screenWidth <= 2)
        return QPen(color, screenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    return QPen(color, screenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

}  // namespace

// ---- setup ----

CanvasSetup CanvasSetup::fromLayout(const toolkit::WindowLayout& layout) {
    CanvasSetup setup;
    if (layout.drawing) {
        setup.unit = layout.drawing->unit;
        setup.userScale = layout.drawing->userScale;
        setup.autoRedraw = layout.drawing->autoRedraw;
        if (layout.drawing->fillColor)
            setup.fillColor = *layout.drawing->fillColor;
    }
    setup.storedClientTwips = layout.geometry.size();
    setup.backColor = layout.backColor;
    setup.foreColor = layout.foreColor.value_or(Qt::black);
    return setup;
}

Canvas::Canvas(const CanvasSetup& setup, QWidget* parent) : QWidget(parent), m_setup(setup) {
    setObjectName(QStringLiteral("canvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The window draws its figure from its Load, before it is shown and laid out: the image
    // covers the stored client area from the start.
    QSize initial = size();
    if (!setup.storedClientTwips.isEmpty())
        initial = initial.expandedTo(toolkit::twipsToPixels(setup.storedClientTwips));
    ensureImage(initial);
}

Canvas::~Canvas() {
    endPainting();
}

// ---- units ----

QPointF Canvas::toDesign(QPointF unit) const {
    const double perPixel = toolkit::kTwipsPerDesignPixel;
    switch (m_setup.unit) {
        case toolkit::DrawingUnit::Twip:
            return unit / perPixel;
        case toolkit::DrawingUnit::Pixel:
            return unit;
        case toolkit::DrawingUnit::Centimetre:
            return unit * kTwipsPerCentimetre / perPixel;
        case toolkit::DrawingUnit::User: {
            const QRectF& scale = m_setup.userScale;
            const QSizeF stored = m_setup.storedClientTwips;
            return {(unit.x() - scale.left()) * stored.width() / scale.width() / perPixel,
                    (unit.y() - scale.top()) * stored.height() / scale.height() / perPixel};
        }
    }
    return unit;
}

QPointF Canvas::fromDesign(QPointF design) const {
    const double twipsX = design.x() * toolkit::kTwipsPerDesignPixel;
    const double twipsY = design.y() * toolkit::kTwipsPerDesignPixel;
    switch (m_setup.unit) {
        case toolkit::DrawingUnit::Twip:
            return {twipsX, twipsY};
        case toolkit::DrawingUnit::Pixel:
            return design;
        case toolkit::DrawingUnit::Centimetre:
            return {twipsX / kTwipsPerCentimetre, twipsY / kTwipsPerCentimetre};
        case toolkit::DrawingUnit::User:
            return {m_setup.userScale.left() +
                        twipsX * m_setup.userScale.width() / m_setup.storedClientTwips.width(),
                    m_setup.userScale.top() +
                        twipsY * m_setup.userScale.height() / m_setup.storedClientTwips.height()};
    }
    return design;
}

double Canvas::designPixelsPerUnitX() const {
    return std::abs(toDesign({1, 0}).x() - toDesign({0, 0}).x());
}

QPointF Canvas::toUnit(QPointF widgetPixels) const {
    const double s = toolkit::scaleFactor();
    return fromDesign(widgetPixels / s);
}

QPointF Canvas::toWidget(QPointF unit) const {
    return toDesign(unit) * toolkit::scaleFactor();
}

void Canvas::setCurrentPoint(QPointF point) {
    m_current = point;
}

// ---- the persistent image ----

void Canvas::ensureImage(QSize logical) const {
    const double dpr = m_image.isNull() ? devicePixelRatioF() : m_image.devicePixelRatio();
    const QSize have = m_image.isNull() ? QSize(0, 0) : imageRect().size().toSize();
    const QSize want = have.expandedTo(logical).expandedTo(QSize(1, 1));
    if (want == have)
        return;
    endPainting();
    QImage grown(QSize(int(std::ceil(want.width() * dpr)), int(std::ceil(want.height() * dpr))),
                 QImage::Format_RGB32);
    grown.setDevicePixelRatio(dpr);
    grown.fill(m_setup.backColor);
    if (!m_image.isNull()) {
        QPainter copy(&grown);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(QPointF(0, 0), m_image);
    }
    m_image = std::move(grown);
}

QRectF Canvas::imageRect() const {
    const double dpr = m_image.devicePixelRatio();
    return {0, 0, m_image.width() / dpr, m_image.height() / dpr};
}

const QImage& Canvas::image() const {
    ensureImage(size());
    endPainting();
    return m_image;
}

QPainter& Canvas::painter() {
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
        m_painter->setBrush(Qt::NoBrush);
        m_painter->setFont(font());
    }
    return *m_painter;
}

void Canvas::endPainting() const {
    m_painter.reset();
}

void Canvas::dirty(const QRectF& logical) {
    if (!isVisible())
        return;
    const QRect area = logical.toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
    if (!area.isEmpty())
        update(area);
}

// ---- operations ----

void Canvas::issue(const DrawOp& op) {
    // A hidden widget gets its resize event only when shown; the window may draw before.
    ensureImage(size());
    if (g_recording)
        m_recorded.push_back(op);
    if (g_operationObserver)
        g_operationObserver(op);
}

void Canvas::pSet(QPointF point, std::optional<QColor> color) {
    const QColor used = color.value_or(m_setup.foreColor);
    issue({DrawOp::Kind::PSet, point, {}, 0, used, m_drawWidth, {}});
    m_current = point;
    if (!isFinite(point))
        return;
    paintDot(toDesign(point), designWidthOf(m_drawWidth), used);
}

void Canvas::line(QPointF from, QPointF to, std::optional<QColor> color) {
    const QColor used = color.value_or(m_setup.foreColor);
    issue({DrawOp::Kind::Line, from, to, 0, used, m_drawWidth, {}});
    m_current = to;
    if (!isFinite(from) || !isFinite(to))
        return;
    paintLine(toDesign(from), toDesign(to), designWidthOf(m_drawWidth), used);
}

void Canvas::circle(QPointF centre, double radius, std::optional<QColor> color) {
    const QColor used = color.value_or(m_setup.foreColor);
    issue({DrawOp::Kind::Circle, centre, {}, radius, used, m_drawWidth, {}});
    m_current = centre;
    if (!isFinite(centre) || !std::isfinite(radius))
        return;
    paintCircle(toDesign(centre), std::abs(radius) * designPixelsPerUnitX(),
                designWidthOf(m_drawWidth), used);
}

void Canvas::print(const QString& text) {
    issue({DrawOp::Kind::Print, m_current, {}, 0, m_setup.foreColor, m_drawWidth, text});
    if (!isFinite(m_current))
        return;
    const double s = toolkit::scaleFactor();
    const QPointF design = toDesign(m_current);
    QStringList lines;
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        QString unified = text;
        unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        lines = unified.split(QLatin1Char('\n'));
    } else {
        lines << text;
    }
    const TextMetrics& metrics = textMetrics();
    const double lineHeight = metrics.lineHeight;
    const QPointF topLeft = design * s;
    const QRectF surface = imageRect();
    const bool near = std::abs(design.x()) < kFarAway && std::abs(design.y()) < kFarAway;
    for (qsizetype k = 0; near && k < lines.size(); ++k) {
        const QString& piece = lines[k];
        const double top = topLeft.y() + double(k) * lineHeight;
        if (piece.isEmpty() || top >= surface.bottom() || top + lineHeight <= 0 ||
            topLeft.x() >= surface.right())
            continue;
        if (topLeft.x() < 0 && topLeft.x() + QFontMetricsF(font()).horizontalAdvance(piece) <= 0)
            continue;
        QPainter& p = painter();
        if (p.font() != font())
            p.setFont(font());
        p.setPen(m_setup.foreColor);
        const QPointF baseline(topLeft.x(), top + metrics.ascent);
        p.drawText(baseline, piece);
        report(PaintCall::Shape::Text, QRectF(baseline, QSizeF(0, 0)));
        dirty(QRectF(topLeft.x(), top, surface.right() - topLeft.x(), lineHeight));
    }
    // Like the next line of a page: back to the left edge, below the text.
    const QPointF below(0, design.y() + double(lines.size()) * lineHeight / s);
    m_current = QPointF(fromDesign({0, 0}).x(), fromDesign(below).y());
}

const Canvas::TextMetrics& Canvas::textMetrics() {
    if (!m_metrics || m_metrics->font != font()) {
        const QFontMetricsF metrics(font());
        m_metrics = TextMetrics{font(), metrics.ascent(), metrics.height()};
    }
    return *m_metrics;
}

void Canvas::cls() {
    issue({DrawOp::Kind::Cls, {}, {}, 0, m_setup.backColor, m_drawWidth, {}});
    endPainting();
    m_image.fill(m_setup.backColor);
    report(PaintCall::Shape::Fill, imageRect());
    m_current = {0, 0};
    update();
}

// ---- rasterisation ----

void Canvas::paintDot(QPointF design, int designWidth, const QColor& color) {
    if (std::abs(design.x()) > kFarAway || std::abs(design.y()) > kFarAway)
        return;
    const int w = screenWidthOf(designWidth);
    const QPointF at = painterPoint(design, designWidth, w);
    // The pixels of a pen of width w centred at c: [floor(c - w/2 + 1/2), + w).
    const double left = std::floor(at.x() - w / 2.0 + 0.5);
    const double top = std::floor(at.y() - w / 2.0 + 0.5);
    const QRectF surface = imageRect();
    if (left >= surface.right() || top >= surface.bottom() || left + w <= 0 || top + w <= 0)
        return;
    const int x0 = int(left), y0 = int(top);
    QPainter& p = painter();
    // A round dot: each row spans the pixels whose centres lie within the disc of diameter w.
    const double radius = w / 2.0;
    int runStart = 0, runSpan = -1;
    auto flush = [&](int endRow) {
        if (runSpan <= 0)
            return;
        const QRect rect(x0 + (w - runSpan) / 2, y0 + runStart, runSpan, endRow - runStart);
        p.fillRect(rect, color);
        report(PaintCall::Shape::Rect, rect);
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
    dirty(QRectF(x0, y0, w, w));
}

void Canvas::paintLine(QPointF from, QPointF to, int designWidth, const QColor& color) {
    const int w = screenWidthOf(designWidth);
    const QPointF a = painterPoint(from, designWidth, w);
    const QPointF b = painterPoint(to, designWidth, w);
    if (!isFinite(a) || !isFinite(b))
        return;
    if (a == b) {
        paintDot(from, designWidth, color);
        return;
    }
    const double margin = w + 2;
    const auto clipped = clipLine(a, b, imageRect().adjusted(-margin, -margin, margin, margin));
    if (!clipped)
        return;
    QPainter& p = painter();
    p.setPen(penOf(color, w));
    p.drawLine(*clipped);
    report(PaintCall::Shape::Line, {}, *clipped);
    dirty(QRectF(clipped->p1(), clipped->p2()).normalized().adjusted(-w, -w, w, w));
}

void Canvas::paintCircle(QPointF centre, double radius, int designWidth, const QColor& color) {
    if (radius == 0) {
        paintDot(centre, designWidth, color);
        return;
    }
    const double s = toolkit::scaleFactor();
    const int w = screenWidthOf(designWidth);
    const QPointF c = painterPoint(centre, designWidth, w);
    const double r = radius * s;
    if (!isFinite(c) || !std::isfinite(r))
        return;
    const double margin = w + 2;
    const QRectF area = imageRect().adjusted(-margin, -margin, margin, margin);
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

    QPainter& p = painter();
    p.setPen(penOf(color, w));
    const double direct = 2 * (area.width() + area.height());
    if (r <= direct) {
        p.drawEllipse(c, r, r);
        report(PaintCall::Shape::Ellipse, QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
        dirty(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r).adjusted(-w, -w, w, w));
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
        p.drawPolyline(arc);
        for (qsizetype k = 1; k < arc.size(); ++k)
            report(PaintCall::Shape::Line, {}, QLineF(arc[k - 1], arc[k]));
        drawn |= arc.boundingRect();
    }
    if (!drawn.isNull())
        dirty(drawn.adjusted(-w, -w, w, w));
}

// ---- the widget ----

void Canvas::paintEvent(QPaintEvent* event) {
    endPainting();
    QPainter p(this);
    const QRect r = event->rect();
    const double dpr = m_image.devicePixelRatio();
    p.drawImage(QRectF(r), m_image,
                QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
}

void Canvas::resizeEvent(QResizeEvent* event) {
    ensureImage(event->size());
    QWidget::resizeEvent(event);
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    Q_EMIT mouseDown(event->button(), event->modifiers(), toUnit(event->position()));
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    Q_EMIT mouseUp(event->button(), event->modifiers(), toUnit(event->position()));
}

// ---- recording ----

void Canvas::setRecording(bool on) {
    g_recording = on;
}
bool Canvas::isRecording() {
    return g_recording;
}

void Canvas::setOperationObserver(std::function<void(const DrawOp&)> observer) {
    g_operationObserver = std::move(observer);
}

void Canvas::setPaintObserver(std::function<void(const PaintCall&)> observer) {
    g_paintObserver = std::move(observer);
}

std::vector<DrawOp> Canvas::recordedSinceCls() const {
    auto it = m_recorded.end();
    while (it != m_recorded.begin() && std::prev(it)->kind != DrawOp::Kind::Cls)
        --it;
    return {it, m_recorded.end()};
}

QString toString(const DrawOp& op) {
    auto number = [](double v) -> QString {
        return QString::number(v, 'g', QLocale::FloatingPointShortest);
    };
    auto pt = [&](QPointF p) -> QString {
        return QLatin1Char('(') + number(p.x()) + QLatin1String(", ") + number(p.y()) +
               QLatin1Char(')');
    };
    QString out;
    switch (op.kind) {
        case DrawOp::Kind::PSet:
            out = QLatin1String("PSet ") + pt(op.from);
            break;
        case DrawOp::Kind::Line:
            out = QLatin1String("Line ") + pt(op.from) + u'-' + pt(op.to);
            break;
        case DrawOp::Kind::Circle:
            out = QLatin1String("Circle ") + pt(op.from) + QLatin1String(" r") + number(op.radius);
            break;
        case DrawOp::Kind::Print:
            out = QLatin1String("Print ") + pt(op.from) + QLatin1String(" \"") + op.text + u'"';
            break;
        case DrawOp::Kind::Cls:
            out = QLatin1String("Cls");
            break;
    }
    return out + u' ' + op.color.name() + QLatin1String(" w") + QString::number(op.width);
}

// ---- the palette ----

QColor qbColor(int index) {
    static constexpr std::array<QRgb, 16> kPalette{
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};
    if (index < 0 || index >= int(kPalette.size()))
        return Qt::black;
    return QColor::fromRgb(kPalette[std::size_t(index)]);
}

}  // namespace canvas
