// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <optional>

#include "app/form.h"
#include "canvas/constructions.h"
#include "canvas/declaredfigure.h"
#include "canvas/degenerate.h"
#include "canvas/explainer.h"
#include "canvas/figure.h"

namespace canvas {
class Canvas;
}

namespace study {

using canvas::Point;

// A figure study, run from its example's declaration: the counters (16-bit fields of the form
// that survive Unload and stop at 32767), the construction presses, the hit test after them, the
// observation rule of the releases, REFAIRE and CONTINUER.
class StudyForm : public app::Form {
public:
    // `declaration` has a study and outlives the form.
    StudyForm(int example, const canvas::FigureDeclaration& declaration);

    qint16 clickCount() const { return m_clickCount; }
    qint16 moveCount() const { return m_moveCount; }
    qint16 grabbedPoint() const { return m_figure.grabbedPoint(); }
    // Its points, drags and drawing.
    canvas::Figure& figure() { return m_figure; }
    const canvas::Figure& figure() const { return m_figure; }
    // Lets a test bring the counters near their limit without 32767 presses.
    void setCounters(qint16 clickCount, qint16 moveCount, qint16 grabbedPoint);

    bool drawsFigure() const override { return true; }
    void onLoad() override;

    // What the figure says of itself while its window is open.
    const canvas::Explainer* explainer() const { return m_explainer; }
    void onActivate() override;
    void onButtonClick(const toolkit::ControlId& id) override;
    void onMouseDown(const toolkit::MouseArgs& args) override;

    void onMouseUp(const toolkit::MouseArgs& args) override;

private:
    void start();
    void resetCounters();
    // The release: if a point is grabbed, the figure is cleared, the point moves and the whole
    // figure is drawn again, and the move counts. False when no point is grabbed.
    bool moveGrabbedPoint(Point at);
    void observe();
    void message(const QString& text);
    canvas::Canvas& drawing() const;

    int m_example;
    const canvas::FigureDeclaration& m_declaration;
    const canvas::StudyDeclaration& m_study;
    canvas::Figure m_figure;
    canvas::FigureValues m_values;
    QPointer<canvas::Explainer> m_explainer;
    qint16 m_clickCount = 0;
    qint16 m_moveCount = 0;
};

}  // namespace study
