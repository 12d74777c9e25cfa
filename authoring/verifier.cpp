// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/verifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>

#include "authoring/declaration.h"
#include "authoring/geometry.h"
#include "authoring/windowlayouts.h"
#include "rtf/reader.h"
#include "toolkit/pagefile.h"

namespace authoring {
namespace {

// Large enough for any page with photos a teacher saves; past it the folder holds something else.
constexpr qint64 kMaxPageBytes = 64 * 1024 * 1024;

// Checks the content of an example and adds what is wrong to a list of findings, without stopping
// at the first. The figure is evaluated first, and the later checks resolve their references
// against its values. Study, companion figures, situations, diagram, proof and page are then
// examined in turn, each reading the example directly. Most checks report through fault(), which
// turns a path in the source into a line, and named() and shows() hold the tests on references
// that several parts share.
class Checks {
public:
    // Holds references, so the example and the list of findings must outlive the object. The file
    // is the example's own source.
    Checks(const AuthoredExample& example, Findings& findings)
        : m_example(example), m_file(example.source), m_findings(findings) {}

    // With an empty key the finding lands on the object itself. A key the author left out has no
    // line, and the lookup then falls back to the object's, so a missing entry can be reported
    // under its own name.
    void fault(const Written& where, const QString& key, const QString& message) {
        m_findings.push_back(
            m_file.at(key.isEmpty() ? where.path : where.path + QLatin1Char('/') + key, message));
    }
    void fault(const QString& path, const QString& message) {
        m_findings.push_back(m_file.at(path, message));
    }

    // The evaluation must come first: until then `m_values` knows no name and each reference would
    // be reported. The other checks do not depend on one another's results.
    void run() {
        m_values = FigureValues::evaluate(m_example, m_findings);
        study();
        companions();
        situations();
        diagram();
        proof();
        page();
    }

private:
    // `what` completes the message after "n'est pas". A reference passes once it names something,
    // even if that could not be built at the first places.
    void named(const Written& where, const QString& key, const QStringList& references,
               const QString& what) {
        for (const QString& r : references)
            if (!m_values.names(r))
                fault(where, key, QStringLiteral("« %1 » n'est pas %2").arg(r, what));
    }

    // What a companion shows: what it draws, the free points, and the ends of its segments and
    // lines, which are drawn with their names.
    QStringList drawn(const QStringList& draws) const {
        // With "[AB]" drawn and C the one free point, the result is "[AB]", "C", "A", "B".
        // Duplicates may occur and do no harm, since the list is only searched.
        QStringList all = draws;
        for (const FreePoint& p : m_example.figure.points)
            all.append(p.name);
        for (const QString& d : draws)
            for (const auto& [open, close] : {std::pair{u'[', u']'}, std::pair{u'(', u')'}})
                if (const auto ends = pointsInBrackets(d, QChar(open), QChar(close)))
                    all.append(*ends);
        return all;
    }

    void shows(const Written& where, const QString& key, const QStringList& references,
               const QStringList& draws, const QString& figureName) {
        // A link must name something and also be visible in the companion. The second test
        // compares text, so a figure that draws "[AB]" does not satisfy a link to "[BA]". An
        // unknown reference gets the first message alone.
        const QStringList figure = drawn(draws);
        for (const QString& r : references) {
            if (!m_values.names(r))
                fault(where, key,
                      QStringLiteral("le lien « %1 » ne désigne aucun objet de la figure").arg(r));
            else if (!figure.contains(r))
                fault(where, key,
                      QStringLiteral("le lien « %1 » désigne un objet que la figure %2 ne "
                                     "trace pas")
                          .arg(r, figureName));
        }
    }

