// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/description.h"

#include <QLineF>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "canvas/figureobjects.h"

namespace canvas {
namespace {

// Turns a recorded drawing into one French description. Labelled points are collected in name
// order, each pair of one-letter points is tested for a bisector, a line or a segment, and three
// segments that close are merged into a triangle. Circles are then looked for around each labelled
// point, and the phrases are joined with " ; ". The geometric tests share the caller's tolerance.
// The order matters: the table of sides must be full before triangles are taken from it, and
// triangles must be taken before the remaining segments are listed.
double distanceToLine(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // Coincident ends give no direction, so the distance to that single point is used and the
    // division below never sees zero.
    if (length == 0)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    // The cross product is the area of the parallelogram on d and p - a, and dividing by its base
    // gives the height. With a = (0,0), b = (4,0), p = (1,3): |4 * 3 - 0 * 1| / 4 = 3.
    return std::abs(d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / length;
}

QString plural(const QString& one, const QString& many, const QStringList& items) {
    return (items.size() == 1 ? one : many) + QLatin1Char(' ') + frenchList(items);
}

}  // namespace

// An empty list gives an empty string and a single item comes back unchanged, so the last item is
// split off only when there are at least two.
QString frenchList(const QStringList& items) {
    if (items.size() <= 1)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") +
           items.last();
}

QString describeFigure(std::span<const DrawOp> drawing, double tolerance) {
    using Kind = FigureObject::Kind;
    const std::map<QString, QPointF> labelled = labelledPoints(drawing);
    if (labelled.empty())
        return QStringLiteral("figure vide");
    QStringList names;
    std::vector<QPointF> at;
    for (const auto& [name, position] : labelled) {
        names << name;
        at.push_back(position);
    }
    const auto n = std::size_t(names.size());

    // Pairs by their points' indices, in the order of the names: every pair asked once. Only
    // one-letter names make a pair, as in the texts' "[AB]".
    std::vector<char> segment(n * n, 0);
    // Only cells with i < j are ever filled, so callers must pass the smaller index first.
    const auto side = [&](std::size_t i, std::size_t j) -> char& { return segment[i * n + j]; };
    QStringList lines, bisectors, circles;
    std::vector<FigureObject> bisectorObjects;
    const auto pairName = [&](char open, std::size_t i, std::size_t j, char close) {
        QString pair = names[qsizetype(i)] + names[qsizetype(j)];
        pair.prepend(QLatin1Char(open)).append(QLatin1Char(close));
        return pair;
    };
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (names[qsizetype(i)].size() != 1 || names[qsizetype(j)].size() != 1)
                continue;
            if (const auto b = findBisector(at[i], at[j], drawing, tolerance)) {
                bisectors << pairName('[', i, j, ']');
                bisectorObjects.push_back(*b);
            }
            // A line takes precedence over a segment on the same pair, so such a pair is listed
            // once and cannot be the side of a triangle.
            if (findThrough(at[i], at[j], Kind::Line, drawing, tolerance))
                lines << pairName('(', i, j, ')');
            else if (findThrough(at[i], at[j], Kind::Segment, drawing, tolerance))
                side(i, j) = 1;
        }
    }
    // Three sides that close: a triangle. A side belongs to one triangle only, so that the
    // segments from a centre to the vertices stay segments.
    QStringList triangles;
    // With all six segments between A, B, C and O drawn, ABC is found first and clears its three
    // sides; ABO then lacks [AB], and [AO], [BO] and [CO] remain as segments.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k) {
                if (!side(i, j) || !side(j, k) || !side(i, k))
                    continue;
                triangles << names[qsizetype(i)] + names[qsizetype(j)] + names[qsizetype(k)];
                side(i, j) = side(j, k) = side(i, k) = 0;
            }
    QStringList segments;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (side(i, j))
                segments << pairName('[', i, j, ']');
    // Names of any length can be centres here, unlike in the pairs above. The centre itself is
    // left out of the points the circle passes through.
    for (std::size_t c = 0; c < n; ++c) {
        const auto circle = findCircle(at[c], drawing, tolerance);
        if (!circle)
            continue;
        QStringList through;
        for (std::size_t k = 0; k < n; ++k)
            if (k != c && std::abs(QLineF(at[k], circle->a).length() - circle->radius) <= tolerance)
                through << names[qsizetype(k)];
        circles << QStringLiteral("cercle de centre ") + names[qsizetype(c)] +
                       (through.isEmpty() ? QString()
                                          : QStringLiteral(" passant par ") + frenchList(through));
    }

    QStringList parts{plural(QStringLiteral("point"), QStringLiteral("points"), names)};
    for (const QString& t : triangles)
        parts << QStringLiteral("triangle ") + t;
    if (!segments.isEmpty())
        parts << plural(QStringLiteral("segment"), QStringLiteral("segments"), segments);
    if (!lines.isEmpty())
        parts << plural(QStringLiteral("droite"), QStringLiteral("droites"), lines);
    if (!bisectors.isEmpty()) {
        parts << plural(QStringLiteral("médiatrice de"), QStringLiteral("médiatrices de"),
                        bisectors);
        // A single bisector has no crossing to report. With two or more, the first point in name
        // order that lies near all of them is named.
        if (bisectorObjects.size() >= 2)
            for (std::size_t k = 0; k < n; ++k) {
                bool onAll = true;
                for (const FigureObject& b : bisectorObjects)
                    onAll = onAll && distanceToLine(at[k], b.a, b.b) <= tolerance;
                if (onAll) {
                    parts << QStringLiteral("elles semblent se couper en ") + names[qsizetype(k)];
                    break;
                }
            }
    }
    parts << circles;
    return parts.join(QStringLiteral(" ; "));
}

}  // namespace canvas
