#include "canvas/canvas.h"
#include "figures/companion.h"

// Figure 5: two circles through A with centres I and J, their second common point B, and the
// points C and D diametrically opposite A; B, C and D are aligned.
namespace figures {
namespace {

using canvas::Point;

enum FreePoint { A, I, J };

CompanionSetup setupFor(Activity activity) {
    CompanionSetup setup;
    setup.hint = QStringLiteral("On peut déplacer les points A, I ou J avec la souris");
    setup.initialPoints = {{210, 60}, {150, 100}, {250, 100}};
    if (activity == Activity::WrapUp) {
        setup.firstSteps = {LoadStep::Place, LoadStep::Hint};
    } else {
        setup.firstSteps = {LoadStep::Hint, LoadStep::ShowActivity, LoadStep::Place};
        setup.grabOnLoad = GrabOnLoad::Cleared;
    }
    return setup;
}

class Figure5 : public CompanionForm {
public:
    explicit Figure5(Activity activity) : CompanionForm(5, activity, setupFor(activity)) {}

protected:
    void redraw(canvas::Canvas& surface) override {
        const Point a = point(A), i = point(I), j = point(J);
        surface.setDrawWidth(4);
        dot(surface, a, QStringLiteral("A"));
        dot(surface, i, QStringLiteral("I"));
        dot(surface, j, QStringLiteral("J"));

        m_rI = canvas::distance(a, i);
        m_rJ = canvas::distance(a, j);
        surface.setDrawWidth(1);
        surface.circle(i, m_rI);
        surface.circle(j, m_rJ);

        m_c = canvas::symmetricPoint(a, i);
        m_d = canvas::symmetricPoint(a, j);
        surface.line(a, m_c);
        surface.line(a, m_d);

        // With I on J the circles are one and B keeps its last position.
        if (auto b = canvas::footOfPerpendicular(a, m_c, m_d))
            m_b = *b;

        // Only the dots of the aligned points are red; their labels stay in the pen colour.
        const QColor aligned = canvas::qbColor(12);
        surface.setDrawWidth(4);
        dot(surface, m_b, QStringLiteral("B"), aligned);
        dot(surface, m_c, QStringLiteral("C"), aligned);
        dot(surface, m_d, QStringLiteral("D"), aligned);
    }

private:
    double m_rI = 0, m_rJ = 0;
    Point m_b, m_c, m_d;
};

}  // namespace

std::unique_ptr<app::Form> makeFigure5(Activity activity) {
    return std::make_unique<Figure5>(activity);
}

}  // namespace figures