    void study() {
        const Study& s = m_example.study;
        QSet<QString> placed;
        for (const StudyStep& step : s.steps) {
            if (!step.places.isEmpty()) {
                // isPoint() is also true of constructed points, which follow from others and are
                // not placed by a click, hence the search among the free points.
                if (!m_values.isPoint(step.places) ||
                    std::none_of(m_example.figure.points.begin(), m_example.figure.points.end(),
                                 [&](const FreePoint& p) { return p.name == step.places; }))
                    fault(step.written, QStringLiteral("place"),
                          QStringLiteral("« %1 » n'est pas un point libre de la figure")
                              .arg(step.places));
                else if (placed.contains(step.places))
                    fault(step.written, QStringLiteral("place"),
                          QStringLiteral("le point « %1 » est déjà placé").arg(step.places));
                // Recorded even after a fault, which changes nothing for a name that is not a free
                // point: the loop below looks up free points only.
                placed.insert(step.places);
            }
            named(step.written, QStringLiteral("trace"), step.draws,
                  QStringLiteral("un objet de la figure"));
            static const QStringList colours{QStringLiteral("rouge"), QStringLiteral("vert"),
                                             QStringLiteral("bleu"), QStringLiteral("jaune")};
            // The colour is optional; only one that is given must be in the list.
            if (!step.colour.isEmpty() && !colours.contains(step.colour))
                fault(
                    step.written, QStringLiteral("couleur"),
                    QStringLiteral("« couleur » vaut « rouge », « vert », « bleu » ou « jaune »"));
        }
        // The converse of the test above: each named free point needs a step that places it.
        for (const FreePoint& p : m_example.figure.points)
            if (!p.name.isEmpty() && !placed.contains(p.name))
                fault(s.written, QStringLiteral("clics"),
                      QStringLiteral("aucun clic de l'étude ne place le point « %1 »").arg(p.name));
        // A plain search that minds the case and the accent: "Démontrer" with a capital would not
        // be found.
        if (!s.observation.contains(QStringLiteral("démontrer")))
            fault(s.written, QStringLiteral("observation"),
                  QStringLiteral("l'observation dit ce qui est à démontrer (« Est-ce toujours "
                                 "vrai ? C'est à démontrer... »)"));
    }

    void companions() {
        const Figure& f = m_example.figure;
        const Written figure{QStringLiteral("/figure")};
        named(figure, QStringLiteral("schema"), f.diagramFigure,
              QStringLiteral("un objet de la figure"));
        named(figure, QStringLiteral("demonstration"), f.proofFigure,
              QStringLiteral("un objet de la figure"));
        named(figure, QStringLiteral("fin"), f.pageFigure, QStringLiteral("un objet de la figure"));
        // The three lists are required. The finding is placed on "/figure" as a whole, and the
        // message says which key is meant.
        for (const auto& [list, key] :
             {std::pair{&f.diagramFigure, "schema"}, std::pair{&f.proofFigure, "demonstration"},
              std::pair{&f.pageFigure, "fin"}})
            if (list->isEmpty())
                fault(figure, QString(),
                      QStringLiteral("il manque « %1 » : ce que trace la figure à côté de cette "
                                     "activité")
                          .arg(QLatin1String(key)));
    }

    void situations() {
        for (const Situation& s : m_example.figure.situations) {
            const auto test = parseSituation(s.when);
            if (!test) {
                fault(s.written, QStringLiteral("quand"),
                      QStringLiteral(
                          "« %1 » : une situation s'écrit « A = B » ou « A, B, C alignés »")
                          .arg(s.when));
                // Nothing to look up in a situation that could not be parsed, and `test` must not
                // be dereferenced.
                continue;
            }
            bool known = true;
            for (const QString& p : test->points)
                if (!m_values.isPoint(p)) {
                    fault(s.written, QStringLiteral("quand"),
                          QStringLiteral("« %1 » n'est pas un point de la figure").arg(p));
                    known = false;
                }
            // A degenerate situation is one to be reached by moving points, so it must not hold at
            // the start. The test waits until each point is known, as the unknown ones have had
            // their own finding.
            if (known && holds(*test, m_values))
                fault(s.written, QStringLiteral("quand"),
                      QStringLiteral("« %1 » est déjà vrai aux premières places des points")
                          .arg(s.when));
        }
    }

