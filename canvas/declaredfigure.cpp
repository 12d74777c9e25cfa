// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/declaredfigure.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

#include "canvas/canvas.h"
#include "canvas/constructions.h"
#include "canvas/figure.h"
#include "canvas/palette.h"
#include "toolkit/logging.h"
#include "toolkit/storedjson.h"

namespace canvas {
namespace {

// Ties the name a declaration writes to the construction it selects and to the number of inputs
// that readObject demands for it.
struct ConstructionName {
    const char* name;
    Construction construction;
    int inputs;
};

// LineThroughPointsDrop has no row because it shares the name "lineThroughPoints": readObject
// picks the Rise row first, then switches to Drop when the object's "formula" is "drop". A new
// construction needs its row here and its case in construct.
constexpr ConstructionName kConstructions[] = {
    {"midpoint", Construction::Midpoint, 2},
    {"fourthVertex", Construction::FourthVertex, 3},
    {"symmetricPoint", Construction::SymmetricPoint, 2},
    {"footOfPerpendicular", Construction::FootOfPerpendicular, 3},
    {"secondIntersection", Construction::SecondIntersection, 5},
    {"circumcentre", Construction::Circumcentre, 3},
    {"circumcircleCentre", Construction::CircumcircleCentre, 3},
    {"orthocentre", Construction::Orthocentre, 4},
    {"distance", Construction::Distance, 2},
    {"perpendicularBisector", Construction::PerpendicularBisector, 2},
    {"perpendicularThrough", Construction::PerpendicularThrough, 3},
    {"lineThroughPoints", Construction::LineThroughPointsRise, 2},
    {"lineThroughPointsSteep", Construction::LineThroughPointsSteep, 2},
};

// Tells which constructions fill Result::ends. readDrawing relies on it to refuse a "line" step on
// an object that gives a point or a number, so it must agree with the cases of construct.
bool isLine(Construction c) {
    switch (c) {
        case Construction::PerpendicularBisector:
        case Construction::PerpendicularThrough:
        case Construction::LineThroughPointsRise:
        case Construction::LineThroughPointsDrop:
        case Construction::LineThroughPointsSteep:
            return true;
        default:
            return false;
    }
}

// Lines given as x = f(y), drawn from the top down.
bool isDown(Construction c) {
    // For these two, atZero and atFar are abscissas at the top and at the far ordinate. For the
    // other lines they are ordinates at the left and at the far abscissa, and drawLine swaps the
    // axes accordingly.
    return c == Construction::PerpendicularThrough || c == Construction::LineThroughPointsSteep;
}

// What a construction gives: a point, a number or the ends of a line; nothing when it fails.
struct Result {
    std::optional<QPointF> point;
    std::optional<double> number;
    std::optional<LineEnds> ends;
    // Tests presence and not value: a distance of 0 between two merged points is a number like
    // another and counts as success.
    bool ok() const { return point || number || ends; }
};

// One input as the constructions take it. Both fields are filled whatever the input is, and the
// construction reads the one it needs; a free point carries the number 0.
struct Input {
    QPointF point;
    double number = 0;
};

// Runs one construction on inputs already resolved to values. The inputs are indexed without a
// check, so the caller must supply at least the count given in kConstructions. far matters to the
// lines alone: it is the coordinate at which their second end is taken.
Result construct(Construction c, const std::vector<Input>& in, double far) {
    const auto p = [&](std::size_t k) { return in[k].point; };
    Result r;
    switch (c) {
        case Construction::Midpoint:
            r.point = midpoint(p(0), p(1));
            break;
        case Construction::FourthVertex:
            r.point = fourthVertex(p(0), p(1), p(2));
            break;
        case Construction::SymmetricPoint:
            r.point = symmetricPoint(p(0), p(1));
            break;
        case Construction::FootOfPerpendicular:
            r.point = footOfPerpendicular(p(0), p(1), p(2));
            break;
        case Construction::SecondIntersection:
            // The last two inputs are read as numbers, the first three as points. A declaration
            // therefore has to list them in that order, typically with objects built by "distance"
            // in the last two places.
            r.point = secondIntersection(p(0), p(1), p(2), in[3].number, in[4].number);
            break;
        case Construction::Circumcentre:
            r.point = circumcentre(p(0), p(1), p(2));
            break;
        case Construction::CircumcircleCentre:
            r.point = circumcircleCentre(p(0), p(1), p(2));
            break;
        case Construction::Orthocentre:
            r.point = orthocentre(p(0), p(1), p(2), p(3));
            break;
        case Construction::Distance:
            r.number = distance(p(0), p(1));
            break;
        case Construction::PerpendicularBisector:
            r.ends = perpendicularBisector(p(0), p(1), far);
            break;
        case Construction::PerpendicularThrough:
            // The first input is the point the line goes through; the other two serve only to give
            // a direction, from the second to the third.
            r.ends = perpendicularThrough(p(0), p(2) - p(1), far);
            break;
        case Construction::LineThroughPointsRise:
            r.ends = lineThroughPointsByRise(p(0), p(1), far);
            break;
        case Construction::LineThroughPointsDrop:
            r.ends = lineThroughPointsByDrop(p(0), p(1), far);
            break;
        case Construction::LineThroughPointsSteep:
            r.ends = lineThroughPointsSteep(p(0), p(1), far);
            break;
    }
    return r;
}

// Keeps apart two cases that both return no colour: an empty name, which is accepted and leaves
// the step without an ink of its own, and an unknown name, which clears known so that readDrawing
// can refuse the step.
std::optional<QColor> inkNamed(const QString& name, bool* known) {
    *known = true;
    if (name.isEmpty())
        return std::nullopt;
    if (name == QLatin1String("red"))
        return redInk();
    if (name == QLatin1String("green"))
        return greenInk();
    if (name == QLatin1String("blue"))
        return blueInk();
    *known = false;
    return std::nullopt;
}

// Geometry of the situations, in the figure's unit, to a pixel.
double cross(QPointF u, QPointF v) {
    // Its absolute value is the area of the parallelogram on u and v, so dividing it by the length
    // of one side gives the height over that side. aligned and parallel both rest on this.
    return u.x() * v.y() - u.y() * v.x();
}
bool within(QPointF p, QPointF q, double pixel) {
    return length(p - q) < pixel;
}
// Aligned when the lowest of the three heights is under a pixel: the triangle has no room left.
bool aligned(QPointF a, QPointF b, QPointF c, double pixel) {
    // The lowest height of a triangle stands on its longest side. With a = (0, 0), b = (100, 0)
    // and c = (50, 0.5), the cross product is 50 and the longest side about 100, so the height is
    // about 0.5 and the points are aligned for a pixel of 1.
    const double longest = std::max({length(b - a), length(c - b), length(a - c)});
    // Three merged points would divide by zero below; they count as aligned.
    if (longest == 0)
        return true;
    return std::abs(cross(b - a, c - a)) / longest < pixel;
}
// Parallel when, along the longer of the two, one direction drifts from the other by less than
// a pixel.
bool parallel(QPointF u, QPointF v, double pixel) {
    // The quotient is how far the tip of the shorter vector lies from the line of the longer. With
    // u = (100, 0) and v = (10, 0.5), it is 50 / 100 = 0.5, parallel for a pixel of 1. Opposite
    // directions count too, since the sign is dropped, and a vector of length zero is parallel to
    // anything.
    const double longest = std::max(length(u), length(v));
    if (longest == 0)
        return true;
    return std::abs(cross(u, v)) / longest < pixel;
}

}  // namespace

// Reads a declaration, stopping at the first fault with a sentence that says where it is.
class DeclarationReader {
public:
    // Fills the declaration in place as it goes. After a failure the declaration is left half
    // filled, which is why fromJson discards it.
    explicit DeclarationReader(FigureDeclaration& d) : m_d(d) {}

