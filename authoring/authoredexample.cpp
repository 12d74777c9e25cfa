// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/authoredexample.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>
#include <array>

namespace authoring {
namespace {

// The key of a construction is its classroom words; the inputs follow in the order they are
// said ("perpendiculaire a" (AB) "passant par" A).
struct ConstructionWords {
    ConstructionKind kind;
    // The head does two jobs: its presence in a construction's object picks the row, and its value
    // gives the first inputs, as one string or as a list of names.
    const char* head;
    // Its value is read as one string and goes after the head's inputs, so for "symetrique de" A
    // "par rapport a" d the inputs are A, then d.
    const char* second;  // the key of its second input, or null
};

// readFigure looks for these keys as written here, so they stay lower-case and without accents.
// "passant par" serves three rows, which works because a second key never selects a row. A new row
// also needs its words added to the "construction inconnue" message in readFigure, which spells
// out the heads by hand.
constexpr std::array kConstructionWords = {
    ConstructionWords{ConstructionKind::Midpoint, "milieu de", nullptr},
    ConstructionWords{ConstructionKind::PerpendicularThrough, "perpendiculaire a", "passant par"},
    ConstructionWords{ConstructionKind::ParallelThrough, "parallele a", "passant par"},
    ConstructionWords{ConstructionKind::PerpendicularBisector, "mediatrice de", nullptr},
    ConstructionWords{ConstructionKind::SymmetricPoint, "symetrique de", "par rapport a"},
    ConstructionWords{ConstructionKind::Circle, "cercle de centre", "passant par"},
    ConstructionWords{ConstructionKind::Intersection, "intersection de", nullptr},
    ConstructionWords{ConstructionKind::FootOfPerpendicular, "projete de", "sur"},
    ConstructionWords{ConstructionKind::Line, "droite", nullptr},
};

// Form D splits an accented letter into its base letter and a combining mark, and dropping the
// marks leaves the base: "énoncé" becomes "enonce", "ç" becomes "c". A ligature such as "œ" has no
// such split and stays as it is.
QString withoutAccents(const QString& text) {
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    return plain;
}

// Stored texts end their lines with "\r\n", as the six examples' texts do.
QString storedText(QString text) {
    // Existing "\r\n" pairs are first reduced to "\n"; without this the next replacement would
    // turn them into "\r\r\n". It also makes a second pass over a stored text harmless.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// Takes typed values out of the parsed JSON. A problem becomes a finding and the caller gets an
// empty or default value, so reading goes on and one pass can report many mistakes. It keeps
// references to the source file and the findings, so both must outlive it.
class Reader {
public:
    Reader(const SourceFile& file, Findings& findings) : m_file(file), m_findings(findings) {}

    // The path names the place in the JSON by keys and list positions, such as
    // "/figure/points/0/nom". An empty path stands for the root object and is used when a whole
    // top-level entry is missing.
    void fault(const QString& path, const QString& message) {
        m_findings.push_back(m_file.at(path, message));
    }

    // Says which keys of an object are not part of the format, suggesting the unaccented
    // spelling of one written with accents.
    void onlyKeys(const QJsonObject& object, const QString& path,
                  std::initializer_list<const char*> known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString key = it.key();
            bool found = false;
            for (const char* k : known)
                found = found || key == QLatin1String(k);
            // "$schema" and keys starting with "_" are let through at whatever level this is
            // called for, so an author can keep remarks in the file, such as "_note", without a
            // finding.
            if (found || key == QLatin1String("$schema") || key.startsWith(QLatin1Char('_')))
                continue;
            QString suggestion;
            // Lower-casing after the accents are removed lets "Énoncé" match "enonce". This relies
            // on the known keys being lower-case and unaccented themselves. A key that still
            // matches nothing is reported without a suggestion.
            const QString plain = withoutAccents(key).toLower();
            for (const char* k : known)
                if (plain == QLatin1String(k))
                    suggestion = QStringLiteral(" (les rubriques s'écrivent sans accents : « %1 »)")
                                     .arg(QLatin1String(k));
            fault(path + QLatin1Char('/') + key,
                  QStringLiteral("rubrique inconnue « %1 »%2").arg(key, suggestion));
        }
    }

    QJsonObject object(const QJsonValue& value, const QString& path) {
        // An undefined value fails this test too, so callers that want a "missing" message check
        // for the key first. The empty object returned lets them carry on, and its required keys
        // are then reported as missing as well: a point written as 3 gives three findings, for the
        // braces, "nom" and "place".
        if (!value.isObject()) {
            fault(path, QStringLiteral("il faut ici une rubrique entre accolades { }"));
            return {};
        }
        return value.toObject();
    }

    QJsonArray array(const QJsonObject& in, const char* key, const QString& path,
                     bool required = false) {
        const QJsonValue value = in.value(QLatin1String(key));
        // A missing key is reported at the parent's path, since the key has no place of its own in
        // the file; a value of the wrong type is reported at the key. JSON null is not undefined,
        // so it counts as a wrong type. A required list that is present but empty is accepted.
        if (value.isUndefined()) {
            if (required)
                fault(path, QStringLiteral("il manque la liste « %1 »").arg(QLatin1String(key)));
            return {};
        }
        if (!value.isArray()) {
            fault(path + QLatin1Char('/') + QLatin1String(key),
                  QStringLiteral("« %1 » doit être une liste entre crochets [ ]")
                      .arg(QLatin1String(key)));
            return {};
        }
        return value.toArray();
    }

    // With `required` false an absent key gives an empty string and no finding, so the caller
    // cannot tell it from "". A value that is not a string is reported in both cases.
    QString text(const QJsonObject& in, const char* key, const QString& path,
                 bool required = true) {
        const QJsonValue value = in.value(QLatin1String(key));
        if (value.isUndefined()) {
            if (required)
                fault(path, QStringLiteral("il manque « %1 »").arg(QLatin1String(key)));
            return {};
        }
        if (!value.isString()) {
            fault(path + QLatin1Char('/') + QLatin1String(key),
                  QStringLiteral("« %1 » doit être un texte entre guillemets")
                      .arg(QLatin1String(key)));
            return {};
        }
        const QString result = value.toString();
        // Trimming serves the test alone: a text of nothing but spaces is reported, yet the text
        // is returned with its spaces as written.
        if (required && result.trimmed().isEmpty())
            fault(path + QLatin1Char('/') + QLatin1String(key),
                  QStringLiteral("« %1 » est vide").arg(QLatin1String(key)));
        return result;
    }

    QStringList names(const QJsonObject& in, const char* key, const QString& path) {
        QStringList result;
        const QJsonValue value = in.value(QLatin1String(key));
        if (value.isUndefined())
            return result;
        // A lone string stands for a list of one name, so "milieu de": "[AB]" and "milieu de":
        // ["[AB]"] read the same.
        if (value.isString())
            return {value.toString()};
        const QString at = path + QLatin1Char('/') + QLatin1String(key);
        if (!value.isArray()) {
            fault(at, QStringLiteral("« %1 » doit être une liste de noms").arg(QLatin1String(key)));
            return result;
        }
        const QJsonArray list = value.toArray();
        // An entry that is not a string is reported and left out, so the names after it move up by
        // one in the result. The path in the finding uses the position in the file, not the one in
        // the result.
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].isString())
                result.append(list[i].toString());
            else
                fault(at + QLatin1Char('/') + QString::number(i),
                      QStringLiteral("un nom s'écrit entre guillemets"));
        }
        return result;
    }

    bool flag(const QJsonObject& in, const char* key, const QString& path) {
        const QJsonValue value = in.value(QLatin1String(key));
        if (value.isUndefined())
            return false;
        if (!value.isBool())
            fault(path + QLatin1Char('/') + QLatin1String(key),
                  QStringLiteral("« %1 » vaut true ou false").arg(QLatin1String(key)));
        // toBool() gives false for anything that is not a boolean, so a wrongly typed flag is
        // reported and then counts as not set.
        return value.toBool();
    }

    std::optional<QPointF> place(const QJsonObject& in, const QString& path) {
        const QJsonValue value = in.value(QLatin1String("place"));
        // toArray() gives an empty array for a value that is not one, so the size test below also
        // catches a number or a text. An absent key would look the same, which is why it is tested
        // separately to get its own message.
        const QJsonArray pair = value.toArray();
        const QString at = path + QStringLiteral("/place");
        if (value.isUndefined()) {
            fault(path, QStringLiteral("il manque « place » : [x, y], la première place du point"));
            return std::nullopt;
        }
        if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble()) {
            fault(at, QStringLiteral("« place » s'écrit [x, y] avec deux nombres"));
            return std::nullopt;
        }
        const QPointF p(pair[0].toDouble(), pair[1].toDouble());
        // The edges are allowed: (0, 0) and (800, 600) pass, (800.5, 10) does not.
        if (p.x() < 0 || p.y() < 0 || p.x() > 800 || p.y() > 600) {
            fault(at, QStringLiteral("la place d'un point est dans la fenêtre de 800 × 600"));
            return std::nullopt;
        }
        return p;
    }

    // A text that may carry what it shows: "texte" or {"texte": …, "montre": […]}.
    Offered offered(const QJsonValue& value, const QString& path) {
        Offered result;
        // The path is recorded before the form is known, so the short form and the object form can
        // both be traced back to their place in the file.
        result.written = {path};
        if (value.isString()) {
            result.text = storedText(value.toString());
            return result;
        }
        // Anything that is neither a string nor an object is reported here; the empty object that
        // comes back then also gives a finding for the missing "texte".
        const QJsonObject o = object(value, path);
        onlyKeys(o, path, {"texte", "montre"});
        result.text = storedText(text(o, "texte", path));
        result.shows = names(o, "montre", path);
        return result;
    }

