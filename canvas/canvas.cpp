// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "canvas/figure.h"
#include "toolkit/units.h"

namespace canvas {
namespace {

bool isFinite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

}  // namespace

// ---- setup ----

CanvasSetup CanvasSetup::fromLayout(const toolkit::WindowLayout& layout) {
    CanvasSetup setup;
    if (layout.drawing) {
        setup.unit = layout.drawing->unit;
        setup.userScale = layout.drawing->userScale;
        if (layout.drawing->fillColor)
            setup.fillColor = *layout.drawing->fillColor;
    }
    setup.storedClientTwips = layout.geometry.size();
    setup.backColor = layout.backColor;
    setup.foreColor = layout.foreColor.value_or(Qt::black);
    return setup;
}

Canvas::Canvas(const CanvasSetup& setup, QWidget* parent)
    : QWidget(parent),
      m_setup(setup),
      m_mapping(setup.mapping()),
      m_raster([this] { return painter(); }, [this](const QRectF& r) { dirty(r); }) {
    setObjectName(QStringLiteral("canvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    m_raster.setMapping(m_mapping);
    // The window draws its figure from its Load, before it is shown and laid out: the drawing
    // area covers the stored client area from the start, and the image the size the window is
    // about to take as well, so that showing it grows the area without making a new image.
    QSize initial = size();
    if (!setup.storedClientTwips.isEmpty())
        initial = initial.expandedTo(toolkit::twipsToPixels(setup.storedClientTwips));
    QSize reserve;
    if (!setup.expectedClientTwips.isEmpty())
        reserve = toolkit::twipsToPixels(setup.expectedClientTwips);
    ensureImage(initial, reserve);
}

Canvas::~Canvas() {
    endPainting();
    if (m_figure)
        m_figure->detach(*this);
}

// ---- units ----

QPointF Canvas::toUnit(QPointF widgetPixels) const {
    const double s = toolkit::scaleFactor();
    return m_mapping.fromDesign(widgetPixels / s);
}

QPointF Canvas::toWidget(QPointF unit) const {
    return m_mapping.toDesign(unit) * toolkit::scaleFactor();
}

// ---- the persistent image ----

QSize Canvas::areaPixels(QSize logical) const {
    const QSize have = m_image.isNull() ? QSize(0, 0) : areaRect().size().toSize();
    const QSize want = have.expandedTo(logical).expandedTo(m_coverSize).expandedTo(QSize(1, 1));
    if (want == have)
        return m_areaPixels;
    const double dpr = imageRatio();
    return {int(std::ceil(want.width() * dpr)), int(std::ceil(want.height() * dpr))};
}

double Canvas::imageRatio() const {
    return m_image.isNull() ? devicePixelRatioF() : m_image.devicePixelRatio();
}

QSizeF Canvas::imageSize() const {
    // Read at this size, the image covers it from its next use as if it had grown now.
    m_coverSize = m_coverSize.expandedTo(size());
    return QSizeF(areaPixels(size())) / imageRatio();
}

void Canvas::ensureImage(QSize logical, QSize reserve) const {
    const QSize area = areaPixels(logical);
    if (area == m_areaPixels && !m_image.isNull())
        return;
    const double dpr = imageRatio();
    // The painter is clipped to the old area.
    endPainting();
    m_areaPixels = area;
    QSize pixels = area.expandedTo(m_image.size());
    if (!reserve.isEmpty())
        pixels = pixels.expandedTo(
            QSize(int(std::ceil(reserve.width() * dpr)), int(std::ceil(reserve.height() * dpr))));
    // Nothing was drawn beyond the old area: the image already holds the new one.
    if (pixels == m_image.size())
        return;
    QImage grown(pixels, QImage::Format_RGB32);
    grown.setDevicePixelRatio(dpr);
    grown.fill(m_setup.backColor);
    if (!m_image.isNull()) {
        QPainter copy(&grown);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(QPointF(0, 0), m_image);
    }
    m_image = std::move(grown);
}

QRectF Canvas::areaRect() const {
    const double dpr = imageRatio();
    return {0, 0, m_areaPixels.width() / dpr, m_areaPixels.height() / dpr};
}

const QImage& Canvas::image() const {
    ensureImage(size());
    endPainting();
    return m_image;
}

QPainter* Canvas::painter() {
    if (!m_painter) {
        ensureImage(size());
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
        m_painter->setBrush(Qt::NoBrush);
        m_painter->setFont(font());
        // Drawn as on an image of the area's size: every line and circle is clipped where it
        // would be there.
        if (m_image.size() != m_areaPixels)
            m_painter->setClipRect(areaRect());
    }
    return m_painter.get();
}

void Canvas::endPainting() const {
    m_painter.reset();
}

void Canvas::dirty(const QRectF& logical) {
    // After a Cls the whole widget waits for its repaint already.
    if (m_wholeDirty || !isVisible())
        return;
    const QRect area = logical.toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
    if (!area.isEmpty())
        update(area);
}

// ---- operations ----

void Canvas::issue(const DrawOp& op) {
    // A hidden widget gets its resize event only when shown; the window may draw before.
    ensureImage(size());
    m_log.add(op);
    m_displayList.push_back(op);
    m_raster.setScale(toolkit::scaleFactor());
    m_raster.setArea(areaRect());
}

void Canvas::pSet(QPointF point, std::optional<QColor> color) {
    const DrawOp op{DrawOp::Kind::PSet, point, {}, 0, color.value_or(m_setup.foreColor),
                    m_drawWidth,        {}};
    issue(op);
    m_current = point;
    m_raster.draw(op);
}

void Canvas::line(QPointF from, QPointF to, std::optional<QColor> color) {
    const DrawOp op{DrawOp::Kind::Line, from, to, 0, color.value_or(m_setup.foreColor),
                    m_drawWidth,        {}};
    issue(op);
    m_current = to;
    m_raster.draw(op);
}

void Canvas::circle(QPointF centre, double radius, std::optional<QColor> color) {
    const DrawOp op{DrawOp::Kind::Circle, centre, {}, radius, color.value_or(m_setup.foreColor),
                    m_drawWidth,          {}};
    issue(op);
    m_current = centre;
    m_raster.draw(op);
}

void Canvas::print(const QString& text) {
    issue({DrawOp::Kind::Print, m_current, {}, 0, m_setup.foreColor, m_drawWidth, text});
    if (!isFinite(m_current))
        return;
    const double s = toolkit::scaleFactor();
    const QPointF design = m_mapping.toDesign(m_current);
    const QStringList lines = Rasteriser::splitLines(text);
    m_raster.setFont(font());
    m_raster.text(design, lines, m_setup.foreColor);
    // Like the next line of a page: back to the left edge, below the text.
    const QPointF below(0, design.y() + double(lines.size()) * m_raster.lineHeight() / s);
    m_current = QPointF(m_mapping.fromDesign({0, 0}).x(), m_mapping.fromDesign(below).y());
}

void Canvas::cls() {
    m_log.add({DrawOp::Kind::Cls, {}, {}, 0, m_setup.backColor, m_drawWidth, {}});
    m_displayList.clear();
    if (m_figure)
        m_figure->surfaceCleared();
    ensureImage(size());
    endPainting();
    m_image.fill(m_setup.backColor);
    Rasteriser::report({PaintCall::Shape::Fill, areaRect(), {}});
    m_current = {0, 0};
    update();
    m_wholeDirty = isVisible();
}

// ---- the figure elsewhere ----

QRectF Canvas::figureRect() const {
    if (!size().isEmpty())
        return QRectF(QPointF(0, 0), QSizeF(size()));
    return QRectF(QPointF(0, 0), QSizeF(toolkit::twipsToPixels(m_setup.storedClientTwips)));
}

namespace {

// A colour of the screen's black ground, legible on white paper: as dark as a pen's ink, of the
// same hue; white and greys become black.
QColor onPaper(const QColor& screen) {
    const QColor hsl = screen.toHsl();
    if (hsl.hslSaturationF() < 0.2)
        return Qt::black;
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), std::min(hsl.lightnessF(), 0.33f));
}

}  // namespace

void Canvas::paintFigure(QPainter& painter, const QRectF& target) const {
    paintFigureAs(painter, target, nullptr);
}

void Canvas::paintFigureOnPaper(QPainter& painter, const QRectF& target,
                                const QStringList& leftOut) const {
    paintFigureAs(painter, target, &leftOut);
}

void Canvas::paintFigureAs(QPainter& painter, const QRectF& target,
                           const QStringList* paperLeftOut) const {
    const QRectF source = figureRect();
    if (source.isEmpty() || target.isEmpty())
        return;
    ensureImage({});
    const double k = std::min(target.width() / source.width(), target.height() / source.height());
    const QPointF origin(target.center().x() - source.width() * k / 2,
                         target.center().y() - source.height() * k / 2);
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(origin);
    painter.scale(k, k);
    painter.setClipRect(source, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font());
    painter.fillRect(source, paperLeftOut ? QColor(Qt::white) : m_setup.backColor);
    // The same clipping area as the image had, so that every segment ends where it did there.
    Rasteriser raster([&painter] { return &painter; }, [](const QRectF&) {});
    raster.setMapping(m_mapping);
    raster.setScale(toolkit::scaleFactor());
    raster.setArea(areaRect());
    raster.setFont(font());
    for (const DrawOp& op : m_displayList) {
        if (!paperLeftOut) {
            raster.draw(op);
        } else if (op.kind == DrawOp::Kind::Cls) {
            painter.fillRect(source, Qt::white);
        } else if (op.kind != DrawOp::Kind::Print || !paperLeftOut->contains(op.text)) {
            DrawOp onPaperOp = op;
            onPaperOp.color = onPaper(op.color);
            raster.draw(onPaperOp);
        }
    }
    painter.restore();
}

// ---- overlays ----

std::vector<Canvas::OverlaySlot>::iterator Canvas::findOverlay(const QString& name) {
    return std::find_if(m_overlays.begin(), m_overlays.end(),
                        [&](const OverlaySlot& slot) { return slot.name == name; });
}

QRectF Canvas::measure(const OverlaySlot& slot) {
    OverlayPainter measuring(nullptr, m_mapping, toolkit::scaleFactor(), rect(), font());
    if (slot.paint)
        slot.paint(measuring);
    return measuring.area();
}

void Canvas::setOverlay(const QString& name, int z, OverlayPaint paint) {
    QRectF before;
    if (auto it = findOverlay(name); it != m_overlays.end()) {
        before = it->area;
        m_overlays.erase(it);
    }
    OverlaySlot slot{name, z, std::move(paint), {}};
    slot.area = measure(slot);
    const QRectF after = slot.area;
    const auto at = std::upper_bound(m_overlays.begin(), m_overlays.end(), slot,
                                     [](const OverlaySlot& a, const OverlaySlot& b) {
                                         return a.z != b.z ? a.z < b.z : a.name < b.name;
                                     });
    m_overlays.insert(at, std::move(slot));
    repaintOverlayArea(before);
    repaintOverlayArea(after);
}

void Canvas::clearOverlay(const QString& name) {
    const auto it = findOverlay(name);
    if (it == m_overlays.end())
        return;
    const QRectF before = it->area;
    m_overlays.erase(it);
    repaintOverlayArea(before);
}

void Canvas::repaintOverlayArea(const QRectF& area) {
    if (!area.isEmpty())
        dirty(area);
}

bool Canvas::hasOverlay(const QString& name) const {
    return std::any_of(m_overlays.begin(), m_overlays.end(),
                       [&](const OverlaySlot& slot) { return slot.name == name; });
}

QRectF Canvas::overlayArea(const QString& name) const {
    for (const OverlaySlot& slot : m_overlays)
        if (slot.name == name)
            return slot.area;
    return {};
}

void Canvas::paintOverlays(QPainter& painter, const QRect& exposed) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const OverlaySlot& slot : m_overlays) {
        if (!slot.paint || !slot.area.intersects(exposed))
            continue;
        OverlayPainter painting(&painter, m_mapping, toolkit::scaleFactor(), rect(), font());
        slot.paint(painting);
    }
}

