// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/declaration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRectF>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "authoring/geometry.h"
#include "authoring/windowlayouts.h"

namespace authoring {
namespace {

// The companions' drawing areas in pixels, as the six have them: the diagram's and the proof's,
// and the wrap-up page's, taller.
constexpr QSizeF kCompanionSize(4632.0 / 15, 2412.0 / 15);
// With the divisions done, the diagram's and the proof's area is 308.8 by 160.8 pixels, and the
// page's is 282.4 by 429.6.
constexpr QSizeF kPageCompanionSize(4236.0 / 15, (6924.0 - 480) / 15);
// Kept free on each side when places() fits a figure. The diagram's companion is left with 308.8 -
// 48 = 260.8 by 160.8 - 48 = 112.8 pixels.
constexpr double kMargin = 24;

// Any word but these three, "jaune" and the empty string included, gives an empty result, and
// drawing() then leaves the "ink" key out of its steps.
QString inkOf(const QString& colour) {
    if (colour == QLatin1String("rouge"))
        return QStringLiteral("red");
    if (colour == QLatin1String("vert"))
        return QStringLiteral("green");
    if (colour == QLatin1String("bleu"))
        return QStringLiteral("blue");
    return {};
}

// Turns one example into its figure declaration. The constructions are compiled first, filling
// m_objects and m_circles, and the drawing lists are then written from those tables. The tables
// only grow and are not reset, so an instance serves for one call of figure(). It holds references
// to the example and to the findings, and both must outlive it.
class Compiler {
public:
    Compiler(const AuthoredExample& example, Findings& findings)
        : m_example(example), m_findings(findings) {
        // What the evaluation finds goes into a local list that is dropped, so the caller's list
        // receives only what fault() reports.
        Findings ignored;
        m_values = FigureValues::evaluate(example, ignored);
    }

    // Builds the whole declaration. A fault does not stop it: the finding is recorded and the rest
    // is still produced, so the result has to be read together with the findings.
    QJsonObject figure() {
        const Figure& f = m_example.figure;
        QJsonArray points;
        for (const FreePoint& p : f.points) {
            if (!p.onLine.isEmpty())
                fault(p.written.path + QStringLiteral("/sur"),
                      QStringLiteral("un point libre « sur » une droite ne peut pas encore être "
                                     "déplacé ainsi : placez un point libre P et construisez le "
                                     "projeté de P sur la droite"));
            // Appended even after a fault, which keeps this list as long as, and in the same order
            // as, the one places() returns.
            points.append(p.name);
        }
        // Must come before the first call to drawing(), which reads the objects and the circles
        // recorded here.
        for (const Construction& c : f.constructions)
            object(c);
        QJsonObject declaration{{"points", points}, {"objects", m_objects}};
        // The proof's companion has the same size as the diagram's, so it names that entry instead
        // of repeating its coordinates. Only the page needs a second fitting.
        declaration.insert(QStringLiteral("places"),
                           QJsonObject{{"diagram", places(kCompanionSize)},
                                       {"proof", "diagram"},
                                       {"wrapUp", places(kPageCompanionSize)}});
        QStringList moved;
        for (const FreePoint& p : f.points)
            moved.append(p.name);
        // Points A, B and C read "A, B ou C". With fewer than two points join() supplies the name
        // alone, or nothing for an empty list, on which last() may not be called.
        const QString hint =
            QStringLiteral("On peut déplacer les points %1 avec la souris")
                .arg(moved.size() > 1 ? moved.mid(0, moved.size() - 1).join(QStringLiteral(", ")) +
                                            QStringLiteral(" ou ") + moved.last()
                                      : moved.join(QString()));
        // The three drawings are given no colour, so their steps carry no "ink", and they keep the
        // default of drawing(), which dots and labels the free points.
        declaration.insert(
            QStringLiteral("companion"),
            QJsonObject{{"hint", hint},
                        {"load", QJsonObject{{"diagram", QJsonArray{"hint", "activity", "place"}},
                                             {"proof", "diagram"},
                                             {"wrapUp", QJsonArray{"place", "hint"}}}},
                        {"hintOnRelease", QJsonObject{{"wrapUp", "gone"}}},
                        {"draw", QJsonObject{{"diagram", drawing(f.diagramFigure, {})},
                                             {"proof", drawing(f.proofFigure, {})},
                                             {"wrapUp", drawing(f.pageFigure, {})}}}});
        declaration.insert(QStringLiteral("study"), study());
        QJsonArray situations;
        // Counts only the situations kept: if the second of three cannot be parsed, the others are
        // named situation1 and situation2, without a gap.
        int n = 0;
        for (const Situation& s : f.situations) {
            const auto test = parseSituation(s.when);
            if (!test)
                continue;
            // The parsed test gives one key, chosen by its flag, with the points as its value: "A,
            // B, C alignés" becomes {"aligned": ["A", "B", "C"]} and "A = B" becomes {"coincide":
            // ["A", "B"]}.
            situations.append(
                QJsonObject{{"name", QStringLiteral("situation%1").arg(++n)},
                            {"when", QJsonObject{{test->aligned ? "aligned" : "coincide",
                                                  QJsonArray::fromStringList(test->points)}}},
                            {"says", s.says}});
        }
        declaration.insert(QStringLiteral("situations"), situations);
        return declaration;
    }

private:
    // The path is the one kept in a Written, with a key added where one member is meant, as "/sur"
    // above. The example's source turns it into a place in the file.
    void fault(const QString& path, const QString& message) {
        m_findings.push_back(m_example.source.at(path, message));
    }