    // The order is part of the format. Names are resolved against what has been read so far, so
    // points come before objects, and both come before the study, companion and situations that
    // refer to them.
    bool read(const QJsonObject& json) {
        for (const QJsonValue& v : json.value(QLatin1String("points")).toArray())
            m_d.m_points << v.toString();
        if (m_d.m_points.isEmpty())
            return fail(QStringLiteral("no free points"));
        // Maps a "keptIn" name to its slot number. It lives only while the objects are read;
        // afterwards each object carries its slot.
        QHash<QString, int> slots;
        for (const QJsonValue& v : json.value(QLatin1String("objects")).toArray())
            if (!readObject(v.toObject(), slots))
                return false;
        // An upper bound and not an exact count. A slot number is the index of an object, so this
        // many slots covers them, and where objects share a slot some stay unused: three objects
        // kept in one place use slot 0 out of 3.
        m_d.m_slots = int(m_d.m_objects.size());
        if (json.contains(QLatin1String("study")) &&
            !readStudy(json.value(QLatin1String("study")).toObject()))
            return false;
        if (json.contains(QLatin1String("companion")) &&
            !readCompanion(json.value(QLatin1String("companion")).toObject(),
                           json.value(QLatin1String("places")).toObject()))
            return false;
        for (const QJsonValue& v : json.value(QLatin1String("describe")).toArray()) {
            // The names in "needs" are not resolved as references. They are compared as plain text
            // with the names that drawing steps record, such as "[AB]", so a misspelt one gives no
            // error and its sentence is simply not spoken.
            DescribedPart part{v.toObject().value(QLatin1String("says")).toString(), {}};
            for (const QJsonValue& need : v.toObject().value(QLatin1String("needs")).toArray())
                part.needs << need.toString();
            m_d.m_description.push_back(std::move(part));
        }
        for (const QJsonValue& v : json.value(QLatin1String("situations")).toArray())
            if (!readSituation(v.toObject()))
                return false;
        return true;
    }

    QString error;

private:
    // Returns false so that a caller can record the sentence and give up in one statement. A later
    // call replaces an earlier sentence, so a caller may put a more telling message over the one
    // left by ref.
    bool fail(const QString& what) {
        error = what;
        return false;
    }

    // Turns a name into a number: free points come first, then objects in declaration order. With
    // points A, B, C and objects M, N, the name B is 1 and N is 4. An object sees only those
    // declared before it, so there can be no cycle, and one pass in order is enough to compute
    // them.
    std::optional<Ref> ref(const QJsonValue& v) {
        const auto found = m_d.find(v.toString());
        if (!found)
            fail(QStringLiteral("\"%1\" is neither a free point nor an object declared before")
                     .arg(v.toString()));
        return found;
    }
    // Resolves a list in order and stops at the first unknown name. A missing or non-array value
    // gives an empty list and success, so the callers that need a given count test it themselves.
    bool refs(const QJsonValue& v, std::vector<Ref>& out) {
        out.clear();
        for (const QJsonValue& item : v.toArray()) {
            const auto r = ref(item);
            if (!r)
                return false;
            out.push_back(*r);
        }
        return true;
    }

