// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas/twocircles.h"
#include "study/studyform.h"

namespace study {

// What examples 5 and 6 share: a point A, the circles of centres I and J through A, the points
// C and D diametrically opposite A and the second intersection B of the circles. Both start each
// time their window becomes active, and every drag-phase press writes the "Déplacer" message.
class TwoCirclesStudy : public StudyForm {
public:
    // No colour for B, C and D means the pen colour.
    TwoCirclesStudy(int example, double tolerance, QString moveMessage,
                    std::optional<QColor> bcdColor);

protected:
    using Free = canvas::TwoCircles::FreePoint;
    static constexpr Free A = canvas::TwoCircles::A;
    static constexpr Free I = canvas::TwoCircles::I;
    static constexpr Free J = canvas::TwoCircles::J;

    // Presses 1 to 6: A, I, the first circle, J, the second circle, B.
    void placementStep(int press, Point at);
    void dragPress(Point at) override;

    // From the tenth move on, every release leads to the observation again.
    bool moveReachesObservation(Point at);

    // The segment from A to `end`, then the dot of `end`.
    void segmentFromA(Point end, const QString& label, std::optional<QColor> color = std::nullopt);
    // The figure both examples redraw first: A, I, J, the circles, [AC], [AD], then B, C and D.
    void drawTwoCircles() { m_circles.draw(figure(), m_bcdColor); }

    canvas::TwoCircles m_circles;
    std::optional<QColor> m_bcdColor;

private:
    QString m_moveMessage;
};

}  // namespace study
