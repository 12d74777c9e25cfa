// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/canvas.h"
#include "figures/companion.h"

// Figure 1: the triangle ABC and its circumcentre O, the common point of the perpendicular
// bisectors.
namespace figures {
namespace {

using canvas::Point;

enum FreePoint { A, B, C };

constexpr double kBisectorEnd = 400;  // the bisectors run from x = 0 to here, across the window

CompanionSetup setupFor(Activity activity) {
    CompanionSetup setup;
    setup.pointNames = canvas::pointNames(u"ABC");
    setup.hint = QStringLiteral("On peut déplacer les points A, B ou C avec la souris");
    setup.initialPoints = {{100, 20}, {30, 130}, {200, 140}};
    if (activity == Activity::WrapUp) {
        setup.firstSteps = {LoadStep::Place, LoadStep::Hint};
        // The wrap-up figure keeps its hint only until the first move.
        setup.hintOnRelease = HintOnRelease::Gone;
    } else {
        setup.firstSteps = {LoadStep::Hint, LoadStep::ShowActivity, LoadStep::Place};
    }
    return setup;
}

class Figure1 : public CompanionForm {
public:
    explicit Figure1(Activity activity) : CompanionForm(1, activity, setupFor(activity)) {}

protected:
    void redraw(canvas::Canvas& surface) override {
        bisectorPass(surface, point(A), point(B));
        bisectorPass(surface, point(A), point(C));
        if (isWrapUp())
            bisectorPass(surface, point(B), point(C));
    }

private:
    // Each pass draws the whole triangle again with one bisector; the picture is their overlay.
    void bisectorPass(canvas::Canvas& surface, Point p, Point q) {
        const Point a = point(A), b = point(B), c = point(C);
        // O keeps its last position while the bisectors of [AB] and [AC] have no common point.
        if (auto o = canvas::circumcentre(a, c, b))
            m_o = *o;

        surface.setDrawWidth(4);
        dot(m_o, QStringLiteral(" O"));
        dot(a, QStringLiteral(" A"));
        dot(b, QStringLiteral(" B"));
        dot(c, QStringLiteral(" C"));

        surface.setDrawWidth(1);
        surface.line(a, b);
        surface.line(c, b);
        surface.line(a, c);
        if (!isWrapUp()) {
            surface.line(m_o, b);
            surface.line(c, m_o);
            surface.line(a, m_o);
        }

        // A vertical bisector cannot be written y = f(x): the line of the previous pass is
        // drawn again instead.
        if (auto ends = canvas::perpendicularBisector(p, q, kBisectorEnd))
            m_bisector = *ends;
        surface.line({0, m_bisector.atZero}, {kBisectorEnd, m_bisector.atFar}, canvas::greenInk());

        if (isWrapUp())
            surface.circle(m_o, canvas::distance(a, m_o), canvas::redInk());
    }

    Point m_o;
    canvas::LineEnds m_bisector;
};

}  // namespace

std::unique_ptr<app::Form> makeFigure1(Activity activity) {
    return std::make_unique<Figure1>(activity);
}

}  // namespace figures
