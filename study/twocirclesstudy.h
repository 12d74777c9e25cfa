#pragma once

#include <array>

#include "study/studyform.h"

namespace study {

// What examples 5 and 6 share: a point A, the circles of centres I and J through A, the points
// C and D diametrically opposite A and the second intersection B of the circles. Both start each
// time their window becomes active, and every drag-phase press writes the "Déplacer" message.
class TwoCirclesStudy : public StudyForm {
public:
    TwoCirclesStudy(int example, double tolerance, QString moveMessage);

protected:
    enum Free { A, I, J };

    // Presses 1 to 5: A, I, the first circle, J, the second circle.
    void placementStep(int press, Point at);
    void dragPress(Point at) override;
    std::span<Point> freePoints() override { return m_free; }

    void computeRadii();
    void computeDiameters();
    // When I = J the two circles are one: B keeps its last value.
    void computeB();

    std::array<Point, 3> m_free{};
    double m_rI = 0;
    double m_rJ = 0;
    Point m_b;
    Point m_c;
    Point m_d;

private:
    QString m_moveMessage;
};

}  // namespace study
