// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "app/form.h"
#include "canvas/constructions.h"
#include "canvas/figure.h"

namespace canvas {
class Canvas;
}

namespace figures {

// The activity beside which a companion shows its figure: the diagram, the proof writing or the
// wrap-up page.
using app::Activity;

// The first steps of a companion's Load; each window takes them in its own order.
enum class LoadStep { Hint, ShowActivity, Place };

// Whether the Load of a window forgets the point grabbed before its last Unload.
enum class GrabOnLoad { Kept, Cleared };

// Whether a release prints the hint again after clearing the drawing.
enum class HintOnRelease { Reprinted, Gone };

// What a figure tells the shared mechanism about one of its three windows.
struct CompanionSetup {
    QString hint;
    std::vector<LoadStep> firstSteps;
    QStringList pointNames;                    // the free points, in test order
    std::vector<canvas::Point> initialPoints;  // and where each window's Load puts them
    GrabOnLoad grabOnLoad = GrabOnLoad::Kept;
    HintOnRelease hintOnRelease = HintOnRelease::Reprinted;
};

// A companion figure window: it stands in front of its activity window, draws its figure in
// pixels and lets the pupil move the free points by press and release. Each figure derives its
// computation and drawing from it; the three windows of a figure are three instances, each
// with its own points and grabbed point.
class CompanionForm : public app::Form {
public:
    static constexpr double kTolerance = 4;  // pixels

    QString activityWindow() const override { return windows().window.toString(); }

    void onLoad() override;
    void onMouseDown(const toolkit::MouseArgs& args) override;
    void onMouseUp(const toolkit::MouseArgs& args) override;
    void onButtonClick(const toolkit::ControlId& button) override;

    // Its points, drags and drawing.
    canvas::Figure& figure() { return m_figure; }
    const canvas::Figure& figure() const { return m_figure; }

protected:
    CompanionForm(int example, Activity activity, CompanionSetup setup);

    bool isWrapUp() const { return m_activity == Activity::WrapUp; }
    // Free point k of the test order, from 0.
    canvas::Point point(int k) const { return m_figure.point(k); }

    // Computes the figure from its free points and draws all of it.
    virtual void redraw(canvas::Canvas& surface) = 0;

    // A point's dot, then its label written from the dot.
    void dot(canvas::Point at, const QString& label, std::optional<QColor> color = std::nullopt) {
        m_figure.dot(at, label, color);
    }

private:
    const app::ActivityWindows& windows() const {
        return app::activityWindows(m_example, m_activity);
    }
    void place();

    int m_example;
    Activity m_activity;
    CompanionSetup m_setup;
    // The points and the grabbed point: fields of the form, so they outlive Unload.
    canvas::Figure m_figure;
};

std::unique_ptr<app::Form> makeFigure1(Activity activity);
std::unique_ptr<app::Form> makeFigure2(Activity activity);
std::unique_ptr<app::Form> makeFigure3(Activity activity);
std::unique_ptr<app::Form> makeFigure4(Activity activity);
std::unique_ptr<app::Form> makeFigure5(Activity activity);
std::unique_ptr<app::Form> makeFigure6(Activity activity);

}  // namespace figures
