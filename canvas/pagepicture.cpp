// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/pagepicture.h"

#include <QJsonArray>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <map>
#include <optional>
#include <variant>

#include "canvas/constructions.h"

namespace canvas {
namespace {

// A line as the page draws it: through a point, along a direction; `second` is the point one
// direction further, from which the stroke is drawn.
struct Line {
    // `along` need not have length 1: through (1, 2) along (3, 0) has its second point at (4, 2).
    Point through, along, second;
};
using Value = std::variant<Point, Line>;

// Divides by the length, so v must not be null: (3, 4) becomes (0.6, 0.8).
QPointF unit(QPointF v) {
    return v / length(v);
}
// A quarter turn that keeps the length: (3, 0) becomes (0, 3).
QPointF normal(QPointF v) {
    return {-v.y(), v.x()};
}

// A name outside this table gives nothing, which the callers report as an error.
std::optional<QColor> inkNamed(const QString& name) {
    static const std::map<QString, QColor> inks = {
        {QStringLiteral("given"), QColor(20, 20, 20)},
        {QStringLiteral("built"), QColor(31, 95, 191)},
        {QStringLiteral("proved"), QColor(198, 40, 40)},
        {QStringLiteral("help"), QColor(130, 130, 130)},
    };
    const auto found = inks.find(name);
    if (found == inks.end())
        return std::nullopt;
    return found->second;
}

// Holds the named points and lines read so far and turns drawing steps into functions. The calls
// go in order: readPoints, readObject for each object, then readStroke, as each looks up names
// that the earlier ones stored. The functions made hold copies of their values and so can outlive
// the Reader.
class Reader {
public:
    explicit Reader(QString* error) : m_error(error) {}

    bool readPoints(const QJsonObject& points) {
        for (auto it = points.begin(); it != points.end(); ++it) {
            const QJsonArray at = it.value().toArray();
            // Both coordinates must be JSON numbers; a number written as a string is refused.
            if (at.size() != 2 || !at[0].isDouble() || !at[1].isDouble())
                return fail(QStringLiteral("the point %1 has no place [x, y]").arg(it.key()));
            m_values[it.key()] = Point(at[0].toDouble(), at[1].toDouble());
        }
        return true;
    }

    // Inputs are looked up among the names already stored, so an object can build on an earlier
    // one and the order of the list matters.
    bool readObject(const QJsonObject& object) {
        const QString name = object.value(QLatin1String("name")).toString();
        const QString construction = object.value(QLatin1String("construction")).toString();
        std::vector<Value> of;
        for (const QJsonValue& input : object.value(QLatin1String("of")).toArray()) {
            const auto found = m_values.find(input.toString());
            if (found == m_values.end())
                return fail(QStringLiteral("%1 is built from %2, which is not declared before it")
                                .arg(name, input.toString()));
            of.push_back(found->second);
        }
        // No value comes back for an unknown construction, for inputs of the wrong number or kind,
        // and for a construction without a result, such as an intersection that does not exist.
        // All of them get the same message.
        const std::optional<Value> value = build(construction, of);
        if (!value)
            return fail(QStringLiteral("%1 cannot be built: %2 of %3 inputs")
                            .arg(name)
                            .arg(construction, QString::number(of.size())));
        // A name used again takes the new value, while objects already built from the old one keep
        // it.
        m_values[name] = *value;
        return true;
    }

