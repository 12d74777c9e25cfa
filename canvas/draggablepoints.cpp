// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/draggablepoints.h"

#include <cmath>

#include "canvas/canvas.h"

namespace canvas {

// Implements the press and release steps that move a figure's free points. A press only updates
// the grabbed number, and a release uses that number to find the point, clear the surface, store
// the new position and redraw. Numbers start at 1 while storage starts at 0, so each release
// checks the range before subtracting one.
PointNumber hitTest(std::span<const QPointF> freePoints, double tolerance, QPointF press,
                    PointNumber grabbed) {
    // Every point is tested, without stopping at a hit: the last hit wins.
    PointNumber k = 0;
    for (const QPointF& point : freePoints) {
        ++k;
        if (std::abs(press.x() - point.x()) < tolerance &&
            std::abs(press.y() - point.y()) < tolerance)
            grabbed = k;
    }
    return grabbed;
}

PointNumber hitTest(std::initializer_list<QPointF> freePoints, double tolerance, QPointF press,
                    PointNumber grabbed) {
    return hitTest(std::span<const QPointF>(freePoints.begin(), freePoints.size()), tolerance,
                   press, grabbed);
}

void PointGrab::press(std::span<const QPointF> freePoints, double tolerance, QPointF at) {
    m_grabbed = hitTest(freePoints, tolerance, at, m_grabbed);
}

void PointGrab::press(std::initializer_list<QPointF> freePoints, double tolerance, QPointF at) {
    m_grabbed = hitTest(freePoints, tolerance, at, m_grabbed);
}

namespace {

// A null point is refused before the surface is cleared, so a failed release leaves the drawing
// intact. The position is stored before the redraw so that the routine can read the new value.
bool moveAndRedraw(QPointF* point, QPointF at, Canvas* surface, const Redraw& redraw) {
    if (!point)
        return false;
    if (surface)
        surface->cls();
    *point = at;
    if (redraw)
        redraw();
    return true;
}

}  // namespace

bool PointGrab::release(std::span<QPointF> freePoints, QPointF at, Canvas* surface,
                        const Redraw& redraw) const {
    // The sign is tested first, so the cast to an unsigned size only sees positive numbers. A grab
    // kept from a longer list is refused here too.
    if (m_grabbed <= 0 || std::size_t(m_grabbed) > freePoints.size())
        return false;
    return moveAndRedraw(&freePoints[std::size_t(m_grabbed - 1)], at, surface, redraw);
}

bool PointGrab::release(std::initializer_list<QPointF*> freePoints, QPointF at, Canvas* surface,
                        const Redraw& redraw) const {
    if (m_grabbed <= 0 || std::size_t(m_grabbed) > freePoints.size())
        return false;
    return moveAndRedraw(freePoints.begin()[m_grabbed - 1], at, surface, redraw);
}

DraggablePoints::DraggablePoints(std::initializer_list<QPointF> initial, double tolerance)
    : m_initial(initial), m_points(initial), m_tolerance(tolerance) {}

// Copies rather than moves the initial values, so the reset can be repeated.
void DraggablePoints::resetPoints() {
    m_points = m_initial;
}

}  // namespace canvas
