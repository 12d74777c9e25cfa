// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/twocirclesfigure.h"

#include "canvas/canvas.h"

namespace figures {

// Draws the construction in the order its parts depend on one another: the free points give the
// radii and the points C and D, these give B, and the results stay in members where a derived
// figure can read them.
void TwoCirclesFigure::drawTwoCircles(canvas::Canvas& surface, std::optional<QColor> bcdColor) {
    const canvas::Point a = point(A), i = point(I), j = point(J);
    surface.setDrawWidth(4);
    dot(surface, a, QStringLiteral("A"));
    dot(surface, i, QStringLiteral("I"));
    dot(surface, j, QStringLiteral("J"));

    m_rI = canvas::distance(a, i);
    m_rJ = canvas::distance(a, j);
    surface.setDrawWidth(1);
    surface.circle(i, m_rI);
    surface.circle(j, m_rJ);

    // C is 2I - A: A (210, 60) and I (150, 100) give C (90, 140).
    m_c = canvas::symmetricPoint(a, i);
    m_d = canvas::symmetricPoint(a, j);
    surface.line(a, m_c);
    surface.line(a, m_d);

    // With I on J the circles are one and B keeps its last position.
    if (auto b = canvas::footOfPerpendicular(a, m_c, m_d))
        m_b = *b;
    surface.setDrawWidth(4);
    dot(surface, m_b, QStringLiteral("B"), bcdColor);
    dot(surface, m_c, QStringLiteral("C"), bcdColor);
    dot(surface, m_d, QStringLiteral("D"), bcdColor);
}

}  // namespace figures