    // Appends without looking for an object of the same name. The order of the calls is the order
    // of the declaration, so a helper object has to be added before the object that names it in
    // "of".
    void add(const QString& name, const char* construction, const QStringList& of) {
        m_objects.append(QJsonObject{{"name", name},
                                     {"construction", construction},
                                     {"of", QJsonArray::fromStringList(of)},
                                     {"undefined", "hidden"}});
        m_declared.insert(name);
    }

    // The two points of a line named "(AB)", or of a line object the author declared as one.
    std::optional<QStringList> twoPoints(const QString& line) const {
        // The bracketed form is tried first and needs no declaration. Otherwise the name must be
        // that of a Line construction: if "d" was declared as "(AB)", it gives A and B. A line
        // built in another way, such as a perpendicular, has no two named points and gives
        // nothing.
        if (const auto ends = pointsInBrackets(line, u'(', u')'))
            return ends;
        for (const Construction& c : m_example.figure.constructions)
            if (c.name == line && c.kind == ConstructionKind::Line)
                return pointsInBrackets(c.inputs.value(0), u'(', u')');
        return std::nullopt;
    }

    // Returns the first construction of that name whatever its kind, so callers test the kind or
    // exclude points themselves. The pointer leads into the example and is not owned.
    const Construction* declaredLine(const QString& name) const {
        for (const Construction& c : m_example.figure.constructions)
            if (c.name == name)
                return &c;
        return nullptr;
    }

    // The line object of a reference, declared once for the interpreter.
    QString lineObject(const QString& reference) {
        if (const auto ends = pointsInBrackets(reference, u'(', u')')) {
            if (!m_declared.contains(reference))
                add(reference, "lineThroughPoints", *ends);
            return reference;
        }
        return reference;
    }

