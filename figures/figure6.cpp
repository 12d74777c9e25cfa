// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "canvas/canvas.h"
#include "canvas/twocircles.h"
#include "figures/companion.h"

// Figure 6: two circles through A with centres I and J, the points C and D diametrically
// opposite A, the second common point B, and N on (AD), M on (AC); the lines (AB), (CN) and
// (DM), the altitudes of ACD, meet in one point.
namespace figures {
namespace {

using canvas::Point;
using enum canvas::TwoCircles::FreePoint;

constexpr double kFar = 10000;   // the far points of the red lines
constexpr double kFlat = 30000;  // beyond this ordinate a line is drawn by its steep form

CompanionSetup setupFor(Activity activity) {
    CompanionSetup setup;
    setup.pointNames = canvas::pointNames(u"AIJ");
    setup.hint = QStringLiteral("On peut déplacer les points A, I ou J avec la souris");
    if (activity == Activity::WrapUp) {
        // Lower down, in the taller window.
        setup.initialPoints = {{210, 160}, {150, 200}, {260, 210}};
        setup.firstSteps = {LoadStep::Place, LoadStep::Hint, LoadStep::ShowActivity};
    } else {
        setup.initialPoints = {{210, 65}, {150, 100}, {250, 110}};
        setup.firstSteps = {LoadStep::Hint, LoadStep::ShowActivity, LoadStep::Place};
        setup.grabOnLoad = GrabOnLoad::Cleared;
    }
    return setup;
}

class Figure6 : public CompanionForm {
public:
    explicit Figure6(Activity activity) : CompanionForm(6, activity, setupFor(activity)) {}

protected:
    void redraw(canvas::Canvas& surface) override {
        const Point a = point(A), i = point(I), j = point(J);
        m_circles.draw(figure(), std::nullopt);

        // Each point keeps its last position when its construction has nothing to divide by:
        // N when A is on J, M when A is on I.
        if (auto n = canvas::secondIntersection(j, a, i, m_circles.rJ, m_circles.rI))
            m_n = *n;
        if (auto m = canvas::secondIntersection(i, a, j, m_circles.rI, m_circles.rJ))
            m_m = *m;
        dot(m_n, QStringLiteral("N"));
        dot(m_m, QStringLiteral("M"));

        surface.setDrawWidth(1);
        surface.line(a, m_n);
        surface.line(a, m_m);
        surface.line(m_circles.b, m_circles.c);
        surface.line(m_circles.b, m_circles.d);
        surface.line(m_circles.c, m_circles.d);

        fullLine(surface, a, m_circles.b);
        fullLine(surface, m_circles.c, m_n);
        fullLine(surface, m_circles.d, m_m);
    }

private:
    // A line across the whole window, by its ordinates at x = 0 and x = 10000 while they stay
    // within reach, otherwise by its abscissae at y = 0 and y = 10000.
    void fullLine(canvas::Canvas& surface, Point p, Point q) {
        if (auto flat = canvas::lineThroughPoints(p, q, kFar)) {
            m_far = *flat;
            if (std::abs(m_far.atZero) <= kFlat && std::abs(m_far.atFar) <= kFlat) {
                surface.line({0, m_far.atZero}, {kFar, m_far.atFar}, canvas::redInk());
                return;
            }
        }
        // With P on Q no line is defined: the far values of the previous line are drawn again.
        if (auto steep = canvas::lineThroughPointsSteep(p, q, kFar))
            m_far = *steep;
        surface.setDrawWidth(1);
        surface.line({m_far.atZero, 0}, {m_far.atFar, kFar}, canvas::redInk());
    }

    canvas::TwoCircles m_circles;
    Point m_n, m_m;
    canvas::LineEnds m_far;
};

}  // namespace

std::unique_ptr<app::Form> makeFigure6(Activity activity) {
    return std::make_unique<Figure6>(activity);
}

}  // namespace figures
