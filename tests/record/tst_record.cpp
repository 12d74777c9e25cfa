// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include "app/catalogue.h"
#include "app/windowregistry.h"
#include "diagram/answerkey.h"
#include "record/dialogs.h"
#include "record/printsupport.h"
#include "record/record.h"
#include "record/recorder.h"
#include "record/savefile.h"
#include "rtf/reader.h"
#include "tests/support/program.h"
#include "toolkit/controls.h"
#include "toolkit/livewindow.h"
#include "toolkit/units.h"
#include "writing/proofdata.h"

using record::Output;
using support::dragOnto;

namespace {

const QDateTime kMade(QDate(2024, 5, 12), QTime(14, 30));

// The seven sentences of example 1 in the proof's order, as the paper shows them.
const QStringList kProofOfExample1 = {
    QStringLiteral("O est sur la médiatrice de [AB] (d'après l'énoncé)"),
    QStringLiteral("Or, si un point est sur la médiatrice d'un segment alors ce point est à la "
                   "même distance des extrémités du segment (cours)"),
    QStringLiteral("donc OA = OB"),
    QStringLiteral("De même, O est sur la médiatrice de [AC] donc OA = OC"),
    QStringLiteral("OA = OB et OA = OC donc OB = OC"),
    QStringLiteral("Or, si un point est à la même distance des extrémités d'un segment alors ce "
                   "point est sur la médiatrice du segment (cours)"),
    QStringLiteral("donc O est sur la médiatrice de [BC] (CQFD) (Ce Qu'il Fallait Démontrer)"),
};

// The pupil's answers, given in advance; every question asked is counted.
class ScriptedDialogs : public record::Dialogs {
public:
    QList<std::optional<QString>> names;
    QList<std::optional<Output>> outputs;
    QList<std::optional<QString>> files;
    // What the print dialog does with the printer; false: the pupil cancels.
    std::function<bool(QPrinter&)> printer = [](QPrinter&) { return false; };
    int namesAsked = 0;
    int outputsAsked = 0;
    QStringList foldersOffered;
    QStringList fileNamesOffered;
    QStringList warnings;

    QStringList namesOffered;
    QList<record::Printed> printedAsked;

    std::optional<QString> askName(QWidget*, const QString& last) override {
        ++namesAsked;
        namesOffered << last;
        return next(names);
    }
    std::optional<Output> chooseOutput(QWidget*, record::Printed printed) override {
        ++outputsAsked;
        printedAsked << printed;
        return next(outputs);
    }
    bool confirmPrinter(QWidget*, QPrinter& p) override { return printer(p); }
    std::optional<QString> choosePdfFile(QWidget*, const QString& folder,
                                         const QString& fileName) override {
        foldersOffered << folder;
        fileNamesOffered << fileName;
        return next(files);
    }
    void warn(QWidget*, const QString& message) override { warnings << message; }

private:
    template <typename T>
    static std::optional<T> next(QList<std::optional<T>>& answers) {
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
};

QString pdfText(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

QString pdfInfo(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("pdfinfo"), {path});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The first of the texts not found in order in the PDF's text, or nothing when all are.
std::optional<QString> missingInOrder(const QString& text, const QStringList& wanted) {
    qsizetype from = 0;
    for (const QString& piece : wanted) {
        const qsizetype at = text.indexOf(piece, from);
        if (at < 0)
            return piece;
        from = at + piece.size();
    }
    return std::nullopt;
}

// The PDF as SVG, where each path the page draws is an element with its colours.
QString pdfAsSvg(const QString& path) {
    const QString svg = path + QStringLiteral(".svg");
    QProcess converter;
    converter.start(QStringLiteral("pdftocairo"), {QStringLiteral("-svg"), path, svg});
    if (!converter.waitForFinished(30000) || converter.exitCode() != 0)
        return {};
    QFile file(svg);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    file.remove();
    return text;
}

// One page of the PDF as a picture, at this many dots per inch.
QImage pdfPage(const QString& path, int dpi) {
    const QString base = path + QStringLiteral(".page");
    QProcess converter;
    converter.start(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                     QStringLiteral("-singlefile"), path, base});
    if (!converter.waitForFinished(30000) || converter.exitCode() != 0)
        return {};
    QImage page(base + QStringLiteral(".png"));
    QFile::remove(base + QStringLiteral(".png"));
    return page;
}

// The longest run of dark pixels in any row of the picture.
int longestDarkRun(const QImage& image) {
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

bool isA4OnePage(const QString& info) {
    return info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))) &&
           info.contains(QStringLiteral("(A4)"));
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Plays the pupil in the program's own dialogs as they come up, from inside their modal loops:
// each step waits for its dialog to be the one shown, then acts on it.
class DialogPupil : public QObject {
public:
    struct Step {
        const char* dialog;  // its class
        std::function<void(QWidget*)> act;
    };
    explicit DialogPupil(QList<Step> steps) : m_steps(std::move(steps)) {
        connect(&m_timer, &QTimer::timeout, this, &DialogPupil::look);
        m_timer.start(10);
    }
    qsizetype stepsDone() const { return m_done; }

private:
    void look() {
        QWidget* shown = QApplication::activeModalWidget();
        if (m_done == m_steps.size() || !shown || !shown->isVisible() ||
            !shown->inherits(m_steps[m_done].dialog))
            return;
        m_steps[m_done++].act(shown);
    }