    void object(const Construction& c) {
        // Inputs are read with value(), which gives an empty string for an index that is out of
        // range, where at() would be an error.
        const QStringList& in = c.inputs;
        const auto unsupported = [&] {
            fault(c.written.path, QStringLiteral("« %1 » : cette construction ne peut pas encore "
                                                 "être tracée par les figures du programme")
                                      .arg(c.name));
        };
        switch (c.kind) {
            case ConstructionKind::Midpoint:
                if (const auto ends = pointsInBrackets(in.value(0), u'[', u']'))
                    add(c.name, "midpoint", *ends);
                return;
            case ConstructionKind::PerpendicularBisector:
                if (const auto ends = pointsInBrackets(in.value(0), u'[', u']'))
                    add(c.name, "perpendicularBisector", *ends);
                return;
            case ConstructionKind::PerpendicularThrough:
                // The line comes first in the inputs and the point second, but the declared object
                // takes the point first: "(AB)" and P become P, A, B.
                if (const auto ends = twoPoints(in.value(0)))
                    add(c.name, "perpendicularThrough", {in.value(1), ends->at(0), ends->at(1)});
                else
                    unsupported();
                return;
            case ConstructionKind::ParallelThrough:
                if (const auto ends = twoPoints(in.value(0))) {
                    // Through P, and P moved as from the line's first point to its second.
                    const QString second = c.name + QStringLiteral(" (point)");
                    // With A at (0, 0), B at (4, 0) and P at (1, 3), the helper is P moved by (4,
                    // 0), that is (5, 3), and the parallel is the line through these two points.
                    // The helper is added first because the line refers to it by name.
                    add(second, "fourthVertex", {ends->at(1), ends->at(0), in.value(1)});
                    add(c.name, "lineThroughPoints", {in.value(1), second});
                } else {
                    unsupported();
                }
                return;
            case ConstructionKind::SymmetricPoint:
                // Passed on in the order of the sentence: the point to reflect, then the centre.
                add(c.name, "symmetricPoint", {in.value(0), in.value(1)});
                return;
            case ConstructionKind::Circle:
                // A circle is not declared under its own name. What is declared is its radius, the
                // distance from the point it passes through to its centre, under "rayon " and the
                // name. drawing() rebuilds that same string, so the prefix must stay identical in
                // both places.
                add(QStringLiteral("rayon ") + c.name, "distance", {in.value(1), in.value(0)});
                m_circles.insert(c.name, in.value(0));
                return;
            case ConstructionKind::FootOfPerpendicular:
                // Here the point comes first in the inputs and the line second, the reverse of the
                // perpendicular and the parallel.
                if (const auto ends = twoPoints(in.value(1))) {
                    add(c.name, "footOfPerpendicular", {in.value(0), ends->at(0), ends->at(1)});
                } else if (const Construction* d = declaredLine(in.value(1));
                           d && d->kind == ConstructionKind::PerpendicularThrough) {
                    // On the perpendicular to (UV) through W: W moved as P is from its foot on
                    // (UV).
                    const auto uv = twoPoints(d->inputs.value(0));
                    // Only one level is followed: a perpendicular whose own base line is not given
                    // by two points is refused.
                    if (!uv) {
                        unsupported();
                        return;
                    }
                    const QString foot = c.name + QStringLiteral(" (pied)");
                    add(foot, "footOfPerpendicular", {in.value(0), uv->at(0), uv->at(1)});
                    add(c.name, "fourthVertex", {d->inputs.value(1), foot, in.value(0)});
                } else {
                    unsupported();
                }
                return;
            case ConstructionKind::Line:
                if (const auto ends = pointsInBrackets(in.value(0), u'(', u')'))
                    add(c.name, "lineThroughPoints", *ends);
                return;
            case ConstructionKind::Intersection:
                // Reported for every intersection, and no object is declared for it.
                unsupported();
                return;
        }
    }

    bool isConstructedPoint(const QString& name) const {
        // A name counts only if the evaluation gave it a point value. Free points are excluded
        // because they get their dots, or their "place" steps, separately.
        return m_values.isPoint(name) &&
               std::none_of(m_example.figure.points.begin(), m_example.figure.points.end(),
                            [&](const FreePoint& p) { return p.name == name; });
    }

