#include "canvas/canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "toolkit/units.h"

namespace canvas {

CanvasSetup CanvasSetup::fromLayout(const toolkit::WindowLayout& layout) {
    CanvasSetup setup;
    if (layout.drawing) {
        setup.unit = layout.drawing->unit;
        setup.userScale = layout.drawing->userScale;
        setup.autoRedraw = layout.drawing->autoRedraw;
        if (layout.drawing->fillColor) setup.fillColor = *layout.drawing->fillColor;
    }
    setup.storedClientTwips = layout.geometry.size();
    setup.backColor = layout.backColor;
    setup.foreColor = layout.foreColor.value_or(Qt::black);
    return setup;
}

Canvas::Canvas(const CanvasSetup& setup, QWidget* parent) : QWidget(parent), m_setup(setup) {
    setObjectName(QStringLiteral("canvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Canvas::pSet(QPointF point, std::optional<QColor>) { m_current = point; }
void Canvas::line(QPointF, QPointF to, std::optional<QColor>) { m_current = to; }
void Canvas::circle(QPointF centre, double, std::optional<QColor>) { m_current = centre; }
void Canvas::print(const QString&) {}
void Canvas::cls() {
    m_image.fill(m_setup.backColor);
    m_current = {};
    update();
}

QPointF Canvas::toUnit(QPointF widgetPixels) const {
    const double twipsX = toolkit::pixelsToTwips(widgetPixels.x());
    const double twipsY = toolkit::pixelsToTwips(widgetPixels.y());
    switch (m_setup.unit) {
    case toolkit::DrawingUnit::Twip: return {twipsX, twipsY};
    case toolkit::DrawingUnit::Pixel:
        return {twipsX / toolkit::kTwipsPerDesignPixel, twipsY / toolkit::kTwipsPerDesignPixel};
    case toolkit::DrawingUnit::Centimetre: return {twipsX / (1440 / 2.54), twipsY / (1440 / 2.54)};
    case toolkit::DrawingUnit::User:
        return {m_setup.userScale.left() +
                    twipsX * m_setup.userScale.width() / m_setup.storedClientTwips.width(),
                m_setup.userScale.top() +
                    twipsY * m_setup.userScale.height() / m_setup.storedClientTwips.height()};
    }
    return {};
}

QPointF Canvas::toWidget(QPointF) const { return {}; }

void Canvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void Canvas::resizeEvent(QResizeEvent*) {
    if (m_image.size() == size()) return;
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(m_setup.backColor);
    QPainter(&grown).drawImage(0, 0, m_image);
    m_image = grown;
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    Q_EMIT mouseDown(event->button(), event->modifiers(), toUnit(event->position()));
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    Q_EMIT mouseUp(event->button(), event->modifiers(), toUnit(event->position()));
}

namespace {
bool g_recording = false;
}

void Canvas::setRecording(bool on) { g_recording = on; }

std::vector<DrawOp> Canvas::recordedSinceCls() const {
    auto it = m_recorded.end();
    while (it != m_recorded.begin() && std::prev(it)->kind != DrawOp::Kind::Cls) --it;
    return {it, m_recorded.end()};
}

QColor qbColor(int) { return Qt::black; }

}  // namespace canvas