    bool readObject(const QJsonObject& o, QHash<QString, int>& slots) {
        DeclaredObject object;
        object.name = o.value(QLatin1String("name")).toString();
        // The search covers the free points as well as the earlier objects, so an object cannot
        // take the name of a point. Names have to be unique because references and descriptions go
        // by them.
        if (object.name.isEmpty() || m_d.find(object.name))
            return fail(QStringLiteral("an object with no name or a name used twice: \"%1\"")
                            .arg(object.name));
        const QString construction = o.value(QLatin1String("construction")).toString();
        int inputs = -1;
        for (const ConstructionName& c : kConstructions)
            if (construction == QLatin1String(c.name)) {
                object.construction = c.construction;
                inputs = c.inputs;
            }
        if (inputs < 0)
            return fail(
                QStringLiteral("%1: no construction \"%2\"").arg(object.name, construction));
        if (object.construction == Construction::LineThroughPointsRise &&
            o.value(QLatin1String("formula")).toString() == QLatin1String("drop"))
            object.construction = Construction::LineThroughPointsDrop;
        // The object is not in the list yet, so naming itself among its own inputs fails here like
        // any undeclared name.
        if (!refs(o.value(QLatin1String("of")), object.of))
            return false;
        if (int(object.of.size()) != inputs)
            return fail(QStringLiteral("%1: %2 takes %3 inputs")
                            .arg(object.name, construction)
                            .arg(inputs));
        // Decides what happens when the construction fails: Hidden leaves out the dots, segments
        // and circles built on it, while Kept goes on showing the last value. Any word other than
        // "hidden" means Kept.
        object.undefined = o.value(QLatin1String("undefined")).toString() == QLatin1String("hidden")
                               ? WhenUndefined::Hidden
                               : WhenUndefined::Kept;
        const QString kept = o.value(QLatin1String("keptIn")).toString();
        // By default an object has a slot to itself, numbered by its own index. Objects with the
        // same "keptIn" share the slot of the first of them: if objects 0 and 2 are both kept in
        // "M", both write to slot 0, and whichever is computed last is what later steps read.
        object.slot = int(m_d.m_objects.size());
        if (!kept.isEmpty()) {
            if (slots.contains(kept))
                object.slot = slots.value(kept);
            else
                slots.insert(kept, object.slot);
        }
        m_d.m_objects.push_back(std::move(object));
        return true;
    }

    // Translates an array of steps, appending to out. The kind of a step comes from the first key
    // recognised in the chain below, so a step with both "width" and "dot" is a width step.
    // "place" is accepted only when presses is set, which readStudy does for the steps of a press.
    bool readDrawing(const QJsonValue& v, Drawing& out, bool presses = false) {
        using Kind = DrawStep::Kind;
        for (const QJsonValue& item : v.toArray()) {
            const QJsonObject s = item.toObject();
            DrawStep step;
            bool known = true;
            step.ink = inkNamed(s.value(QLatin1String("ink")).toString(), &known);
            if (!known)
                return fail(
                    QStringLiteral("no ink \"%1\"").arg(s.value(QLatin1String("ink")).toString()));
            step.label = s.value(QLatin1String("label")).toString();
            // The extent along which a line is drawn, from 0 to far. It defaults to 1, the whole
            // side when the figure's unit is the side of the window.
            step.far = s.value(QLatin1String("far")).toDouble(1);
            // Inputs given here replace the object's own for this step, which lets one object be
            // computed from other points, or from the same ones in another order.
            if (s.contains(QLatin1String("of")) && !refs(s.value(QLatin1String("of")), step.of))
                return false;
            const auto one = [&](const char* key) -> bool {
                const auto r = ref(s.value(QLatin1String(key)));
                if (r)
                    step.a = *r;
                return bool(r);
            };
            if (s.contains(QLatin1String("width"))) {
                step.kind = Kind::Width;
                step.width = s.value(QLatin1String("width")).toInt(1);
            } else if (s.contains(QLatin1String("compute"))) {
                step.kind = Kind::Compute;
                // Free points have the numbers below the count of points, so this test leaves only
                // objects. A free point has no construction to run.
                if (!one("compute") || step.a < m_d.m_points.size())
                    return fail(QStringLiteral("only an object is computed"));
            } else if (s.contains(QLatin1String("dot"))) {
                step.kind = Kind::Dot;
                if (!one("dot"))
                    return false;
            } else if (s.contains(QLatin1String("segment"))) {
                step.kind = Kind::Segment;
                std::vector<Ref> ends;
                if (!refs(s.value(QLatin1String("segment")), ends) || ends.size() != 2)
                    return fail(QStringLiteral("a segment has two ends"));
                step.a = ends[0];
                step.b = ends[1];
            } else if (s.contains(QLatin1String("line"))) {
                step.kind = Kind::Line;
                if (!one("line"))
                    return false;
                // The first test must come first: it rules out free points, for which the index
                // into the objects would be negative.
                if (step.a < m_d.m_points.size() ||
                    !isLine(m_d.m_objects[std::size_t(step.a - m_d.m_points.size())].construction))
                    return fail(QStringLiteral("\"%1\" is no line").arg(m_d.nameOf(step.a)));
                if (s.contains(QLatin1String("steep"))) {
                    const QJsonObject steep = s.value(QLatin1String("steep")).toObject();
                    // Without "steep" the rule stays unset and drawLine takes the direction from
                    // the construction alone. With it, "beyond" is the largest ordinate allowed
                    // before the line is drawn downwards, and "kept" says whether the two forms
                    // share their stored ends.
                    step.steep = SteepRule{
                        steep.value(QLatin1String("beyond")).toDouble(),
                        steep.value(QLatin1String("kept")).toString() == QLatin1String("apart")
                            ? SteepKept::Apart
                            : SteepKept::Together};
                }
            } else if (s.contains(QLatin1String("circle"))) {
                step.kind = Kind::Circle;
                if (!one("circle"))
                    return false;
                const auto radius = ref(s.value(QLatin1String("radius")));
                if (!radius)
                    return false;
                // The radius is a reference like the centre, to an object whose number is read
                // when the circle is drawn. The radius thus follows the figure instead of being
                // fixed in the declaration.
                step.b = *radius;
            } else if (presses && s.contains(QLatin1String("place"))) {
                step.kind = Kind::Place;
                if (!one("place") || step.a >= m_d.m_points.size())
                    return fail(QStringLiteral("only a free point is placed"));
            } else {
                return fail(
                    QStringLiteral("a drawing step that does nothing known: %1")
                        .arg(QString::fromUtf8(QJsonDocument(s).toJson(QJsonDocument::Compact))));
            }
            // nameOf gives an empty text for a negative reference, so both names can be taken here
            // whatever the kind of step.
            const QString a = m_d.nameOf(step.a), b = m_d.nameOf(step.b);
            switch (step.kind) {
                case Kind::Dot:
                case Kind::Line:
                case Kind::Place:
                    step.drawn = QStringList{a};
                    break;
                case Kind::Segment:
                    // A segment is recorded under both orders of its ends, "[AB]" and "[BA]", so a
                    // description may name it either way.
                    step.drawn = QStringList{u'[' + a + b + u']', u'[' + b + a + u']'};
                    break;
                case Kind::Circle:
                    step.drawn = QStringList{QStringLiteral("cercle ") + a};
                    break;
                // Setting a width or computing an object puts nothing on the surface, so these
                // kinds record no name.
                default:
                    break;
            }
            out.push_back(std::move(step));
        }
        return true;
    }