    // Steps that draw a list of objects: points computed first, then dots, segments, lines and
    // circles in the author's order.
    QJsonArray drawing(const QStringList& objects, const QString& colour,
                       bool withFreePoints = true) {
        QJsonArray steps;
        // Goes through all the objects declared so far, not just those asked for, since a drawn
        // object may rest on helpers such as a radius or a foot. Keeping the order of declaration
        // computes a helper before what uses it. The three line constructions get no "compute"
        // step.
        for (const QJsonValue o : m_objects) {
            const QString construction = o[QLatin1String("construction")].toString();
            const bool line = construction == QLatin1String("perpendicularBisector") ||
                              construction == QLatin1String("perpendicularThrough") ||
                              construction == QLatin1String("lineThroughPoints");
            if (!line)
                steps.append(QJsonObject{{"compute", o[QLatin1String("name")].toString()}});
        }
        // Dots are drawn at width 4. The width is set back to 1 further down, before segments,
        // lines and circles, so the two groups cannot be interleaved.
        steps.append(QJsonObject{{"width", 4}});
        // Left out for a single click of the study, where free points appear through their own
        // "place" step.
        if (withFreePoints)
            for (const FreePoint& p : m_example.figure.points)
                steps.append(
                    QJsonObject{{"dot", p.name}, {"label", QString(QLatin1Char(' ') + p.name)}});
        const QString ink = inkOf(colour);
        const auto inked = [&](QJsonObject step) {
            if (!ink.isEmpty())
                step.insert(QStringLiteral("ink"), ink);
            return step;
        };
        // A companion shows the ends of its segments and lines with their names, as the pupil
        // reads them in the statements ("[AC]" needs C); a study draws only what each click says.
        QStringList dotted;
        for (const QString& o : objects) {
            // For "[AC]" the candidates are "[AC]", A and C. The bracketed name is not a point,
            // and a free A already has its dot, so only a constructed C gets one. If "[BC]"
            // follows, the dotted list prevents a second dot on C.
            QStringList points{o};
            if (withFreePoints)
                for (const auto& [open, close] : {std::pair{u'[', u']'}, std::pair{u'(', u')'}})
                    if (const auto ends = pointsInBrackets(o, QChar(open), QChar(close)))
                        points = QStringList{o} + *ends;
            for (const QString& p : std::as_const(points))
                if (isConstructedPoint(p) && !dotted.contains(p)) {
                    dotted << p;
                    steps.append(
                        inked(QJsonObject{{"dot", p}, {"label", QString(QLatin1Char(' ') + p)}}));
                }
        }
        steps.append(QJsonObject{{"width", 1}});
        for (const QString& o : objects) {
            // The form of the name decides: square brackets make a segment, a round bracket a
            // line, and a recorded circle its centre and radius. Anything else must be a declared
            // construction that is not a point. A constructed point adds nothing here, as its dot
            // is already drawn.
            if (const auto ends = pointsInBrackets(o, u'[', u']'))
                steps.append(inked(QJsonObject{{"segment", QJsonArray::fromStringList(*ends)}}));
            else if (o.startsWith(QLatin1Char('(')))
                steps.append(inked(QJsonObject{{"line", lineObject(o)}, {"far", 800}}));
            else if (m_circles.contains(o))
                steps.append(inked(QJsonObject{{"circle", m_circles.value(o)},
                                               {"radius", QString(QStringLiteral("rayon ") + o)}}));
            else if (const Construction* c = declaredLine(o); c && !isConstructedPoint(o))
                steps.append(inked(QJsonObject{{"line", c->name}, {"far", 800}}));
        }
        return steps;
    }

    QJsonObject study() {
        const Study& s = m_example.study;
        // Two results are built side by side: one press for each click, and in "whole" the steps
        // that redraw everything after a move.
        QJsonArray presses, whole;
        QStringList drawn;
        for (const StudyStep& step : s.steps) {
            QJsonArray steps;
            if (!step.places.isEmpty())
                steps.append(QJsonObject{{"place", step.places}, {"label", step.places}});
            // The test matters because drawing() returns compute and width steps even for an empty
            // list, which would load a click that only places a point.
            if (!step.draws.isEmpty())
                for (const QJsonValue d : drawing(step.draws, step.colour, false))
                    steps.append(d);
            // A press is added even when it has no steps or message, so the presses keep the
            // number and the order of the author's clicks.
            QJsonObject press{{"do", steps}};
            if (!step.says.isEmpty())
                press.insert(QStringLiteral("says"), step.says);
            presses.append(press);
            // What a move draws again: every click's objects, in their colours.
            for (const QJsonValue d : drawing(step.draws, step.colour, whole.isEmpty()))
                whole.append(d);
        }
        return {{"start", "onLoad"},
                {"tolerance", 4},
                {"says", s.start},
                {"presses", presses},
                {"release",
                 QJsonObject{{"rule", "onMove"}, {"move", s.moves}, {"says", s.observation}}},
                {"draw", whole}};
    }

