// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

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
    enum Free { A, I, J };

    // Presses 1 to 6: A, I, the first circle, J, the second circle, B.
    void placementStep(int press, Point at);
    void dragPress(Point at) override;
    std::span<Point> freePoints() override { return m_free; }

    // The point moves before the surface is cleared; from the tenth move on, every release
    // leads to the observation again.
    bool moveReachesObservation(Point at);

    // The segment from A to `end`, then the dot of `end`.
    void segmentFromA(Point end, const QString& label, std::optional<QColor> color = std::nullopt);
    // The figure both examples redraw first: A, I, J, the circles, [AC], [AD], then B, C and D.
    void drawTwoCircles();

    std::array<Point, 3> m_free{};
    double m_rI = 0;
    double m_rJ = 0;
    Point m_b;
    Point m_c;
    Point m_d;
    std::optional<QColor> m_bcdColor;

private:
    void computeRadii();
    void computeDiameters();
    // When I = J the two circles are one: B keeps its last value.
    void computeB();

    QString m_moveMessage;
};

}  // namespace study