    // A study needs a release rule: with "release" missing the rule is empty and the reading
    // fails. The other keys fall back to defaults, so "start" is OnLoad unless it is exactly
    // "onActivate".
    bool readStudy(const QJsonObject& o) {
        StudyDeclaration study;
        study.start = o.value(QLatin1String("start")).toString() == QLatin1String("onActivate")
                          ? StudyDeclaration::Start::OnActivate
                          : StudyDeclaration::Start::OnLoad;
        study.tolerance = o.value(QLatin1String("tolerance")).toDouble(4);
        study.says = o.value(QLatin1String("says")).toString();
        for (const QJsonValue& v : o.value(QLatin1String("presses")).toArray()) {
            StudyDeclaration::Press press;
            if (!readDrawing(v.toObject().value(QLatin1String("do")), press.steps, true))
                return false;
            // Looks for the key and not for a text, so an empty sentence that was declared stays
            // distinct from no sentence at all. "pressSays" below is read the same way.
            if (v.toObject().contains(QLatin1String("says")))
                press.says = v.toObject().value(QLatin1String("says")).toString();
            study.presses.push_back(std::move(press));
        }
        if (o.contains(QLatin1String("pressSays")))
            study.pressSays = o.value(QLatin1String("pressSays")).toString();
        const QJsonObject release = o.value(QLatin1String("release")).toObject();
        const QString rule = release.value(QLatin1String("rule")).toString();
        if (rule == QLatin1String("onMove"))
            study.release = StudyDeclaration::Release::OnMove;
        else if (rule == QLatin1String("fromMove"))
            study.release = StudyDeclaration::Release::FromMove;
        else if (rule == QLatin1String("afterMoves"))
            study.release = StudyDeclaration::Release::AfterMoves;
        else
            return fail(QStringLiteral("no release rule \"%1\"").arg(rule));
        // The count has two spellings, "moves" for AfterMoves and "move" for the other two rules,
        // so the rule must be settled before this line. It is 10 when absent.
        study.moves =
            release
                .value(QLatin1String(
                    study.release == StudyDeclaration::Release::AfterMoves ? "moves" : "move"))
                .toInt(10);
        study.observation = release.value(QLatin1String("says")).toString();
        if (!readDrawing(release.value(QLatin1String("draw")), study.observationDrawing) ||
            !readDrawing(o.value(QLatin1String("draw")), study.draw))
            return false;
        m_d.m_study = std::move(study);
        return true;
    }

    // A value that may name another activity's ("proof": "diagram").
    static QJsonValue byActivity(const QJsonObject& o, const QString& activity) {
        QJsonValue v = o.value(activity);
        // Follows a text as long as it is itself a key. With {"proof": "diagram", "diagram":
        // [...]}, asking for "proof" gives "diagram", then its array. A text that is no key, such
        // as "cleared", is returned as it is. The limit of three hops ends a loop of names that
        // point to one another.
        for (int hops = 0; v.isString() && o.contains(v.toString()) && hops < 3; ++hops)
            v = o.value(v.toString());
        return v;
    }

