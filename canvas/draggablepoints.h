// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

// The press-and-release protocol by which the pupil moves the free points of a figure: a press
// grabs the last point (in test order) whose open square of side 2 x tolerance contains it; a
// press that hits nothing keeps the grabbed point; a release moves the grabbed point there.
// Nothing follows the pointer in between. Buttons and the shift state play no part.
namespace canvas {

class Canvas;

// Free points are numbered from 1 in test order; 0 means none grabbed.
using PointNumber = qint16;

// The grabbed point after a press at `press`: the last hit, or `grabbed` when nothing is hit.
// Both comparisons are strict: a press exactly `tolerance` away in x or in y misses.
PointNumber hitTest(std::span<const QPointF> freePoints, double tolerance, QPointF press,
                    PointNumber grabbed);
PointNumber hitTest(std::initializer_list<QPointF> freePoints, double tolerance, QPointF press,
                    PointNumber grabbed);

// The redraw routine of a window: computes its computed points and draws the whole figure.
using Redraw = std::function<void()>;

// The grabbed point of one window, with the press and release steps. A form keeps it as a field,
// so the grabbed point outlives Unload; the free points stay the window's own fields.
class PointGrab {
public:
    PointNumber grabbedPoint() const { return m_grabbed; }
    void setGrabbedPoint(PointNumber point) { m_grabbed = point; }
    void forget() { m_grabbed = 0; }

    // The hit test over the free points in test order; nothing is drawn and nothing moves.
    void press(std::span<const QPointF> freePoints, double tolerance, QPointF at);
    void press(std::initializer_list<QPointF> freePoints, double tolerance, QPointF at);

    // With no point grabbed, nothing happens and the answer is false. Otherwise the surface is
    // cleared (when there is one), the grabbed point takes the release position as it comes, and
    // the window's redraw runs. The grabbed point stays grabbed.
    bool release(std::span<QPointF> freePoints, QPointF at, Canvas* surface,
                 const Redraw& redraw) const;
    // The same for points held in separate fields: {&m_a, &m_b, &m_c}.
    bool release(std::initializer_list<QPointF*> freePoints, QPointF at, Canvas* surface,
                 const Redraw& redraw) const;

private:
    PointNumber m_grabbed = 0;
};

// Free points with their initial values and tolerance, and the grab: the whole protocol of a
// figure window in one field.
class DraggablePoints {
public:
    DraggablePoints(std::initializer_list<QPointF> initial, double tolerance);

    // The free points back at their initial values, as a window's Load sets them; the grabbed
    // point is kept (forgetGrab() clears it where a window's Load does).
    void resetPoints();
    void forgetGrab() { m_grab.forget(); }

    PointNumber grabbedPoint() const { return m_grab.grabbedPoint(); }
    void setGrabbedPoint(PointNumber point) { m_grab.setGrabbedPoint(point); }
    double tolerance() const { return m_tolerance; }
    PointNumber count() const { return PointNumber(m_points.size()); }
    // Point k, numbered from 1.
    QPointF point(PointNumber k) const { return m_points[std::size_t(k - 1)]; }
    QPointF& point(PointNumber k) { return m_points[std::size_t(k - 1)]; }
    std::span<const QPointF> points() const { return m_points; }

    void press(QPointF at) { m_grab.press(m_points, m_tolerance, at); }
    bool release(QPointF at, Canvas* surface, const Redraw& redraw) {
        return m_grab.release(m_points, at, surface, redraw);
    }

private:
    std::vector<QPointF> m_initial;
    std::vector<QPointF> m_points;
    double m_tolerance;
    PointGrab m_grab;
};

}  // namespace canvas
