// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/figure.h"

#include <utility>

#include <algorithm>
#include <cmath>

#include "canvas/canvas.h"

namespace canvas {

// Keeps a figure's free points and moves them by press and release. grabAt turns a press into a
// point number through hitTest; moveGrabbedPoint then clears the surface, stores the release
// position and runs the caller's redraw, where calls to dot rebuild the label list that
// computedPoints reads. Point numbers start at 1 while the vectors are indexed from 0, so
// conversions add or subtract one. dot draws and records nothing until a surface is attached.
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

QStringList pointNames(QStringView letters) {
    QStringList names;
    for (QChar letter : letters)
        names << QString(letter);
    return names;
}

Figure::Figure(QStringList names, double tolerance)
    : m_names(std::move(names)),
      m_points(std::size_t(m_names.size())),
      m_onFigure(std::size_t(m_names.size()), false),
      m_tolerance(tolerance) {}

// The surface is told to let go of this figure before the object's storage ends.
Figure::~Figure() {
    if (m_surface)
        m_surface->setFigure(nullptr);
}

void Figure::attach(Canvas& surface) {
    // A figure draws on one surface at a time, so the former one is released before the new one is
    // recorded.
    if (m_surface && m_surface != &surface)
        m_surface->setFigure(nullptr);
    m_surface = &surface;
    surface.setFigure(this);
    m_labels.clear();
}

void Figure::detach(Canvas& surface) {
    if (m_surface == &surface)
        m_surface = nullptr;
}

void Figure::setPoint(int index, QPointF at) {
    m_points[std::size_t(index)] = at;
    m_onFigure[std::size_t(index)] = true;
}

void Figure::setPoints(std::span<const QPointF> all) {
    // Stops at the shorter of the two lists: surplus positions are ignored, and points without a
    // position keep their state.
    for (std::size_t k = 0; k < all.size() && k < m_points.size(); ++k)
        setPoint(int(k), all[k]);
}

void Figure::takeAllOff() {
    m_onFigure.assign(m_onFigure.size(), false);
}

void Figure::grabAt(QPointF at) {
    // Taken and emptied in one step, so the preference lasts for a single press whether or not it
    // hits.
    const QString preferred = std::exchange(m_preferred, QString());
    if (const qsizetype k = m_names.indexOf(preferred); !preferred.isEmpty() && k >= 0 &&
                                                        std::size_t(k) < m_points.size() &&
                                                        m_onFigure[std::size_t(k)]) {
        const QPointF point = m_points[std::size_t(k)];
        // Tests the preferred point alone, with 0 as the fallback, so an answer of 1 means it was
        // hit. A miss goes on to the ordinary test.
        if (hitTest(std::span(&point, 1), m_tolerance, at, 0) == 1) {
            m_grabbed = PointNumber(k + 1);
            return;
        }
    }
    m_grabbed = hitTest(m_points, m_tolerance, at, m_grabbed);
}

bool Figure::moveGrabbedPoint(QPointF at, const std::function<void()>& redraw) {
    if (m_grabbed <= 0 || std::size_t(m_grabbed) > m_points.size())
        return false;
    // Clearing must come before the redraw, which would otherwise be wiped.
    if (m_surface)
        m_surface->cls();
    m_points[std::size_t(m_grabbed) - 1] = at;
    if (redraw)
        redraw();
    return true;
}

void Figure::dot(QPointF at, const QString& label, std::optional<QColor> color) {
    if (!m_surface)
        return;
    m_surface->pSet(at, color);
    m_surface->print(label);
    // A label drawn again is updated in place, which keeps the order of first drawing and avoids
    // duplicates.
    for (Label& known : m_labels) {
        if (known.text == label) {
            known.position = at;
            return;
        }
    }
    m_labels.push_back({label, at});
}

std::vector<NamedPoint> Figure::freePoints() const {
    std::vector<NamedPoint> named;
    for (std::size_t k = 0; k < m_points.size(); ++k)
        if (m_onFigure[k])
            named.push_back({m_names[qsizetype(k)], m_points[k]});
    return named;
}

std::vector<NamedPoint> Figure::computedPoints() const {
    std::vector<NamedPoint> named;
    for (const Label& label : m_labels) {
        const QString name = label.text.trimmed();
        if (name.isEmpty() || m_names.contains(name))
            continue;
        // Labels differing only in surrounding blanks share one trimmed name; the later entry in
        // the list gives the position.
        auto same = [&](const NamedPoint& p) { return p.name == name; };
        if (auto it = std::find_if(named.begin(), named.end(), same); it != named.end())
            it->position = label.position;
        else
            named.push_back({name, label.position});
    }
    return named;
}

void Figure::changed() {
    if (m_surface)
        Q_EMIT m_surface->figureChanged();
}

}  // namespace canvas