    bool readCompanion(const QJsonObject& o, const QJsonObject& places) {
        using LoadStep = CompanionDeclaration::LoadStep;
        m_d.m_companion.hint = o.value(QLatin1String("hint")).toString();
        const QJsonObject draw = o.value(QLatin1String("draw")).toObject();
        // The keys of "draw" decide which activities have a window. An activity found only under
        // "load" or in the places is never looked at.
        for (const QString& activity : draw.keys()) {
            CompanionDeclaration::Window window;
            for (const QJsonValue& p : byActivity(places, activity).toArray())
                window.places.emplace_back(p.toArray().at(0).toDouble(),
                                           p.toArray().at(1).toDouble());
            // Places are matched to free points by position in the list, so a missing or extra one
            // would shift or leave out a point. The reading fails instead.
            if (window.places.size() != std::size_t(m_d.m_points.size()))
                return fail(QStringLiteral("%1: one place for each free point").arg(activity));
            // The order of the steps is kept as declared. An unknown step is an error, where an
            // activity with no list simply gets an empty one.
            for (const QJsonValue& step :
                 byActivity(o.value(QLatin1String("load")).toObject(), activity).toArray()) {
                const QString s = step.toString();
                if (s == QLatin1String("hint"))
                    window.load.push_back(LoadStep::Hint);
                else if (s == QLatin1String("activity"))
                    window.load.push_back(LoadStep::Activity);
                else if (s == QLatin1String("place"))
                    window.load.push_back(LoadStep::Place);
                else
                    return fail(QStringLiteral("%1: no Load step \"%2\"").arg(activity, s));
            }
            // The two options have opposite defaults: when nothing is declared, the grab is not
            // cleared on loading and the hint is reprinted on release.
            window.grabClearedOnLoad =
                byActivity(o.value(QLatin1String("grabOnLoad")).toObject(), activity).toString() ==
                QLatin1String("cleared");
            window.hintReprinted =
                byActivity(o.value(QLatin1String("hintOnRelease")).toObject(), activity)
                    .toString() != QLatin1String("gone");
            if (!readDrawing(byActivity(draw, activity), window.draw))
                return false;
            m_d.m_companion.windows.emplace(activity, std::move(window));
        }
        return true;
    }

    // Reads a special position of the figure: the conditions that must hold together, the sentence
    // for it and the objects it tells of. check goes through the situations in the order read
    // here, so the more particular ones belong first.
    bool readSituation(const QJsonObject& o) {
        using Kind = Situation::Condition::Kind;
        Situation situation;
        situation.name = o.value(QLatin1String("name")).toString();
        situation.says = o.value(QLatin1String("says")).toString();
        // Names given here replace those that check would take from the condition that held. An
        // empty list also counts as given.
        if (o.contains(QLatin1String("names"))) {
            QStringList names;
            for (const QJsonValue& v : o.value(QLatin1String("names")).toArray())
                names << v.toString();
            situation.names = names;
        }
        static const std::pair<const char*, Kind> kinds[] = {
            {"coincide", Kind::Coincide},   {"aligned", Kind::Aligned},
            {"parallel", Kind::Parallel},   {"level", Kind::Level},
            {"undefined", Kind::Undefined}, {"undefinedAll", Kind::UndefinedAll},
            {"outside", Kind::Outside},     {"uses", Kind::Uses}};
        const QJsonObject when = o.value(QLatin1String("when")).toObject();
        // Goes through the table and not the JSON object, so conditions are stored in the table's
        // order however they were written. This matters to check, which takes the names from the
        // first: "uses", which names nothing, comes last and cannot displace the names of another.
        for (const auto& [key, kind] : kinds) {
            if (!when.contains(QLatin1String(key)))
                continue;
            Situation::Condition condition{kind, {}};
            const QJsonArray items = when.value(QLatin1String(key)).toArray();
            // The first item decides the shape. ["A", "B", "C"] becomes one group of three, while
            // [["A", "B", "C"], ["A", "B", "D"]] becomes two groups, tried one after the other for
            // "aligned" and "level" and taken as the two directions for "parallel".
            const bool tuples = !items.isEmpty() && items.first().isArray();
            if (tuples) {
                for (const QJsonValue& t : items) {
                    std::vector<Ref> group;
                    if (!refs(t, group))
                        return false;
                    condition.groups.push_back(std::move(group));
                }
            } else {
                std::vector<Ref> group;
                if (!refs(items, group))
                    return false;
                condition.groups.push_back(std::move(group));
            }
            situation.when.push_back(std::move(condition));
        }
        const QJsonObject tells = o.value(QLatin1String("tells")).toObject();
        for (const auto& [key, list] :
             {std::pair{"flat", &situation.flat}, std::pair{"undefined", &situation.undefined},
              std::pair{"old", &situation.old}})
            for (const QJsonValue& v : tells.value(QLatin1String(key)).toArray())
                *list << v.toString();
        // With no condition to fail, such a situation would hold for any position, and check would
        // report it every time it was reached.
        if (situation.when.empty())
            return fail(QStringLiteral("situation \"%1\" has no condition").arg(situation.name));
        m_d.m_situations.push_back(std::move(situation));
        return true;
    }

