// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QLineF>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "authoring/authoredexample.h"

// The author's figure worked out at the first places of its free points: what each name, each
// "[AB]" and each "(AB)" stands for, or why it cannot be built.
namespace authoring {

struct PointValue {
    QPointF at;
};
struct LineValue {
    QPointF through;
    QPointF direction;  // never zero
};
struct SegmentValue {
    QPointF from, to;
};
struct CircleValue {
    QPointF centre;
    double radius = 0;
};

using FigureValue = std::variant<PointValue, LineValue, SegmentValue, CircleValue>;

// The point names in a segment's or a line's brackets: "[AB]" is {"A", "B"}, "(A'B1)" is
// {"A'", "B1"}. A name is a capital letter followed by digits and primes.
std::optional<QStringList> pointsInBrackets(const QString& reference, QChar open, QChar close);

class FigureValues {
public:
    // Works out every point and construction at the first places. What cannot be worked out is
    // a finding at the place it is written.
    static FigureValues evaluate(const AuthoredExample& example, Findings& findings);

    bool isPoint(const QString& name) const;
    bool isDeclared(const QString& name) const { return m_declared.contains(name); }
    // What a reference stands for: a declared name, "[AB]" or "(AB)" of known points.
    std::optional<FigureValue> value(const QString& reference) const;
    // Whether a reference names something of the figure, whatever its value at the first places.
    bool names(const QString& reference) const;

private:
    QHash<QString, FigureValue> m_values;
    QSet<QString> m_declared;
    QSet<QString> m_points;
};

// A degenerate situation as the author writes it: "A = B", "A, B, C alignés".
struct SituationTest {
    QStringList points;
    bool aligned = false;  // else: the points coincide
};
std::optional<SituationTest> parseSituation(const QString& when);
// Within half a design pixel, as a pupil's click can put a point.
bool holds(const SituationTest& test, const FigureValues& values);

}  // namespace authoring