    // The first places fitted into a companion, the whole figure in view.
    QJsonArray places(QSizeF size) const {
        QRectF box;
        bool first = true;
        const auto include = [&](QRectF r) {
            box = first ? r : box.united(r);
            first = false;
        };
        for (const FreePoint& p : m_example.figure.points)
            if (const auto v = m_values.value(p.name))
                include(QRectF(std::get<PointValue>(*v).at, QSizeF(0, 0)));
        for (const Construction& c : m_example.figure.constructions)
            if (const auto v = m_values.value(c.name)) {
                if (std::holds_alternative<PointValue>(*v))
                    include(QRectF(std::get<PointValue>(*v).at, QSizeF(0, 0)));
                else if (std::holds_alternative<CircleValue>(*v)) {
                    const CircleValue& circle = std::get<CircleValue>(*v);
                    // A circle counts with its full extent, as the square of side twice the radius
                    // around its centre.
                    include(QRectF(circle.centre - QPointF(circle.radius, circle.radius),
                                   QSizeF(2 * circle.radius, 2 * circle.radius)));
                }
            }
        // One scale for both directions keeps the figure's proportions. For a box of 400 by 200 in
        // the diagram's companion it is the smaller of 260.8 / 400 = 0.652 and 112.8 / 200 =
        // 0.564. The floor of 1 prevents a division by zero when the box has no width or height.
        const double scale = std::min((size.width() - 2 * kMargin) / std::max(1.0, box.width()),
                                      (size.height() - 2 * kMargin) / std::max(1.0, box.height()));
        // Centres the scaled box: 400 by 200 at 0.564 becomes 225.6 by 112.8, which leaves 41.6
        // pixels on the left and 24 at the top. Subtracting the scaled corner first brings the box
        // to the origin.
        const QPointF offset((size.width() - box.width() * scale) / 2 - box.left() * scale,
                             (size.height() - box.height() * scale) / 2 - box.top() * scale);
        QJsonArray result;
        for (const FreePoint& p : m_example.figure.points) {
            const auto v = m_values.value(p.name);
            // A free point without a value still yields an entry, (0, 0), so that the list stays
            // matched with the free points by position.
            const QPointF at = v ? std::get<PointValue>(*v).at * scale + offset : QPointF();
            result.append(QJsonArray{std::round(at.x()), std::round(at.y())});
        }
        return result;
    }

