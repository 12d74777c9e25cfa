// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/companion.h"

#include "canvas/canvas.h"

namespace figures {
namespace {

QString suffix(Activity activity) {
    switch (activity) {
        case Activity::Diagram:
            return QStringLiteral("sch");
        case Activity::Writing:
            return {};
        case Activity::WrapUp:
            return QStringLiteral("s");
    }
    return {};
}

// Left edge, in twips, of each companion over the right-hand part of its activity window.
int companionLeft(Activity activity, int example) {
    static constexpr int diagram[] = {4800, 4800, 5550, 5100, 4800, 4800};
    static constexpr int writing[] = {4800, 4800, 5000, 5045, 4800, 4800};
    static constexpr int wrapUp[] = {5200, 5200, 5200, 5200, 4800, 5200};
    const auto i = std::size_t(example - 1);
    switch (activity) {
        case Activity::Diagram:
            return diagram[i];
        case Activity::Writing:
            return writing[i];
        case Activity::WrapUp:
            return wrapUp[i];
    }
    return 0;
}

constexpr double kCompanionTop = 300;  // twips

QString companionName(int example, Activity activity) {
    return QStringLiteral("figure%1").arg(example) + suffix(activity);
}

}  // namespace

CompanionForm::CompanionForm(int example, Activity activity, CompanionSetup setup)
    : Form(companionName(example, activity), activity == Activity::WrapUp
                                                 ? app::ControlRoles(app::roles::kWrapUpFigure)
                                                 : app::ControlRoles()),
      m_example(example),
      m_activity(activity),
      m_activityWindow(QStringLiteral("exemple%1").arg(example) + suffix(activity)),
      m_setup(std::move(setup)),
      m_figure(m_setup.pointNames, kTolerance) {
    m_figure.setPoints(m_setup.initialPoints);
}

void CompanionForm::onLoad() {
    m_figure.attach(*surface());
    if (m_setup.grabOnLoad == GrabOnLoad::Cleared)
        m_figure.forgetGrab();
    for (LoadStep step : m_setup.firstSteps) {
        switch (step) {
            case LoadStep::Hint:
                surface()->print(m_setup.hint);
                break;
            case LoadStep::ShowActivity:
                show(m_activityWindow);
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

void CompanionForm::place() {
    // The size is the stored one: during Load the client area is not laid out yet, so the
    // window's own reading of its size is not to be trusted.
    const QPointF topLeft(companionLeft(m_activity, m_example), kCompanionTop);
    window()->setGeometryTwips({topLeft, window()->layout().geometry.size()});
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
    if (!isWrapUp() || id.name != app::roles::kContinue.name)
        return;
    if (m_example == 2) {
        // The wrap-up page's Unload closes this window too.
        unload(m_activityWindow);
        unload(name());
    } else {
        unload(name());
        unload(m_activityWindow);
    }
}

}  // namespace figures