private:
    const SourceFile& m_file;
    Findings& m_findings;
};

void readFigure(Reader& r, const QJsonObject& root, Figure& figure) {
    const QString path = QStringLiteral("/figure");
    // Tested before object() is called, so that an absent section is reported as missing at the
    // root and not as lacking braces at a path that does not exist. The figure then keeps its
    // initial state. The other section readers open in the same way.
    if (!root.contains(QLatin1String("figure"))) {
        r.fault(QString(), QStringLiteral("il manque la rubrique « figure »"));
        return;
    }
    const QJsonObject f = r.object(root.value(QLatin1String("figure")), path);
    r.onlyKeys(f, path,
               {"points", "constructions", "schema", "demonstration", "fin", "situations"});
    const QJsonArray points = r.array(f, "points", path, true);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QString at = path + QStringLiteral("/points/") + QString::number(i);
        const QJsonObject p = r.object(points[i], at);
        r.onlyKeys(p, at, {"nom", "place", "sur"});
        FreePoint point;
        point.name = r.text(p, "nom", at);
        // "sur" is optional, but it does not replace "place": a point on a line still needs its
        // first position.
        point.onLine = r.text(p, "sur", at, false);
        point.written = {at};
        // A point whose place is missing or wrong keeps the default place and is still added, so
        // the points stay at the same positions as in the file.
        if (const auto place = r.place(p, at))
            point.place = *place;
        figure.points.push_back(point);
    }
    const QJsonArray constructions = r.array(f, "constructions", path);
    for (qsizetype i = 0; i < constructions.size(); ++i) {
        const QString at = path + QStringLiteral("/constructions/") + QString::number(i);
        const QJsonObject c = r.object(constructions[i], at);
        Construction construction;
        construction.name = r.text(c, "nom", at);
        construction.written = {at};
        const ConstructionWords* words = nullptr;
        // The loop does not stop at a match, so with two heads the later row of the table wins. An
        // object holding both "milieu de" and "droite" is read as a line, and onlyKeys then
        // reports "milieu de" as unknown.
        for (const ConstructionWords& w : kConstructionWords)
            if (c.contains(QLatin1String(w.head)))
                words = &w;
        if (!words) {
            r.fault(at, QStringLiteral("construction inconnue : écrivez « milieu de », "
                                       "« perpendiculaire a », « parallele a », « mediatrice de », "
                                       "« symetrique de », « cercle de centre », "
                                       "« intersection de », « projete de » ou « droite »"));
            // With no kind there is nothing to store, so the entry is skipped. From here on,
            // positions in figure.constructions can differ from those in the file; `written` holds
            // the true place.
            continue;
        }
        construction.kind = words->kind;
        // The accepted keys depend on the row chosen: "passant par" is fine beside "parallele a"
        // but is reported beside "milieu de".
        if (words->second)
            r.onlyKeys(c, at, {"nom", words->head, words->second});
        else
            r.onlyKeys(c, at, {"nom", words->head});
        construction.inputs = r.names(c, words->head, at);
        if (words->second) {
            const QString second = r.text(c, words->second, at);
            // Appended even when it came back empty, so a missing second key does not also upset
            // the count below and get blamed on the head.
            construction.inputs.append(second);
        }
        // The number the head must name; the second key adds one. An intersection needs 2 + 0, a
        // midpoint 1 + 0, a perpendicular 1 + 1. So "perpendiculaire a": ["d", "e"] with "passant
        // par": "A" gives three inputs where two are wanted, and is reported at the head.
        const qsizetype wanted = construction.kind == ConstructionKind::Intersection ? 2 : 1;
        if (construction.inputs.size() != wanted + (words->second ? 1 : 0))
            r.fault(
                at + QLatin1Char('/') + QLatin1String(words->head),
                construction.kind == ConstructionKind::Intersection
                    ? QStringLiteral("« intersection de » nomme deux droites : [\"d\", \"(BC)\"]")
                    : QStringLiteral("« %1 » nomme un seul objet").arg(QLatin1String(words->head)));
        // A construction with the wrong number of inputs is stored all the same, so code that
        // indexes `inputs` cannot take the count for granted without looking at the findings.
        figure.constructions.push_back(construction);
    }
    // Inside "figure" these keys hold lists of names; "schema" and "demonstration" at the root are
    // the separate sections read by readDiagram and readProof. All three lists may be absent and
    // are then empty.
    figure.diagramFigure = r.names(f, "schema", path);
    figure.proofFigure = r.names(f, "demonstration", path);
    figure.pageFigure = r.names(f, "fin", path);
    const QJsonArray situations = r.array(f, "situations", path);
    for (qsizetype i = 0; i < situations.size(); ++i) {
        const QString at = path + QStringLiteral("/situations/") + QString::number(i);
        const QJsonObject s = r.object(situations[i], at);
        r.onlyKeys(s, at, {"quand", "dit"});
        // Members in a braced list are evaluated from left to right, so a finding about "quand"
        // comes before one about "dit".
        figure.situations.push_back({r.text(s, "quand", at), r.text(s, "dit", at), {at}});
    }
}

