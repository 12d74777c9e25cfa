// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace canvas {

class Canvas;

// Free points are numbered from 1 in test order; 0 means none grabbed.
using PointNumber = qint16;

// The grabbed point after a press at `press`: the last point (in test order) whose open square of
// side 2 x tolerance contains it, or `grabbed` when nothing is hit. Both comparisons are strict: a
// press exactly `tolerance` away in x or in y misses.
PointNumber hitTest(std::span<const QPointF> freePoints, double tolerance, QPointF press,
                    PointNumber grabbed);

// One name per letter: pointNames(u"ABC") is {"A", "B", "C"}.
QStringList pointNames(QStringView letters);

struct NamedPoint {
    QString name;  // as written on the figure: "A", "I", "0" (figures 2 and 4 label O so)
    QPointF position;
};

// What every drawing window (the six studies and the eighteen companion figures) has: free points
// with their names, the press-and-release protocol by which the pupil moves them, "dot then
// label", and what others read of the figure. A form keeps it as a field, so the points and the
// grabbed point outlive Unload; it is attached to its window's surface while the window is open.
//
// The protocol: a press grabs the last point hit; a press that hits nothing keeps the grabbed
// point; a release moves the grabbed point there. Nothing follows the pointer in between, and
// buttons and the shift state play no part.
class Figure {
public:
    Figure(QStringList names, double tolerance);
    ~Figure();
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    // The surface it draws on from now on (a window's Load); null while its window is closed.
    void attach(Canvas& surface);
    Canvas* surface() const { return m_surface; }

    // Free points by index from 0, in test order.
    int count() const { return int(m_points.size()); }
    QPointF point(int index) const { return m_points[std::size_t(index)]; }
    std::span<const QPointF> points() const { return m_points; }
    const QString& name(int index) const { return m_names[index]; }
    // A free point takes a position and is on the figure from now on.
    void setPoint(int index, QPointF at);
    // All of them at once, as a window's Load sets them.
    void setPoints(std::span<const QPointF> all);
    // None is on the figure any more (a study starting again); they keep their values.
    void takeAllOff();

    PointNumber grabbedPoint() const { return m_grabbed; }
    void setGrabbedPoint(PointNumber point) { m_grabbed = point; }
    void forgetGrab() { m_grabbed = 0; }
    double tolerance() const { return m_tolerance; }

    // The press: the hit test over the free points; nothing is drawn and nothing moves.
    void grabAt(QPointF at);
    // The next press grabs this point if it is hit, before any other hit there: the point the
    // pupil named with its letter, where several stand within reach.
    void preferAtNextPress(const QString& name) { m_preferred = name; }
    // The release. With no point grabbed, nothing happens and the answer is false. Otherwise the
    // surface is cleared (when there is one), the grabbed point takes the release position as it
    // comes, and `redraw` draws the whole figure again. The point stays grabbed.
    bool moveGrabbedPoint(QPointF at, const std::function<void()>& redraw);

    // A point's dot, then its label written from the dot: the dot moves the current point onto
    // it, so the label's corner touches the dot. No colour means the pen colour.
    void dot(QPointF at, const QString& label, std::optional<QColor> color = std::nullopt);

    // The free points on the figure, with their names, in test order.
    std::vector<NamedPoint> freePoints() const;
    // The other labelled points drawn since the surface was last cleared (D, O, H, B...), each
    // where it was last drawn, in the order first drawn.
    std::vector<NamedPoint> computedPoints() const;
    // Tells whoever follows the surface that the figure has changed (its first drawing).
    void changed();

    // What a screen reader hears of the figure, built by whoever knows what it is (its
    // declaration); none leaves the surface to describe what it drew.
    void setDescriber(std::function<QString()> describer) { m_describer = std::move(describer); }
    std::optional<QString> description() const {
        return m_describer ? std::optional(m_describer()) : std::nullopt;
    }

private:
    friend class Canvas;
    void detach(Canvas& surface);
    void surfaceCleared() { m_labels.clear(); }

    QStringList m_names;
    std::vector<QPointF> m_points;
    std::vector<bool> m_onFigure;
    double m_tolerance;
    PointNumber m_grabbed = 0;
    QString m_preferred;
    Canvas* m_surface = nullptr;
    struct Label {
        QString text;  // as printed, with its leading blank
        QPointF position;
    };
    std::vector<Label> m_labels;  // since the last clear
    std::function<QString()> m_describer;
};

}  // namespace canvas
