// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/canvas.h"
#include "figures/companion.h"

// Figure 3: the quadrilateral ABCD and the parallelogram IJKL of the midpoints of its sides; the
// wrap-up figure adds the midpoints M and N of the diagonals and the parallelograms IMKN, MJNL.
namespace figures {
namespace {

using canvas::Point;

// The order must match the names and starting places in setupFor; it also runs round the
// quadrilateral, so consecutive letters are the ends of a side.
enum FreePoint { A, B, C, D };

CompanionSetup setupFor(Activity activity) {
    CompanionSetup setup;
    setup.pointNames = canvas::pointNames(u"ABCD");
    setup.hint = QStringLiteral("On peut déplacer les points A, B, C ou D avec la souris");
    setup.initialPoints = {{100, 20}, {30, 130}, {100, 140}, {220, 50}};
    // The wrap-up sequence has no step that shows the activity window; it places the figure, then
    // prints the hint.
    if (activity == Activity::WrapUp)
        setup.firstSteps = {LoadStep::Place, LoadStep::Hint};
    else
        setup.firstSteps = {LoadStep::Hint, LoadStep::ShowActivity, LoadStep::Place};
    return setup;
}

class Figure3 : public CompanionForm {
public:
    explicit Figure3(Activity activity) : CompanionForm(3, activity, setupFor(activity)) {}

protected:
    void redraw(canvas::Canvas& surface) override {
        const Point a = point(A), b = point(B), c = point(C), d = point(D);
        m_i = canvas::midpoint(a, b);
        m_j = canvas::midpoint(c, b);
        m_k = canvas::midpoint(c, d);
        m_l = canvas::midpoint(a, d);
        // M and N are set only for the wrap-up, so every use of them below must stay under the
        // same condition.
        if (isWrapUp()) {
            m_m = canvas::midpoint(b, d);
            m_n = canvas::midpoint(a, c);
        }

        surface.setDrawWidth(4);
        dot(d, QStringLiteral(" D"));
        dot(a, QStringLiteral(" A"));
        dot(b, QStringLiteral(" B"));
        dot(c, QStringLiteral(" C"));
        dot(m_i, QStringLiteral(" I"));
        dot(m_j, QStringLiteral(" J"));
        dot(m_k, QStringLiteral(" K"));
        dot(m_l, QStringLiteral(" L"));
        if (isWrapUp()) {
            dot(m_m, QStringLiteral(" M"));
            dot(m_n, QStringLiteral(" N"));
        }

        const QColor ijkl = canvas::redInk();
        surface.setDrawWidth(1);
        surface.line(a, b);
        surface.line(c, b);
        surface.line(a, d);
        surface.line(d, c);
        surface.line(m_i, m_j, ijkl);
        surface.line(m_j, m_k, ijkl);
        surface.line(m_k, m_l, ijkl);
        surface.line(m_i, m_l, ijkl);
        // The diagonals are drawn for every activity: the sides of IJKL are parallel to them.
        surface.line(a, c);
        surface.line(d, b);
        if (!isWrapUp())
            return;

        // [IK], [JL] and [MN] share their midpoint, so both quadrilaterals are parallelograms with
        // the centre of IJKL: from the starting places M is (125, 90) and N (100, 80), and all
        // three midpoints are (112.5, 85). The vertices must be joined in the order I, M, K, N and
        // M, J, N, L, or diagonals would be drawn in place of sides.
        const QColor imkn = canvas::blueInk(), mjnl = canvas::greenInk();
        surface.line(m_i, m_m, imkn);
        surface.line(m_m, m_k, imkn);
        surface.line(m_k, m_n, imkn);
        surface.line(m_i, m_n, imkn);
        surface.line(m_m, m_j, mjnl);
        surface.line(m_j, m_n, mjnl);
        surface.line(m_n, m_l, mjnl);
        surface.line(m_m, m_l, mjnl);
    }

private:
    Point m_i, m_j, m_k, m_l, m_m, m_n;
};

}  // namespace

std::unique_ptr<app::Form> makeFigure3(Activity activity) {
    return std::make_unique<Figure3>(activity);
}

}  // namespace figures