void readStudy(Reader& r, const QJsonObject& root, Study& study) {
    const QString path = QStringLiteral("/etude");
    if (!root.contains(QLatin1String("etude"))) {
        r.fault(QString(), QStringLiteral("il manque la rubrique « etude »"));
        return;
    }
    const QJsonObject s = r.object(root.value(QLatin1String("etude")), path);
    r.onlyKeys(s, path, {"debut", "clics", "deplacements", "observation"});
    study.written = {path};
    study.start = r.text(s, "debut", path);
    study.observation = r.text(s, "observation", path);
    // When "deplacements" is absent or refused, study.moves keeps the default it was declared
    // with.
    if (const QJsonValue moves = s.value(QLatin1String("deplacements")); !moves.isUndefined()) {
        if (!moves.isDouble() || moves.toDouble() != std::floor(moves.toDouble()) ||
            moves.toDouble() < 1 || moves.toDouble() > 100)
            r.fault(path + QStringLiteral("/deplacements"),
                    QStringLiteral("« deplacements » est un nombre entier de 1 à 100"));
        else
            study.moves = moves.toInt();
    }
    const QJsonArray clicks = r.array(s, "clics", path, true);
    for (qsizetype i = 0; i < clicks.size(); ++i) {
        const QString at = path + QStringLiteral("/clics/") + QString::number(i);
        const QJsonObject c = r.object(clicks[i], at);
        r.onlyKeys(c, at, {"place", "trace", "couleur", "dit"});
        StudyStep step;
        step.written = {at};
        step.places = r.text(c, "place", at, false);
        step.draws = r.names(c, "trace", at);
        step.colour = r.text(c, "couleur", at, false);
        step.says = r.text(c, "dit", at, false);
        // A click must do something on the figure, so "dit" or "couleur" alone is not enough. The
        // step is still added after the finding, which keeps the steps numbered as in the file.
        if (step.places.isEmpty() && step.draws.isEmpty())
            r.fault(at, QStringLiteral("un clic place un point (« place ») ou trace des objets "
                                       "(« trace »)"));
        study.steps.push_back(step);
    }
}

