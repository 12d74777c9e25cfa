// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "app/catalogue.h"
#include "app/mainmenu.h"
#include "app/statementlinks.h"
#include "app/windowregistry.h"
#include "diagram/hints.h"
#include "program/program.h"
#include "toolkit/layout.h"
#include "toolkit/pagefile.h"
#include "toolkit/storedjson.h"

using app::Activity;

namespace {

// The catalogue of the shipped examples and a seventh, declared only in the test's own content.
const QString kSevenExamples = QStringLiteral(":/content/examples/catalogue-seven.json");

// Records what CONTINUER asks of the windows, in order.
class RecordingNavigator : public app::Navigator {
public:
    QStringList steps;
    void show(const QString& window) override { steps << QStringLiteral("show ") + window; }
    void unload(const QString& window) override { steps << QStringLiteral("unload ") + window; }
    const canvas::Canvas* surfaceOf(const QString&) const override { return nullptr; }
};

const char* const kOneExample = R"({"examples": ["exA"]})";

// An example's declaration, whole unless a test spoils it.
QString exampleDeclaration() {
    return QStringLiteral(R"({
  "title": "Exemple A", "page": "a.rtf",
  "menu": {"name": "menua", "caption": "EXEMPLE A", "mnemonic": "A"},
  "activities": {
    "study": {"window": "ap", "menu": {"name": "m1", "caption": "Etude", "mnemonic": "E"}},
    "diagram": {"window": "asch", "companion": "fsch", "companionLeft": 1, "companionTop": 2,
                "entry": "companion", "leave": "companionFirst",
                "menu": {"name": "m2", "caption": "Schéma", "mnemonic": "S"}},
    "writing": {"window": "a", "companion": "f", "companionLeft": 1, "companionTop": 2,
                "entry": "companion", "leave": "windowFirst",
                "menu": {"name": "m3", "caption": "Rédaction", "mnemonic": "R"}},
    "wrapUp": {"window": "as", "companion": "fs", "companionLeft": 1, "companionTop": 2,
               "entry": "window", "leave": "companionFirst",
               "menu": {"name": "m4", "caption": "Mise au point", "mnemonic": "M"}}
  }
})");
}

