// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include "authoring/authoredexample.h"
#include "authoring/declaration.h"
#include "authoring/verifier.h"
#include "authoring/windowlayouts.h"
#include "canvas/declaredfigure.h"
#include "toolkit/controls.h"
#include "toolkit/layout.h"
#include "toolkit/units.h"

using namespace authoring;

namespace {

// Checks how an example written by a teacher as JSON is read, verified, laid out into windows and
// declared to the figure interpreter. The seventh example is the common starting point. Some tests
// use its folder as it stands; others change a passage of its text, write the result to a
// temporary folder and look for the finding this must cause. Expected line numbers are worked out
// from the changed text itself, so editing the example does not make them stale. The command-line
// verifier is run as a separate process, and a folder of damaged files is read for its findings
// alone.
QByteArray seventhText() {
    // The folder macro must be a string literal, because the compiler joins it to the file name
    // that follows.
    QFile file(QStringLiteral(PASAPAS_SEVENTH_EXAMPLE "/exemple.json"));
    // Stops the whole run: without this text the tests built on it would have nothing to change.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the seventh example is missing");
    return file.readAll();
}

int lineOf(const QByteArray& text, const QByteArray& snippet) {
    const qsizetype at = text.indexOf(snippet);
    return at < 0 ? -1 : 1 + int(text.left(at).count('\n'));
}

// A copy of the seventh example's folder with its file changed, for the verifier to read.
QString folderWith(QTemporaryDir& dir, const QByteArray& text) {
    // The folder lies inside the caller's temporary directory and disappears with it, so the
    // caller must keep that directory until it has finished reading.
    const QString folder = dir.filePath(QStringLiteral("exemple7"));
    QDir().mkpath(folder);
    // The page is copied too, since the verifier reports a page it cannot find, and that finding
    // would mix with the one under test.
    QFile::copy(QStringLiteral(PASAPAS_SEVENTH_EXAMPLE "/exemple7.rtf"),
                QDir(folder).filePath(QStringLiteral("exemple7.rtf")));
    QFile file(QDir(folder).filePath(kExampleFileName));
    file.open(QIODevice::WriteOnly);
    file.write(text);
    // The file is flushed and closed as this function returns, so the caller finds the full text
    // on disk.
    return folder;
}

}  // namespace

