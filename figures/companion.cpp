// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/companion.h"

#include "canvas/canvas.h"

namespace figures {

CompanionForm::CompanionForm(int example, Activity activity, CompanionSetup setup)
    : Form(app::activityWindows(example, activity).companion.toString(),
           activity == Activity::WrapUp ? app::ControlRoles(app::roles::kWrapUpFigure)
                                        : app::ControlRoles()),
      m_example(example),
      m_activity(activity),
      m_setup(std::move(setup)),
      m_figure(m_setup.pointNames, kTolerance) {
    m_figure.setPoints(m_setup.initialPoints);
}

void CompanionForm::onLoad() {
    // Read out as the figure of its activity, whatever caption it was stored with.
    window()->setAccessibleName(QStringLiteral("Figure %1").arg(m_example));
    if (!surface())
        return;
    m_figure.attach(*surface());
    m_explainer = new canvas::Explainer(
        *surface(), m_example, [this](const canvas::Frame& frame) { return conditions(frame); },
        canvas::SentencePlace::UnderHint);
    if (m_setup.grabOnLoad == GrabOnLoad::Cleared)
        m_figure.forgetGrab();
    for (LoadStep step : m_setup.firstSteps) {
        switch (step) {
            case LoadStep::Hint:
                surface()->print(m_setup.hint);
                break;
            case LoadStep::ShowActivity:
                show(activityWindow());
                break;
            case LoadStep::Place:
                place();
                break;
        }
        // The activity window's handlers may have closed this one again.
        if (!isOpen())
            return;
    }
    canvas::Canvas& drawing = *surface();
    drawing.setDrawWidth(4);
    m_figure.setPoints(m_setup.initialPoints);
    // The first figure is drawn over the hint, without clearing it.
    redraw(drawing);
    m_figure.changed();
}

void CompanionForm::onStatementLit(const QStringList& objects) {
    if (m_explainer)
        m_explainer->light(objects);
}

void CompanionForm::place() {
    // The size is the stored one: during Load the client area is not laid out yet, so the
    // window's own reading of its size is not to be trusted.
    window()->setGeometryTwips(app::companionGeometry(m_example, m_activity));
}

void CompanionForm::onMouseDown(const toolkit::MouseArgs& args) {
    m_figure.grabAt(args.position);
}

void CompanionForm::onMouseUp(const toolkit::MouseArgs& args) {
    // Once a point has been grabbed, every release moves it, whatever the press before hit.
    canvas::Canvas* drawing = surface();
    if (!drawing)
        return;
    m_figure.moveGrabbedPoint(args.position, [&] {
        if (m_setup.hintOnRelease == HintOnRelease::Reprinted)
            drawing->print(m_setup.hint);
        redraw(*drawing);
    });
}

void CompanionForm::onButtonClick(const toolkit::ControlId& id) {
    // The wrap-up page's CONTINUER is the figure's: it closes both windows.
    if (isWrapUp() && id.name == app::roles::kContinue.name)
        continueFrom(m_example, m_activity);
}

}  // namespace figures
