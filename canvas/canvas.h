#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

#include "toolkit/layout.h"

namespace canvas {

// One drawing operation as a window issued it, in the window's unit: what tests read to check a
// figure's exact numbers without reading pixels.
struct DrawOp {
    enum class Kind { PSet, Line, Circle, Print, Cls };
    Kind kind = Kind::PSet;
    QPointF from;      // PSet point, Line start, Circle centre, Print position
    QPointF to;        // Line end
    double radius = 0;  // Circle
    QColor color;       // the colour used (pen colour unless one was given)
    int width = 1;      // DrawWidth at the time
    QString text;       // Print
};

// How a surface is set up, from its window's stored layout.
struct CanvasSetup {
    toolkit::DrawingUnit unit = toolkit::DrawingUnit::Pixel;
    QRectF userScale{0, 0, 12, 12};  // for DrawingUnit::User: over the stored client area
    QSizeF storedClientTwips;        // the client area the user scale was stored for
    QColor backColor = Qt::black;
    QColor foreColor = Qt::black;
    QColor fillColor = Qt::black;
    bool autoRedraw = true;  // kept for reference: every surface keeps its drawing

    static CanvasSetup fromLayout(const toolkit::WindowLayout& layout);
};

// The drawing surface of a window. Coordinates are reals in the window's drawing unit, origin at
// the top left corner, y downwards. The drawing is held in a persistent image, so covering the
// window never erases it.
class Canvas : public QWidget {
    Q_OBJECT
public:
    Canvas(const CanvasSetup& setup, QWidget* parent);

    void pSet(QPointF point, std::optional<QColor> color = std::nullopt);
    void line(QPointF from, QPointF to, std::optional<QColor> color = std::nullopt);
    void circle(QPointF centre, double radius, std::optional<QColor> color = std::nullopt);
    void print(const QString& text);
    void cls();

    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int pixels) { m_drawWidth = pixels; }
    QColor foreColor() const { return m_setup.foreColor; }
    QColor backColor() const { return m_setup.backColor; }
    QColor fillColor() const { return m_setup.fillColor; }
    QPointF currentPoint() const { return m_current; }
    const CanvasSetup& setup() const { return m_setup; }

    // Unit conversions: a point of the widget (device-independent pixels) to the drawing unit.
    QPointF toUnit(QPointF widgetPixels) const;
    QPointF toWidget(QPointF unit) const;

    const QImage& image() const { return m_image; }

    // Every operation since the surface was created, when recording is on (tests).
    static void setRecording(bool on);
    const std::vector<DrawOp>& recorded() const { return m_recorded; }
    // The operations since the last Cls (or all of them when there was none).
    std::vector<DrawOp> recordedSinceCls() const;

Q_SIGNALS:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CanvasSetup m_setup;
    QImage m_image;
    int m_drawWidth = 1;
    QPointF m_current;
    std::vector<DrawOp> m_recorded;
};

// The standard 16-colour palette by index (0 to 15); black outside that range.
QColor qbColor(int index);

}  // namespace canvas