    QList<Step> m_steps;
    qsizetype m_done = 0;
    QTimer m_timer;
};

}  // namespace

class TestRecord : public QObject {
    Q_OBJECT

    std::optional<support::PlatformNoticeFilter> m_notices;
    std::unique_ptr<support::Program> m_program;
    app::WindowRegistry* m_registry = nullptr;
    ScriptedDialogs* m_dialogs = nullptr;
    std::unique_ptr<QTemporaryDir> m_folder;
    bool m_printerInstalled = true;

    toolkit::LiveWindow* live(const QString& name) const { return m_registry->liveWindow(name); }
    QPushButton* printButton() const { return live("exemple1")->button("Imprimer"); }

    // The rédaction of example n opened as the menu opens it, its companion first.
    toolkit::LiveWindow* openProof(int example) {
        m_registry->show(app::entryWindow(example, app::Activity::Writing));
        toolkit::LiveWindow* window = live(support::windowOf(example, app::Activity::Writing));
        if (window && !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }

    // Every sentence into its line, then VERIFIER; presses of VERIFIER before that first.
    static void finishProof(toolkit::LiveWindow* window, int example, int earlierPresses) {
        const writing::ProofData* proof =
            writing::storedProof(support::windowOf(example, app::Activity::Writing));
        QVERIFY(proof);
        QPushButton* verify = window->button("Command2");
        for (int i = 0; i < earlierPresses; ++i)
            verify->click();
        for (const writing::AnswerRow& row : proof->answerKey)
            dragOnto(window, window->textBox(proof->sourceArray, row.source),
                     window->textBox(proof->slotArray, row.slot));
        verify->click();
    }

    // The diagram of example 1 completed through its answer key.
    void completeDiagram() {
        m_registry->show(QStringLiteral("figure1sch"));
        toolkit::LiveWindow* window = live("exemple1sch");
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        const diagram::AnswerKey key = diagram::storedAnswerKey("exemple1sch");
        for (const diagram::StatementRow& row : key.statements)
            dragOnto(window, window->textBox(key.sources, row.source),
                     window->textBox("Text5", row.slot));
        for (const diagram::PropertyRow& row : key.properties)
            dragOnto(window, window->textBox(key.sources, row.source),
                     window->textBox("Text6", row.slot));
        window->button("Command1")->click();  // on to the rédaction
        support::deleteUnloadedWindows();
    }

    // Ctrl+P as the pupil types it in the rédaction window.
    void pressCtrlP(const QString& name) {
        QWidget* window = live(name);
        // A wrap-up page is printed as soon as Ctrl+P comes once the window has read it; a
        // loaded machine may still be reading it.
        for (const auto* view : window->findChildren<toolkit::RichTextView*>())
            QVERIFY(QTest::qWaitFor([view] { return view->isWhole(); }, 20000));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    }

    QString folder() const { return m_folder->path(); }

private Q_SLOTS:
    void initTestCase() {
        toolkit::setScaleFactor(1);
        m_notices.emplace();
    }

    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        auto dialogs = std::make_unique<ScriptedDialogs>();
        m_dialogs = dialogs.get();
        record::Recorder& recorder = record::Recorder::instance();
        recorder.forget();
        recorder.setDialogs(std::move(dialogs));
        recorder.setClock([] { return kMade; });
        recorder.setDocumentsFolder(folder());
        m_printerInstalled = true;
        recorder.setPrinterCheck([this] { return m_printerInstalled; });
        m_program = std::make_unique<support::Program>();
        m_registry = &m_program->registry;
    }

    void cleanup() {
        m_program.reset();
        m_registry = nullptr;
        support::deleteUnloadedWindows();
        record::Recorder::instance().setDialogs(nullptr);
        m_dialogs = nullptr;
    }

    // ---- the file's name ----

    void fileNames_data() {
        QTest::addColumn<QString>("pupil");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("a name") << "Zoé"
                                << "pasapas-exemple1-Zoé-2024-05-12-1430.pdf";
        QTest::newRow("no name") << ""
                                 << "pasapas-exemple1-2024-05-12-1430.pdf";
        QTest::newRow("accents and a slash")
            << "Zoé/Léa Müller"
            << "pasapas-exemple1-Zoé-Léa Müller-2024-05-12-1430.pdf";
        QTest::newRow("what file systems refuse")
            << "a\\b:c*d?e\"f<g>h|i\tj"
            << "pasapas-exemple1-a-b-c-d-e-f-g-h-i-j-2024-05-12-1430.pdf";
        QTest::newRow("blanks and dots at the ends") << "  Léo.. "
                                                     << "pasapas-exemple1-Léo-2024-05-12-1430.pdf";
        QTest::newRow("a name too long for a file system")
            << QString(300, u'é')
            << "pasapas-exemple1-" + QString(80, u'é') + "-2024-05-12-1430.pdf";
    }
    void fileNames() {
        QFETCH(QString, pupil);
        QFETCH(QString, fileName);
        QCOMPARE(record::recordFileName(QStringLiteral("exemple1"), pupil, kMade), fileName);
    }

    // ---- the record of a finished proof ----