    // Adds one function to `out` on success and none on failure. The step's kind is the first key
    // found in the order tested here, so a step with two of them draws the first. Names are
    // resolved and the geometry worked out now, which makes a bad step fail at reading instead of
    // at painting.
    bool readStroke(const QJsonObject& step, std::vector<std::function<void(QPainter&)>>& out) {
        if (step.contains(QLatin1String("pen"))) {
            const std::optional<QColor> ink = inkNamed(step.value(QLatin1String("pen")).toString());
            if (!ink)
                return fail(QStringLiteral("unknown ink %1")
                                .arg(step.value(QLatin1String("pen")).toString()));
            QPen pen(*ink, step.value(QLatin1String("width")).toDouble(1.2));
            pen.setCapStyle(Qt::RoundCap);
            // Qt counts dashes in pen widths: at the default width of 1.2 a dash is 4.8 long and a
            // gap 3.6.
            if (step.value(QLatin1String("dashed")).toBool())
                pen.setDashPattern({4, 3});
            // The pen stays for the strokes that follow, until another pen step or a point, which
            // sets its own. Without a brush, polygons and circles are outlines.
            out.push_back([pen](QPainter& p) {
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
            });
            return true;
        }
        if (step.contains(QLatin1String("segment"))) {
            const auto ends = points(step.value(QLatin1String("segment")), 2);
            if (!ends)
                return false;
            const QPointF from = (*ends)[0], to = (*ends)[1];
            // Read when it holds two values, one for each end; otherwise the segment stops at its
            // ends.
            const QJsonArray beyond = step.value(QLatin1String("beyond")).toArray();
            const double beforeFrom = beyond.size() == 2 ? beyond[0].toDouble() : 0;
            const double afterTo = beyond.size() == 2 ? beyond[1].toDouble() : 0;
            // A segment drawn on past its ends, for a line that goes on beyond them.
            const QPointF a = beforeFrom != 0 ? from + unit(from - to) * beforeFrom : from;
            // From (0, 0) to (10, 0), a value of 5 here ends the stroke at (15, 0); a negative one
            // shortens it. A zero skips unit(), which needs two distinct ends.
            const QPointF b = afterTo != 0 ? to + unit(to - from) * afterTo : to;
            out.push_back([a, b](QPainter& p) { p.drawLine(a, b); });
            return true;
        }
        if (step.contains(QLatin1String("line"))) {
            const auto found = m_values.find(step.value(QLatin1String("line")).toString());
            // The name must stand for a line; a point of that name is refused.
            if (found == m_values.end() || !std::holds_alternative<Line>(found->second))
                return fail(
                    QStringLiteral("no line %1").arg(step.value(QLatin1String("line")).toString()));
            const Line line = std::get<Line>(found->second);
            // As far as the picture goes.
            const QPointF d = unit(line.second - line.through) * 1000;
            // Runs 1000 to each side of the point, whatever the length of the line's own
            // direction.
            out.push_back(
                [line, d](QPainter& p) { p.drawLine(line.through - d, line.through + d); });
            return true;
        }
        if (step.contains(QLatin1String("polygon"))) {
            const QJsonArray names = step.value(QLatin1String("polygon")).toArray();
            const auto corners = points(names, names.size());
            if (!corners || corners->size() < 3)
                return fail(QStringLiteral("a polygon needs three points or more"));
            const QPolygonF polygon(QList<QPointF>(corners->begin(), corners->end()));
            out.push_back([polygon](QPainter& p) { p.drawPolygon(polygon); });
            return true;
        }
        if (step.contains(QLatin1String("circle"))) {
            // points() takes a list, so a single name is wrapped in an array of one.
            const auto centre = points(QJsonArray{step.value(QLatin1String("circle"))}, 1);
            if (!centre)
                return false;
            double radius = 0;
            if (step.contains(QLatin1String("through"))) {
                const auto through = points(QJsonArray{step.value(QLatin1String("through"))}, 1);
                if (!through)
                    return false;
                radius = QLineF((*centre)[0], (*through)[0]).length();
            } else {
                // The two points give just a length, wherever the centre is: (0, 0) and (6, 8)
                // give a radius of 5.
                const auto diameter = points(step.value(QLatin1String("diameter")), 2);
                if (!diameter)
                    return false;
                radius = QLineF((*diameter)[0], (*diameter)[1]).length() / 2;
            }
            const QPointF c = (*centre)[0];
            out.push_back([c, radius](QPainter& p) { p.drawEllipse(c, radius, radius); });
            return true;
        }
        if (step.contains(QLatin1String("rightAngle"))) {
            // The small square at the vertex, between the directions to the two others.
            const auto vpq = points(step.value(QLatin1String("rightAngle")), 3);
            if (!vpq)
                return false;
            const double size = step.value(QLatin1String("size")).toDouble(6);
            // The vertex is the first of the three names.
            const QPointF v = (*vpq)[0];
            const QPointF a = unit((*vpq)[1] - v) * size;
            const QPointF b = unit((*vpq)[2] - v) * size;
            // Two sides are drawn, the arms of the angle being the other two: with the vertex at
            // (0, 0), arms along the axes and size 6, the path goes (6, 0), (6, 6), (0, 6).
            QPainterPath path(v + a);
            path.lineTo(v + a + b);
            path.lineTo(v + b);
            out.push_back([path](QPainter& p) { p.drawPath(path); });
            return true;
        }
        if (step.contains(QLatin1String("ticks"))) {
            // Equal lengths carry the same number of small strokes across their middle.
            const auto ends = points(step.value(QLatin1String("ticks")), 2);
            if (!ends)
                return false;
            const int count = step.value(QLatin1String("count")).toInt(1);
            const QPointF a = (*ends)[0], b = (*ends)[1];
            const QPointF m = midpoint(a, b);
            const QPointF along = unit(b - a);
            // Reaches 4 to each side of the segment, so a tick is 8 long.
            const QPointF across = unit(normal(b - a)) * 4;
            out.push_back([m, along, across, count](QPainter& p) {
                for (int i = 0; i < count; ++i) {
                    // Spaced by 3 and centred on the middle: two ticks stand at -1.5 and 1.5,
                    // three at -3, 0 and 3.
                    const QPointF c = m + along * (3.0 * (i - (count - 1) / 2.0));
                    p.drawLine(c - across, c + across);
                }
            });
            return true;
        }
        if (step.contains(QLatin1String("point")))
            return readPoint(step, out);
        // An unknown step is an error and is not skipped, so a misspelt key shows up at reading.
        return fail(QStringLiteral("a step that draws nothing known"));
    }