    void diagram() {
        const Diagram& d = m_example.diagram;
        const QStringList& figure = m_example.figure.diagramFigure;
        // What the statement links to must be drawn both beside the diagram and beside the proof,
        // hence the two calls with different figures.
        shows({QStringLiteral("/enonce")}, QStringLiteral("montre"), m_example.statementShows,
              figure, QStringLiteral("du schéma"));
        shows({QStringLiteral("/enonce")}, QStringLiteral("montre"), m_example.statementShows,
              m_example.figure.proofFigure, QStringLiteral("de la démonstration"));
        // Properties and boxes share `names`, so a box cannot take a property's name. Labels are
        // compared among properties only. `texts` gathers the boxes to fill in and is used again
        // for the decoys, so that loop has to come after the boxes.
        QSet<QString> names, labels, texts;
        int conclusions = 0;
        bool somethingToFill = false;
        for (const Property& p : d.properties) {
            if (names.contains(p.name))
                fault(p.written, QStringLiteral("nom"),
                      QStringLiteral("le nom « %1 » est déjà pris").arg(p.name));
            names.insert(p.name);
            if (labels.contains(p.label))
                fault(p.written, QStringLiteral("etiquette"),
                      QStringLiteral("l'étiquette « %1 » est déjà prise").arg(p.label));
            labels.insert(p.label);
            if (p.label.size() > 3)
                fault(p.written, QStringLiteral("etiquette"),
                      QStringLiteral("une étiquette tient dans la petite case d'une flèche : trois "
                                     "caractères au plus (« P1 »)"));
            shows(p.written, QStringLiteral("montre"), p.shows, figure,
                  QStringLiteral("du schéma"));
        }
        for (const DiagramBox& b : d.boxes) {
            if (names.contains(b.name))
                fault(b.written, QStringLiteral("nom"),
                      QStringLiteral("le nom « %1 » est déjà pris").arg(b.name));
            names.insert(b.name);
            shows(b.written, QStringLiteral("montre"), b.shows, figure,
                  QStringLiteral("du schéma"));
            if (b.kind == BoxKind::Conclusion)
                ++conclusions;
            // A given starts the reasoning and has neither premises nor a gap. Any other box needs
            // premises, and may have a property on its arrow.
            if (b.kind == BoxKind::Given) {
                if (!b.from.isEmpty())
                    fault(b.written, QStringLiteral("de"),
                          QStringLiteral("une hypothèse ne se déduit de rien : retirez « de »"));
                if (b.toFill)
                    fault(b.written, QStringLiteral("a completer"),
                          QStringLiteral("une hypothèse est donnée par l'énoncé : elle n'est pas à "
                                         "compléter"));
            } else {
                if (b.from.isEmpty())
                    fault(b.written, QString(),
                          QStringLiteral("« %1 » : il manque « de », les cases dont elle se déduit")
                              .arg(b.name));
                // A deduction without a property is allowed, but one that is named must exist, and
                // a hint for the property makes sense only beside one.
                if (!b.property.isEmpty() && !m_example.property(b.property))
                    fault(
                        b.written, QStringLiteral("par"),
                        QStringLiteral("« %1 » n'est pas une propriété du schéma").arg(b.property));
                if (b.property.isEmpty() && !b.propertyHint.isEmpty())
                    fault(b.written, QStringLiteral("indice propriete"),
                          QStringLiteral(
                              "cette flèche n'a pas de propriété (« par ») : son indice ne "
                              "sert à rien"));
                // Either a box to fill in or an arrow with a property gives the pupil something to
                // do. Givens do not count.
                somethingToFill = somethingToFill || b.toFill || !b.property.isEmpty();
            }
            if (!b.toFill && !b.hint.isEmpty())
                fault(b.written, QStringLiteral("indice"),
                      QStringLiteral("un indice se donne sur une case à compléter"));
            for (const QString& from : b.from) {
                // A premise may be written before or after the box that uses it, since it is
                // looked up in the whole diagram.
                const DiagramBox* premise = m_example.box(from);
                if (!premise)
                    fault(b.written, QStringLiteral("de"),
                          QStringLiteral("« %1 » n'est pas une case du schéma").arg(from));
                else if (premise->kind == BoxKind::Conclusion)
                    fault(b.written, QStringLiteral("de"),
                          QStringLiteral("rien ne se déduit de la conclusion"));
            }
            if (b.toFill) {
                // Only boxes to fill in are compared: a text shown from the start may repeat
                // another.
                if (texts.contains(b.text))
                    fault(b.written, QStringLiteral("texte"),
                          QStringLiteral("deux cases à compléter ont le même texte : l'élève ne "
                                         "pourrait pas savoir laquelle"));
                texts.insert(b.text);
            }
        }
        for (const Offered& o : d.decoys) {
            // A decoy equal to a right answer could not be told from it.
            if (texts.contains(o.text))
                fault(o.written, QString(),
                      QStringLiteral("ce leurre est le texte d'une case à compléter"));
            shows(o.written, QStringLiteral("montre"), o.shows, figure,
                  QStringLiteral("du schéma"));
        }
        if (conclusions != 1)
            fault(QStringLiteral("/schema/cases"),
                  QStringLiteral(
                      "le schéma a une seule case de « genre » « conclusion » (il en a %1)")
                      .arg(conclusions));
        if (!somethingToFill)
            fault(
                QStringLiteral("/schema/cases"),
                QStringLiteral("l'élève n'a rien à compléter : marquez des cases « a completer »"));
        // Runs after the boxes' own checks and covers the opposite direction: a property that no
        // arrow uses is reported.
        for (const Property& p : d.properties)
            if (std::none_of(d.boxes.begin(), d.boxes.end(),
                             [&](const DiagramBox& b) { return b.property == p.name; }))
                fault(p.written, QString(),
                      QStringLiteral("la propriété « %1 » ne sert à aucune flèche : donnez-la en "
                                     "leurre (« leurres ») si elle est proposée pour tromper")
                          .arg(p.name));
        // No box deduced from itself, and every box leads to the conclusion.
        QSet<QString> leading;
        for (const DiagramBox& b : d.boxes)
            if (b.kind == BoxKind::Conclusion)
                leading.insert(b.name);
        for (std::size_t pass = 0; pass <= d.boxes.size(); ++pass)
            for (const DiagramBox& b : d.boxes)
                if (leading.contains(b.name))
                    for (const QString& from : b.from)
                        leading.insert(from);
        for (const DiagramBox& b : d.boxes) {
            // Without a conclusion nothing would be marked and each box would be reported, on top
            // of the finding about the conclusion itself.
            if (!leading.contains(b.name) && conclusions == 1)
                fault(b.written, QString(),
                      QStringLiteral("la case « %1 » ne mène pas à la conclusion").arg(b.name));
            if (dependsOn(b, b.name, 0))
                fault(b.written, QStringLiteral("de"),
                      QStringLiteral("la case « %1 » se déduit d'elle-même").arg(b.name));
        }
    }

