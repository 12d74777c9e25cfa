// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/degenerate.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <cmath>

#include "toolkit/logging.h"

namespace canvas {
namespace {

double cross(Point u, Point v) {
    return u.x() * v.y() - u.y() * v.x();
}

double length(Point v) {
    return std::hypot(v.x(), v.y());
}

bool within(Point p, Point q, double pixel) {
    return length(p - q) < pixel;
}

// Aligned when the lowest of the three heights is under a pixel: the triangle has no room left.
bool aligned(Point a, Point b, Point c, double pixel) {
    const double longest = std::max({length(b - a), length(c - b), length(a - c)});
    if (longest == 0)
        return true;
    return std::abs(cross(b - a, c - a)) / longest < pixel;
}

// Parallel when, along the longer of the two, one direction drifts from the other by less than a
// pixel.
bool parallel(Point u, Point v, double pixel) {
    const double longest = std::max(length(u), length(v));
    if (longest == 0)
        return true;
    return std::abs(cross(u, v)) / longest < pixel;
}

bool outside(Point p, const Frame& frame) {
    return !frame.visible.normalized().contains(p);
}

// The centre of the circle through three points that are not aligned.
std::optional<Point> centreThrough(Point a, Point b, Point c) {
    const double d =
        2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    if (d == 0)
        return std::nullopt;
    const double a2 = a.x() * a.x() + a.y() * a.y();
    const double b2 = b.x() * b.x() + b.y() * b.y();
    const double c2 = c.x() * c.x() + c.y() * c.y();
    const Point centre((a2 * (b.y() - c.y()) + b2 * (c.y() - a.y()) + c2 * (a.y() - b.y())) / d,
                       (a2 * (c.x() - b.x()) + b2 * (a.x() - c.x()) + c2 * (b.x() - a.x())) / d);
    if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return std::nullopt;
    return centre;
}

struct Named {
    QString name;
    Point at;
};

Degeneracy situation(const char* key, QStringList names = {}) {
    return {QString::fromLatin1(key), std::move(names), {}};
}

Check firstCoincidence(std::span<const Named> points, double pixel) {
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t k = i + 1; k < points.size(); ++k)
            if (within(points[i].at, points[k].at, pixel))
                return situation("coincident", {points[i].name, points[k].name});
    return std::nullopt;
}

Check firstOutside(std::span<const Named> points, const Frame& frame) {
    for (const Named& p : points)
        if (outside(p.at, frame))
            return situation("pointOutside", {p.name});
    return std::nullopt;
}

const QString kA = QStringLiteral("A"), kB = QStringLiteral("B"), kC = QStringLiteral("C"),
              kD = QStringLiteral("D"), kE = QStringLiteral("E"), kF = QStringLiteral("F"),
              kI = QStringLiteral("I"), kJ = QStringLiteral("J"), kM = QStringLiteral("M"),
              kN = QStringLiteral("N");

}  // namespace

QString toString(const Check& check) {
    if (!check)
        return QStringLiteral("sound");
    return (QStringList{check->situation} + check->names).join(u' ');
}

Check checkBisectors(Point a, Point b, Point c, std::span<const PointPair> bisectors,
                     const Frame& frame) {
    const std::array<Named, 3> free{{{kA, a}, {kB, b}, {kC, c}}};
    if (auto found = firstCoincidence(free, frame.pixel))
        return found;
    if (aligned(a, b, c, frame.pixel))
        return situation("aligned");
    // A horizontal side has a vertical bisector, which y = f(x) cannot give.
    for (const auto& [p, q] : bisectors) {
        const Named& first = free.at(std::size_t(p));
        const Named& second = free.at(std::size_t(q));
        if (!perpendicularBisector(first.at, second.at, 1))
            return situation("horizontal", {first.name, second.name});
    }
    if (auto found = firstOutside(free, frame))
        return found;
    if (auto o = centreThrough(a, b, c); o && outside(*o, frame))
        return situation("centreOutside");
    return std::nullopt;
}

Check checkParallelograms(Point a, Point b, Point c, Point e, const Frame& frame) {
    const std::array<Named, 4> free{{{kA, a}, {kB, b}, {kC, c}, {kE, e}}};
    if (auto found = firstCoincidence(free, frame.pixel))
        return found;
    if (aligned(a, b, c, frame.pixel))
        return situation("flatABCD");
    if (aligned(a, e, c, frame.pixel))
        return situation("flatAECF");
    // BEDF has the diagonals [BD] and [EF], both through O: flat when B, E and O align.
    if (aligned(b, e, midpoint(a, c), frame.pixel))
        return situation("flatBEDF");
    const std::array<Named, 6> all{{free[0],
                                    free[1],
                                    free[2],
                                    free[3],
                                    {kD, fourthVertex(a, b, c)},
                                    {kF, fourthVertex(a, e, c)}}};
    return firstOutside(all, frame);
}

