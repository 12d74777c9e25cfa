// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/geometry.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace authoring {
namespace {

// Works out where the objects of an authored figure lie when its free points stand at their first
// places, and answers questions about them afterwards. Evaluation first registers the names, then
// places the free points, then builds the constructions in written order, each from the values
// known by then. References such as "[AB]" are not stored but computed on demand from their two
// end points. Problems are added to the caller's findings, located by their path in the source,
// and evaluation carries on. Degenerate situations are parsed from text on their own and then
// tested against the values.
double cross(QPointF u, QPointF v) {
    return u.x() * v.y() - u.y() * v.x();
}

bool finite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// A quarter turn that keeps the length: (3, 1) gives (-1, 3), and the dot product -3 + 3 is zero.
// A direction that is not zero stays so.
QPointF perpendicular(QPointF d) {
    return {-d.y(), d.x()};
}

// Outcome of one attempt at a construction. A success leaves `why` empty, which is how the caller
// recognises a value that was built but then rejected as not finite.
struct Built {
    std::optional<FigureValue> value;
    QString why;  // when it cannot be built at these places
};

}  // namespace

std::optional<QStringList> pointsInBrackets(const QString& reference, QChar open, QChar close) {
    // Two brackets and two names take at least four characters. The length is tested first, so
    // front() and back() are not called on an empty string.
    if (reference.size() < 4 || reference.front() != open || reference.back() != close)
        return std::nullopt;
    static const QRegularExpression pointName(QStringLiteral("[A-Z][0-9']*"));
    const QString inside = reference.mid(1, reference.size() - 2);
    QStringList names;
    qsizetype at = 0;
    while (at < inside.size()) {
        // The match must begin exactly at `at`, so a space or a small letter between names ends
        // the parse with nothing. For "(A'B1)" the inside is "A'B1": the first match takes "A'",
        // the second starts at 2 and takes "B1". The pattern needs a capital, so each match moves
        // `at` forward.
        const QRegularExpressionMatch m =
            pointName.match(inside, at, QRegularExpression::NormalMatch,
                            QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            return std::nullopt;
        names.append(m.captured());
        at += m.capturedLength();
    }
    // One name, or three as in "[ABC]", is refused, so callers can read at(0) and at(1) without
    // checking the size.
    if (names.size() != 2)
        return std::nullopt;
    return names;
}

// Tells that the name was declared as a point, not that it has a place: a point whose construction
// failed still answers true.
bool FigureValues::isPoint(const QString& name) const {
    return m_points.contains(name);
}

std::optional<FigureValue> FigureValues::value(const QString& reference) const {
    // A stored value wins; the bracket forms are tried only when the whole reference is not a key.
    if (const auto it = m_values.constFind(reference); it != m_values.constEnd())
        return *it;
    for (const auto& [open, close] : {std::pair{u'[', u']'}, std::pair{u'(', u')'}}) {
        const auto ends = pointsInBrackets(reference, QChar(open), QChar(close));
        if (!ends || !isPoint(ends->at(0)) || !isPoint(ends->at(1)))
            continue;
        const auto a = m_values.constFind(ends->at(0));
        const auto b = m_values.constFind(ends->at(1));
        // A point declared but not yet placed leaves its segments and lines without a value.
        // During evaluate() this is how a construction fails when it comes before what it needs.
        if (a == m_values.constEnd() || b == m_values.constEnd())
            return std::nullopt;
        const QPointF p = std::get<PointValue>(*a).at, q = std::get<PointValue>(*b).at;
        if (open == u'[')
            return SegmentValue{p, q};
        // Points at the same place give no direction, so there is no line, while the segment above
        // is still returned. QPointF compares approximately, so points that nearly coincide are
        // refused too.
        if (p == q)
            return std::nullopt;
        return LineValue{p, q - p};
    }
    return std::nullopt;
}

// Looks at declarations and not at values: "(AB)" is named even when A and B coincide and value()
// returns nothing for it.
bool FigureValues::names(const QString& reference) const {
    if (m_declared.contains(reference))
        return true;
    for (const auto& [open, close] : {std::pair{u'[', u']'}, std::pair{u'(', u')'}})
        if (const auto ends = pointsInBrackets(reference, QChar(open), QChar(close)))
            return isPoint(ends->at(0)) && isPoint(ends->at(1));
    return false;
}

FigureValues FigureValues::evaluate(const AuthoredExample& example, Findings& findings) {
    FigureValues values;
    const SourceFile& file = example.source;
    const Figure& figure = example.figure;
    // Records a name once: a second use is reported and leaves the first declaration as it was. An
    // empty name is passed over without a finding.
    const auto declare = [&](const QString& name, const QString& path, bool point) {
        if (name.isEmpty())
            return;
        if (values.m_declared.contains(name)) {
            findings.push_back(
                file.at(path, QStringLiteral("le nom « %1 » est déjà pris").arg(name)));
            return;
        }
        // Reported but still recorded below, so that references to this name are not reported as
        // unknown as well.
        if (name.contains(QLatin1Char('[')) || name.contains(QLatin1Char('(')))
            findings.push_back(file.at(
                path,
                QStringLiteral("« %1 » : un nom ne contient ni crochet ni parenthèse").arg(name)));
        values.m_declared.insert(name);
        if (point)
            values.m_points.insert(name);
    };
    // pointsInBrackets() accepts no other form of name, so a point called "a" could not be an end
    // of a segment or a line.
    static const QRegularExpression pointName(QStringLiteral("^[A-Z][0-9']*$"));
    // Both loops register names before anything is computed, so names() answers the same way
    // whatever the written order.
    for (const FreePoint& p : figure.points) {
        if (!p.name.isEmpty() && !pointName.match(p.name).hasMatch())
            findings.push_back(file.at(p.written.path + QStringLiteral("/nom"),
                                       QStringLiteral("« %1 » : un point se nomme par une "
                                                      "majuscule, suivie de chiffres ou de « ' »")
                                           .arg(p.name)));
        declare(p.name, p.written.path, true);
    }
    for (const Construction& c : figure.constructions) {
        // These are the kinds for which build() returns a PointValue, and the two must agree: a
        // kind left out here would not pass isPoint(), and so could not be an end in "[AB]" or
        // "(AB)".
        const bool point = c.kind == ConstructionKind::Midpoint ||
                           c.kind == ConstructionKind::SymmetricPoint ||
                           c.kind == ConstructionKind::Intersection ||
                           c.kind == ConstructionKind::FootOfPerpendicular;
        if (point && !c.name.isEmpty() && !pointName.match(c.name).hasMatch())
            findings.push_back(file.at(c.written.path + QStringLiteral("/nom"),
                                       QStringLiteral("« %1 » est un point : il se nomme par une "
                                                      "majuscule")
                                           .arg(c.name)));
        declare(c.name, c.written.path, point);
    }

    // Every input must name something; a construction is worked out once its inputs are.
    const auto point = [&](const QString& r) -> std::optional<QPointF> {
        const auto v = values.value(r);
        if (v && std::holds_alternative<PointValue>(*v))
            return std::get<PointValue>(*v).at;
        return std::nullopt;
    };
    // Like the helper for points, gives nothing both for a reference without a value and for one
    // of another kind, so build() has a single message for the two.
    const auto line = [&](const QString& r) -> std::optional<LineValue> {
        const auto v = values.value(r);
        if (v && std::holds_alternative<LineValue>(*v))
            return std::get<LineValue>(*v);
        return std::nullopt;
    };
    // Works out one construction from the values known so far and leaves storing it to the caller.
    // QStringList::value() gives an empty string past the end of the list, so a missing input is
    // looked up as an empty reference instead of being indexed out of range.
    const auto build = [&](const Construction& c) -> Built {
        const QStringList& in = c.inputs;
        switch (c.kind) {
            case ConstructionKind::Midpoint: {
                const auto v = values.value(in.value(0));
                if (!v || !std::holds_alternative<SegmentValue>(*v))
                    return {{}, QStringLiteral("le milieu se prend d'un segment : « [AB] »")};
                const auto s = std::get<SegmentValue>(*v);
                return {PointValue{(s.from + s.to) / 2}, {}};
            }
            case ConstructionKind::PerpendicularThrough:
            case ConstructionKind::ParallelThrough: {
                const auto d = line(in.value(0));
                const auto p = point(in.value(1));
                if (!d || !p)
                    return {{}, QStringLiteral("il faut une droite, puis un point")};
                // The new line passes through the given point in both cases; a parallel keeps the
                // direction, a perpendicular turns it.
                const QPointF dir = c.kind == ConstructionKind::ParallelThrough
                                        ? d->direction
                                        : perpendicular(d->direction);
                return {LineValue{*p, dir}, {}};
            }
            case ConstructionKind::PerpendicularBisector: {
                const auto v = values.value(in.value(0));
                if (!v || !std::holds_alternative<SegmentValue>(*v))
                    return {{}, QStringLiteral("la médiatrice se prend d'un segment : « [AB] »")};
                const auto s = std::get<SegmentValue>(*v);
                // Coincident ends would give the bisector a zero direction. The midpoint above has
                // no such limit.
                if (s.from == s.to)
                    return {{}, QStringLiteral("les extrémités du segment sont confondues")};
                // For ends at (0, 0) and (4, 0), the line passes through (2, 0) with direction (0,
                // 4).
                return {LineValue{(s.from + s.to) / 2, perpendicular(s.to - s.from)}, {}};
            }
            case ConstructionKind::SymmetricPoint: {
                const auto p = point(in.value(0));
                const auto o = point(in.value(1));
                if (!p || !o)
                    return {{}, QStringLiteral("il faut deux points")};
                // The second input is the centre: (1, 2) about (3, 3) gives (5, 4).
                return {PointValue{2 * *o - *p}, {}};
            }
            case ConstructionKind::Circle: {
                const auto o = point(in.value(0));
                const auto p = point(in.value(1));
                if (!o || !p)
                    return {{}, QStringLiteral("il faut un centre et un point")};
                const double r = std::hypot(p->x() - o->x(), p->y() - o->y());
                if (r == 0)
                    return {{}, QStringLiteral("le cercle a un rayon nul")};
                return {CircleValue{*o, r}, {}};
            }
            case ConstructionKind::Intersection: {
                const auto d = line(in.value(0));
                const auto e = line(in.value(1));
                if (!d || !e)
                    return {{}, QStringLiteral("il faut deux droites")};
                // The cross product of the directions is zero when they are parallel, which covers
                // a line crossed with itself; the division below needs it to be something else.
                const double den = cross(d->direction, e->direction);
                if (den == 0)
                    return {{}, QStringLiteral("les deux droites sont parallèles")};
                // Solves for the position along the first line. With (0, 0) and direction (2, 2),
                // then (4, 0) and direction (-1, 1), den is 2 + 2 = 4 and t is 4 / 4 = 1, so the
                // lines meet at (2, 2).
                const double t = cross(e->through - d->through, e->direction) / den;
                return {PointValue{d->through + t * d->direction}, {}};
            }
            case ConstructionKind::FootOfPerpendicular: {
                const auto p = point(in.value(0));
                const auto d = line(in.value(1));
                if (!p || !d)
                    return {{}, QStringLiteral("il faut un point, puis une droite")};
                // Dividing by the squared length makes the result independent of how long the
                // direction is. For the point (3, 5) and the line through (0, 0) with direction
                // (2, 0), n is 4, t is 6 / 4 = 1.5 and the foot is (3, 0).
                const double n = QPointF::dotProduct(d->direction, d->direction);
                const double t = QPointF::dotProduct(*p - d->through, d->direction) / n;
                return {PointValue{d->through + t * d->direction}, {}};
            }
            case ConstructionKind::Line: {
                const auto v = values.value(in.value(0));
                if (!v || !std::holds_alternative<LineValue>(*v))
                    return {{}, QStringLiteral("une droite se nomme par deux points : « (AB) »")};
                return {*v, {}};
            }
        }
        return {};
    };

    // Points not bound to a line come first, since lines such as "(AB)" are computed from them.
    for (const FreePoint& p : figure.points)
        if (p.onLine.isEmpty() && !p.name.isEmpty())
            values.m_values.insert(p.name, PointValue{p.place});

    // In written order, each free point on a line as soon as its line is known; what refers to
    // a later or unknown name is said, never waited for.
    const auto placeOnLines = [&]() {
        for (const FreePoint& p : figure.points) {
            if (p.onLine.isEmpty() || values.m_values.contains(p.name))
                continue;
            if (const auto d = line(p.onLine)) {
                // The written place need not lie on the line: it is projected there, as for the
                // foot of a perpendicular.
                const double n = QPointF::dotProduct(d->direction, d->direction);
                const double t = QPointF::dotProduct(p.place - d->through, d->direction) / n;
                values.m_values.insert(p.name, PointValue{d->through + t * d->direction});
            }
        }
    };
    placeOnLines();
    for (const Construction& c : figure.constructions) {
        for (qsizetype i = 0; i < c.inputs.size(); ++i)
            if (!values.names(c.inputs[i]) && !c.inputs[i].isEmpty())
                findings.push_back(file.at(
                    c.written.path, QStringLiteral("« %1 » : « %2 » n'est pas un objet de la "
                                                   "figure (ou il est déclaré plus loin)")
                                        .arg(c.name, c.inputs[i])));
        const Built built = build(c);
        // A value can be built and still be unusable, when large coordinates or a tiny divisor
        // overflow. A line also needs a direction other than zero, because intersections and
        // projections divide by quantities taken from it.
        bool sound = built.value.has_value();
        if (sound)
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, PointValue>)
                        sound = finite(v.at);
                    else if constexpr (std::is_same_v<V, LineValue>)
                        sound =
                            finite(v.through) && finite(v.direction) && v.direction != QPointF();
                    else if constexpr (std::is_same_v<V, CircleValue>)
                        sound = finite(v.centre) && std::isfinite(v.radius);
                },
                *built.value);
        // A rejected value is not stored, so whatever depends on it fails in turn and gets its own
        // finding.
        if (sound && !c.name.isEmpty())
            values.m_values.insert(c.name, *built.value);
        else if (!c.name.isEmpty())
            findings.push_back(file.at(
                c.written.path,
                QStringLiteral("« %1 » ne se construit pas aux premières places des points : %2")
                    .arg(c.name,
                         built.why.isEmpty() ? QStringLiteral("valeur infinie") : built.why)));
        // The construction just stored may be the line a free point is waiting for, and the next
        // construction may need that point.
        placeOnLines();
    }
    // No more values will come, so a bound point still without one has a line that never became
    // known.
    for (const FreePoint& p : figure.points)
        if (!p.onLine.isEmpty() && !values.m_values.contains(p.name))
            findings.push_back(file.at(p.written.path + QStringLiteral("/sur"),
                                       QStringLiteral("« %1 » : « %2 » n'est pas une droite de la "
                                                      "figure")
                                           .arg(p.name, p.onLine)));
    return values;
}