    QString* m_error;

private:
    // Returns false whatever happens, so that a caller can record the message and leave in one
    // statement; the message is dropped when there is nowhere to put it.
    bool fail(const QString& what) {
        if (m_error)
            *m_error = what;
        return false;
    }

    // Gives the places of exactly `count` named points, in the order listed, or nothing with the
    // message set. A value that is not a list reads as an empty one and fails on the count, and a
    // name that stands for a line is refused.
    std::optional<std::vector<QPointF>> points(const QJsonValue& names, qsizetype count) {
        const QJsonArray list = names.toArray();
        if (list.size() != count)
            return fail(QStringLiteral("%1 points wanted").arg(count)), std::nullopt;
        std::vector<QPointF> result;
        for (const QJsonValue& name : list) {
            const auto found = m_values.find(name.toString());
            if (found == m_values.end() || !std::holds_alternative<Point>(found->second))
                return fail(QStringLiteral("no point %1").arg(name.toString())), std::nullopt;
            result.push_back(std::get<Point>(found->second));
        }
        return result;
    }

    // A point is a small cross with its name beside it, away from it in the direction given or
    // away from the middle of the points named.
    bool readPoint(const QJsonObject& step, std::vector<std::function<void(QPainter&)>>& out) {
        const QString name = step.value(QLatin1String("point")).toString();
        const auto at = points(QJsonArray{name}, 1);
        if (!at)
            return false;
        QPointF towards;
        if (step.contains(QLatin1String("awayFrom"))) {
            const QJsonArray names = step.value(QLatin1String("awayFrom")).toArray();
            const auto around = points(names, names.size());
            if (!around || around->empty())
                return fail(QStringLiteral("%1 is away from no point").arg(name));
            QPointF middle = (*around)[0];
            for (std::size_t i = 1; i < around->size(); ++i)
                middle = middle + (*around)[i];
            // `middle` is still the sum here and the division makes it the mean: for a point at
            // (10, 0) and points named at (0, 4) and (0, -4), the direction is (10, 0).
            towards = (*at)[0] - middle / double(around->size());
        } else {
            const QJsonArray direction = step.value(QLatin1String("towards")).toArray();
            if (direction.size() != 2)
                return fail(QStringLiteral("%1 has no direction for its name").arg(name));
            towards = QPointF(direction[0].toDouble(), direction[1].toDouble());
        }
        // A point without an ink of its own takes "given", not the colour of the last pen step.
        const std::optional<QColor> ink =
            inkNamed(step.value(QLatin1String("ink")).toString(QStringLiteral("given")));
        if (!ink)
            return fail(QStringLiteral("unknown ink for %1").arg(name));
        const QPointF p = (*at)[0];
        // The name is centred 10 away from the point however long the direction is; its length
        // does not count, but it must not be null.
        const QPointF c = p + unit(towards) * 10;
        const QColor colour = *ink;
        out.push_back([p, c, name, colour](QPainter& painter) {
            // This pen stays on the painter afterwards, so a stroke that follows a point needs a
            // pen step to get its own look back.
            painter.setPen(QPen(colour, 1.3));
            const double s = 2.8;
            painter.drawLine(p + QPointF(-s, -s), p + QPointF(s, s));
            painter.drawLine(p + QPointF(-s, s), p + QPointF(s, -s));
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(12);
            painter.setFont(font);
            painter.drawText(QRectF(c.x() - 10, c.y() - 8, 20, 16), Qt::AlignCenter, name);
        });
        return true;
    }

