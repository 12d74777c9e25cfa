// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <optional>

#include "app/form.h"
#include "canvas/constructions.h"
#include "canvas/figure.h"

namespace canvas {
class Canvas;
}

namespace study {

using canvas::Point;

// When a study starts over: examples 1 to 4 on their window's Load, 5 and 6 each time their
// window becomes the program's active window.
enum class StudyStart { OnLoad, OnActivate };

// What tells one study window from another, as far as the shared mechanism cares.
struct StudySetup {
    int example = 1;  // its place in the chain
    StudyStart start = StudyStart::OnLoad;
    int constructionPresses = 0;  // presses 1 to this build the figure; later ones grab points
    double tolerance = 4;         // half side of a free point's hit square, in the window's unit
    QString firstMessage;         // what Text1 says when the study starts
    QStringList freePoints;       // their names, in the hit test's order
};

// The mechanism shared by the six figure studies: the counters (16-bit fields of the form that
// survive Unload and stop at 32767), the press dispatch between the step table and the hit test,
// REFAIRE and CONTINUER, and the drawing helpers the steps are written with.
class StudyForm : public app::Form {
public:
    explicit StudyForm(StudySetup setup);

    qint16 clickCount() const { return m_clickCount; }
    qint16 moveCount() const { return m_moveCount; }
    qint16 grabbedPoint() const { return m_figure.grabbedPoint(); }
    // Its points, drags and drawing.
    canvas::Figure& figure() { return m_figure; }
    const canvas::Figure& figure() const { return m_figure; }
    // Lets a test bring the counters near their limit without 32767 presses.
    void setCounters(qint16 clickCount, qint16 moveCount, qint16 grabbedPoint);

    void onLoad() override;
    void onActivate() override;
    void onButtonClick(const toolkit::ControlId& id) override;
    void onMouseDown(const toolkit::MouseArgs& args) override;

protected:
    static constexpr qint16 kMovesBeforeObservation = 10;

    // The row of the step table for this press (1 to constructionPresses).
    virtual void constructionStep(int press, Point at) = 0;
    // A press after the construction: the hit test on the free points.
    virtual void dragPress(Point at);
    // Computes the computed points from the free points and draws the whole figure.
    virtual void redraw() = 0;

    // The free points, in the hit test's order (grabbedPoint k is the k-th, from 1).
    Point point(int index) const { return m_figure.point(index); }
    void setPoint(int index, Point at) { m_figure.setPoint(index, at); }

    // The release-to-move step: if a point is grabbed, clears the surface, moves the point to the
    // release position, redraws and counts the move. False when no point is grabbed.
    bool moveGrabbedPoint(Point at);
    // The release rule of examples 2 to 4: the grabbed point moves, and the tenth move, that one
    // only, writes the observation and shows CONTINUER.
    void moveThenObserveOnTenth(Point at, const QString& observation);
    // What the moves have led the pupil to see, and the way on to the proof.
    void observe(const QString& observation);

    // A construction step's new point: it takes the press position and is dotted with its label.
    void placePoint(int index, Point at, const QString& label);

    // Drawing in the window's unit; no colour means the pen colour.
    void setDrawWidth(int pixels);
    void dot(Point p, const QString& label, std::optional<QColor> color = std::nullopt);
    void segment(Point from, Point to, std::optional<QColor> color = std::nullopt);
    void circle(Point centre, double radius);
    void message(const QString& text);
    void showContinue();

private:
    void start();
    void resetCounters();
    canvas::Canvas& drawing() const;

    StudySetup m_setup;
    canvas::Figure m_figure;
    qint16 m_clickCount = 0;
    qint16 m_moveCount = 0;
};

}  // namespace study
