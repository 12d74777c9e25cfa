// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "app/form.h"
#include "canvas/constructions.h"
#include "canvas/declaredfigure.h"
#include "canvas/degenerate.h"
#include "canvas/explainer.h"
#include "canvas/figure.h"

namespace canvas {
class Canvas;
}

namespace figures {

// The activity beside which a companion shows its figure: the diagram, the proof writing or the
// wrap-up page.
using app::Activity;

class CompanionForm : public app::Form {
public:
    static constexpr double kTolerance = 4;  // pixels

    // `window`: the declaration's part for this activity, which outlives the form.
    CompanionForm(int example, Activity activity, const canvas::FigureDeclaration& declaration,
                  const canvas::CompanionDeclaration::Window& window);

    bool drawsFigure() const override { return true; }
    QString activityWindow() const override { return windows().window.toString(); }

    void onLoad() override;
    void onMouseDown(const toolkit::MouseArgs& args) override;
    void onMouseUp(const toolkit::MouseArgs& args) override;
    void onButtonClick(const toolkit::ControlId& button) override;
    void onStatementLit(const QStringList& objects) override;

    // What the figure says of itself while its window is open: what is lit, what went wrong.
    const canvas::Explainer* explainer() const { return m_explainer; }

    // Its points, drags and drawing.
    canvas::Figure& figure() { return m_figure; }
    const canvas::Figure& figure() const { return m_figure; }

private:
    bool isWrapUp() const { return m_activity == Activity::WrapUp; }
    const app::ActivityWindows& windows() const {
        return app::activityWindows(m_example, m_activity);
    }
    void place();

    int m_example;
    Activity m_activity;
    const canvas::CompanionDeclaration::Window& m_window;
    QString m_hint;
    const canvas::FigureDeclaration& m_declaration;
    // The points and the grabbed point: fields of the form, so they outlive Unload.
    canvas::Figure m_figure;
    canvas::FigureValues m_values;
    QPointer<canvas::Explainer> m_explainer;
};

// The name of an activity in a figure's declaration: "diagram", "proof", "wrapUp".
QString activityKey(Activity activity);

}  // namespace figures
