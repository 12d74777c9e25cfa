// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineF>
#include <QMap>
#include <QPointF>
#include <QStringList>
#include <QTest>
#include <optional>
#include <vector>

#include "app/windowregistry.h"
#include "canvas/canvas.h"
#include "tests/support/program.h"

// The whole program's windows with every drawing operation recorded, and what a figure window
// drew, read back by label and colour.
namespace figuretest {

// A press and a release in a window, in its pixels.
struct Move {
    QPoint press;
    QPoint release;
    Qt::MouseButton button = Qt::LeftButton;
};
using Moves = QList<Move>;

struct Labelled {
    QString label;
    QPointF at;
};
using LabelledPoints = QList<Labelled>;
// Lines expected in each palette colour, in drawing order; 14 is the pen's yellow.
using LinesByColour = QMap<int, QList<QLineF>>;

class Program : public support::Program {
public:
    Program();
    ~Program();

    void play(const QString& name, const Moves& moves);
};

// What a window drew since its last Cls.
class Drawing {
public:
    explicit Drawing(const canvas::Canvas* surface);

    const std::vector<canvas::DrawOp>& ops() const { return m_ops; }
    // Where the last dot carrying this label was drawn.
    std::optional<QPointF> dotOf(const QString& label) const;
    std::vector<QLineF> linesIn(QColor color) const;
    QStringList prints() const;
    // The colour of every line, or of every dot, in drawing order: the palette index.
    QString lineColours() const;
    QString dotColours() const;
    // "(150.000, 100.000) r 72.111 in 14; ..."
    QString circleList() const;

private:
    std::vector<canvas::DrawOp> m_ops;
};

QString toString(QPointF p);
QString toString(const QLineF& l);
bool near(QPointF a, QPointF b, double tolerance = 1e-3);
bool near(const QLineF& a, const QLineF& b, double tolerance = 1e-3);

// Compares the dots of these labels with the drawing.
void verifyPoints(const Drawing& drawing, const LabelledPoints& expected);
// Compares, in order, the lines drawn in each of these colours.
void verifyLines(const Drawing& drawing, const LinesByColour& expected);

}  // namespace figuretest

Q_DECLARE_METATYPE(figuretest::Moves)
Q_DECLARE_METATYPE(figuretest::LabelledPoints)
Q_DECLARE_METATYPE(figuretest::LinesByColour)