std::optional<SituationTest> parseSituation(const QString& when) {
    // Spaces around the names are ignored, "A, B et C" is accepted as well as commas, and the
    // accent of "alignés" may be missing. The flag goes with the number of names, two when false
    // and three when true, and holds() indexes the points on that basis.
    static const QRegularExpression equal(
        QStringLiteral("^\\s*([A-Z][0-9']*)\\s*=\\s*([A-Z][0-9']*)\\s*$"));
    static const QRegularExpression aligned(
        QStringLiteral("^\\s*([A-Z][0-9']*)\\s*,\\s*([A-Z][0-9']*)\\s*(?:,|et)\\s*([A-Z][0-9']*)"
                       "\\s+align(?:é|e)s\\s*$"));
    if (const auto m = equal.match(when); m.hasMatch())
        return SituationTest{{m.captured(1), m.captured(2)}, false};
    if (const auto m = aligned.match(when); m.hasMatch())
        return SituationTest{{m.captured(1), m.captured(2), m.captured(3)}, true};
    return std::nullopt;
}

bool holds(const SituationTest& test, const FigureValues& values) {
    std::vector<QPointF> p;
    for (const QString& name : test.points) {
        const auto v = values.value(name);
        // A name without a place makes the situation false instead of raising an error.
        if (!v || !std::holds_alternative<PointValue>(*v))
            return false;
        p.push_back(std::get<PointValue>(*v).at);
    }
    if (!test.aligned)
        return QLineF(p[0], p[1]).length() < 0.5;
    // The cross product is the area of a parallelogram; divided by the longer side from the first
    // point, it gives the distance of the remaining point from that side's line. For (0, 0), (100,
    // 0) and (50, 0.4) this is 40 / 100 = 0.4, so they count as aligned. A base of zero means that
    // the three points coincide, which also counts and avoids the division.
    const double base = std::max(QLineF(p[0], p[1]).length(), QLineF(p[0], p[2]).length());
    return base == 0 || std::abs(cross(p[1] - p[0], p[2] - p[0])) / base < 0.5;
}

}  // namespace authoring
