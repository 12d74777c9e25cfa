// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <functional>
#include <vector>

namespace canvas {

// One drawing operation as a window issued it, in the window's unit: what tests read to check a
// figure's exact numbers without reading pixels, and what a surface replays to draw its figure
// again elsewhere.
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

// The operations of one surface as tests read them: every one since the surface was created
// while recording is on (it is off in the program), and an observer that sees every operation of
// every surface as issued.
class OperationLog {
public:
    static void setRecording(bool on);
    static bool isRecording();
    static void setObserver(std::function<void(const DrawOp&)> observer);

    void add(const DrawOp& op);
    const std::vector<DrawOp>& all() const { return m_ops; }
    // The operations since the last Cls (or all of them when there was none).
    std::vector<DrawOp> sinceCls() const;

private:
    std::vector<DrawOp> m_ops;
};

}  // namespace canvas