    FigureDeclaration& m_d;
};

// The reverse of find: the same numbering, with points first and objects after. A negative
// reference gives an empty name.
QString FigureDeclaration::nameOf(Ref ref) const {
    if (ref < 0)
        return {};
    if (ref < m_points.size())
        return m_points[ref];
    return m_objects[std::size_t(ref - m_points.size())].name;
}

// The position among the points is the reference itself; for an object the count of points is
// added. While a declaration is being read this sees only what has been stored so far, which is
// how references to later objects are refused.
std::optional<Ref> FigureDeclaration::find(const QString& name) const {
    if (const auto k = m_points.indexOf(name); k >= 0)
        return Ref(k);
    for (std::size_t k = 0; k < m_objects.size(); ++k)
        if (m_objects[k].name == name)
            return Ref(m_points.size() + qsizetype(k));
    return std::nullopt;
}

// Gives null for an activity with no window. The pointer looks into the declaration, so it must
// not outlive it.
const CompanionDeclaration::Window* FigureDeclaration::companionWindow(
    const QString& activity) const {
    const auto found = m_companion.windows.find(activity);
    return found == m_companion.windows.end() ? nullptr : &found->second;
}

// Returns the whole declaration or nothing. On failure the reader's sentence is passed on if the
// caller supplied somewhere to put it.
std::unique_ptr<FigureDeclaration> FigureDeclaration::fromJson(const QJsonObject& json,
                                                               QString* error) {
    auto declaration = std::make_unique<FigureDeclaration>();
    DeclarationReader reader(*declaration);
    if (!reader.read(json)) {
        if (error)
            *error = reader.error;
        return nullptr;
    }
    return declaration;
}

// Reads a path once and remembers the outcome. The static map owns the declarations, so the
// pointers stay valid for later callers, and the caller must not delete them.
const FigureDeclaration* FigureDeclaration::read(const QString& path) {
    static std::map<QString, std::unique_ptr<FigureDeclaration>> read;
    const auto found = read.find(path);
    if (found != read.end())
        return found->second.get();
    std::unique_ptr<FigureDeclaration> declaration;
    QString error;
    if (const std::optional<QJsonObject> object = toolkit::readJsonObject(path, &error))
        declaration = fromJson(*object, &error);
    if (!declaration)
        toolkit::warnUnreadable(path, error);
    // A failure is stored as a null pointer too. The next request for that path returns null at
    // once, without reading the file or warning again; a file changed meanwhile is not picked up.
    return read.emplace(path, std::move(declaration)).first->second.get();
}

FigureValues::FigureValues(const FigureDeclaration& declaration)
    : m_declaration(declaration), m_slots(std::size_t(declaration.slotCount())) {}

// A free point is read from the figure as it stands now, an object from its slot as last computed.
// A moved point therefore reaches the objects built on it only once their Compute steps have run
// again.
QPointF FigureValues::pointOf(Ref ref, const Figure& figure) const {
    const qsizetype free = m_declaration.points().size();
    if (ref < free)
        return figure.point(ref);
    return m_slots[std::size_t(m_declaration.objects()[std::size_t(ref - free)].slot)].point;
}

// True only for an object declared Hidden whose slot last failed. A Kept object is never hidden,
// and neither is a free point; run also relies on the latter for ends that a step leaves unset.
bool FigureValues::hiddenNow(Ref ref) const {
    const qsizetype free = m_declaration.points().size();
    if (ref < free)
        return false;
    const DeclaredObject& object = m_declaration.objects()[std::size_t(ref - free)];
    return object.undefined == WhenUndefined::Hidden && !m_slots[std::size_t(object.slot)].defined;
}

double FigureValues::numberOf(Ref ref) const {
    const qsizetype free = m_declaration.points().size();
    if (ref < free)
        return 0;
    return m_slots[std::size_t(m_declaration.objects()[std::size_t(ref - free)].slot)].number;
}

// Carries out the steps in order, on a figure that must have a surface. The slots hold values from
// one call to the next, so a Compute step has to come before the steps that show its object, or
// they show the older value.
void FigureValues::run(const Drawing& drawing, Figure& figure, std::optional<QPointF> press) {
    using Kind = DrawStep::Kind;
    Canvas& surface = *figure.surface();
    const qsizetype free = m_declaration.points().size();
    for (const DrawStep& step : drawing) {
        // What is built on an object left undrawn while it cannot be computed is not drawn
        // either: a dot, segment or circle drawn from its old value would show what is not there.
        const bool onHidden =
            step.kind == Kind::Dot || step.kind == Kind::Segment || step.kind == Kind::Circle;
        if (onHidden && (hiddenNow(step.a) || hiddenNow(step.b)))
            continue;
        for (const QString& name : step.drawn)
            m_drawn.insert(name);
        switch (step.kind) {
            case Kind::Width:
                surface.setDrawWidth(step.width);
                break;
            case Kind::Compute: {
                const DeclaredObject& object = m_declaration.objects()[std::size_t(step.a - free)];
                std::vector<Input> in;
                bool inputsHidden = false;
                // The step's own inputs win over the object's. Each is passed as both point and
                // number, because only the construction knows which one it reads.
                for (Ref r : step.of.empty() ? object.of : step.of) {
                    in.push_back({pointOf(r, figure), numberOf(r)});
                    inputsHidden = inputsHidden || hiddenNow(r);
                }
                Value& value = m_slots[std::size_t(object.slot)];
                // A hidden object built on one that cannot be computed cannot be either.
                if (inputsHidden && object.undefined == WhenUndefined::Hidden) {
                    value.defined = false;
                    break;
                }
                const Result r = construct(object.construction, in, step.far);
                // On failure the flag alone changes, and the stored point and number stay. A Kept
                // object is thus still drawn where it last was, and a Hidden one is held back by
                // hiddenNow until a later computation succeeds.
                value.defined = r.ok();
                if (r.point)
                    value.point = *r.point;
                if (r.number)
                    value.number = *r.number;
                break;
            }
            case Kind::Dot:
                figure.dot(pointOf(step.a, figure), step.label, step.ink);
                break;
            case Kind::Segment:
                surface.line(pointOf(step.a, figure), pointOf(step.b, figure), step.ink);
                break;
            case Kind::Line:
                drawLine(step, figure);
                break;
            case Kind::Circle:
                surface.circle(pointOf(step.a, figure), numberOf(step.b), step.ink);
                break;
            case Kind::Place:
                // Without a press position the step does nothing. With one, the point is moved in
                // the figure before the steps that follow, so objects computed after it already
                // use the new place.
                if (press) {
                    figure.setPoint(step.a, *press);
                    surface.setDrawWidth(4);
                    figure.dot(*press, step.label, step.ink);
                }
                break;
        }
    }
}

// Computes the line as well as drawing it, so a line needs no Compute step of its own. It follows
// the same rule for hidden inputs as run and writes its outcome to the object's slot.
void FigureValues::drawLine(const DrawStep& step, Figure& figure) {
    Canvas& surface = *figure.surface();
    const qsizetype free = m_declaration.points().size();
    const DeclaredObject& object = m_declaration.objects()[std::size_t(step.a - free)];
    std::vector<Input> in;
    bool inputsHidden = false;
    for (Ref r : step.of.empty() ? object.of : step.of) {
        in.push_back({pointOf(r, figure), numberOf(r)});
        inputsHidden = inputsHidden || hiddenNow(r);
    }
    Value& value = m_slots[std::size_t(object.slot)];
    if (inputsHidden && object.undefined == WhenUndefined::Hidden) {
        value.defined = false;
        return;
    }
    const double far = step.far;
    // The ends are ordinates here: {20, 80} with far = 100 goes from (0, 20) to (100, 80). Given
    // to down, the same numbers go from (20, 0) to (80, 100), so ends must be drawn by the form
    // that computed them.
    const auto across = [&](const LineEnds& e) {
        surface.line({0, e.atZero}, {far, e.atFar}, step.ink);
    };
    const auto down = [&](const LineEnds& e) {
        surface.line({e.atZero, 0}, {e.atFar, far}, step.ink);
    };
    const std::optional<LineEnds> fresh = construct(object.construction, in, far).ends;
    value.defined = bool(fresh);
    // With no steep rule a failure either draws nothing, for a Hidden object, or redraws the last
    // ends, for a Kept one.
    if (!step.steep) {
        if (fresh)
            value.ends = *fresh;
        else if (object.undefined == WhenUndefined::Hidden)
            return;
        isDown(object.construction) ? down(value.ends) : across(value.ends);
        return;
    }
    // A line across the window while its ordinates stay within reach, otherwise down it.
    const double beyond = step.steep->beyond;
    // The same two points, with the line taken as x = f(y). This form suits a nearly vertical
    // line, whose ordinates at the sides of the window would be huge.
    const auto steepEnds = [&] { return lineThroughPointsSteep(in[0].point, in[1].point, far); };
    // Both forms write to the one pair of ends. With beyond = 1000, ends of -200 and 900 are drawn
    // across; with 900 and 1500 the steep form overwrites them and is drawn downwards. If both
    // forms fail, the pair still stored is drawn downwards.
    if (step.steep->kept == SteepKept::Together) {
        if (fresh) {
            value.ends = *fresh;
            if (std::abs(value.ends.atZero) <= beyond && std::abs(value.ends.atFar) <= beyond) {
                across(value.ends);
                return;
            }
        }
        if (auto steep = steepEnds())
            value.ends = *steep;
        surface.setDrawWidth(1);
        down(value.ends);
        return;
    }
    // Here each form has its own store. When the first form fails, its last ends remain and still
    // decide the direction, so a line that had become steep stays steep; when the steep form
    // fails, its own last ends are redrawn.
    if (fresh)
        value.ends = *fresh;
    const bool steep = value.ends.atZero > beyond || value.ends.atZero < -beyond ||
                       value.ends.atFar > beyond || value.ends.atFar < -beyond;
    if (steep) {
        if (auto s = steepEnds())
            value.down = *s;
        surface.setDrawWidth(1);
        down(value.down);
    } else {
        across(value.ends);
    }
}

// Joins the sentences whose needs have been drawn; one without needs is always spoken. When none
// applies the text says that the figure is empty, and the explanation of the situation, if there
// is one, comes last.
QString FigureValues::describe(const Check& situation) const {
    QStringList parts;
    for (const DescribedPart& part : m_declaration.description()) {
        bool drawn = true;
        for (const QString& need : part.needs)
            drawn = drawn && m_drawn.contains(need);
        if (drawn)
            parts << part.says;
    }
    QString text =
        parts.isEmpty() ? QStringLiteral("figure vide") : parts.join(QStringLiteral(" ; "));
    if (situation)
        if (const std::optional<QString> sentence = explanation(*situation))
            text += QStringLiteral(". ") + *sentence;
    return text;
}

// Looks for a special position in a given set of free points. It works from those points alone and
// neither reads nor changes the stored slots, so old values kept on screen cannot hide a
// construction that now fails.
Check FigureValues::check(std::span<const QPointF> freePoints, const Drawing& drawing,
                          const Frame& frame) const {
    using Kind = Situation::Condition::Kind;
    const qsizetype free = m_declaration.points().size();
    const auto& objects = m_declaration.objects();
    // Every object afresh, in declaration order; one whose inputs fail fails too.
    std::vector<std::optional<Result>> fresh(objects.size());
    // Gives no position for an object that failed or that is a number or a line. The tests below
    // then take the condition as not met for it.
    const auto at = [&](Ref r) -> std::optional<QPointF> {
        if (r < free)
            return freePoints[std::size_t(r)];
        const auto& v = fresh[std::size_t(r - free)];
        return v ? v->point : std::nullopt;
    };
    // One forward pass is enough, because an object refers only to earlier ones. Failure spreads
    // along: if M fails, an object built on M is not attempted and fails too, whether declared
    // Hidden or Kept.
    for (std::size_t k = 0; k < objects.size(); ++k) {
        std::vector<Input> in;
        bool inputs = true;
        for (Ref r : objects[k].of) {
            if (r < free) {
                in.push_back({freePoints[std::size_t(r)], 0});
            } else if (const auto& v = fresh[std::size_t(r - free)]; v && v->ok()) {
                in.push_back({v->point.value_or(QPointF()), v->number.value_or(0)});
            } else {
                inputs = false;
            }
        }
        if (inputs)
            if (Result r = construct(objects[k].construction, in, 1); r.ok())
                fresh[k] = r;
    }
    // Marks the objects that this drawing computes or draws as lines. An object that fails but is
    // not used in it then raises no "undefined" situation.
    std::vector<bool> used(objects.size(), false);
    for (const DrawStep& step : drawing)
        if ((step.kind == DrawStep::Kind::Compute || step.kind == DrawStep::Kind::Line) &&
            step.a >= free)
            used[std::size_t(step.a - free)] = true;
    const auto namesOf = [&](const std::vector<Ref>& refs) {
        QStringList names;
        for (Ref r : refs)
            names << m_declaration.nameOf(r);
        return names;
    };

    // The first situation that holds is returned, so their order in the declaration is their
    // priority.
    for (const Situation& situation : m_declaration.situations()) {
        std::optional<QStringList> found;
        bool holds = true;
        for (const Situation::Condition& c : situation.when) {
            // No value means that the condition is not met. An empty list means that it is met but
            // has no names to give, as for Uses, so the two must not be confused.
            std::optional<QStringList> names;
            const auto& g = c.groups;
            switch (c.kind) {
                case Kind::Coincide:
                    // Tries the pairs of the first group and stops at the first that merges. For
                    // A, B, C the order is AB, AC, BC, and the two names found become those of the
                    // situation.
                    for (std::size_t i = 0; !names && i < g[0].size(); ++i)
                        for (std::size_t k = i + 1; !names && k < g[0].size(); ++k) {
                            const auto p = at(g[0][i]), q = at(g[0][k]);
                            if (p && q && within(*p, *q, frame.pixel))
                                names = namesOf({g[0][i], g[0][k]});
                        }
                    break;
                case Kind::Aligned:
                    for (const auto& t : g) {
                        const auto p = at(t[0]), q = at(t[1]), r = at(t[2]);
                        if (p && q && r && aligned(*p, *q, *r, frame.pixel)) {
                            names = namesOf(t);
                            break;
                        }
                    }
                    break;
                case Kind::Parallel: {
                    // The first group gives one direction and the second the other, each from its
                    // first point to its second. All four points must have a position.
                    const auto a = at(g[0][0]), b = at(g[0][1]), c2 = at(g[1][0]), d = at(g[1][1]);
                    if (a && b && c2 && d && parallel(*b - *a, *d - *c2, frame.pixel))
                        names = namesOf({g[0][0], g[0][1], g[1][0], g[1][1]});
                    break;
                }
                case Kind::Level:
                    for (const auto& t : g) {
                        const auto p = at(t[0]), q = at(t[1]);
                        // Compares the ordinates exactly, where the other tests allow a pixel.
                        if (p && q && p->y() == q->y()) {
                            names = namesOf(t);
                            break;
                        }
                    }
                    break;
                case Kind::Undefined:
                    for (Ref r : g[0])
                        if (r >= free && used[std::size_t(r - free)] &&
                            !fresh[std::size_t(r - free)]) {
                            // Names what the failed object was built on, not the object itself.
                            // UndefinedAll below does the reverse: it requires every listed object
                            // to fail and names those objects.
                            names = namesOf(objects[std::size_t(r - free)].of);
                            break;
                        }
                    break;
                case Kind::UndefinedAll: {
                    bool all = true;
                    for (Ref r : g[0])
                        all = all && r >= free && used[std::size_t(r - free)] &&
                              !fresh[std::size_t(r - free)];
                    if (all)
                        names = namesOf(g[0]);
                    break;
                }
                case Kind::Uses: {
                    bool all = true;
                    for (Ref r : g[0])
                        all = all && r >= free && used[std::size_t(r - free)];
                    if (all)
                        names = QStringList();
                    break;
                }
                case Kind::Outside:
                    for (Ref r : g[0])
                        if (const auto p = at(r); p && !frame.visible.normalized().contains(*p)) {
                            names = namesOf({r});
                            break;
                        }
                    break;
            }
            // The conditions of a situation must all hold, so the first that fails settles it.
            if (!names) {
                holds = false;
                break;
            }
            if (!found)
                found = names;
        }
        if (!holds)
            continue;
        // Names declared for the situation come first, then those of its first condition. They
        // fill the numbered blanks in the lists below.
        Degeneracy d{situation.name,      situation.names.value_or(found.value_or(QStringList())),
                     situation.says,      situation.flat,
                     situation.undefined, situation.old};
        // The objects told of may be blanks too ("%2": the point that stays).
        for (QStringList* told : {&d.flat, &d.undefined, &d.old})
            for (QString& name : *told)
                for (qsizetype k = d.names.size(); k >= 1; --k)
                    name.replace(QLatin1Char('%') + QString::number(k), d.names[k - 1]);
        return d;
    }
    // No situation holds, so the figure is in a general position as far as this declaration can
    // tell.
    return std::nullopt;
}

}  // namespace canvas
