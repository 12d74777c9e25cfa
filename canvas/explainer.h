// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "canvas/degenerate.h"
#include "canvas/explainerroom.h"
#include "canvas/figureobjects.h"

namespace canvas {

class Canvas;

// How wide the sentence that says what has gone wrong may be: as wide as a companion figure
// (UnderHint), or a column of a study's wide surface (Quietest). Either way it stands where it
// covers no point, label, lit object or control, and as little of the drawing as it can.
enum class SentencePlace { UnderHint, Quietest };

// What a figure says of itself on its surface, above the drawing and without touching it: the
// objects a text names, lit while the pupil is on the text, and the sentence that explains a
// degenerate figure, said to a screen reader as it appears. Both follow every change of the
// figure. It lives as a child of the surface.
class Explainer : public QObject {
    Q_OBJECT
public:
    // The figure's conditions, given where it is seen; nothing while it is sound.
    using Conditions = std::function<Check(const Frame&)>;

    static constexpr int kLitLayer = 10;
    static constexpr int kSentenceLayer = 20;

    Explainer(Canvas& surface, int example, Conditions conditions, SentencePlace place);

    // Lights the objects of these names that the figure shows; an empty list puts them out.
    void light(const QStringList& objects);
    const std::vector<FigureObject>& lit() const { return m_lit; }
    const std::optional<QString>& sentence() const { return m_sentence; }
    // Where the sentence stands, in widget pixels (empty without one).
    QRectF sentenceBox() const { return m_sentence ? m_sentenceBox : QRectF(); }

    // Checks the figure again and follows its objects where they are now.
    void refresh();

    // The colour of what is lit: it stands out on the black of every figure and is none of the
    // figures' own inks.
    static QColor litColour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Sentence { Placed, LeftForNow };
    void relight(Sentence sentence);
    void recheck();
    // Stands the sentence where it hides least of what is now drawn and lit.
    void placeSentence();

    Canvas& m_surface;
    int m_example;
    Conditions m_conditions;
    SentencePlace m_place;
    QStringList m_names;
    std::vector<FigureObject> m_lit;
    std::optional<QString> m_sentence;
    QRectF m_sentenceBox;
    InkMap m_ink;  // of the drawing the sentence was last checked against
    std::optional<QString> m_plainDescription;  // the surface's own, while something is lit
};

// Frame of a surface: one design pixel and the visible area, in its unit.
Frame frameOf(const Canvas& surface);

// Draws lit objects (see canvas::lit), leaving the rectangles `uncovered` as they are.
void paintLit(OverlayPainter& painter, const std::vector<FigureObject>& objects,
              std::span<const QRectF> uncovered = {});

}  // namespace canvas