    // Follows the premises back from `box` and tells whether `name` is met. Premises that are not
    // boxes of the diagram are passed over, as diagram() reports them.
    bool dependsOn(const DiagramBox& box, const QString& name, int depth) const {
        // Ends the descent on a loop that does not contain `name`: if X comes from Y, and Y and Z
        // come from each other, a search for X would otherwise go round between Y and Z. A path
        // longer than the number of boxes must have repeated one.
        if (depth > int(m_example.diagram.boxes.size()))
            return false;
        for (const QString& from : box.from) {
            if (from == name)
                return true;
            if (const DiagramBox* premise = m_example.box(from);
                premise && dependsOn(*premise, name, depth + 1))
                return true;
        }
        return false;
    }

    void proof() {
        const Proof& p = m_example.proof;
        const QStringList& figure = m_example.figure.proofFigure;
        // An empty proof is not checked here at all, not even for boxes that no sentence
        // establishes.
        if (p.steps.empty())
            return;
        QSet<QString> lines;
        // Gives, for a box, the index of the step that establishes it; the comparison with the
        // diagram after the loops rests on it.
        QHash<QString, int> establishedAt;
        for (std::size_t i = 0; i < p.steps.size(); ++i) {
            const ProofStep& s = p.steps[i];
            // A step holds up to two lines, the reason and the sentence. Both go into one set, so
            // a reason may not repeat a sentence from another step either.
            for (const QString& line : {s.because, s.sentence}) {
                if (line.isEmpty())
                    continue;
                if (lines.contains(line))
                    fault(s.written, QString(),
                          QStringLiteral("cette ligne est déjà dans la démonstration : deux lignes "
                                         "pareilles ne se distinguent pas"));
                lines.insert(line);
            }
            shows(s.written, QStringLiteral("montre"), s.shows, figure,
                  QStringLiteral("de la démonstration"));
            shows(s.written, QStringLiteral("car montre"), s.becauseShows, figure,
                  QStringLiteral("de la démonstration"));
            // A step may establish nothing; it is then left out of the comparison with the
            // diagram.
            if (s.establishes.isEmpty())
                continue;
            const DiagramBox* box = m_example.box(s.establishes);
            if (!box) {
                fault(s.written, QStringLiteral("etablit"),
                      QStringLiteral("« %1 » n'est pas une case du schéma").arg(s.establishes));
                continue;
            }
            if (establishedAt.contains(box->name))
                fault(s.written, QStringLiteral("etablit"),
                      QStringLiteral("la case « %1 » est déjà établie plus haut").arg(box->name));
            // If two sentences establish the same box, the later one replaces the earlier, after
            // the fault above.
            establishedAt.insert(box->name, int(i));
        }
        for (const Offered& o : p.decoys) {
            if (lines.contains(o.text))
                fault(o.written, QString(),
                      QStringLiteral("ce leurre est une ligne de la démonstration"));
            shows(o.written, QStringLiteral("montre"), o.shows, figure,
                  QStringLiteral("de la démonstration"));
        }
        // The proof goes the diagram's way: a result comes after the results it is deduced from,
        // and the conclusion last.
        for (const DiagramBox& b : m_example.diagram.boxes) {
            // Givens come from the statement, so no sentence has to establish them.
            if (b.kind == BoxKind::Given)
                continue;
            const auto at = establishedAt.constFind(b.name);
            if (at == establishedAt.constEnd()) {
                fault(
                    QStringLiteral("/demonstration/phrases"),
                    QStringLiteral("aucune phrase n'établit la case « %1 » du schéma (« etablit »)")
                        .arg(b.name));
                // Leaves before `at` is dereferenced; without a sentence there is no order to
                // compare.
                continue;
            }
            const ProofStep& step = p.steps[std::size_t(*at)];
            for (const QString& from : b.from) {
                const auto before = establishedAt.constFind(from);
                // A premise that no sentence establishes is not compared here: if it is a deduced
                // box it gets its own finding, and a given needs none. If the box is established
                // at step 1 and its premise at step 2, then 2 >= 1 is reported.
                if (before != establishedAt.constEnd() && *before >= *at)
                    fault(step.written, QStringLiteral("etablit"),
                          QStringLiteral("la case « %1 » se déduit de « %2 », que la démonstration "
                                         "n'établit qu'après")
                              .arg(b.name, from));
            }
            // Indices start at 0, so in a proof of four steps the conclusion must be at 3.
            if (b.kind == BoxKind::Conclusion && std::size_t(*at) + 1 != p.steps.size())
                fault(step.written, QStringLiteral("etablit"),
                      QStringLiteral("la conclusion s'établit à la dernière phrase"));
        }
    }