    // Each construction checks the number of its inputs and their kinds, so an extra input is
    // refused as well as a missing one, and nothing is returned when no case fits.
    static std::optional<Value> build(const QString& construction, const std::vector<Value>& of) {
        const auto pointAt = [&](std::size_t i) -> const Point* {
            // Null when there is no input at i or when it is a line, which lets the cases below
            // test presence and kind together.
            return i < of.size() ? std::get_if<Point>(&of[i]) : nullptr;
        };
        const auto lineAt = [&](std::size_t i) -> const Line* {
            return i < of.size() ? std::get_if<Line>(&of[i]) : nullptr;
        };
        const auto line = [](Point through, Point along) -> Value {
            return Line{through, along, through + along};
        };
        const Point *p = pointAt(0), *q = pointAt(1), *r = pointAt(2);
        if (construction == QLatin1String("midpoint") && of.size() == 2 && p && q)
            return midpoint(*p, *q);
        if (construction == QLatin1String("symmetricPoint") && of.size() == 2 && p && q)
            return symmetricPoint(*p, *q);
        if (construction == QLatin1String("perpendicularBisector") && of.size() == 2 && p && q)
            return line(midpoint(*p, *q), normal(*q - *p));
        // Through the first point, perpendicular to the line through the two others.
        if (construction == QLatin1String("perpendicularThrough") && of.size() == 3 && p && q && r)
            return line(*p, normal(*r - *q));
        if (construction == QLatin1String("lineThrough") && of.size() == 2 && p && q)
            return line(*p, *q - *p);
        if (construction == QLatin1String("secondOnCircle") && of.size() == 3 && p && q && r) {
            // May have no answer; the empty result then becomes readObject's error.
            if (const std::optional<Point> at = secondOnCircle(*p, *q, *r))
                return *at;
            return std::nullopt;
        }
        const Line *l = lineAt(0), *m = lineAt(1);
        if (construction == QLatin1String("intersection") && of.size() == 2 && l && m) {
            if (const std::optional<Point> at =
                    intersectionOfLines(l->through, l->along, m->through, m->along))
                return *at;
            return std::nullopt;
        }
        return std::nullopt;
    }

    std::map<QString, Value> m_values;
};

}  // namespace

// Points come first, then objects, then drawing steps, since each part uses names from those
// before it. The first failure ends the reading with null and no partial picture. A missing part
// reads as empty, so a JSON object without any of them gives a blank picture, not an error.
std::unique_ptr<PagePicture> PagePicture::fromJson(const QJsonObject& json, QString* error) {
    Reader reader(error);
    if (!reader.readPoints(json.value(QLatin1String("points")).toObject()))
        return nullptr;
    for (const QJsonValue& object : json.value(QLatin1String("objects")).toArray())
        if (!reader.readObject(object.toObject()))
            return nullptr;
    auto picture = std::make_unique<PagePicture>();
    const QJsonArray steps = json.value(QLatin1String("draw")).toArray();
    for (qsizetype i = 0; i < steps.size(); ++i)
        if (!reader.readStroke(steps[i].toObject(), picture->m_strokes)) {
            // Puts the place of the step, counted from 1, before the message readStroke left:
            // "draw step 3: no point K".
            if (error)
                *error = QStringLiteral("draw step %1: %2").arg(i + 1).arg(*error);
            return nullptr;
        }
    return picture;
}

void PagePicture::paint(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Run in the order of the steps: later strokes cover earlier ones, and a pen set by one serves
    // the next. The painter is left with the last pen and font set.
    for (const auto& stroke : m_strokes)
        stroke(painter);
}

QImage PagePicture::image(int fineness) const {
    // With a fineness of 3 each unit of the picture takes 3 pixels; the strokes are drawn at that
    // scale, not enlarged from a smaller image.
    QImage image(size() * fineness, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it must be filled before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(fineness, fineness);
    paint(painter);
    return image;
}

}  // namespace canvas
