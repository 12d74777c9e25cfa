// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

namespace canvas {

// The standard 16-colour palette by index (0 to 15); black outside that range.
QColor qbColor(int index);

// The three inks of the figures, named as the messages name them to the pupil ("le quadrilatère
// rouge", "les deux droites vertes", "la droite bleue (CD)").
QColor redInk();    // what the pupil is asked to observe
QColor greenInk();  // construction lines: bisectors, perpendiculars, the first parallelogram
QColor blueInk();   // the second family: AECF, (CD), IMKN

}  // namespace canvas