    void page() {
        // The page is optional.
        if (m_example.page.isEmpty())
            return;
        const Written where{QStringLiteral("/page")};
        // Only a bare file name is accepted, with the extension in either case. The return
        // matters: a name with a separator must not reach the lookup in the folder below.
        if (m_example.page.contains(QLatin1Char('/')) ||
            m_example.page.contains(QLatin1Char('\\')) ||
            !m_example.page.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive)) {
            fault(where, QString(),
                  QStringLiteral("la page est un fichier .rtf du dossier, nommé sans chemin"));
            return;
        }
        // A page is found by its name alone: under a name another page has, one of the two
        // would stand in for the other.
        const QString suggested =
            m_example.id.isEmpty()
                ? QString()
                : QStringLiteral(", celui du dossier par exemple (« %1.rtf »)").arg(m_example.id);
        // The program's own pages are tried first. A page found in an example's folder is a clash
        // only if that folder does not bear this example's id; otherwise it is taken for the
        // example's own. Either finding lets the checks on the file itself go on.
        if (toolkit::isProgramPage(m_example.page)) {
            fault(where, QString(),
                  QStringLiteral("la page « %1 » a le même nom qu'une page du logiciel : "
                                 "donnez-lui un nom qui n'est qu'à elle%2")
                      .arg(m_example.page, suggested));
        } else if (const std::optional<QString> other = toolkit::examplePageFolder(m_example.page);
                   other && QDir(*other).dirName() != m_example.id) {
            fault(where, QString(),
                  QStringLiteral("la page « %1 » a le même nom que celle de l'exemple « %2 » : "
                                 "donnez-lui un nom qui n'est qu'à elle%3")
                      .arg(m_example.page, QDir(*other).dirName(), suggested));
        }
        // An example without a folder has no place to look for the file, so the checks end with
        // the name.
        if (m_example.folder.isEmpty())
            return;
        QFile file(QDir(m_example.folder).filePath(m_example.page));
        // A FIFO or a folder under the page's name is not opened: reading it would wait.
        if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly)) {
            fault(where, QString(),
                  QStringLiteral("la page « %1 » est introuvable dans le dossier")
                      .arg(m_example.page));
            return;
        }
        // The size is asked before readAll(), so a huge file is not loaded into memory.
        if (file.size() > kMaxPageBytes) {
            fault(where, QString(),
                  QStringLiteral("la page « %1 » est trop grande").arg(m_example.page));
            return;
        }
        const rtf::RichText read = rtf::readRichText(file.readAll());
        // Without a document there is no text to look at, and the lines below would dereference
        // nothing.
        if (!read.document) {
            fault(where, QString(),
                  QStringLiteral("« %1 » n'est pas une page RTF : enregistrez-la au format RTF "
                                 "depuis le traitement de texte")
                      .arg(m_example.page));
            return;
        }
        // A page holding only spaces and line breaks counts as empty.
        if (read.document->toPlainText().trimmed().isEmpty())
            fault(where, QString(), QStringLiteral("la page « %1 » est vide").arg(m_example.page));
        // The reader's warnings become a finding, so a page read in part is not accepted as
        // correct.
        if (!read.warnings.isEmpty())
            fault(where, QString(),
                  QStringLiteral("la page « %1 » n'est lue qu'en partie : %2")
                      .arg(m_example.page, read.warnings.join(QStringLiteral(", "))));
    }

    const AuthoredExample& m_example;
    const SourceFile& m_file;
    Findings& m_findings;
    // Filled by run(); no name is known before that.
    FigureValues m_values;
};

}  // namespace