    // Example 1 finished at the second verification, IMPRIMER, the name, "Enregistrer en PDF",
    // the file dialog's answer: the PDF holds the worksheet, in order, on one A4 page.
    void recordOfAFinishedProof_data() {
        QTest::addColumn<QString>("pupil");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("a name") << "Zoé"
                                << "Nom : Zoé"
                                << "pasapas-exemple1-Zoé-2024-05-12-1430.pdf";
        QTest::newRow("an empty name") << ""
                                       << "Nom :"
                                       << "pasapas-exemple1-2024-05-12-1430.pdf";
        QTest::newRow("accents and a slash") << "Zoé/Léa"
                                             << "Nom : Zoé/Léa"
                                             << "pasapas-exemple1-Zoé-Léa-2024-05-12-1430.pdf";
    }
    void recordOfAFinishedProof() {
        QFETCH(QString, pupil);
        QFETCH(QString, shownName);
        QFETCH(QString, fileName);
        toolkit::LiveWindow* window = openProof(1);
        QVERIFY(window);
        finishProof(window, 1, 1);
        QVERIFY(printButton()->isVisible());

        m_dialogs->names = {pupil};
        m_dialogs->outputs = {Output::Pdf};
        m_dialogs->files = {folder() + "/" + fileName};
        printButton()->click();
        QCOMPARE(m_dialogs->namesAsked, 1);
        QCOMPARE(m_dialogs->foldersOffered, QStringList{folder()});
        QCOMPARE(m_dialogs->fileNamesOffered, QStringList{fileName});
        QVERIFY2(m_dialogs->warnings.isEmpty(), qPrintable(m_dialogs->warnings.join('\n')));
        QCOMPARE(filesIn(folder()), QStringList{fileName});

        const QString path = folder() + "/" + fileName;
        QVERIFY(isA4OnePage(pdfInfo(path)));
        const QString text = pdfText(path);
        QStringList wanted{"Pas à pas",
                           "Exemple 1 : les médiatrices d'un triangle",
                           shownName,
                           "ÉNONCÉ",
                           "Considérer un triangle ABC.",
                           "DÉMONSTRATION"};
        wanted << kProofOfExample1 << "18 sur 20"
               << "2 vérifications";
        const std::optional<QString> missing = missingInOrder(text, wanted);
        QVERIFY2(!missing,
                 qPrintable("missing or out of order: " + missing.value_or("") + "\nin: " + text));
        QVERIFY(text.contains("12 mai 2024 à 14:30"));
        // No diagram was completed in this run.
        QVERIFY(!text.contains("SCHÉMA DE LA DÉMONSTRATION"));
        // The figure is there as vectors, made for paper: the triangle's sides are paths stroked
        // in the figure's yellow made dark, on white, without the screen's instruction; the page
        // holds no picture at all.
        const QString svg = pdfAsSvg(path);
        QVERIFY(!svg.contains("stroke:rgb(100%,100%,0%)"));
        QVERIFY2(svg.count(QRegularExpression("stroke:rgb\\(6[0-9.]*%,6[0-9.]*%,0%\\)")) >= 3,
                 qPrintable(svg.left(3000)));
        QVERIFY(!svg.contains("fill:rgb(0%,0%,0%);fill-opacity:1;\" d=\"M 0 0"));
        QVERIFY(!text.contains("On peut déplacer les points"));
        QVERIFY(!svg.contains("<image"));
    }

    // The name is asked each time, filled with the last one given; closing that dialog makes
    // nothing and keeps the last name.
    void nameAskedEachTime() {
        toolkit::LiveWindow* window = openProof(1);
        QVERIFY(window);
        finishProof(window, 1, 0);
        printButton()->click();
        QCOMPARE(m_dialogs->outputsAsked, 0);

        m_dialogs->names = {QStringLiteral("Inès"), std::nullopt, QStringLiteral("Léo")};
        m_dialogs->outputs = {Output::Pdf, Output::Pdf};
        m_dialogs->files = {folder() + "/a.pdf", folder() + "/b.pdf"};
        printButton()->click();
        printButton()->click();
        printButton()->click();
        QCOMPARE(m_dialogs->namesOffered, (QStringList{"", "", "Inès", "Inès"}));
        QCOMPARE(m_dialogs->outputsAsked, 2);
        QCOMPARE(record::Recorder::instance().pupilName(), std::optional<QString>("Léo"));
        QCOMPARE(filesIn(folder()), (QStringList{"a.pdf", "b.pdf"}));
        QVERIFY(pdfText(folder() + "/a.pdf").contains("Nom : Inès"));
        QVERIFY(pdfText(folder() + "/b.pdf").contains("Nom : Léo"));
        QVERIFY(pdfText(folder() + "/b.pdf").contains("20 sur 20"));
    }