Check checkMidpoints(Point a, Point b, Point c, Point d, const Frame& frame) {
    const std::array<Named, 4> free{{{kA, a}, {kB, b}, {kC, c}, {kD, d}}};
    if (auto found = firstCoincidence(free, frame.pixel))
        return found;
    // The sides of IJKL are parallel to the diagonals of ABCD.
    if (parallel(c - a, d - b, frame.pixel))
        return situation("flatIJKL");
    for (const auto& [p, q, r] :
         {std::array{0, 1, 2}, std::array{0, 1, 3}, std::array{0, 2, 3}, std::array{1, 2, 3}}) {
        if (aligned(free[std::size_t(p)].at, free[std::size_t(q)].at, free[std::size_t(r)].at,
                    frame.pixel))
            return situation("aligned", {free[std::size_t(p)].name, free[std::size_t(q)].name,
                                         free[std::size_t(r)].name});
    }
    return firstOutside(free, frame);
}

Check checkAltitudes(Point a, Point b, Point c, SideCD side, const Frame& frame) {
    const std::array<Named, 3> free{{{kA, a}, {kB, b}, {kC, c}}};
    if (auto found = firstCoincidence(free, frame.pixel))
        return found;
    if (aligned(a, b, c, frame.pixel))
        return situation("aligned");
    const Point o = midpoint(a, c);
    // A perpendicular to a vertical line would be horizontal: x = f(y) cannot give it.
    if (!perpendicularThrough(o, b - a, 1))
        return situation(side == SideCD::WholeLine ? "verticalABCD" : "verticalAB");
    if (!perpendicularThrough(b, a - o, 1))
        return situation("verticalAC");
    if (!perpendicularThrough(a, o - b, 1))
        return situation("verticalBD");
    const std::optional<Point> q = circumcentre(a, o, b);
    if (!q)
        return situation("sameHeight", {kA, a.y() == b.y() ? kB : kC});
    const std::array<Named, 4> points{{free[0], free[1], free[2], {kD, fourthVertex(a, b, c)}}};
    if (auto found = firstOutside(points, frame))
        return found;
    if (outside(orthocentre(a, b, o, *q), frame))
        return situation("outsideH");
    return std::nullopt;
}

Check checkTwoCircles(Point a, Point i, Point j, CirclesFigure kind, const Frame& frame) {
    if (within(i, j, frame.pixel))
        return situation("sameCircle");
    // The point that goes with a circle of no radius: M is found on the circle of centre J from
    // the line (AI), N on the circle of centre I from (AJ).
    if (within(a, i, frame.pixel))
        return situation("noRadius", {kI, kM});
    if (within(a, j, frame.pixel))
        return situation("noRadius", {kJ, kN});
    if (aligned(a, i, j, frame.pixel))
        return situation("tangent");
    const Point c = symmetricPoint(a, i), d = symmetricPoint(a, j);
    std::vector<Named> points{{kA, a}, {kI, i}, {kJ, j}, {kC, c}, {kD, d}};
    if (auto b = footOfPerpendicular(a, c, d))
        points.push_back({kB, *b});
    const double rI = distance(a, i), rJ = distance(a, j);
    if (kind == CirclesFigure::Altitudes) {
        if (auto m = secondIntersection(i, a, j, rI, rJ))
            points.push_back({kM, *m});
        if (auto n = secondIntersection(j, a, i, rJ, rI))
            points.push_back({kN, *n});
    }
    if (auto found = firstOutside(points, frame))
        return found;
    if (kind == CirclesFigure::Altitudes) {
        // The red lines are the altitudes of ACD: they meet at its orthocentre.
        if (auto centre = centreThrough(a, c, d); centre && outside(a + c + d - 2 * *centre, frame))
            return situation("altitudesOutside");
    }
    return std::nullopt;
}

std::optional<QString> explanation(int example, const Degeneracy& degeneracy) {
    static const QJsonObject stored = [] {
        QFile file(QStringLiteral(":/content/explanations/degenerate.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(toolkit::lcContent, "the sentences of the degenerate figures are missing");
            return QJsonObject();
        }
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    QString text = degeneracy.sentence;
    if (text.isEmpty()) {
        const QJsonValue sentence =
            stored.value(QString::number(example)).toObject().value(degeneracy.situation);
        if (!sentence.isString())
            return std::nullopt;
        text = sentence.toString();
    }
    // From the last blank down, so that %1 never eats the start of %12.
    for (qsizetype k = degeneracy.names.size(); k >= 1; --k)
        text.replace(QLatin1Char('%') + QString::number(k), degeneracy.names[k - 1]);
    return text;
}

}  // namespace canvas