void readDiagram(Reader& r, const QJsonObject& root, Diagram& diagram) {
    const QString path = QStringLiteral("/schema");
    if (!root.contains(QLatin1String("schema"))) {
        r.fault(QString(), QStringLiteral("il manque la rubrique « schema »"));
        return;
    }
    const QJsonObject d = r.object(root.value(QLatin1String("schema")), path);
    r.onlyKeys(d, path, {"cases", "proprietes", "leurres"});
    const QJsonArray boxes = r.array(d, "cases", path, true);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const QString at = path + QStringLiteral("/cases/") + QString::number(i);
        const QJsonObject b = r.object(boxes[i], at);
        r.onlyKeys(b, at,
                   {"nom", "texte", "genre", "de", "par", "a completer", "indice",
                    "indice propriete", "montre"});
        DiagramBox box;
        box.written = {at};
        box.name = r.text(b, "nom", at);
        // The text gets stored line ends; the name is kept exactly as written, because box()
        // compares it character for character.
        box.text = storedText(r.text(b, "texte", at));
        // An absent "genre" means a result. An unknown word, such as "donnee", is reported and
        // leaves box.kind at its default.
        const QString kind = r.text(b, "genre", at, false);
        if (kind == QLatin1String("hypothese"))
            box.kind = BoxKind::Given;
        else if (kind == QLatin1String("conclusion"))
            box.kind = BoxKind::Conclusion;
        else if (kind.isEmpty() || kind == QLatin1String("resultat"))
            box.kind = BoxKind::Result;
        else
            r.fault(at + QStringLiteral("/genre"),
                    QStringLiteral("« genre » vaut « hypothese », « resultat » ou « conclusion »"));
        // "de" and "par" are kept as plain names. Nothing in this function checks that they match
        // a box or a property, and a box may name one that comes later in the file.
        box.from = r.names(b, "de", at);
        box.property = r.text(b, "par", at, false);
        box.toFill = r.flag(b, "a completer", at);
        box.hint = r.text(b, "indice", at, false);
        box.propertyHint = r.text(b, "indice propriete", at, false);
        box.shows = r.names(b, "montre", at);
        diagram.boxes.push_back(box);
    }
    const QJsonArray properties = r.array(d, "proprietes", path);
    for (qsizetype i = 0; i < properties.size(); ++i) {
        const QString at = path + QStringLiteral("/proprietes/") + QString::number(i);
        const QJsonObject p = r.object(properties[i], at);
        r.onlyKeys(p, at, {"nom", "etiquette", "texte", "note", "montre"});
        Property property;
        property.written = {at};
        property.name = r.text(p, "nom", at);
        property.label = r.text(p, "etiquette", at);
        property.text = storedText(r.text(p, "texte", at));
        property.note = r.text(p, "note", at, false);
        property.shows = r.names(p, "montre", at);
        diagram.properties.push_back(property);
    }
    // A decoy may be a bare text or an object with "texte" and "montre"; offered() accepts both,
    // and readProof reads its own decoys the same way.
    const QJsonArray decoys = r.array(d, "leurres", path);
    for (qsizetype i = 0; i < decoys.size(); ++i)
        diagram.decoys.push_back(
            r.offered(decoys[i], path + QStringLiteral("/leurres/") + QString::number(i)));
}

