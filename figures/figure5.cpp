// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/canvas.h"
#include "figures/twocirclesfigure.h"

// Figure 5: two circles through A with centres I and J, their second common point B, and the
// points C and D diametrically opposite A; B, C and D are aligned.
namespace figures {
namespace {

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

class Figure5 : public TwoCirclesFigure {
public:
    explicit Figure5(Activity activity) : TwoCirclesFigure(5, activity, setupFor(activity)) {}

protected:
    // Only the dots of the aligned points are red.
    void redraw(canvas::Canvas& surface) override { drawTwoCircles(surface, canvas::qbColor(12)); }
};

}  // namespace

std::unique_ptr<app::Form> makeFigure5(Activity activity) {
    return std::make_unique<Figure5>(activity);
}

}  // namespace figures
