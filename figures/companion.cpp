// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/companion.h"

#include "canvas/canvas.h"

namespace figures {

QString activityKey(Activity activity) {
    switch (activity) {
        case Activity::Study:
            return QStringLiteral("study");
        case Activity::Diagram:
            return QStringLiteral("diagram");
        case Activity::Writing:
            return QStringLiteral("proof");
        case Activity::WrapUp:
            return QStringLiteral("wrapUp");
    }
    return {};
}

CompanionForm::CompanionForm(int example, Activity activity,
                             const canvas::FigureDeclaration& declaration,
                             const canvas::CompanionDeclaration::Window& window)
    : Form(app::activityWindows(example, activity).companion.toString(),
           activity == Activity::WrapUp ? app::ControlRoles(app::roles::kWrapUpFigure)
                                        : app::ControlRoles()),
      m_example(example),
      m_activity(activity),
      m_window(window),
      m_hint(declaration.companion().hint),
      m_declaration(declaration),
      m_figure(declaration.points(), kTolerance),
      m_values(declaration) {
    m_figure.setPoints(m_window.places);
}

void CompanionForm::onLoad() {
    // Read out as the figure of its activity, whatever caption it was stored with.
    window()->setAccessibleName(QStringLiteral("Figure %1").arg(m_example));
    if (!surface())
        return;
    m_figure.attach(*surface());
    m_figure.setDescriber([this] {
        return m_values.describe(surface() ? m_values.check(m_figure.points(), m_window.draw,
                                                            canvas::frameOf(*surface()))
                                           : std::nullopt);
    });
    m_explainer = new canvas::Explainer(
        *surface(), m_example,
        [this](const canvas::Frame& frame) {
            return m_values.check(m_figure.points(), m_window.draw, frame);
        },
        canvas::SentencePlace::UnderHint);
    using LoadStep = canvas::CompanionDeclaration::LoadStep;
    if (m_window.grabClearedOnLoad)
        m_figure.forgetGrab();
    for (LoadStep step : m_window.load) {
        switch (step) {
            case LoadStep::Hint:
                surface()->print(m_hint);
                break;
            case LoadStep::Activity:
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
    m_figure.setPoints(m_window.places);
    // The first figure is drawn over the hint, without clearing it.
    m_values.forgetDrawn();
    m_values.run(m_window.draw, m_figure);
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
        if (m_window.hintReprinted)
            drawing->print(m_hint);
        m_values.forgetDrawn();
        m_values.run(m_window.draw, m_figure);
    });
}

void CompanionForm::onButtonClick(const toolkit::ControlId& id) {
    // The wrap-up page's CONTINUER is the figure's: it closes both windows.
    if (isWrapUp() && id.name == app::roles::kContinue.name)
        continueFrom(m_example, m_activity);
}

}  // namespace figures