    // The print dialog's way: a cancelled dialog prints nothing; a file asked for there is
    // written whole, in the documents folder, under the name given there.
    void fileFromThePrintDialog() {
        toolkit::LiveWindow* window = openProof(1);
        QVERIFY(window);
        finishProof(window, 1, 1);
        QTemporaryDir elsewhere;
        m_dialogs->names = {QStringLiteral("Zoé"), QStringLiteral("Zoé")};
        m_dialogs->outputs = {Output::Printer, Output::Printer};
        m_dialogs->printer = [](QPrinter&) { return false; };
        printButton()->click();
        QVERIFY(filesIn(folder()).isEmpty());

        m_dialogs->printer = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(elsewhere.filePath("printed.pdf"));
            return true;
        };
        printButton()->click();
        QVERIFY(filesIn(elsewhere.path()).isEmpty());
        QCOMPARE(filesIn(folder()), QStringList{"printed.pdf"});
        const QString printed = folder() + "/printed.pdf";
        QVERIFY(isA4OnePage(pdfInfo(printed)));
        QVERIFY(!missingInOrder(pdfText(printed), {"Nom : Zoé", "18 sur 20", "2 vérifications"}));
    }

    // With no printer, "Imprimer…" says so in French and goes on to the PDF.
    void noPrinterInstalled() {
        toolkit::LiveWindow* window = openProof(1);
        QVERIFY(window);
        finishProof(window, 1, 0);
        m_printerInstalled = false;
        bool printDialogShown = false;
        m_dialogs->printer = [&](QPrinter&) { return printDialogShown = true; };
        m_dialogs->names = {QStringLiteral("Zoé")};
        m_dialogs->outputs = {Output::Printer};
        m_dialogs->files = {folder() + "/r.pdf"};
        printButton()->click();
        QVERIFY(!printDialogShown);
        QCOMPARE(m_dialogs->warnings.size(), 1);
        QVERIFY2(m_dialogs->warnings[0].startsWith("Aucune imprimante"),
                 qPrintable(m_dialogs->warnings[0]));
        QCOMPARE(m_dialogs->fileNamesOffered,
                 QStringList{"pasapas-exemple1-Zoé-2024-05-12-1430.pdf"});
        QVERIFY(pdfText(folder() + "/r.pdf").contains("Nom : Zoé"));
    }

    // The program's print support is the library built beside it, loaded at the first print;
    // from a folder without it nothing is loaded, and no printer is offered.
    void printSupportComesFromItsLibrary() {
        QString error;
        record::PrintSupport* loaded =
            record::loadPrintSupport(QStringLiteral(PRINTING_LIBRARY_FOLDER), &error);
        QVERIFY2(loaded, qPrintable(error));
        // The suite's print server is one that does not exist.
        QVERIFY(!loaded->printerInstalled());
        const QTemporaryDir empty;
        error.clear();
        QVERIFY(!record::loadPrintSupport(empty.path(), &error));
        QVERIFY(!error.isEmpty());
    }

    // A printer listed but gone by the time the pupil prints, or none behind the dialog at all:
    // the pupil is told that nothing was printed, and the PDF is offered.
    void printerThatCannotPrint_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("said");
        // Qt forgets the name of a printer it cannot find.
        QTest::newRow("a printer gone") << "imprimante-debranchee"
                                        << "L'imprimante n'a pas pu";
        QTest::newRow("no printer behind the dialog") << ""
                                                      << "L'imprimante n'a pas pu";
    }
    void printerThatCannotPrint() {
        QFETCH(QString, printer);
        QFETCH(QString, said);
        toolkit::LiveWindow* window = openProof(1);
        QVERIFY(window);
        finishProof(window, 1, 0);
        m_dialogs->printer = [&](QPrinter& p) {
            if (!printer.isEmpty())
                p.setPrinterName(printer);
            return true;
        };
        m_dialogs->names = {QStringLiteral("Zoé")};
        m_dialogs->outputs = {Output::Printer};
        m_dialogs->files = {folder() + "/r.pdf"};
        printButton()->click();
        QCOMPARE(m_dialogs->warnings.size(), 1);
        QVERIFY2(m_dialogs->warnings[0].startsWith(said), qPrintable(m_dialogs->warnings[0]));
        QCOMPARE(m_dialogs->fileNamesOffered,
                 QStringList{"pasapas-exemple1-Zoé-2024-05-12-1430.pdf"});
        QVERIFY(pdfText(folder() + "/r.pdf").contains("Nom : Zoé"));
    }

    // With no documents folder the file dialog opens in the home folder, never the current one.
    void noDocumentsFolder() {
        record::Recorder::instance().setDocumentsFolder(folder() + "/Documents");
        toolkit::LiveWindow* window = openProof(1);
        QVERIFY(window);
        finishProof(window, 1, 0);
        m_dialogs->names = {QString()};
        m_dialogs->outputs = {Output::Pdf};
        printButton()->click();
        QCOMPARE(m_dialogs->foldersOffered, QStringList{QDir::homePath()});
    }

    // A long name without spaces is made smaller to stay on the page.
    void longNameOnThePage() {
        toolkit::LiveWindow* window = openProof(1);
        QVERIFY(window);
        finishProof(window, 1, 0);
        const QString name(record::kLongestPupilName, u'W');
        m_dialogs->names = {name};
        m_dialogs->outputs = {Output::Pdf};
        m_dialogs->files = {folder() + "/r.pdf"};
        printButton()->click();
        QProcess reader;
        reader.start("pdftotext", {"-bbox", folder() + "/r.pdf", "-"});
        QVERIFY(reader.waitForFinished(30000));
        const QString boxes = QString::fromUtf8(reader.readAllStandardOutput());
        const QRegularExpression word(
            "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>" + name +
            "</word>");
        const QRegularExpressionMatch found = word.match(boxes);
        QVERIFY2(found.hasMatch(), qPrintable(boxes.left(2000)));
        // Within the right margin of 15 mm on an A4 page 595 points wide.
        QVERIFY2(found.captured(2).toDouble() <= 595 - 42, qPrintable(found.captured(2)));
    }

    // A diagram completed earlier in the run comes into the record, its own texts with it.
    void completedDiagramInTheRecord() {
        completeDiagram();
        toolkit::LiveWindow* window = live("exemple1");
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        finishProof(window, 1, 1);
        m_dialogs->names = {QString()};
        m_dialogs->outputs = {Output::Pdf};
        m_dialogs->files = {folder() + "/r.pdf"};
        printButton()->click();
        const QString text = pdfText(folder() + "/r.pdf");
        QVERIFY(isA4OnePage(pdfInfo(folder() + "/r.pdf")));
        QVERIFY2(!missingInOrder(text, {"2 vérifications", "SCHÉMA DE LA DÉMONSTRATION",
                                        "Les médiatrices de [AB] et [AC] se coupent en O"}),
                 qPrintable(text));
        // The window's own grey heading is not repeated under the record's.
        QVERIFY(!text.contains("SCHEMA DE LA DEMONSTRATION"));
        // The diagram's texts read at 8 points at least: every word drawn after its heading is
        // as tall as a line of 8 points (ascent and descent, 1.1 times the size).
        QProcess reader;
        reader.start("pdftotext", {"-bbox", folder() + "/r.pdf", "-"});
        QVERIFY(reader.waitForFinished(30000));
        QString boxes = QString::fromUtf8(reader.readAllStandardOutput());
        boxes = boxes.mid(boxes.lastIndexOf("SCHÉMA"));
        const QRegularExpression word(
            "<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">");
        double smallest = 1000;
        int words = 0;
        for (const QRegularExpressionMatch& m : word.globalMatch(boxes)) {
            smallest = std::min(smallest, m.captured(2).toDouble() - m.captured(1).toDouble());
            ++words;
        }
        QVERIFY(words > 20);
        QVERIFY2(smallest >= 8 * 1.1, qPrintable(QString::number(smallest)));
    }

    // ---- where it goes ----

    // A folder that cannot be written: a message naming it, nothing there, and the pupil's
    // second choice works.
    void unwritableFolder_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder without write permission") << "read-only";
        // Root writes anywhere a permission allows, but not there.
        QTest::newRow("a folder of the system") << "proc";
    }
    void unwritableFolder() {
        QFETCH(QString, kind);
        QString locked = folder() + "/locked";
        if (kind == "read-only") {
            if (::geteuid() == 0)
                QSKIP("root writes in a folder without write permission");
            QVERIFY(QDir().mkdir(locked));
            QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            locked = QStringLiteral("/proc");
        }
        toolkit::LiveWindow* window = openProof(1);
        QVERIFY(window);
        finishProof(window, 1, 1);
        m_dialogs->names = {QStringLiteral("Zoé")};
        m_dialogs->outputs = {Output::Pdf};
        m_dialogs->files = {locked + "/zoe.pdf", folder() + "/zoe.pdf"};
        pressCtrlP("exemple1");

        QCOMPARE(m_dialogs->warnings.size(), 1);
        QVERIFY2(m_dialogs->warnings[0].contains(QStringLiteral("« %1 »").arg(locked)),
                 qPrintable(m_dialogs->warnings[0]));
        QVERIFY(!QFile::exists(locked + "/zoe.pdf"));
        if (kind == "read-only")
            QVERIFY(filesIn(locked).isEmpty());
        // The dialog came back where the first try was, with the same name.
        QCOMPARE(m_dialogs->foldersOffered, (QStringList{folder(), locked}));
        QCOMPARE(m_dialogs->fileNamesOffered[1], QStringLiteral("zoe.pdf"));
        QVERIFY(pdfText(folder() + "/zoe.pdf").contains("Nom : Zoé"));
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A write stopped half-way leaves no file, not even a temporary one, and an older file of
    // that name as it was.
    void interruptedWrite_data() {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("no file before") << false;
        QTest::newRow("an older file of that name") << true;
    }
    void interruptedWrite() {
        QFETCH(bool, olderFile);
        const QString path = folder() + "/record.pdf";
        if (olderFile) {
            QFile older(path);
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("the older record");
        }
        const record::SaveError error = record::saveAtomically(path, [](QIODevice& device) {
            QPdfWriter writer(&device);
            QPainter painter(&writer);
            painter.drawText(QPointF(100, 100), QStringLiteral("à moitié"));
            writer.newPage();
            // Stopped here, before the end of the file.
            return false;
        });
        QVERIFY(error);
        QVERIFY2(error->contains(QStringLiteral("« %1 »").arg(folder())), qPrintable(*error));
        if (olderFile) {
            QFile older(path);
            QVERIFY(older.open(QIODevice::ReadOnly));
            QCOMPARE(older.readAll(), QByteArray("the older record"));
            QCOMPARE(filesIn(folder()), QStringList{"record.pdf"});
        } else {
            QVERIFY(filesIn(folder()).isEmpty());
        }
    }

    // ---- when it can be made ----

    // Before the final verification Ctrl+P does nothing and IMPRIMER is not there; after it both
    // open the record, and IMPRIMER stands beside CONTINUER.
    void onlyAfterTheFinalVerification() {
        toolkit::LiveWindow* window = openProof(1);
        QVERIFY(window);
        QVERIFY(printButton() && printButton()->isHidden());
        pressCtrlP("exemple1");
        window->button("Command2")->click();  // nothing placed
        QVERIFY(printButton()->isHidden());
        pressCtrlP("exemple1");
        QCOMPARE(m_dialogs->namesAsked, 0);

        finishProof(window, 1, 0);
        QVERIFY(printButton()->isVisible());
        const QRect print = printButton()->geometry();
        const QRect next = window->button("Command1")->geometry();
        QCOMPARE(print.top(), next.top());
        QCOMPARE(print.size(), next.size());
        QVERIFY(print.right() < next.left());
        pressCtrlP("exemple1");
        QCOMPARE(m_dialogs->namesAsked, 1);
        printButton()->click();
        QCOMPARE(m_dialogs->namesAsked, 2);
    }

    // In every rédaction window IMPRIMER covers none of the controls the window shows, and
    // comes back hidden when the window is opened again.
    void printButtonInEveryWindow_data() { support::addExampleRows(); }
    void printButtonInEveryWindow() {
        QFETCH(int, example);
        const QString name = support::windowOf(example, app::Activity::Writing);
        toolkit::LiveWindow* window = openProof(example);
        QVERIFY(window);
        finishProof(window, example, 0);
        QPushButton* print = window->button("Imprimer");
        QVERIFY(print && print->isVisible());
        QCOMPARE(print->text(), QStringLiteral("IMPRIMER"));
        QVERIFY(window->clientArea()->rect().contains(print->geometry()));
        for (QWidget* control : window->controlsOf<QWidget>())
            if (control != print && control->isVisible())
                QVERIFY2(!control->geometry().intersects(print->geometry()),
                         qPrintable(toString(window->idOf(control))));
        // The pupil comes back from the companion: IMPRIMER stays.
        m_registry->show(support::companionOf(example, app::Activity::Writing));
        m_registry->pupilPressedIn(name);
        QVERIFY(print->isVisible());
        // However long the proof, its record is one page, to its last line.
        m_dialogs->names = {QStringLiteral("Zoé")};
        m_dialogs->outputs = {Output::Pdf};
        m_dialogs->files = {folder() + "/r.pdf"};
        print->click();
        QVERIFY(isA4OnePage(pdfInfo(folder() + "/r.pdf")));
        const writing::ProofData* proof = writing::storedProof(name);
        const QString lastLine =
            record::paperText(window->textBox(proof->slotArray, proof->slotCount - 1)->text());
        QVERIFY(!missingInOrder(pdfText(folder() + "/r.pdf"),
                                {app::catalogue().example(example)->title, lastLine, "20 sur 20"}));

        window->close();
        support::deleteUnloadedWindows();
        window = openProof(example);
        QVERIFY(window && window->button("Imprimer")->isHidden());
    }

    // ---- the wrap-up pages ----

    void wrapUpPagePrinted() {
        m_registry->show(QStringLiteral("exemple1s"));
        QVERIFY(live("exemple1s"));
        m_dialogs->outputs = {Output::Pdf};
        m_dialogs->files = {folder() + "/page.pdf"};
        pressCtrlP("exemple1s");
        QCOMPARE(m_dialogs->fileNamesOffered,
                 QStringList{"pasapas-exemple1-mise-au-point-2024-05-12-1430.pdf"});
        // No name asked for a page that is not the pupil's work, nor a question about a proof.
        QCOMPARE(m_dialogs->namesAsked, 0);
        QCOMPARE(m_dialogs->printedAsked, QList<record::Printed>{record::Printed::Page});
        const QString text = pdfText(folder() + "/page.pdf");
        QVERIFY2(
            !missingInOrder(text, {"Exemple 1", "les médiatrices", "Considérer un triangle ABC."}),
            qPrintable(text));
        QVERIFY(pdfInfo(folder() + "/page.pdf").contains("(A4)"));
    }

    // What Qt's layout leaves out of a page, here a rule under its title, is on paper too.
    void wrapUpPageDecorationsPrinted() {
        for (const bool ruled : {false, true}) {
            const QByteArray rtf = QByteArray("{\\rtf1 ") +
                                   (ruled ? "\\brdrb\\brdrs\\brdrw45 " : "") +
                                   "Titre\\par\\pard Fin.}";
            const rtf::RichText page = rtf::readRichText(rtf);
            QVERIFY(page.document);
            const QString path = folder() + "/regle.pdf";
            {
                QPdfWriter writer(path);
                writer.setPageSize(QPageSize(QPageSize::A4));
                record::paintPage(writer, *page.document);
            }
            const QImage paper = pdfPage(path, 50);
            QVERIFY(!paper.isNull());
            // A4 at 50 dots per inch is 413 pixels wide: the rule goes from margin to margin.
            QCOMPARE(longestDarkRun(paper) > paper.width() / 2, ruled);
        }
    }

    // ---- the dialogs, closed under the record or with their window ----

    // Alt+F4 in each of the record's dialogs closes that dialog and no other window; the window
    // the record is made over, closed while a dialog runs, goes once the dialogs are done. The
    // program's own dialogs, answered with keys from inside their modal loops.
    void dialogOrItsWindowClosed_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("steps");  // dialog class: what the pupil does there
        QTest::addColumn<bool>("windowStays");
        const QString name = "record::NameDialog:name";
        const QString output = "record::OutputDialog:";
        QTest::newRow("Alt+F4 in the name dialog")
            << "exemple1" << QStringList{"record::NameDialog:alt+f4"} << true;
        QTest::newRow("Alt+F4 in the output dialog")
            << "exemple1" << QStringList{name, output + "alt+f4"} << true;
        QTest::newRow("Alt+F4 in the file dialog")
            << "exemple1" << QStringList{name, output + "pdf", "QFileDialog:alt+f4"} << true;
        QTest::newRow("Alt+F4 in the print dialog")
            << "exemple1" << QStringList{name, output + "print", "QPrintDialog:alt+f4"} << true;
        QTest::newRow("Alt+F4 in a wrap-up page's output dialog")
            << "exemple1s" << QStringList{output + "alt+f4"} << true;
        QTest::newRow("the window closed under the name dialog")
            << "exemple1"
            << QStringList{"record::NameDialog:close window", "record::NameDialog:name"} << false;
        QTest::newRow("the window closed under the output dialog")
            << "exemple1" << QStringList{name, output + "close window", output + "pdf"} << false;
        QTest::newRow("the window closed under the file dialog")
            << "exemple1"
            << QStringList{name, output + "pdf", "QFileDialog:close window", "QFileDialog:escape"}
            << false;
        QTest::newRow("the window closed under the print dialog")
            << "exemple1"
            << QStringList{name, output + "print", "QPrintDialog:close window",
                           "QPrintDialog:escape"}
            << false;
        QTest::newRow("a wrap-up page closed under its output dialog")
            << "exemple1s" << QStringList{output + "close window", output + "alt+f4"} << false;
    }
    void dialogOrItsWindowClosed() {
        QFETCH(QString, window);
        QFETCH(QStringList, steps);
        QFETCH(bool, windowStays);
        record::Recorder::instance().setDialogs(std::make_unique<record::WidgetDialogs>());
        m_dialogs = nullptr;
        if (window == "exemple1") {
            toolkit::LiveWindow* proof = openProof(1);
            QVERIFY(proof);
            finishProof(proof, 1, 0);
        } else {
            QVERIFY(m_program->open(window));
        }
        const QPointer<toolkit::LiveWindow> recorded = live(window);

        QList<DialogPupil::Step> played;
        QList<QByteArray> classes;
        for (const QString& step : steps)
            classes << step.section(':', 0, -2).toLatin1();
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString act = steps[i].section(':', -1);
            played.append({classes[i].constData(), [act, recorded](QWidget* dialog) {
                               QWindow* handle = dialog->windowHandle();
                               if (act == "name") {
                                   QTest::keyClicks(QApplication::focusWidget(), "Zoe");
                                   QTest::keyClick(handle, Qt::Key_Return);
                               } else if (act == "pdf") {
                                   QTest::keyClick(handle, Qt::Key_E, Qt::AltModifier);
                               } else if (act == "print") {
                                   QTest::keyClick(handle, Qt::Key_Return);
                               } else if (act == "alt+f4") {
                                   QTest::keyClick(handle, Qt::Key_F4, Qt::AltModifier);
                               } else if (act == "escape") {
                                   QTest::keyClick(handle, Qt::Key_Escape);
                               } else if (act == "close window" && recorded) {
                                   recorded->close();
                               }
                           }});
        }
        DialogPupil pupil(played);
        pressCtrlP(window);
        support::deleteUnloadedWindows();

        QCOMPARE(pupil.stepsDone(), steps.size());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(bool(live(window)), windowStays);
        QCOMPARE(bool(recorded), windowStays);
        if (windowStays)
            QVERIFY(recorded->isVisible());
        QVERIFY(filesIn(folder()).isEmpty());
    }

    // ---- a real printer ----

    // The record printed through the print dialog to a print server's PDF printer, set up for
    // this run by pdf-printer.sh: one A4 page comes out of the printer, its French text whole, the
    // figure dark on white; the program itself leaves no file behind.
    void printedOnAPdfPrinter() {
        const QString printed = qEnvironmentVariable("PASAPAS_PDF_PRINTER_OUT");
        const QString spool = qEnvironmentVariable("PASAPAS_PDF_PRINTER_TMP");
        if (printed.isEmpty())
            QSKIP(
                "no PDF printer set up: the test tst_record_pdf_printer runs this one through "
                "pdf-printer.sh");
        QCOMPARE(QPrinterInfo::availablePrinterNames(), QStringList{"pasapas-pdf"});
        record::Recorder& recorder = record::Recorder::instance();
        recorder.setDialogs(std::make_unique<record::WidgetDialogs>());
        recorder.setPrinterCheck({});
        m_dialogs = nullptr;
        toolkit::LiveWindow* window = openProof(1);
        QVERIFY(window);
        finishProof(window, 1, 1);

        QString printerShown;
        DialogPupil pupil({
            {"record::NameDialog",
             [](QWidget* dialog) {
                 auto* field = dialog->findChild<QLineEdit*>();
                 field->setFocus();
                 for (const QChar c : QStringLiteral("Zoé"))
                     QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), {});
                 QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
             }},
            {"record::OutputDialog",
             [](QWidget* dialog) { QTest::keyClick(dialog->windowHandle(), Qt::Key_Return); }},
            {"QPrintDialog",
             [&printerShown](QWidget* dialog) {
                 printerShown = static_cast<QPrintDialog*>(dialog)->printer()->printerName();
                 QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
             }},
        });
        pressCtrlP("exemple1");
        QCOMPARE(pupil.stepsDone(), 3);
        QCOMPARE(printerShown, "pasapas-pdf");

        // The printer is done when its queue is empty and its PDF is in its folder.
        const auto jobsLeft = [] {
            QProcess lpstat;
            lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o")});
            lpstat.waitForFinished(10000);
            return !lpstat.readAllStandardOutput().trimmed().isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!filesIn(printed).isEmpty() && !jobsLeft(), 60000);
        const QStringList pages = filesIn(printed);
        QCOMPARE(pages.size(), 1);
        const QString path = printed + "/" + pages.first();
        QVERIFY2(isA4OnePage(pdfInfo(path)), qPrintable(pdfInfo(path)));
        const QString text = pdfText(path);
        QStringList wanted{"Pas à pas", "Exemple 1 : les médiatrices d'un triangle", "Nom : Zoé",
                           "ÉNONCÉ", "DÉMONSTRATION"};
        wanted << kProofOfExample1 << "18 sur 20"
               << "2 vérifications";
        const std::optional<QString> missing = missingInOrder(text, wanted);
        QVERIFY2(!missing,
                 qPrintable("missing or out of order: " + missing.value_or("") + "\nin: " + text));

        // On paper the figure is the figure's colours made dark on white: nowhere the screen's
        // black background or its bright yellow.
        const QImage page = pdfPage(path, 50);
        QVERIFY(!page.isNull());
        qsizetype white = 0, black = 0, brightYellow = 0, darkYellow = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                white += c.lightness() > 240;
                black += c.lightness() < 20;
                brightYellow += c.red() > 220 && c.green() > 220 && c.blue() < 80;
                darkYellow += c.red() > 90 && c.red() < 200 && std::abs(c.red() - c.green()) < 30 &&
                              c.blue() < c.red() / 2;
            }
        const qsizetype all = qsizetype(page.width()) * page.height();
        QVERIFY2(white > all * 85 / 100, qPrintable(QString::number(white * 100.0 / all)));
        QVERIFY2(black < all / 50, qPrintable(QString::number(black * 100.0 / all)));
        QCOMPARE(brightYellow, 0);
        QVERIFY2(darkYellow > 50, qPrintable(QString::number(darkYellow)));

        // Nothing in the documents folder; the file the program handed the printer is gone from
        // the temporary folder, where only this test's documents folder stays.
        QVERIFY(filesIn(folder()).isEmpty());
        QStringList left =
            QDir(spool).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeOne(QFileInfo(folder()).fileName());
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }

    // ---- the dialogs, from the keyboard ----

    // The last name is offered, selected: Entrée keeps it, typing replaces it; a name longer
    // than the field takes is said, and Entrée does not take it.
    void nameDialogFromTheKeyboard_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        QTest::newRow("a first name") << ""
                                      << "Zoé" << true << "Zoé";
        QTest::newRow("the last name kept") << "Zoé"
                                            << "" << true << "Zoé";
        QTest::newRow("the last name replaced") << "Zoé"
                                                << "Léo" << true << "Léo";
        QTest::newRow("a name too long")
            << "" << QString(record::kLongestPupilName + 1, u'a') << false << "";
    }
    void nameDialogFromTheKeyboard() {
        QFETCH(QString, last);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, name);
        record::NameDialog dialog(nullptr, last);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QWidget* field = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit*>(field));
        QCOMPARE(field->accessibleName(), QStringLiteral("Ton nom"));
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), {});
        const auto said = [&] {
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                if (label->isVisible() && label->text().contains("trop long"))
                    return true;
            return false;
        };
        QCOMPARE(said(), !accepted);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(dialog.isVisible(), !accepted);
        if (accepted) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.name(), name);
        }
    }

    // Qt's own dialogs read in French: the file dialog's columns, the buttons of its questions.
    void qtDialogsInFrench() {
        record::useFrenchDialogs();
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        const QTreeView* details = files.findChild<QTreeView*>();
        QVERIFY(details && details->model());
        QCOMPARE(details->model()->headerData(0, Qt::Horizontal).toString(), "Nom");
        QMessageBox question(QMessageBox::Question, "Pas à pas", "?",
                             QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.button(QMessageBox::Yes)->text().remove(u'&'), "Oui");
        QCOMPARE(question.button(QMessageBox::No)->text().remove(u'&'), "Non");
        const QLabel* text = nullptr;
        record::OutputDialog page(nullptr, record::Printed::Page);
        for (const QLabel* label : page.findChildren<QLabel*>())
            text = label;
        QVERIFY(text && !text->text().contains("démonstration"));
    }

    void outputDialogFromTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("choice");  // -1: none
        QTest::newRow("Entrée: imprimer")
            << int(Qt::Key_Return) << 0 << int(QDialog::Accepted) << int(Output::Printer);
        QTest::newRow("Alt+E: enregistrer en PDF")
            << int(Qt::Key_E) << int(Qt::AltModifier) << int(QDialog::Accepted) << int(Output::Pdf);
        QTest::newRow("Échap: annuler") << int(Qt::Key_Escape) << 0 << int(QDialog::Rejected) << -1;
    }
    void outputDialogFromTheKeyboard() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, result);
        QFETCH(int, choice);
        record::OutputDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(dialog.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // A button's shortcut presses it as the eye can see, a moment later.
        QTRY_VERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), result);
        QCOMPARE(dialog.choice() ? int(*dialog.choice()) : -1, choice);
    }
};

QTEST_MAIN(TestRecord)
#include "tst_record.moc"
