// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/figureobjects.h"

#include <cmath>

#include "canvas/constructions.h"

namespace canvas {
namespace {

// Distance from p to the line through a and b, or to the segment [ab].
enum class Extent { WholeLine, Segment };
// Finds in a recorded drawing the object that a name stands for, and words such names in French
// for speech. findObject reads the form of the name and looks its letters up in the positions
// labelledPoints collects; bisectors, circles, segments and lines are then searched among the
// drawn operations from last to first, while points and angles are built from labelled positions
// alone. A name that cannot be matched gives an empty result. spokenName works on the name only
// and needs no drawing.
double distanceTo(QPointF p, QPointF a, QPointF b, Extent extent) {
    const QPointF ab = b - a;
    const double l2 = QPointF::dotProduct(ab, ab);
    // When a and b coincide there is no direction to project on, and the division below would be
    // by zero.
    if (l2 == 0)
        return length(p - a);
    // t is the place of p's projection along ab, 0 at a and 1 at b. For p (3, 4), a (0, 0) and b
    // (2, 0), t is 1.5: the line is 4 away, but for the segment t is cut to 1 and the distance is
    // about 4.12.
    double t = QPointF::dotProduct(p - a, ab) / l2;
    if (extent == Extent::Segment)
        t = std::clamp(t, 0.0, 1.0);
    return length(p - (a + t * ab));
}

// Two letters of a name as points of the drawing: "AB" in "[AB]", "(AB)", "médiatrice [AB]".
std::optional<std::pair<QPointF, QPointF>> pairOf(const QString& letters,
                                                  const std::map<QString, QPointF>& points) {
    if (letters.size() != 2)
        return std::nullopt;
    const auto p = points.find(letters.left(1)), q = points.find(letters.mid(1));
    if (p == points.end() || q == points.end())
        return std::nullopt;
    return std::pair{p->second, q->second};
}

bool isLine(const DrawOp& op) {
    // A line whose ends coincide has no direction, so the searches pass over it.
    return op.kind == DrawOp::Kind::Line && op.from != op.to;
}

}  // namespace

std::map<QString, QPointF> labelledPoints(std::span<const DrawOp> drawing) {
    std::map<QString, QPointF> points;
    // Writing the bound as k + 1 keeps it right for an empty drawing, where size() - 1 would wrap
    // round to a huge number.
    for (std::size_t k = 0; k + 1 < drawing.size(); ++k) {
        const DrawOp& dot = drawing[k];
        const DrawOp& label = drawing[k + 1];
        // Only a dot immediately followed by a text makes a labelled point; a text printed on its
        // own, or after anything else, names nothing.
        if (dot.kind != DrawOp::Kind::PSet || label.kind != DrawOp::Kind::Print)
            continue;
        QString name = label.text.trimmed();
        // A zero is stored under the letter O, so a name such as "[OA]" finds the point either
        // way.
        if (name == QLatin1String("0"))
            name = QStringLiteral("O");
        // A later dot with the same label replaces the earlier one, so the map holds the latest
        // position.
        if (!name.isEmpty())
            points[name] = dot.from;
    }
    return points;
}

std::optional<FigureObject> findBisector(QPointF p, QPointF q, std::span<const DrawOp> drawing,
                                         double tolerance) {
    // The latest one drawn: a figure may draw a bisector again over itself.
    for (auto it = drawing.rbegin(); it != drawing.rend(); ++it) {
        const DrawOp& op = *it;
        if (!isLine(op))
            continue;
        // Two distinct points at equal distances from p and q fix the perpendicular bisector, so
        // testing both ends is enough. The tolerance grows only for distances beyond 1e9: at 1e10
        // it is ten times as large, to allow for rounding in far ends.
        const auto equidistant = [&](QPointF e) {
            const double dp = length(e - p), dq = length(e - q);
            return std::abs(dp - dq) <= tolerance * std::max(1.0, std::max(dp, dq) * 1e-9);
        };
        if (equidistant(op.from) && equidistant(op.to))
            return FigureObject{FigureObject::Kind::Line, op.from, op.to, {}, 0};
    }
    return std::nullopt;
}

std::optional<FigureObject> findCircle(QPointF centre, std::span<const DrawOp> drawing,
                                       double tolerance) {
    for (auto it = drawing.rbegin(); it != drawing.rend(); ++it)
        if (it->kind == DrawOp::Kind::Circle && length(it->from - centre) <= tolerance)
            return FigureObject{FigureObject::Kind::Circle, it->from, {}, {}, std::abs(it->radius)};
    return std::nullopt;
}

std::optional<FigureObject> findThrough(QPointF p, QPointF q, FigureObject::Kind kind,
                                        std::span<const DrawOp> drawing, double tolerance) {
    // Points this close together fix no direction, and many unrelated lines could pass through
    // both.
    if (length(p - q) <= tolerance)
        return std::nullopt;
    const bool segment = kind == FigureObject::Kind::Segment;
    // For a segment both points must lie on the drawn stroke itself, though it may run past them.
    // For a line they need only lie on its extension, and the length test below decides.
    const Extent extent = segment ? Extent::Segment : Extent::WholeLine;
    for (auto it = drawing.rbegin(); it != drawing.rend(); ++it) {
        const DrawOp& op = *it;
        if (!isLine(op) || distanceTo(p, op.from, op.to, extent) > tolerance ||
            distanceTo(q, op.from, op.to, extent) > tolerance)
            continue;
        // A segment lights from one end to the other; a line as far as the figure draws it.
        if (segment)
            return FigureObject{FigureObject::Kind::Segment, p, q, {}, 0};
        // The figure draws a line from edge to edge, never a mere side.
        if (length(op.to - op.from) > length(q - p) + tolerance)
            return FigureObject{FigureObject::Kind::Line, op.from, op.to, {}, 0};
    }
    return std::nullopt;
}

std::optional<FigureObject> findObject(const QString& name, std::span<const DrawOp> drawing,
                                       double tolerance) {
    using Kind = FigureObject::Kind;
    static const QString kBisector = QStringLiteral("médiatrice [");
    static const QString kCircle = QStringLiteral("cercle ");
    static const QString kAngle = QStringLiteral("angle ");
    const std::map<QString, QPointF> points = labelledPoints(drawing);

    if (name.startsWith(kBisector) && name.endsWith(u']')) {
        const auto ends = pairOf(name.mid(kBisector.size(), 2), points);
        // The name must be the prefix, two letters and the closing bracket: "médiatrice [AB]" has
        // 12 + 3 = 15 characters. A longer one is refused instead of being read by its first two
        // letters.
        if (!ends || name.size() != kBisector.size() + 3)
            return std::nullopt;
        return findBisector(ends->first, ends->second, drawing, tolerance);
    }
    if (name.startsWith(kCircle)) {
        // Everything after the prefix is the centre's label, so it may be longer than one letter.
        const auto centre = points.find(name.mid(kCircle.size()));
        if (centre == points.end())
            return std::nullopt;
        return findCircle(centre->second, drawing, tolerance);
    }
    if (name.startsWith(kAngle)) {
        const QString letters = name.mid(kAngle.size());
        if (letters.size() != 3)
            return std::nullopt;
        const auto x = points.find(letters.left(1)), y = points.find(letters.mid(1, 1)),
                   z = points.find(letters.mid(2, 1));
        if (x == points.end() || y == points.end() || z == points.end())
            return std::nullopt;
        // The middle letter is the vertex and goes into the second position, from which both arms
        // are lit. No drawn line is needed, and the angle itself is not measured.
        return FigureObject{Kind::RightAngle, x->second, y->second, z->second, 0};
    }
    const bool segment = name.startsWith(u'[') && name.endsWith(u']');
    const bool line = name.startsWith(u'(') && name.endsWith(u')');
    // Four characters are two brackets round two letters. A bracketed name of another length falls
    // through to the search for a point of exactly that name.
    if ((segment || line) && name.size() == 4) {
        const auto ends = pairOf(name.mid(1, 2), points);
        if (!ends)
            return std::nullopt;
        return findThrough(ends->first, ends->second, segment ? Kind::Segment : Kind::Line, drawing,
                           tolerance);
    }
    if (const auto p = points.find(name); p != points.end())
        return FigureObject{Kind::Point, p->second, {}, {}, 0};
    return std::nullopt;
}

QString spokenName(const QString& object) {
    // Unlike the prefix in findObject, this one stops before the bracket, which therefore stays in
    // the result: "médiatrice [AB]" becomes "la médiatrice de [AB]".
    static const QString kBisector = QStringLiteral("médiatrice ");
    static const QString kCircle = QStringLiteral("cercle ");
    static const QString kAngle = QStringLiteral("angle ");
    if (object.startsWith(kBisector))
        return QStringLiteral("la médiatrice de ") + object.mid(kBisector.size());
    if (object.startsWith(kCircle))
        return QStringLiteral("le cercle de centre ") + object.mid(kCircle.size());
    if (object.startsWith(kAngle))
        return QStringLiteral("l'angle droit ") + object.mid(kAngle.size());
    if (object.startsWith(u'['))
        return QStringLiteral("le segment ") + object;
    if (object.startsWith(u'('))
        return QStringLiteral("la droite ") + object;
    // Whatever matches no other form is spoken as a point, without checking that such a point
    // exists.
    return QStringLiteral("le point ") + object;
}

}  // namespace canvas
