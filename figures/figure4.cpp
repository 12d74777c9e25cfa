// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/canvas.h"
#include "figures/companion.h"

// Figure 4: the parallelogram ABCD with centre O, and the altitudes of the triangle ABO: the
// perpendiculars through A to (BD) and through B to (AC), and the line (OH) perpendicular to (AB).
namespace figures {
namespace {

using canvas::Point;

enum FreePoint { A, B, C };

CompanionSetup setupFor(Activity activity) {
    CompanionSetup setup;
    setup.pointNames = canvas::pointNames(u"ABC");
    setup.hint = QStringLiteral("On peut déplacer les points A, B ou C avec la souris");
    setup.initialPoints = {{100, 20}, {30, 130}, {200, 140}};
    if (activity == Activity::WrapUp)
        setup.firstSteps = {LoadStep::Place, LoadStep::Hint};
    else
        setup.firstSteps = {LoadStep::ShowActivity, LoadStep::Place, LoadStep::Hint};
    return setup;
}

class Figure4 : public CompanionForm {
public:
    explicit Figure4(Activity activity)
        : CompanionForm(4, activity, setupFor(activity)),
          // The altitudes reach below the lower edge of the window, taller for the wrap-up.
          m_lowerEnd(activity == Activity::WrapUp ? 600 : 300) {}

protected:
    void redraw(canvas::Canvas& surface) override {
        const Point a = point(A), b = point(B), c = point(C);
        m_o = canvas::midpoint(a, c);
        m_d = canvas::fourthVertex(a, b, c);

        surface.setDrawWidth(4);
        dot(a, QStringLiteral(" A"));
        dot(b, QStringLiteral(" B"));
        dot(c, QStringLiteral(" C"));
        dot(m_o, QStringLiteral(" 0"));
        dot(m_d, QStringLiteral(" D"));

        surface.setDrawWidth(1);
        surface.line(a, b);
        surface.line(c, b);
        surface.line(a, m_d);
        surface.line(c, m_d);
        surface.line(a, c);
        surface.line(b, m_d);

        // A perpendicular to a vertical line is horizontal and has no x = f(y): not drawn.
        altitude(surface, m_o, b - a, canvas::redInk());
        altitude(surface, b, a - m_o, canvas::greenInk());
        altitude(surface, a, m_o - b, canvas::greenInk());

        // Ω keeps its value while the bisectors of [AB] and [AO] have no common point.
        if (auto omega = canvas::circumcentre(a, m_o, b))
            m_omega = *omega;
        surface.setDrawWidth(4);
        dot(canvas::orthocentre(a, b, m_o, m_omega), QStringLiteral("H"));
    }

private:
    void altitude(canvas::Canvas& surface, Point through, Point direction, const QColor& color) {
        if (auto ends = canvas::perpendicularThrough(through, direction, m_lowerEnd))
            surface.line({ends->atZero, 0}, {ends->atFar, m_lowerEnd}, color);
    }

    double m_lowerEnd;
    Point m_o, m_d, m_omega;
};

}  // namespace

std::unique_ptr<app::Form> makeFigure4(Activity activity) {
    return std::make_unique<Figure4>(activity);
}

}  // namespace figures