bool write(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// The shipped seventh example's folder, copied as a teacher would drop it, its page named after
// the folder as the guide says (or as given), its file changed.
QString teacherFolder(const QTemporaryDir& dir, const QString& name, const QByteArray& spoilt = {},
                      const QByteArray& by = {}, QString page = {}) {
    const QString folder = dir.filePath(name);
    QDir().mkpath(folder);
    QFile source(QStringLiteral(":/content/examples/exemple7/exemple.json"));
    if (!source.open(QIODevice::ReadOnly))
        qFatal("the seventh example is not among the program's content");
    QByteArray text = source.readAll();
    if (!spoilt.isEmpty()) {
        if (!text.contains(spoilt))
            qFatal("nothing to spoil in the seventh example");
        text.replace(spoilt, by);
    }
    if (page.isEmpty())
        page = QFileInfo(folder).fileName() + QStringLiteral(".rtf");
    text.replace("\"page\": \"exemple7.rtf\"", QByteArray("\"page\": \"" + page.toUtf8() + "\""));
    QFile file(folder + QStringLiteral("/exemple.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0)
        qFatal("cannot write a teacher's example");
    QFile::copy(QStringLiteral(":/content/examples/exemple7/exemple7.rtf"),
                QDir(folder).filePath(page));
    return folder;
}

}  // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Before anything asks for the program's catalogue.
    void initTestCase() { app::useCatalogueFile(kSevenExamples); }

    // A catalogue that cannot be used says what is wrong and in which file.
    void unusableCatalogues_data() {
        QTest::addColumn<QString>("catalogue");  // empty: no catalogue file
        QTest::addColumn<QString>("spoilt");     // in the example's declaration: what, by what
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("error");
        QTest::newRow("no catalogue") << ""
                                      << ""
                                      << ""
                                      << "catalogue.json: missing";
        QTest::newRow("not JSON") << "{"
                                  << ""
                                  << ""
                                  << "catalogue.json: ";
        QTest::newRow("no list") << R"({"examples": 1})"
                                 << ""
                                 << ""
                                 << "\"examples\" is missing or not a list";
        QTest::newRow("a folder outside") << R"({"examples": ["../exA"]})"
                                          << ""
                                          << ""
                                          << "an example is not named by its folder";
        QTest::newRow("no declaration") << R"({"examples": ["exB"]})"
                                        << ""
                                        << ""
                                        << "exB/example.json: missing";
        QTest::newRow("no title") << kOneExample << "\"title\""
                                  << "\"titre\""
                                  << "exA/example.json: \"title\" is missing or not a text";
        QTest::newRow("a mnemonic outside its caption")
            << kOneExample << "\"mnemonic\": \"A\""
            << "\"mnemonic\": \"Z\""
            << "the mnemonic of menua is not one character of its caption";
        QTest::newRow("an unknown entry") << kOneExample << "\"entry\": \"window\""
                                          << "\"entry\": \"fenêtre\""
                                          << "wrapUp: \"entry\" is not one of the expected words";
        QTest::newRow("a companion missing") << kOneExample << "\"companion\": \"f\","
                                             << ""
                                             << "writing: \"companion\" is missing or not a text";
        QTest::newRow("a window in two examples") << R"({"examples": ["exA", "exA"]})"
                                                  << ""
                                                  << ""
                                                  << "ap belongs to another example already";
    }
    void unusableCatalogues() {
        QFETCH(QString, catalogue);
        QFETCH(QString, spoilt);
        QFETCH(QString, by);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("catalogue.json"));
        if (!catalogue.isEmpty())
            QVERIFY(write(file, catalogue));
        QString declaration = exampleDeclaration();
        if (!spoilt.isEmpty()) {
            QVERIFY(declaration.contains(spoilt));
            declaration.replace(spoilt, by);
        }
        QVERIFY(write(dir.filePath(QStringLiteral("exA/example.json")), declaration));
        QString reason;
        QVERIFY(!app::Catalogue::read(file, &reason));
        QVERIFY2(reason.contains(error), qPrintable(reason));
    }

    // A seventh example, declared in data only, has its menu entries, its chain, its links and
    // its hints, and its diagram and proof are registered.
    void aSeventhExampleNeedsNoCode() {
        QCOMPARE(app::catalogue().examples().size(), std::size_t(7));
        const app::Example* seventh = app::catalogue().example(7);
        QVERIFY(seventh);
        QCOMPARE(seventh->id, QStringLiteral("essai"));
        QCOMPARE(seventh->title, QStringLiteral("Essai : un exemple ajouté"));

        const toolkit::WindowLayout* menu = app::mainMenuLayout();
        QVERIFY(menu);
        QStringList top;
        for (const toolkit::MenuEntryLayout& entry : menu->menu)
            top << entry.caption;
        QCOMPARE(top,
                 (QStringList{"INTRODUCTION", "EXEMPLE 1", "EXEMPLE 2", "EXEMPLE 3", "EXEMPLE 4",
                              "EXEMPLE 5", "EXEMPLE 6", "ESSAI", "INFORMATIONS"}));
        const toolkit::MenuEntryLayout& entry = menu->menu.at(7);
        QCOMPARE(entry.mnemonic, QChar(u'A'));
        QStringList shows;
        for (const toolkit::MenuEntryLayout& sub : entry.entries)
            shows << sub.shows;
        QCOMPARE(shows, (QStringList{"essaip", "figureessaisch", "figureessai", "essais"}));

        // Its diagram's CONTINUER unloads the diagram first, as its row says, and enters the
        // proof by its companion.
        RecordingNavigator navigator;
        app::continueFrom(navigator, 7, Activity::Diagram);
        QCOMPARE(navigator.steps,
                 (QStringList{"unload essaisch", "unload figureessaisch", "show figureessai"}));
        QCOMPARE(app::activityWindows(7, Activity::Diagram).companionTopLeft, QPointF(4321, 300));

        const app::WindowLinks* links = app::storedLinks(QStringLiteral("essaisch"));
        QVERIFY(links);
        QCOMPARE(links->figure, QStringLiteral("figureessaisch"));
        QCOMPARE(links->texts.size(), std::size_t(1));
        QCOMPARE(links->texts.front().objects, (QStringList{"A", "[AB]"}));

        const std::vector<diagram::BoxHint> hints =
            diagram::storedHints(QStringLiteral("essaisch"));
        QCOMPARE(hints.size(), std::size_t(1));
        QCOMPARE(hints.front().text, QStringLiteral("Il faut ici une hypothèse."));

        app::WindowRegistry registry;
        program::registerAllForms(registry);
        for (const char* window : {"essaisch", "essai", "essais"})
            QVERIFY2(registry.form(QString::fromLatin1(window)), window);
    }

    // Teachers' folders follow the shipped examples; one that cannot be used is left out with
    // one French line that names its file and line, the others stay.
    void teachersExamples() {
        QTemporaryDir dir;
        const QString sound = teacherFolder(dir, QStringLiteral("pythagore"));
        const QString broken = teacherFolder(dir, QStringLiteral("casse"), "\"titre\": \"",
                                             "\"titre\": 12, \"x\": \"");
        QDir().mkpath(dir.filePath(QStringLiteral("vide")));
        const QString again = teacherFolder(dir, QStringLiteral("autre/pythagore"));
        const QString shipped = teacherFolder(dir, QStringLiteral("essai"));
        QString error;
        const std::optional<app::Catalogue> read = app::Catalogue::read(
            kSevenExamples, {broken, sound, dir.filePath(QStringLiteral("vide")), again, shipped},
            &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->examples().size(), std::size_t(8));
        const app::Example* teachers = read->example(8);
        QCOMPARE(teachers->id, QStringLiteral("pythagore"));
        QCOMPARE(teachers->origin, app::Origin::Teacher);
        QVERIFY(teachers->authored);
        QCOMPARE(teachers->title, QStringLiteral("Exemple 7 : le milieu de l'hypoténuse"));
        QCOMPARE(teachers->menu.caption, QStringLiteral("EXEMPLE 7"));
        QCOMPARE(teachers->chain[Activity::Diagram].window, QStringLiteral("pythagoresch"));
        QCOMPARE(read->example(7)->origin, app::Origin::Shipped);

        QStringList refused;
        for (const app::RefusedExample& r : read->refused())
            refused << r.line;
        QCOMPARE(refused.size(), 4);
        QVERIFY2(refused[0].startsWith(QStringLiteral("Exemple laissé de côté : ") + broken +
                                       QStringLiteral("/exemple.json, ligne 4 : ")),
                 qPrintable(refused[0]));
        QVERIFY2(refused[1].contains(QStringLiteral("vide/exemple.json")), qPrintable(refused[1]));
        QVERIFY2(refused[2].contains(QStringLiteral("un exemple nommé « pythagore » est déjà au "
                                                    "menu")),
                 qPrintable(refused[2]));
        QVERIFY2(refused[3].contains(QStringLiteral("un exemple nommé « essai »")),
                 qPrintable(refused[3]));
    }

    // A page is found by its name alone: a teacher's page named like a page of the program or
    // of an example already in the menu would stand in for it, so its example is left out with
    // a line that says which page has the name; the page of the one kept is its own.
    void pageNamesTaken_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("whose");  // what the line says has the name already
        QTest::newRow("a shipped example's page")
            << "exemple1.rtf"
            << "celle de l'exemple « Exemple 1 : les médiatrices d'un triangle »";
        QTest::newRow("the introduction's page") << "introduction.rtf"
                                                 << "une page du logiciel";
        QTest::newRow("the page of an example declared in data") << "essai.rtf"
                                                                 << "celle de l'exemple « Essai";
        QTest::newRow("an earlier teacher's page")
            << "commune.rtf"
            << "celle de l'exemple « Exemple 7 : le milieu de l'hypoténuse »";
    }
    void pageNamesTaken() {
        QFETCH(QString, page);
        QFETCH(QString, whose);
        // The first teacher's folder is one for every row, as the pages' names are the
        // program's for the whole run.
        static const QTemporaryDir firstDir;
        static const QString first = teacherFolder(firstDir, QStringLiteral("a-premier"), {}, {},
                                                   QStringLiteral("commune.rtf"));
        QTemporaryDir dir;
        const QString second = teacherFolder(dir, QStringLiteral("b-second"), {}, {}, page);
        QString error;
        const std::optional<app::Catalogue> read =
            app::Catalogue::read(kSevenExamples, {first, second}, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->examples().size(), std::size_t(8));
        QCOMPARE(read->example(8)->id, QStringLiteral("a-premier"));
        QCOMPARE(read->refused().size(), std::size_t(1));
        const QString line = read->refused().front().line;
        QVERIFY2(line.startsWith(QStringLiteral("Exemple laissé de côté : %1 : sa page « %2 » a "
                                                "le même nom que %3")
                                     .arg(second, page, whose)),
                 qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("« b-second.rtf »")), qPrintable(line));
        // The pages of that name are still the shipped ones and the first teacher's.
        QCOMPARE(toolkit::findPage(QStringLiteral("commune.rtf")),
                 QDir(first).filePath(QStringLiteral("commune.rtf")));
        QVERIFY(!toolkit::findPage(page).value_or(QString()).startsWith(second));
    }

    // A teacher's example is compiled when one of its windows is first asked for, into the same
    // readers as the shipped examples' files; one wrong in meaning is said then, and its
    // windows are not shown.
    void teachersExamplesCompiledWhenFirstAsked() {
        QTemporaryDir dir;
        const QString sound = teacherFolder(dir, QStringLiteral("thales"));
        const QString wrong = teacherFolder(dir, QStringLiteral("faux"), "\"de\": [\"symetrique\"]",
                                            "\"de\": [\"inconnue\"]");
        // A stored form left in the folder by --dispositions is not what the program runs.
        QVERIFY(
            write(sound + QStringLiteral("/hints.json"), QStringLiteral("{\"window\": \"x\"}")));
        QString error;
        const std::optional<app::Catalogue> read =
            app::Catalogue::read(kSevenExamples, {sound, wrong}, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->examples().size(), std::size_t(9));
        QVERIFY(read->refused().empty());

        const toolkit::WindowLayout* diagram = toolkit::storedLayout(QStringLiteral("thalessch"));
        QVERIFY(diagram);
        QCOMPARE(diagram->name, QStringLiteral("thalessch"));
        const std::optional<QJsonObject> figure =
            toolkit::readJsonObject(sound + QStringLiteral("/figure.json"), &error);
        QVERIFY2(figure, qPrintable(error));
        QVERIFY(figure->contains(QStringLiteral("study")));
        const std::optional<QJsonObject> hints =
            toolkit::readJsonObject(sound + QStringLiteral("/hints.json"), &error);
        QVERIFY2(hints, qPrintable(error));
        QCOMPARE(hints->value(QStringLiteral("window")).toString(), QStringLiteral("thalessch"));
        // Nothing was written into the teacher's folder.
        QCOMPARE(QDir(sound).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{"exemple.json", "hints.json", "thales.rtf"}));

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "^L'exemple « Exemple 7 : le milieu de l'hypoténuse » ne peut "
                                 "pas être ouvert : .*faux/exemple.json, ligne \\d+ : ")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^layout of fauxp")));
        QVERIFY(!toolkit::storedLayout(QStringLiteral("fauxp")));
    }

    // A form registered to be made later is made once, at the first need of it; one that cannot
    // be made leaves its window unshown, with a warning, and the program goes on.
    void formsMadeWhenFirstNeeded() {
        app::WindowRegistry registry;
        int made = 0;
        registry.add(QStringLiteral("intro"), [&made]() -> std::unique_ptr<app::Form> {
            ++made;
            return nullptr;
        });
        QCOMPARE(registry.formNames(), QStringList{"intro"});
        QCOMPARE(made, 0);
        QTest::ignoreMessage(QtWarningMsg, "no form can be made for the window intro");
        registry.show(QStringLiteral("intro"));
        QVERIFY(!registry.isOpen(QStringLiteral("intro")));
        QVERIFY(!registry.form(QStringLiteral("intro")));
        QCOMPARE(made, 1);
    }
};

QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