    const AuthoredExample& m_example;
    Findings& m_findings;
    // Filled once in the constructor from the first places of the points. It tells points from
    // other objects and supplies the coordinates for places().
    FigureValues m_values;
    QJsonArray m_objects;
    QSet<QString> m_declared;
    QHash<QString, QString> m_circles;  // circle → its centre
};

// A key of the menu: a character of the caption, its last letter or digit.
QString mnemonicOf(const QString& caption) {
    // Searches from the end, so that captions differing only in a final number get different keys:
    // "Exemple 12." gives "2", the full stop being skipped.
    for (qsizetype i = caption.size() - 1; i >= 0; --i)
        if (caption[i].isLetterOrNumber())
            return caption.mid(i, 1);
    // Reached when the caption has no letter or digit. An empty caption gives an empty key.
    return caption.left(1);
}

QJsonObject menu(const QString& name, const QString& caption, const QString& key) {
    return {{"name", name}, {"caption", caption}, {"mnemonic", key}};
}

}  // namespace

// Reads only the id, title, menu and page of the example. readCatalogueEntry() relies on this, as
// it passes an example in which little else is filled, so a further member used here must be read
// there too.
QJsonObject catalogueEntry(const AuthoredExample& example) {
    const WindowNames names = windowNames(example.id);
    const auto activity = [&](const QString& window, const QString& companion, double left,
                              const char* entry, const char* leave, QJsonObject menuEntry) {
        QJsonObject a{{"window", window}, {"menu", menuEntry}};
        // The study has no companion: it passes an empty name, its other companion arguments are
        // ignored, and its entry lacks these five keys.
        if (!companion.isEmpty()) {
            a.insert(QStringLiteral("companion"), companion);
            a.insert(QStringLiteral("companionLeft"), left);
            a.insert(QStringLiteral("companionTop"), kCompanionTop);
            a.insert(QStringLiteral("entry"), entry);
            a.insert(QStringLiteral("leave"), leave);
        }
        return a;
    };
    const QString& id = example.id;
    return QJsonObject{
        {"title", example.title},
        {"page", example.page},
        {"menu", menu(QStringLiteral("menu") + id, example.menu, mnemonicOf(example.menu))},
        {"activities",
         QJsonObject{
             {"study", activity(names.study, {}, 0, "", "",
                                menu(QStringLiteral("menuétude") + id,
                                     QStringLiteral("Etude de figures"), "E"))},
             {"diagram", activity(names.diagram, names.diagramFigure, kCompanionLeft, "companion",
                                  "companionFirst",
                                  menu(QStringLiteral("menuschéma") + id,
                                       QStringLiteral("Schéma de la démonstration"), "S"))},
             {"writing",
              activity(names.proof, names.proofFigure, kCompanionLeft, "companion", "windowFirst",
                       menu(QStringLiteral("menurédaction") + id,
                            QStringLiteral("Rédaction de la démonstration"), "R"))},
             {"wrapUp",
              activity(names.page, names.pageFigure, kPageCompanionLeft, "window", "companionFirst",
                       menu(QStringLiteral("menumiseaupoint") + id, QStringLiteral("Mise au point"),
                            "M"))}}}};
}

// Takes the short way when the file is usable and the full reading otherwise. The result holds
// either an entry and no findings, or no entry and at least one finding.
CatalogueEntryRead readCatalogueEntry(const QString& folder) {
    CatalogueEntryRead read;
    AuthoredExample named;
    named.id = QDir(folder).dirName();
    named.folder = folder;
    QFile file(QDir(folder).filePath(kExampleFileName));
    QByteArray bytes;
    // One byte beyond the limit is enough to recognise a file that is too long without loading the
    // rest of it. A file that is absent or cannot be opened leaves the bytes empty, and parsing
    // them then fails.
    if (QFileInfo(file.fileName()).isFile() && file.open(QIODevice::ReadOnly))
        bytes = file.read(kMaxSourceBytes + 1);
    // Only what the menu shows, from Qt's own parser; the rest of the file is read, with the
    // lines of what is wrong, when a window of the example is first asked for.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject root = document.object();
    // An absent key, a value that is not a string and a string of blanks all come out empty, and
    // are refused together below. If the document is not an object, root is empty and each key
    // counts as absent.
    const auto text = [&](const char* key) {
        const QJsonValue v = root.value(QLatin1String(key));
        return v.isString() ? v.toString().trimmed() : QString();
    };
    named.title = text("titre");
    named.menu = text("menu");
    named.page = text("page");
    // An absent or non-numeric "format" converts to 0 and so differs from the expected version.
    const bool usable = bytes.size() <= kMaxSourceBytes &&
                        error.error == QJsonParseError::NoError && document.isObject() &&
                        root.value(QLatin1String("format")).toDouble() == kFormatVersion &&
                        !named.title.isEmpty() && !named.menu.isEmpty() && !named.page.isEmpty();
    if (usable) {
        read.entry = catalogueEntry(named);
        return read;
    }
    // What is wrong, as the verifier says it, at its line.
    read.findings = readAuthoredFolder(folder).findings;
    // The full reading may have nothing to report even though the entry was refused, so a general
    // finding is added to keep a refusal from going unexplained.
    if (read.findings.empty())
        read.findings.push_back(
            {kExampleFileName, 1, QStringLiteral("le titre, le menu ou la page manque")});
    return read;
}

Declared declare(const AuthoredExample& example) {
    Declared declared;
    // The compiler writes straight into declared.findings. Both JSON objects are filled even when
    // there are findings, so a caller must look at these before using the figure.
    declared.figure = Compiler(example, declared.findings).figure();
    declared.example = catalogueEntry(example);
    return declared;
}

}  // namespace authoring