// ---- the widget ----

void Canvas::paintEvent(QPaintEvent* event) {
    m_wholeDirty = false;
    ensureImage({});
    endPainting();
    QPainter p(this);
    const QRect r = event->rect();
    const double dpr = m_image.devicePixelRatio();
    p.drawImage(QRectF(r), m_image,
                QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    if (!m_overlays.empty())
        paintOverlays(p, r);
}

void Canvas::resizeEvent(QResizeEvent* event) {
    // Laid out and then maximised, a window resizes its surface several times before anything
    // reads it: the image grows once, at its next use, to cover all of those sizes. Drawing in
    // progress goes on at the new size at once.
    m_coverSize = m_coverSize.expandedTo(event->size());
    if (m_painter)
        ensureImage({});
    // What an overlay covers in widget pixels may follow the widget's size.
    for (OverlaySlot& slot : m_overlays)
        slot.area = measure(slot);
    QWidget::resizeEvent(event);
}

void Canvas::press(QPointF unitPos, Qt::MouseButton button, Qt::KeyboardModifiers shift) {
    const QPointer<Canvas> alive(this);
    Q_EMIT mouseDown(button, shift, unitPos);
    if (alive)
        Q_EMIT figureChanged();
}

void Canvas::release(QPointF unitPos, Qt::MouseButton button, Qt::KeyboardModifiers shift) {
    const QPointer<Canvas> alive(this);
    Q_EMIT mouseUp(button, shift, unitPos);
    if (alive)
        Q_EMIT figureChanged();
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    press(toUnit(event->position()), event->button(), event->modifiers());
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    release(toUnit(event->position()), event->button(), event->modifiers());
}

}  // namespace canvas