// Checks an example in two stages and returns what is wrong in order of line.
Findings verify(const AuthoredExample& example) {
    Findings findings;
    Checks(example, findings).run();
    // The windows are laid out only for an example whose diagram holds together.
    if (findings.empty()) {
        AuthoredWindows windows = layOutWindows(example);
        findings = std::move(windows.findings);
        // Adds its findings to those of the layout, so the author gets both sets at once.
        Declared declared = declare(example);
        findings.insert(findings.end(), declared.findings.begin(), declared.findings.end());
    }
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings;
}

Findings verifyFolder(const QString& folder) {
    ReadExample read = readAuthoredFolder(folder);
    Findings findings = std::move(read.findings);
    // When reading already found something, those findings are returned alone: checking a partly
    // read example could report consequences of the same mistakes.
    if (read.example && findings.empty())
        findings = verify(*read.example);
    return findings;
}

// `besides` holds lines already worded by the caller; they are printed first and count as errors,
// so one of them is enough for a result of 1. The return value is 0 only when nothing is wrong.
int runVerifier(const QString& folder, QTextStream& out, const QStringList& besides) {
    const Findings findings = verifyFolder(folder);
    for (const QString& line : besides)
        out << line << '\n';
    for (const Finding& f : findings)
        out << QDir(folder).filePath(toString(f)) << '\n';
    const qsizetype wrong = qsizetype(findings.size()) + besides.size();
    if (wrong == 0)
        out << QStringLiteral("%1 : l'exemple est correct.").arg(QDir(folder).dirName()) << '\n';
    else
        out << QStringLiteral("%1 : %2 à corriger.")
                   .arg(QDir(folder).dirName(), wrong == 1
                                                    ? QStringLiteral("une erreur")
                                                    : QStringLiteral("%1 erreurs").arg(wrong))
            << '\n';
    out.flush();
    return wrong == 0 ? 0 : 1;
}

