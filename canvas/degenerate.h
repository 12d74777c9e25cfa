// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

// The conditions under which a figure stops meaning what it shows: two free points on one another,
// three points aligned, a construction with nothing to divide by, a point gone out of the window.
// Each figure declares its situations with their sentences (canvas/declaredfigure.h); the window
// shows the sentence of the situation it is in, the drawing itself never changes.
namespace canvas {

// Where the figure is seen: the size of one design pixel and the visible part of the plane, both
// in the figure's own unit.
struct Frame {
    double pixel = 1;
    QRectF visible;
};

// What went wrong, by the name of its situation, the names that fill the sentence's blanks, and
// the sentence as declared.
struct Degeneracy {
    QString situation;
    QStringList names;
    QString sentence;
    // What the sentence says of the drawn objects: flattened, no longer defined, drawn from an
    // old value.
    QStringList flat, undefined, old;
    friend bool operator==(const Degeneracy&, const Degeneracy&) = default;
};

using Check = std::optional<Degeneracy>;

QString toString(const Check& check);  // "aligned A B C", or "sound"

// The French sentence for the pupil, its blanks %1, %2 ... filled with the names; nothing when
// the situation has no sentence.
std::optional<QString> explanation(const Degeneracy& degeneracy);

}  // namespace canvas
