// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/canvas.h"
#include "canvas/twocircles.h"
#include "figures/companion.h"

// Figure 5: two circles through A with centres I and J, their second common point B, and the
// points C and D diametrically opposite A; B, C and D are aligned.
namespace figures {
namespace {

CompanionSetup setupFor(Activity activity) {
    CompanionSetup setup;
    setup.pointNames = canvas::pointNames(u"AIJ");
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
    // Only the dots of the aligned points are red.
    void redraw(canvas::Canvas& /*surface*/) override {
        m_circles.draw(figure(), canvas::redInk());
    }

private:
    canvas::TwoCircles m_circles;
};

}  // namespace

std::unique_ptr<app::Form> makeFigure5(Activity activity) {
    return std::make_unique<Figure5>(activity);
}

}  // namespace figures
