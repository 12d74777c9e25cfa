// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/canvas.h"
#include "figures/companion.h"

// Figure 2: the parallelograms ABCD and AECF on the common diagonal [AC], and BEDF, whose
// diagonals have the same midpoint O.
namespace figures {
namespace {

using canvas::Point;

// The order must match the names and starting places in setupFor: E is 3, the fourth letter of
// "ABCE", starting at (160, 10).
enum FreePoint { A, B, C, E };

CompanionSetup setupFor(Activity activity) {
    CompanionSetup setup;
    setup.pointNames = canvas::pointNames(u"ABCE");
    setup.hint = QStringLiteral("On peut déplacer les points A, B, C ou E avec la souris");
    setup.initialPoints = {{100, 20}, {30, 130}, {200, 140}, {160, 10}};
    // Only the hint changes place between the two orders; in both, the activity is shown before
    // this window is placed.
    if (activity == Activity::WrapUp)
        setup.firstSteps = {LoadStep::ShowActivity, LoadStep::Place, LoadStep::Hint};
    else
        setup.firstSteps = {LoadStep::Hint, LoadStep::ShowActivity, LoadStep::Place};
    return setup;
}

class Figure2 : public CompanionForm {
public:
    explicit Figure2(Activity activity) : CompanionForm(2, activity, setupFor(activity)) {}

protected:
    void redraw(canvas::Canvas& surface) override {
        const Point a = point(A), b = point(B), c = point(C), e = point(E);
        // D and F complete the parallelograms opposite B and E, so [AC], [BD] and [EF] share the
        // midpoint O. From the starting places O is (150, 80), D (270, 30) and F (140, 150), and
        // the middle of [BD] and of [EF] is again (150, 80).
        m_o = canvas::midpoint(a, c);
        m_d = canvas::fourthVertex(a, b, c);
        m_f = canvas::fourthVertex(a, e, c);

        surface.setDrawWidth(4);
        dot(e, QStringLiteral(" E"));
        dot(a, QStringLiteral(" A"));
        dot(b, QStringLiteral(" B"));
        dot(c, QStringLiteral(" C"));
        // O is labelled with the digit zero.
        dot(m_o, QStringLiteral(" 0"));
        dot(m_d, QStringLiteral(" D"));
        dot(m_f, QStringLiteral(" F"));

        const QColor abcd = canvas::greenInk(), aecf = canvas::blueInk(), bedf = canvas::redInk();
        // The dots need the thick pen and the lines the thin one, so each redraw sets both widths
        // itself.
        surface.setDrawWidth(1);
        surface.line(a, b, abcd);
        surface.line(c, b, abcd);
        surface.line(a, e, aecf);
        surface.line(e, c, aecf);
        surface.line(b, e, bedf);
        surface.line(a, m_d, abcd);
        surface.line(a, m_f, aecf);
        surface.line(c, m_d, abcd);
        surface.line(m_d, e, bedf);
        surface.line(b, m_f, bedf);
        surface.line(m_d, m_f, bedf);
        surface.line(c, m_f, aecf);
        // The three diagonals come last and take no colour of their own, which sets them apart
        // from the coloured sides.
        surface.line(a, c);
        surface.line(b, m_d);
        surface.line(e, m_f);
    }

private:
    // Recomputed at the start of every redraw, before any use, so no position carries over from an
    // earlier drawing.
    Point m_o, m_d, m_f;
};

}  // namespace

std::unique_ptr<app::Form> makeFigure2(Activity activity) {
    return std::make_unique<Figure2>(activity);
}

}  // namespace figures