// Builds the files in memory and writes nothing to disk. An empty `files` tells the caller that
// the form could not be produced, either because the content checks failed or because findings
// remain and only a sound form was asked for.
StoredForm storedForm(const AuthoredExample& example, Completeness completeness) {
    StoredForm form;
    Checks(example, form.findings).run();
    // Layout and declaration are not attempted on an example that fails its checks, whatever the
    // completeness asked for.
    if (!form.findings.empty())
        return form;
    AuthoredWindows windows = layOutWindows(example);
    Declared declared = declare(example);
    form.findings = std::move(declared.findings);
    form.findings.insert(form.findings.end(), windows.findings.begin(), windows.findings.end());
    // With EvenUnsound the findings stay in the form beside the files, unsorted: those of the
    // declaration, then those of the layout.
    if (!form.findings.empty() && completeness == Completeness::SoundOnly) {
        std::stable_sort(form.findings.begin(), form.findings.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        return form;
    }
    for (QJsonObject& w : windows.windows) {
        // The name is read before the object is moved from on the next line.
        const QString name = w.value(QLatin1String("name")).toString();
        form.files.emplace_back(QStringLiteral("windows/") + storedFileName(name), std::move(w));
    }
    form.files.emplace_back(QStringLiteral("hints.json"), std::move(windows.hints));
    form.files.emplace_back(QStringLiteral("links.json"), std::move(windows.links));
    form.files.emplace_back(QStringLiteral("figure.json"), std::move(declared.figure));
    form.files.emplace_back(QStringLiteral("example.json"), std::move(declared.example));
    return form;
}

// Lists the paths from the id alone, without reading or laying out an example. The four fixed
// names at the end must stay the same as those storedForm() gives its files.
QStringList storedFileNames(const QString& id) {
    const WindowNames names = windowNames(id);
    QStringList files;
    for (const QString* name : {&names.study, &names.diagram, &names.proof, &names.page,
                                &names.diagramFigure, &names.proofFigure, &names.pageFigure})
        files << QStringLiteral("windows/") + storedFileName(*name);
    files << QStringLiteral("hints.json") << QStringLiteral("links.json")
          << QStringLiteral("figure.json") << QStringLiteral("example.json");
    return files;
}

QString storedFileName(const QString& windowName) {
    // Window names keep their accents; their files do not, as the six's.
    QString plain = windowName.normalized(QString::NormalizationForm_D);
    // The decomposition above splits "é" into "e" and a combining accent, and the accent is
    // dropped here: "Étude" gives "Etude.json". Names that differ only by their accents would
    // therefore share one file.
    plain.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return plain + QStringLiteral(".json");
}

// Reads the example in `folder` and writes its stored form under `target`. The result is 0 only if
// the files were all written and there is nothing to report.
int writeStoredForm(const QString& folder, const QString& target, QTextStream& out) {
    ReadExample read = readAuthoredFolder(folder);
    Findings findings = std::move(read.findings);
    const auto say = [&](const Findings& said) {
        for (const Finding& f : said)
            out << QDir(folder).filePath(toString(f)) << '\n';
        out.flush();
    };
    // Findings from reading stop everything: no folder is created and no file is touched.
    if (!read.example || !findings.empty()) {
        say(findings);
        return 1;
    }
    // What does not fit is written all the same, for the author to move by hand.
    const StoredForm form = storedForm(*read.example, Completeness::EvenUnsound);
    // No files means that the content checks failed, and the findings say why.
    if (form.files.empty()) {
        say(form.findings);
        return 1;
    }
    const QDir into(target);
    // Creates the target as well if it is missing. It has to come before the loop, because
    // QSaveFile does not create folders.
    if (!into.mkpath(QStringLiteral("windows"))) {
        out << QStringLiteral("impossible de créer le dossier « %1 »")
                   .arg(into.filePath(QStringLiteral("windows")))
            << '\n';
        return 1;
    }
    bool written = true;
    for (const auto& [path, object] : form.files) {
        // QSaveFile writes beside the destination and replaces it on commit(), so a failed write
        // leaves an existing file as it was. A failure is noted and the loop goes on to the
        // remaining files.
        QSaveFile file(into.filePath(path));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) < 0 ||
            !file.commit()) {
            out << QStringLiteral("impossible d'écrire « %1 »").arg(file.fileName()) << '\n';
            written = false;
        }
    }
    say(form.findings);
    // Files written from an example with findings still give 1, so a caller can tell that the form
    // needs work by hand.
    return written && form.findings.empty() ? 0 : 1;
}

}  // namespace authoring