void readProof(Reader& r, const QJsonObject& root, Proof& proof) {
    const QString path = QStringLiteral("/demonstration");
    if (!root.contains(QLatin1String("demonstration"))) {
        r.fault(QString(), QStringLiteral("il manque la rubrique « demonstration »"));
        return;
    }
    const QJsonObject p = r.object(root.value(QLatin1String("demonstration")), path);
    r.onlyKeys(p, path, {"phrases", "leurres"});
    const QJsonArray steps = r.array(p, "phrases", path, true);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString at = path + QStringLiteral("/phrases/") + QString::number(i);
        const QJsonObject s = r.object(steps[i], at);
        r.onlyKeys(s, at, {"car", "phrase", "etablit", "note", "montre", "car montre"});
        ProofStep step;
        step.written = {at};
        // "car" is optional and stays empty when absent, which is how proofLines() knows that the
        // step has no line for its reason.
        step.because = storedText(r.text(s, "car", at, false));
        step.sentence = storedText(r.text(s, "phrase", at));
        step.establishes = r.text(s, "etablit", at, false);
        step.note = r.text(s, "note", at, false);
        step.shows = r.names(s, "montre", at);
        step.becauseShows = r.names(s, "car montre", at);
        proof.steps.push_back(step);
    }
    const QJsonArray decoys = r.array(p, "leurres", path);
    for (qsizetype i = 0; i < decoys.size(); ++i)
        proof.decoys.push_back(
            r.offered(decoys[i], path + QStringLiteral("/leurres/") + QString::number(i)));
}

}  // namespace

