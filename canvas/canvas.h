// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "canvas/overlay.h"
#include "canvas/palette.h"
#include "canvas/rasteriser.h"
#include "canvas/recording.h"
#include "canvas/unitmapping.h"
#include "toolkit/layout.h"

class QPainter;

namespace canvas {

class Figure;

// How a surface is set up, from its window's stored layout.
struct CanvasSetup {
    toolkit::DrawingUnit unit = toolkit::DrawingUnit::Pixel;
    QRectF userScale{0, 0, 12, 12};  // for DrawingUnit::User: over the stored client area
    QSizeF storedClientTwips;        // the client area the user scale was stored for
    QSizeF expectedClientTwips;      // the client area the window is about to take, if known
    QColor backColor = Qt::black;
    QColor foreColor = Qt::black;
    QColor fillColor = Qt::black;

    static CanvasSetup fromLayout(const toolkit::WindowLayout& layout);
    UnitMapping mapping() const { return {unit, userScale, storedClientTwips}; }
};

// The drawing surface of a window. Coordinates are reals in the window's drawing unit, origin at
// the top left corner, y downwards. The drawing is held in a persistent image, so covering the
// window never erases it, whatever the window stores for AutoRedraw: a lost part of the figure
// would be a lost part of the pupil's construction.
//
// Sizes are in design pixels (the 800 x 600 screen the layouts were drawn for): a DrawWidth of 4
// is 4 design pixels, scaleFactor() times as many on the screen. A user scale keeps the unit size
// that it has over the stored client area, so a maximised window shows more of the plane.
//
// Above the image, overlays: drawings that come and go (a cursor, a highlight, a sentence)
// without ever touching the figure.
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
    QColor backColor() const { return m_setup.backColor; }
    QColor fillColor() const { return m_setup.fillColor; }
    QPointF currentPoint() const { return m_current; }
    void setCurrentPoint(QPointF point) { m_current = point; }
    const CanvasSetup& setup() const { return m_setup; }
    const UnitMapping& mapping() const { return m_mapping; }

    // Unit conversions between a point of the widget (device-independent pixels, the top left
    // corner of a pixel) and the drawing unit.
    QPointF toUnit(QPointF widgetPixels) const;
    QPointF toWidget(QPointF unit) const;

    // A press and a release at a point in the drawing unit, from whatever source (the mouse
    // comes this way too): they reach the window's handlers exactly as the mouse does, then
    // figureChanged() follows.
    void press(QPointF unitPos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers shift = {});
    void release(QPointF unitPos, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers shift = {});

    // The figure whose points this surface shows while its window is open (null for none).
    Figure* figure() const { return m_figure; }

    // The persistent drawing, one pixel per widget pixel (times the device pixel ratio). Its
    // drawing area is at least as large as the widget and as the stored client area, and never
    // shrinks; the image may be larger still (made at once for the size the window was about to
    // take), the BackColor beyond that area.
    const QImage& image() const;
    // The logical size of the drawing area image() would have now, found without growing it.
    QSizeF imageSize() const;

    // The operations since the last Cls, kept at all times: the figure as drawn.
    const std::vector<DrawOp>& displayList() const { return m_displayList; }
    // Draws the figure again, as vectors, onto any painter: the widget's area scaled to fit
    // `target` (keeping its proportions, centred), on the BackColor. At the widget's own size and
    // position on an image of the same pixel ratio, it is the image pixel for pixel.
    void paintFigure(QPainter& painter, const QRectF& target) const;
    // The same for paper: dark on white, each colour made legible there, and without the texts
    // that speak to the screen's user (the instruction to move the points with the mouse).
    void paintFigureOnPaper(QPainter& painter, const QRectF& target,
                            const QStringList& leftOut) const;

    // Overlays by name, painted above the image in the order of z (then of name). Setting one
    // replaces the one of that name; setting or clearing repaints only the area it covered and
    // covers now. An overlay never changes the image: clearing it shows the figure as it was.
    void setOverlay(const QString& name, int z, OverlayPaint paint);
    void clearOverlay(const QString& name);
    bool hasOverlay(const QString& name) const;
    // The widget pixels an overlay covers (empty when there is none or it draws nothing).
    QRectF overlayArea(const QString& name) const;

    // Every operation since the surface was created, when recording is on (tests).
    static void setRecording(bool on) { OperationLog::setRecording(on); }
    static bool isRecording() { return OperationLog::isRecording(); }
    const std::vector<DrawOp>& recorded() const { return m_log.all(); }
    // The operations since the last Cls (or all of them when there was none).
    std::vector<DrawOp> recordedSinceCls() const { return m_log.sinceCls(); }

    // Called for every operation issued on any surface, as issued (before any check); and for
    // everything handed to the painter. Empty functions switch them off.
    static void setOperationObserver(std::function<void(const DrawOp&)> observer) {
        OperationLog::setObserver(std::move(observer));
    }
    static void setPaintObserver(std::function<void(const PaintCall&)> observer) {
        Rasteriser::setPaintObserver(std::move(observer));
    }

Q_SIGNALS:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
    // The figure may have changed: after every press and release and after a window drew its
    // first figure. Overlays that follow the figure hang on this.
    void figureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // On paper when paperLeftOut is given: the texts it names left out.
    void paintFigureAs(QPainter& painter, const QRectF& target,
                       const QStringList* paperLeftOut) const;
    friend class Figure;
    void setFigure(Figure* figure) { m_figure = figure; }

    void issue(const DrawOp& op);
    QPainter* painter();
    void endPainting() const;
    // Grows the drawing area to cover `logicalSize`, and the image to hold it and `reserve`.
    void ensureImage(QSize logicalSize, QSize reserve = {}) const;
    // The drawing area's size in device pixels once it covers `logicalSize` and every size the
    // widget took.
    QSize areaPixels(QSize logicalSize) const;
    double imageRatio() const;
    QRectF areaRect() const;  // logical pixels
    void dirty(const QRectF& logical);
    // The widget's area as a figure: its size, or the stored client area before it is laid out.
    QRectF figureRect() const;

    struct OverlaySlot {
        QString name;
        int z = 0;
        OverlayPaint paint;
        QRectF area;  // widget pixels, as last measured
    };
    std::vector<OverlaySlot>::iterator findOverlay(const QString& name);
    QRectF measure(const OverlaySlot& slot);
    void repaintOverlayArea(const QRectF& area);
    void paintOverlays(QPainter& painter, const QRect& exposed);

    CanvasSetup m_setup;
    UnitMapping m_mapping;
    mutable QImage m_image;  // grows with the widget, also from a const read
    // Where the figure is drawn and clipped, device pixels: the part of the image the widget
    // covered so far. Beyond it the image is all BackColor, the painter clipped to it.
    mutable QSize m_areaPixels;
    // Every size the widget took or was read at: the image covers them from its next use.
    mutable QSize m_coverSize;
    mutable std::unique_ptr<QPainter> m_painter;  // open between two reads of the image
    Rasteriser m_raster;
    int m_drawWidth = 1;
    QPointF m_current;
    OperationLog m_log;
    std::vector<DrawOp> m_displayList;
    std::vector<OverlaySlot> m_overlays;  // in painting order
    Figure* m_figure = nullptr;
    bool m_wholeDirty = false;  // an update of the whole widget is pending
};

}  // namespace canvas
