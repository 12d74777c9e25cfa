// SPDX-License-Identifier: GPL-3.0-or-later
#include "figureprobe.h"

#include <QWindow>
#include <cmath>

namespace figuretest {

// The switch belongs to the Canvas class, not to one canvas, so it has to be on before a window
// whose operations are to be read draws anything.
Program::Program() {
    canvas::Canvas::setRecording(true);
}

// This turns recording off whatever its state was before, so with two of these objects alive the
// first to go would stop it for the other.
Program::~Program() {
    canvas::Canvas::setRecording(false);
}

void Program::play(const QString& name, const Moves& moves) {
    for (const Move& move : moves) {
        press(name, move.press, move.button);
        release(name, move.release, move.button);
    }
}

Drawing::Drawing(const canvas::Canvas* surface) {
    if (!surface)
        return;
    // m_ops is the object's own list, so later drawing does not reach it: build a new Drawing
    // after each step to be checked. A null surface leaves it empty, and the readers then find
    // nothing.
    m_ops = surface->recordedSinceCls();
}

std::optional<QPointF> Drawing::dotOf(const QString& label) const {
    std::optional<QPointF> found;
    // A label belongs to a dot only when its Print directly follows the PSet, hence the start at
    // 1. The scan goes on after a match, so for a label drawn twice the later dot wins.
    for (std::size_t i = 1; i < m_ops.size(); ++i)
        if (m_ops[i].kind == canvas::DrawOp::Kind::Print && m_ops[i].text == label &&
            m_ops[i - 1].kind == canvas::DrawOp::Kind::PSet)
            found = m_ops[i - 1].from;
    return found;
}

std::vector<QLineF> Drawing::linesIn(QColor color) const {
    std::vector<QLineF> lines;
    for (const canvas::DrawOp& op : m_ops)
        if (op.kind == canvas::DrawOp::Kind::Line && op.color == color)
            lines.emplace_back(op.from, op.to);
    return lines;
}

QStringList Drawing::prints() const {
    QStringList texts;
    for (const canvas::DrawOp& op : m_ops)
        if (op.kind == canvas::DrawOp::Kind::Print)
            texts << op.text;
    return texts;
}

namespace {

QString paletteIndex(const QColor& color) {
    for (int i = 0; i < 16; ++i)
        if (color == canvas::qbColor(i))
            return QString::number(i);
    return color.name();
}

QString coloursOf(const std::vector<canvas::DrawOp>& ops, canvas::DrawOp::Kind kind) {
    QStringList names;
    for (const canvas::DrawOp& op : ops)
        if (op.kind == kind)
            names << paletteIndex(op.color);
    return names.join(QLatin1Char(' '));
}

}  // namespace

QString Drawing::lineColours() const {
    return coloursOf(m_ops, canvas::DrawOp::Kind::Line);
}

QString Drawing::dotColours() const {
    return coloursOf(m_ops, canvas::DrawOp::Kind::PSet);
}

QString Drawing::circleList() const {
    QStringList circles;
    for (const canvas::DrawOp& op : m_ops)
        if (op.kind == canvas::DrawOp::Kind::Circle)
            circles << toString(op.from) + QStringLiteral(" r %1 in ").arg(op.radius, 0, 'f', 3) +
                           paletteIndex(op.color);
    return circles.join(QStringLiteral("; "));
}

QString toString(QPointF p) {
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'f', 3).arg(p.y(), 0, 'f', 3);
}

QString toString(const QLineF& l) {
    return toString(l.p1()) + QStringLiteral(" to ") + toString(l.p2());
}

// Each axis is compared alone: points 0.0009 apart on both axes pass at 0.001 though they lie
// about 0.0013 apart. A NaN coordinate fails.
bool near(QPointF a, QPointF b, double tolerance) {
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// The ends are matched in order, so a line drawn from its other end does not count as near.
bool near(const QLineF& a, const QLineF& b, double tolerance) {
    return near(a.p1(), b.p1(), tolerance) && near(a.p2(), b.p2(), tolerance);
}

void verifyPoints(const Drawing& drawing, const LabelledPoints& expected) {
    for (const Labelled& point : expected) {
        const std::optional<QPointF> at = drawing.dotOf(point.label);
        // A failed check returns from this function only, before the empty optional is read below;
        // the calling test goes on.
        QVERIFY2(at, qPrintable(QStringLiteral("no dot labelled \"%1\"").arg(point.label)));
        QVERIFY2(near(*at, point.at),
                 qPrintable(QStringLiteral("\"%1\" at %2, expected %3")
                                .arg(point.label, toString(*at), toString(point.at))));
    }
}

void verifyLines(const Drawing& drawing, const LinesByColour& expected) {
    // Only the colours listed are checked. A colour with an empty list demands that no line was
    // drawn in it.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const int color = it.key();
        const std::vector<QLineF> lines = drawing.linesIn(canvas::qbColor(color));
        QStringList drawn;
        for (const QLineF& l : lines)
            drawn << toString(l);
        const QString all = drawn.join(QStringLiteral("; "));
        // The counts must agree before the loop below indexes lines by the expected positions.
        QVERIFY2(lines.size() == std::size_t(it->size()),
                 qPrintable(QStringLiteral("lines in colour %1: %2").arg(color).arg(all)));
        for (qsizetype i = 0; i < it->size(); ++i)
            QVERIFY2(near(lines[std::size_t(i)], it->at(i)),
                     qPrintable(QStringLiteral("line %1 in colour %2 expected %3; drawn: %4")
                                    .arg(i)
                                    .arg(color)
                                    .arg(toString(it->at(i)), all)));
    }
}

}  // namespace figuretest
