// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/layout.h"

class QPainter;

namespace canvas {

// One drawing operation as a window issued it, in the window's unit: what tests read to check a
// figure's exact numbers without reading pixels.
struct DrawOp {
    enum class Kind { PSet, Line, Circle, Print, Cls };
    Kind kind = Kind::PSet;
    QPointF from;       // PSet point, Line start, Circle centre, Print position
    QPointF to;         // Line end
    double radius = 0;  // Circle
    QColor color;       // the colour used (pen colour unless one was given; BackColor for Cls)
    int width = 1;      // DrawWidth at the time
    QString text;       // Print
};

// "Line (0, 550)-(800, -1050) #00ff00 w1": for failing test rows.
QString toString(const DrawOp& op);

// What an operation handed to QPainter, in widget pixels, after clipping: lets a test check that
// no non-finite or runaway coordinate ever reaches the painter.
struct PaintCall {
    enum class Shape { Fill, Rect, Line, Ellipse, Text };
    Shape shape = Shape::Rect;
    QRectF rect;  // Fill, Rect, Ellipse (bounding box), Text (its position as a point)
    QLineF line;  // Line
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
// window never erases it, whatever the window stores for AutoRedraw: a lost part of the figure
// would be a lost part of the pupil's construction.
//
// Sizes are in design pixels (the 800 x 600 screen the layouts were drawn for): a DrawWidth of 4
// is 4 design pixels, scaleFactor() times as many on the screen. A user scale keeps the unit size
// that it has over the stored client area, so a maximised window shows more of the plane.
class Canvas : public QWidget {
    Q_OBJECT
public:
    Canvas(const CanvasSetup& setup, QWidget* parent);
    ~Canvas() override;

    void pSet(QPointF point, std::optional<QColor> color = std::nullopt);
    void line(QPointF from, QPointF to, std::optional<QColor> color = std::nullopt);
    void circle(QPointF centre, double radius, std::optional<QColor> color = std::nullopt);
    void print(const QString& text);
    void cls();

    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int pixels) { m_drawWidth = pixels; }
    QColor foreColor() const { return m_setup.foreColor; }
    void setForeColor(const QColor& color) { m_setup.foreColor = color; }
    QColor backColor() const { return m_setup.backColor; }
    void setBackColor(const QColor& color) { m_setup.backColor = color; }
    QColor fillColor() const { return m_setup.fillColor; }
    void setFillColor(const QColor& color) { m_setup.fillColor = color; }
    QPointF currentPoint() const { return m_current; }
    void setCurrentPoint(QPointF point);
    const CanvasSetup& setup() const { return m_setup; }

    // Unit conversions between a point of the widget (device-independent pixels, the top left
    // corner of a pixel) and the drawing unit.
    QPointF toUnit(QPointF widgetPixels) const;
    QPointF toWidget(QPointF unit) const;

    // The persistent drawing, one pixel per widget pixel (times the device pixel ratio). It is at
    // least as large as the widget and as the stored client area, and never shrinks.
    const QImage& image() const;

    // Every operation since the surface was created, when recording is on (tests).
    static void setRecording(bool on);
    static bool isRecording();
    const std::vector<DrawOp>& recorded() const { return m_recorded; }
    // The operations since the last Cls (or all of them when there was none).
    std::vector<DrawOp> recordedSinceCls() const;

    // Called for every operation issued on any surface, as issued (before any check); and for
    // everything handed to the painter. Empty functions switch them off.
    static void setOperationObserver(std::function<void(const DrawOp&)> observer);
    static void setPaintObserver(std::function<void(const PaintCall&)> observer);

Q_SIGNALS:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The unit to design pixels (top left corner convention) and the horizontal design pixels of
    // one unit.
    QPointF toDesign(QPointF unit) const;
    QPointF fromDesign(QPointF design) const;
    double designPixelsPerUnitX() const;

    void issue(const DrawOp& op);
    QPainter& painter();
    void endPainting() const;
    void ensureImage(QSize logicalSize) const;
    QRectF imageRect() const;  // logical pixels
    void dirty(const QRectF& logical);

    struct TextMetrics {
        QFont font;
        double ascent = 0;
        double lineHeight = 0;
    };
    const TextMetrics& textMetrics();

    void paintDot(QPointF design, int designWidth, const QColor& color);
    void paintLine(QPointF from, QPointF to, int designWidth, const QColor& color);
    void paintCircle(QPointF centre, double radius, int designWidth, const QColor& color);

    CanvasSetup m_setup;
    mutable QImage m_image;                       // grows with the widget, also from a const read
    mutable std::unique_ptr<QPainter> m_painter;  // open between two reads of the image
    int m_drawWidth = 1;
    QPointF m_current;
    std::vector<DrawOp> m_recorded;
    std::optional<TextMetrics> m_metrics;  // of the font last printed with
};

// The standard 16-colour palette by index (0 to 15); black outside that range.
QColor qbColor(int index);

}  // namespace canvas
