// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "figures/companion.h"

namespace figures {

// What figures 5 and 6 share: the circles of centres I and J through A, the points C and D
// diametrically opposite A, and B, the second common point of the circles.
class TwoCirclesFigure : public CompanionForm {
protected:
    enum FreePoint { A, I, J };

    using CompanionForm::CompanionForm;

    // Draws A, I, J, the circles, [AC] and [AD], then the dots of B, C and D in this colour (no
    // colour: the pen's); their labels stay in the pen colour.
    void drawTwoCircles(canvas::Canvas& surface, std::optional<QColor> bcdColor);

    double m_rI = 0, m_rJ = 0;
    canvas::Point m_b, m_c, m_d;
};

}  // namespace figures