// Returns the first box with exactly this name, so a later duplicate cannot be reached through
// here, or null when there is none. The pointer leads into diagram.boxes and must not be kept once
// that list changes.
const DiagramBox* AuthoredExample::box(QStringView name) const {
    for (const DiagramBox& b : diagram.boxes)
        if (b.name == name)
            return &b;
    return nullptr;
}

// Searches the properties as box() does the boxes: exact name, first match, null when none, and a
// pointer that lasts no longer than the list is left unchanged.
const Property* AuthoredExample::property(QStringView name) const {
    for (const Property& p : diagram.properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

// A step gives one or two lines, its reason coming before its sentence, so a line's position is
// not its step's: two steps of which the first has a reason give three lines.
QStringList AuthoredExample::proofLines() const {
    QStringList lines;
    for (const ProofStep& step : proof.steps) {
        if (!step.because.isEmpty())
            lines.append(step.because);
        lines.append(step.sentence);
    }
    return lines;
}

// An example is returned as soon as the source itself could be read, even when the findings list
// faults in it. A caller must therefore look at the findings, and not take the presence of
// `example` to mean that the content is complete.
ReadExample readAuthoredExample(const QByteArray& bytes, const QString& id, const QString& folder) {
    ReadExample result;
    std::optional<SourceFile> file = SourceFile::read(bytes, kExampleFileName, result.findings);
    if (!file)
        return result;
    Reader r(*file, result.findings);
    const QJsonObject& root = file->root();
    r.onlyKeys(root, QString(),
               {"format", "titre", "menu", "enonce", "figure", "etude", "schema", "demonstration",
                "page"});
    AuthoredExample example;
    example.id = id;
    example.folder = folder;
    const QJsonValue version = root.value(QLatin1String("format"));
    if (version.isUndefined())
        r.fault(QString(), QStringLiteral("il manque « format » : 1, la version du format"));
    else if (version.toDouble() != kFormatVersion)
        r.fault(QStringLiteral("/format"),
                QStringLiteral("ce programme lit le format 1, pas « %1 »")
                    .arg(version.isDouble() ? QString::number(version.toDouble())
                                            : version.toVariant().toString()));
    example.title = r.text(root, "titre", QString());
    example.menu = r.text(root, "menu", QString());
    const QJsonValue statement = root.value(QLatin1String("enonce"));
    // Checked before offered(), which would report an absent statement as a missing pair of
    // braces.
    if (statement.isUndefined()) {
        r.fault(QString(), QStringLiteral("il manque « enonce »"));
    } else {
        const Offered s = r.offered(statement, QStringLiteral("/enonce"));
        example.statement = s.text;
        example.statementShows = s.shows;
    }
    // The four sections fill separate members and do not read one another, so their order here
    // affects nothing but the order of the findings.
    readFigure(r, root, example.figure);
    readStudy(r, root, example.study);
    readDiagram(r, root, example.diagram);
    readProof(r, root, example.proof);
    example.page = r.text(root, "page", QString());
    // The reader holds a reference to *file, so the move has to come after the last read through
    // it.
    example.source = std::move(*file);
    result.example = std::move(example);
    return result;
}

ReadExample readAuthoredFolder(const QString& folder) {
    // The folder's own name becomes the example's id: "exemples/losange" gives "losange".
    const QString id = QDir(folder).dirName();
    QFile file(QDir(folder).filePath(kExampleFileName));
    // A FIFO or a folder under that name is not opened: reading it would wait or fail.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly)) {
        // There is no SourceFile to place a fault in, so the finding is written out directly and
        // `example` stays empty.
        ReadExample result;
        result.findings.push_back(
            {kExampleFileName, 0,
             QStringLiteral("fichier introuvable ou illisible dans le dossier « %1 »")
                 .arg(folder)});
        return result;
    }
    // One byte more than allowed is enough to know that the file is too large.
    return readAuthoredExample(file.read(kMaxSourceBytes + 1), id, folder);
}

}  // namespace authoring
