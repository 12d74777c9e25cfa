// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/description.h"

#include <QLineF>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "canvas/figureobjects.h"

namespace canvas {
namespace {

double distanceToLine(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (length == 0)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    return std::abs(d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / length;
}

QString plural(const QString& one, const QString& many, const QStringList& items) {
    return (items.size() == 1 ? one : many) + QLatin1Char(' ') + frenchList(items);
}

}  // namespace

QString frenchList(const QStringList& items) {
    if (items.size() <= 1)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") +
           items.last();
}

QString describeFigure(std::span<const DrawOp> drawing, double tolerance) {
    const std::map<QString, QPointF> points = labelledPoints(drawing);
    if (points.empty())
        return QStringLiteral("figure vide");
    QStringList names;
    for (const auto& [name, at] : points)
        names << name;

    QStringList segments, lines, bisectors, circles;
    std::vector<FigureObject> bisectorObjects;
    for (int i = 0; i < names.size(); ++i) {
        for (int j = i + 1; j < names.size(); ++j) {
            const QString pair = names[i] + names[j];
            if (const auto b =
                    findObject(QStringLiteral("médiatrice [%1]").arg(pair), drawing, tolerance)) {
                bisectors << QLatin1Char('[') + pair + QLatin1Char(']');
                bisectorObjects.push_back(*b);
            }
            if (findObject(QLatin1Char('(') + pair + QLatin1Char(')'), drawing, tolerance))
                lines << QLatin1Char('(') + pair + QLatin1Char(')');
            else if (findObject(QLatin1Char('[') + pair + QLatin1Char(']'), drawing, tolerance))
                segments << QLatin1Char('[') + pair + QLatin1Char(']');
        }
    }
    // Three sides that close: a triangle. A side belongs to one triangle only, so that the
    // segments from a centre to the vertices stay segments.
    QStringList triangles;
    for (int i = 0; i < names.size(); ++i)
        for (int j = i + 1; j < names.size(); ++j)
            for (int k = j + 1; k < names.size(); ++k) {
                const QStringList sides{'[' + names[i] + names[j] + ']',
                                        '[' + names[j] + names[k] + ']',
                                        '[' + names[i] + names[k] + ']'};
                if (std::all_of(sides.begin(), sides.end(),
                                [&](const QString& side) { return segments.contains(side); })) {
                    triangles << names[i] + names[j] + names[k];
                    for (const QString& side : sides)
                        segments.removeAll(side);
                }
            }
    for (const QString& centre : names) {
        const auto circle = findObject(QStringLiteral("cercle ") + centre, drawing, tolerance);
        if (!circle)
            continue;
        QStringList through;
        for (const auto& [name, at] : points)
            if (name != centre &&
                std::abs(QLineF(at, circle->a).length() - circle->radius) <= tolerance)
                through << name;
        circles << QStringLiteral("cercle de centre ") + centre +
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
        if (bisectorObjects.size() >= 2)
            for (const auto& [name, at] : points) {
                bool onAll = true;
                for (const FigureObject& b : bisectorObjects)
                    onAll = onAll && distanceToLine(at, b.a, b.b) <= tolerance;
                if (onAll) {
                    parts << QStringLiteral("elles semblent se couper en ") + name;
                    break;
                }
            }
    }
    parts << circles;
    return parts.join(QStringLiteral(" ; "));
}

}  // namespace canvas