// The slots run in this order within one process. They share the toolkit's scale factor, which one
// of them changes.
class TestAuthoring : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void seventhExampleIsSound() {
        const Findings findings = verifyFolder(QStringLiteral(PASAPAS_SEVENTH_EXAMPLE));
        QStringList said;
        for (const Finding& f : findings)
            said.append(toString(f));
        // The failure message lists the findings one to a line, so a broken example can be
        // corrected without running the verifier by hand.
        QVERIFY2(findings.empty(), qPrintable(said.join(QLatin1Char('\n'))));
    }

    // Each row names a passage, its replacement, a part of the message expected and a text that
    // stands on the line to be reported.
    void faultsAreFoundWhereWritten_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("at");  // the line the finding names, by its text

        // The finding is expected on the line after the missing comma, the one holding "titre",
        // since that is where the reader meets something it cannot accept.
        QTest::newRow("missing comma")
            << QByteArray("\"format\": 1,") << QByteArray("\"format\": 1")
            << QStringLiteral("accolade") << QByteArray("\"titre\"");
        // The message must offer the accepted spelling, while the line is looked up by the
        // accented key actually written.
        QTest::newRow("key with accents")
            << QByteArray("\"enonce\": {") << QByteArray("\"énoncé\": {")
            << QStringLiteral("sans accents : « enonce »") << QByteArray("\"énoncé\"");
        QTest::newRow("another version")
            << QByteArray("\"format\": 1,") << QByteArray("\"format\": 2,")
            << QStringLiteral("format 1") << QByteArray("\"format\"");
        // No object is called K. The line expected is the one that names M, the object whose
        // construction uses the unknown segment.
        QTest::newRow("construction of an unknown point")
            << QByteArray("\"milieu de\": \"[BC]\"") << QByteArray("\"milieu de\": \"[BK]\"")
            << QStringLiteral("« [BK] » n'est pas un objet") << QByteArray("\"nom\": \"M\"");
        // Each name here exists, so the fault lies in the geometry: a circle centred on M and
        // passing through M has radius zero.
        QTest::newRow("construction that fails at the first places")
            << QByteArray("{ \"nom\": \"c\", \"cercle de centre\": \"M\", \"passant par\": \"A\" }")
            << QByteArray("{ \"nom\": \"c\", \"cercle de centre\": \"M\", \"passant par\": \"M\" }")
            << QStringLiteral("rayon nul") << QByteArray("\"nom\": \"c\"");
        QTest::newRow("arrow from an unknown box")
            << QByteArray("\"de\": [\"symetrique\"]") << QByteArray("\"de\": [\"symetriqe\"]")
            << QStringLiteral("« symetriqe » n'est pas une case")
            << QByteArray("\"de\": [\"symetriqe\"]");
        // The passage sought runs over two lines to single out this step from any other that
        // establishes the rectangle. The number computed is that of its first line.
        QTest::newRow("proof against the diagram's order")
            << QByteArray("\"etablit\": \"milieu de [AD]\"")
            << QByteArray("\"etablit\": \"rectangle\"") << QStringLiteral("déjà établie plus haut")
            << QByteArray("\"etablit\": \"rectangle\",\n        \"montre\": [\"[AB]\", \"[AC]\"]");
        QTest::newRow("link to what the figure does not draw")
            << QByteArray("\"montre\": [\"M\", \"[AD]\"]")
            << QByteArray("\"montre\": [\"M\", \"[BK]\"]") << QStringLiteral("le lien « [BK] »")
            << QByteArray("\"montre\": [\"M\", \"[BK]\"]");
        QTest::newRow("hint on a box the pupil does not fill")
            << QByteArray("\"texte\": \"ABC est rectangle en A\",")
            << QByteArray("\"texte\": \"ABC est rectangle en A\", \"indice\": \"x\",")
            << QStringLiteral("case à compléter") << QByteArray("\"indice\": \"x\"");
        // A = A holds from the start, so the situation could not mark anything the pupil brings
        // about.
        QTest::newRow("situation already true")
            << QByteArray("\"quand\": \"A = B\"") << QByteArray("\"quand\": \"A = A\"")
            << QStringLiteral("déjà vrai") << QByteArray("\"quand\": \"A = A\"");
        QTest::newRow("page that is not there")
            << QByteArray("\"page\": \"exemple7.rtf\"") << QByteArray("\"page\": \"fin.rtf\"")
            << QStringLiteral("introuvable") << QByteArray("\"page\"");
        // The temporary folder contains no exemple1.rtf either, but what the row requires is the
        // finding about the clash of names.
        QTest::newRow("page named like one of the program's")
            << QByteArray("\"page\": \"exemple7.rtf\"") << QByteArray("\"page\": \"exemple1.rtf\"")
            << QStringLiteral("a le même nom qu'une page du logiciel") << QByteArray("\"page\"");
    }

    void faultsAreFoundWhereWritten() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, message);
        QFETCH(QByteArray, at);
        QByteArray text = seventhText();
        // Catches a row whose passage is no longer in the example, before a position of -1 reaches
        // the replacement below.
        QVERIFY2(text.contains(from), from.constData());
        // Only the first occurrence is replaced, by position and length, so the same words further
        // down stay as they were.
        text.replace(text.indexOf(from), from.size(), to);
        QTemporaryDir dir;
        const Findings findings = verifyFolder(folderWith(dir, text));
        QStringList said;
        bool found = false;
        for (const Finding& f : findings) {
            said.append(toString(f));
            // Message and line must agree within the same finding. Further findings are tolerated,
            // because one fault may cause several.
            found = found || (f.message.contains(message) && f.line == lineOf(text, at));
        }
        QVERIFY2(found, qPrintable(QStringLiteral("expected « %1 » at line %2, found:\n%3")
                                       .arg(message)
                                       .arg(lineOf(text, at))
                                       .arg(said.join(QLatin1Char('\n')))));
    }

    // What the program lays out is the stored form: every window reads as the six do, and at
    // scales 1 and 2 each text stands whole in its box and nothing stands under the companion.
    void windowsHoldTheirTexts_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("scale 2") << 2.0;
    }

    void windowsHoldTheirTexts() {
        QFETCH(double, scale);
        const ReadExample read = readAuthoredFolder(QStringLiteral(PASAPAS_SEVENTH_EXAMPLE));
        // Stops here if the example could not be read, since the next line dereferences it.
        QVERIFY(read.example);
        const AuthoredWindows windows = layOutWindows(*read.example);
        QVERIFY(windows.findings.empty());
        QCOMPARE(windows.windows.size(), std::size_t(7));
        // The scale changes only after the windows are laid out, so the same stored twips are
        // measured at both scales and only their conversion to pixels differs.
        toolkit::setScaleFactor(scale);
        const WindowNames names = windowNames(read.example->id);
        for (const QJsonObject& w : windows.windows) {
            toolkit::LayoutError error;
            // The layout is turned into JSON text and read back by the toolkit's own parser, which
            // checks the stored form and not just the objects in memory.
            const auto layout = toolkit::parseWindowLayout(QJsonDocument(w).toJson(), &error);
            QVERIFY2(layout, qPrintable(error.message));
            // A maximised window's client area on the design screen, below its title bar.
            const QRectF client(0, 0, layout->maximized ? 800 * 15 : layout->geometry.width(),
                                layout->maximized ? 600 * 15 - toolkit::kDesignTitleBarTwips
                                                  : layout->geometry.height());
            // Only the diagram and proof windows are tested here against the area the companion
            // covers.
            const bool besideCompanion =
                layout->name == names.diagram || layout->name == names.proof;
            QWidget ground;
            // A bare parent for the text boxes, which also lends them its palette; it is not shown
            // itself.
            ground.resize(toolkit::twipsToPixels(QSizeF(9600, 7000)));
            // A box to fill is checked with the text that goes in it.
            QHash<int, QString> answers;
            // Each row ties a source box to the slot it belongs in. With source 12 and slot 3,
            // Text5(3) is measured with the text of Text5(12). A window without an answer key
            // gives an empty array and so no answers.
            for (const QJsonValue row :
                 w[QLatin1String("answerKey")][QLatin1String("statements")].toArray())
                if (const auto* source =
                        layout->control(u"Text5", row[QLatin1String("source")].toInt()))
                    answers.insert(row[QLatin1String("slot")].toInt(), source->text);
            // Taken by copy, because the text of a box to fill is replaced before it is measured.
            for (toolkit::ControlLayout c : layout->controls) {
                if (c.name == QLatin1String("Text5") && answers.contains(c.index))
                    c.text = answers.value(c.index);
                const QString id = toolkit::toString(toolkit::ControlId{c.name, c.index});
                if (besideCompanion && c.kind != toolkit::ControlKind::Line)
                    QVERIFY2(!c.geometry.intersects(companionArea()), qPrintable(id));
                // A maximised window is 800 * 15 = 12000 twips wide. Lines are exempt here, as
                // they are from the companion check above.
                QVERIFY2(client.contains(c.geometry) || c.kind == toolkit::ControlKind::Line,
                         qPrintable(id));
                // The labels keep the six's sizes; the boxes the program sizes are the multi-line
                // ones.
                if (c.kind != toolkit::ControlKind::TextBox || !c.multiLine || c.text.isEmpty())
                    continue;
                // A real text box is built from the layout, so wrapping, font and margins are
                // those the pupil will see.
                toolkit::TextBox box(c, nullptr, &ground, ground.palette());
                box.show();
                QApplication::processEvents();
                // The height needed is the top and bottom margins plus the height of each block
                // once wrapped. With margins of 4 and two blocks of 16, that is 8 + 32 = 40
                // pixels.
                double height = 2 * box.document()->documentMargin();
                for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
                    height += box.document()->documentLayout()->blockBoundingRect(b).height();
                // Half a pixel is allowed, because the text's height is fractional while the
                // viewport's is a whole number.
                QVERIFY2(height <= box.viewport()->height() + 0.5,
                         qPrintable(QStringLiteral("%1 in %2: %3 > %4")
                                        .arg(id, layout->name)
                                        .arg(height)
                                        .arg(box.viewport()->height())));
            }
        }
        // The scale belongs to the whole process, so the next test must find it at 1.
        toolkit::setScaleFactor(1);
    }

    // What the pupil has to find is what the author wrote: the diagram's key gives each box to
    // fill its own text and each arrow its property; the proof's key puts its lines in order.
    void answerKeysFollowTheAuthor() {
        const ReadExample read = readAuthoredFolder(QStringLiteral(PASAPAS_SEVENTH_EXAMPLE));
        const AuthoredWindows windows = layOutWindows(*read.example);
        // Finds the text of the Text5 box with the given index. A control stored without an index
        // reads as -1, so it is not mistaken for box 0; if no box matches, the result is empty.
        const auto textOf = [](const QJsonObject& w, int index) {
            for (const QJsonValue c : w.value(QLatin1String("controls")).toArray())
                if (c[QLatin1String("name")] == QLatin1String("Text5") &&
                    c[QLatin1String("index")].toInt(-1) == index)
                    return c[QLatin1String("text")].toString();
            return QString();
        };
        // Windows are taken by position in the list: 1 is the diagram and 2 is the proof.
        const QJsonObject& diagram = windows.windows[1];
        QStringList filled;
        // The key holds box numbers, not texts, so each source number is turned back into its
        // sentence before the comparison.
        for (const QJsonValue row :
             diagram[QLatin1String("answerKey")][QLatin1String("statements")].toArray())
            filled.append(textOf(diagram, row[QLatin1String("source")].toInt()));
        QCOMPARE(filled, (QStringList{"M est le milieu de [AD]", "ABDC est un parallélogramme",
                                      "ABDC est un rectangle"}));
        QStringList labels;
        for (const QJsonValue row :
             diagram[QLatin1String("answerKey")][QLatin1String("properties")].toArray())
            labels.append(row[QLatin1String("label")].toString());
        QCOMPARE(labels, (QStringList{"P1", "P2", "P3", "P4"}));
        const QJsonObject& proof = windows.windows[2];
        QStringList lines;
        for (const QJsonValue row :
             proof[QLatin1String("proof")][QLatin1String("answerKey")].toArray())
            lines.append(textOf(proof, row[QLatin1String("source")].toInt()));
        // Order matters here: the key must list the sentences exactly as the proof runs.
        QCOMPARE(lines, read.example->proofLines());
        QVERIFY(windows.windows[2].value(QLatin1String("controls")).toArray().size() > 0);
        // Offered shuffled: the sentences do not stand in the order of the proof.
        QStringList offered;
        // With n lines in the proof, the offered sentences are read from boxes n to 2n - 1: for
        // five lines, boxes 5 to 9.
        for (int i = 0; i < int(lines.size()); ++i)
            offered.append(textOf(proof, int(lines.size()) + i));
        // One pair out of place is enough to pass; only the exact order of the proof is refused.
        QVERIFY(offered != lines);
        // Hints are stored against the boxes the author wrote them on.
        QCOMPARE(windows.hints[QLatin1String("hints")].toArray().size(), 7);
    }

    // The figure is declared as the shipped ones are, for their interpreter: it reads it, with
    // a study and the three companions, and the catalogue's entry names the laid-out windows.
    void declarationIsTheShippedForm() {
        const ReadExample read = readAuthoredFolder(QStringLiteral(PASAPAS_SEVENTH_EXAMPLE));
        const Declared declared = declare(*read.example);
        QVERIFY(declared.findings.empty());
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("figure.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(declared.figure).toJson());
        // Closed before it is read back, so that buffered bytes have reached the disk.
        file.close();
        const canvas::FigureDeclaration* figure = canvas::FigureDeclaration::read(file.fileName());
        QVERIFY(figure);
        QVERIFY(figure->study());
        // Each step the author wrote for the study must become one press in the figure.
        QCOMPARE(figure->study()->presses.size(), read.example->study.steps.size());
        QCOMPARE(figure->companion().windows.size(), std::size_t(3));
        // The expected names come from the example's id through the same function the layout test
        // uses, which ties the catalogue's entry to the windows laid out.
        const WindowNames names = windowNames(read.example->id);
        const QJsonObject activities = declared.example[QLatin1String("activities")].toObject();
        QCOMPARE(activities[QLatin1String("diagram")][QLatin1String("window")].toString(),
                 names.diagram);
        QCOMPARE(activities[QLatin1String("wrapUp")][QLatin1String("companion")].toString(),
                 names.pageFigure);
    }

    // The command a teacher runs: French lines naming file and line, and its exit status.
    void verifierCommand() {
        QProcess sound;
        // Runs the built program as a teacher would, so argument handling and output are tested
        // along with the verifier.
        sound.start(QStringLiteral(PASAPAS_PROGRAM),
                    {QStringLiteral("--verifier"), QStringLiteral(PASAPAS_SEVENTH_EXAMPLE)});
        // False after 60 seconds or if the program could not be started, so a hang fails the test
        // instead of blocking it.
        QVERIFY(sound.waitForFinished(60000));
        QCOMPARE(sound.exitCode(), 0);
        QVERIFY(
            QString::fromUtf8(sound.readAllStandardOutput()).contains(QStringLiteral("correct")));

        QTemporaryDir dir;
        QByteArray text = seventhText();
        // This form of replace changes every occurrence, and the line expected below is that of
        // the first. P9 is not a property of the example.
        text.replace("\"par\": \"P3\"", "\"par\": \"P9\"");
        QProcess broken;
        broken.start(QStringLiteral(PASAPAS_PROGRAM),
                     {QStringLiteral("--verifier"), folderWith(dir, text)});
        QVERIFY(broken.waitForFinished(60000));
        // Status 1 tells a caller that faults were found, against 0 for a sound example.
        QCOMPARE(broken.exitCode(), 1);
        const QString said = QString::fromUtf8(broken.readAllStandardOutput());
        // The whole sentence is compared, with the line number computed from the changed text, so
        // that file name, line and wording are checked together.
        QVERIFY2(
            said.contains(QStringLiteral("exemple.json, ligne %1 : « P9 » n'est pas une propriété")
                              .arg(lineOf(text, "\"par\": \"P9\""))),
            qPrintable(said));
    }

    // Damaged and hostile files give findings, never a crash or a hang.
    void hostileFilesAreRefused() {
        const QDir corpus(QStringLiteral(PASAPAS_AUTHORING_CORPUS));
        const QStringList files = corpus.entryList(QDir::Files);
        // A wrong path would give an empty list, and the loop would then pass without having read
        // anything.
        QVERIFY(!files.isEmpty());
        for (const QString& name : files) {
            QFile file(corpus.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const ReadExample read = readAuthoredExample(file.readAll(), QStringLiteral("x"));
            // A file that reads without findings goes on to the verifier, whose answer is ignored:
            // it only has to return. For the others a refusal must come with at least one finding,
            // so a silent failure to read is an error.
            if (read.example && read.findings.empty())
                (void)verify(*read.example);
            else
                QVERIFY2(!read.findings.empty(), qPrintable(name));
        }
    }
};

// The layout test builds real text boxes, which need the QApplication created here.
QTEST_MAIN(TestAuthoring)
#include "tst_authoring.moc"
