// SPDX-License-Identifier: GPL-3.0-or-later
// A teacher's example as the authors' guide has it installed: the folder written, checked with
// --verifier, dropped in the user's data folder; then the pupil finds it under "AUTRES EXEMPLES"
// and does it from the menu to the record, by mouse and by keyboard. Beside it, broken and
// hostile entries are left out of the menu with their one French line.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <optional>
#include <set>

#include "app/catalogue.h"
#include "app/mainmenu.h"
#include "app/teacherexamples.h"
#include "diagram/answerkey.h"
#include "program/program.h"
#include "record/dialogs.h"
#include "record/recorder.h"
#include "study/studyform.h"
#include "tests/support/pdfpupil.h"
#include "tests/support/program.h"
#include "tests/teachers/menubarfit.h"
#include "toolkit/controls.h"
#include "toolkit/livewindow.h"
#include "toolkit/units.h"
#include "writing/proofdata.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using toolkit::LiveWindow;
using toolkit::TextBox;

namespace {

const QString kMenu = QString::fromUtf8("sommairedémo");
const QString kFolder = QStringLiteral("parallelogramme");
const QString kTitle = QStringLiteral("Le symétrique d'un sommet");
const QString kCaption = QStringLiteral("PARALLÉLOGRAMME");
const QString kLeftOut = QStringLiteral("Exemple laissé de côté : ");

QString pdfText(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified();
}

struct Run {
    int status = -1;
    QString out;
};

Run verifier(const QString& folder) {
    QProcess process;
    process.start(QStringLiteral(PASAPAS_BINARY), {QStringLiteral("--verifier"), folder});
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            return false;
    return true;
}

bool replaceIn(const QString& path, const QByteArray& before, const QByteArray& after) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    if (!bytes.contains(before))
        return false;
    bytes.replace(before, after);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// A copy of a teacher's example under another name, its page named after its folder as the guide
// says: what one copy says is about that copy alone.
bool copyExample(const QString& from, const QString& to) {
    const QString page = QDir(to).dirName() + QStringLiteral(".rtf");
    const QString fromPage = QDir(from).dirName() + QStringLiteral(".rtf");
    return copyFolder(from, to) &&
           QFile::rename(QDir(to).filePath(fromPage), QDir(to).filePath(page)) &&
           replaceIn(QDir(to).filePath(QStringLiteral("exemple.json")),
                     QByteArray("\"page\": \"" + fromPage.toUtf8() + "\""),
                     QByteArray("\"page\": \"" + page.toUtf8() + "\""));
}

// Standard error of this process into a file for a while, to read what the program says there.
class StandardErrorKept {
public:
    explicit StandardErrorKept(const QString& file) {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int kept =
            ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(kept, 2);
        ::close(kept);
    }
    ~StandardErrorKept() {
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
    }

private:
    int m_saved = -1;
};

QAction* actionNamed(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions)
        if (action->text() == text && action->isVisible())
            return action;
    return nullptr;
}

QStringList shownTexts(const QList<QAction*>& actions) {
    QStringList texts;
    for (QAction* action : actions)
        if (action->isVisible())
            texts << action->text();
    return texts;
}

// A key pressed where the keyboard is, as the platform delivers it: to the open menu, else to
// the active window.
void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::activeWindow();
    QVERIFY2(target, "no window has the keyboard");
    QTest::keyClick(target->windowHandle(), key, modifiers);
}

}  // namespace

class TestTeachers : public QObject {
    Q_OBJECT

    QTemporaryDir m_home, m_system, m_work, m_documents;
    QString m_said;        // standard error, kept in this file
    QStringList m_warned;  // and what is said through Qt's messages
    std::optional<support::PlatformNoticeFilter> m_notices;
    std::unique_ptr<support::Program> m_program;

    QString installed(const QString& name) const {
        return m_home.filePath(QStringLiteral("pasapas/exemples/") + name);
    }
    LiveWindow* live(const QString& name) const { return m_program->registry.liveWindow(name); }
    const app::Example* teachers() const {
        for (const auto& example : app::catalogue().examples())
            if (example->id == kFolder)
                return example.get();
        return nullptr;
    }
    QString windowOf(app::Activity activity) const {
        return support::windowOf(teachers()->number, activity);
    }
    QStringList linesSaid() const {
        QFile file(m_said);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString& line : m_warned + QString::fromUtf8(file.readAll()).split(u'\n'))
            if (line.startsWith(kLeftOut))
                lines << line;
        return lines;
    }
    bool waitActive(const QString& name) const {
        LiveWindow* window = live(name);
        return window && QTest::qWaitForWindowActive(window);
    }

    // The pupil's record of the proof just finished: IMPRIMER, a name, a PDF; its text.
    QString record(const std::function<void(QPushButton*)>& press) {
        const QString file = m_documents.filePath(QStringLiteral("fiche-%1.pdf").arg(m_records++));
        auto dialogs = std::make_unique<support::PdfPupil>(file);
        support::PdfPupil* answers = dialogs.get();
        record::Recorder::instance().setDialogs(std::move(dialogs));
        QPushButton* print = live(windowOf(app::Activity::Writing))->button("Imprimer");
        if (!print || print->isHidden())
            return {};
        press(print);
        if (!answers->warnings.isEmpty())
            return answers->warnings.join(u'\n');
        return pdfText(file);
    }
    int m_records = 0;

private Q_SLOTS:
    void initTestCase();
    void verifiedAsTheGuideSays();
    void brokenAndHostileLeftOut();
    void theMenuAtTheDesignSize();
    void fromTheMenuToTheRecordByMouse();
    void fromTheMenuToTheRecordByKeyboard();
    void cleanupTestCase();
};

// The guide's steps: the folder written (the fixture beside this test), checked, copied into
// the user's data folder; with it, a broken example and a pipe where a folder should be.
void TestTeachers::initTestCase() {
    qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_DIRS", m_system.path().toUtf8());
    toolkit::setScaleFactor(1);
    const QString written = m_work.filePath(kFolder);
    QVERIFY(copyFolder(QStringLiteral(FIXTURE), written));

    // Wrong in form (a comma missing; a key written with its accent, which the menu's quick look
    // at the file does not see) and wrong in meaning (a property that is not there).
    QVERIFY(copyExample(written, m_work.filePath(QStringLiteral("zw-accent"))));
    QVERIFY(replaceIn(m_work.filePath(QStringLiteral("zw-accent/exemple.json")), "\"enonce\"",
                      "\"énoncé\""));
    QVERIFY(copyExample(written, m_work.filePath(QStringLiteral("zy-virgule"))));
    QVERIFY(replaceIn(m_work.filePath(QStringLiteral("zy-virgule/exemple.json")), "\"format\": 1,",
                      "\"format\": 1"));
    QVERIFY(copyExample(written, m_work.filePath(QStringLiteral("zz-sens"))));
    QVERIFY(replaceIn(m_work.filePath(QStringLiteral("zz-sens/exemple.json")), "\"par\": \"P2\"",
                      "\"par\": \"P9\""));

    for (const QString& name : {kFolder, QStringLiteral("zw-accent"), QStringLiteral("zy-virgule"),
                                QStringLiteral("zz-sens")})
        QVERIFY(copyFolder(m_work.filePath(name), installed(name)));
    QCOMPARE(::mkfifo(QFile::encodeName(installed(QStringLiteral("zx-tube"))).constData(), 0600),
             0);
    // A pipe where its page should be: checking it must not wait for a writer.
    QVERIFY(copyExample(m_work.filePath(kFolder), installed(QStringLiteral("zv-page-tube"))));
    const QString pipe = installed(QStringLiteral("zv-page-tube/zv-page-tube.rtf"));
    QVERIFY(QFile::remove(pipe));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A copy of an example made to start another, its page not renamed: it would stand in for
    // the first one's page.
    QVERIFY(copyFolder(m_work.filePath(kFolder), installed(QStringLiteral("zu-copie"))));
    // A folder named like a shipped example's.
    QVERIFY(copyExample(m_work.filePath(kFolder), installed(QStringLiteral("exemple7"))));

    m_said = m_work.filePath(QStringLiteral("stderr.txt"));
    m_notices.emplace([this](const QString& text) { m_warned << text; });
    {
        const StandardErrorKept kept(m_said);
        program::useTeacherExamples();
        app::catalogue();
    }
    m_program = std::make_unique<support::Program>();
    record::Recorder& recorder = record::Recorder::instance();
    recorder.setClock([] { return QDateTime(QDate(2027, 1, 4), QTime(9, 0)); });
    recorder.setDocumentsFolder(m_documents.path());
    recorder.setPrinterCheck([] { return false; });
}

void TestTeachers::verifiedAsTheGuideSays() {
    // Where the guide says to drop it is where the program looks.
    QFile guide(QStringLiteral(GUIDE));
    QVERIFY(guide.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(guide.readAll());
    QVERIFY(text.contains(QStringLiteral("`$XDG_DATA_HOME/pasapas/exemples/`")));
    QCOMPARE(app::teacherExampleRoots().value(0),
             m_home.filePath(QStringLiteral("pasapas/exemples")));
    QVERIFY(text.contains(QStringLiteral("`Exemple laissé de côté :`")));

    const Run sound = verifier(m_work.filePath(kFolder));
    QCOMPARE(sound.status, 0);
    QCOMPARE(sound.out.trimmed(), QStringLiteral("%1 : l'exemple est correct.").arg(kFolder));
    const Run wrong = verifier(m_work.filePath(QStringLiteral("zz-sens")));
    QCOMPARE(wrong.status, 1);
    QVERIFY2(wrong.out.contains(QStringLiteral("exemple.json, ligne ")), qPrintable(wrong.out));

    // The guide's start from a copy of the seventh: one whose page keeps the seventh's name is
    // told so, as the program would leave it out.
    const QString copy = m_work.filePath(QStringLiteral("copie-du-septieme"));
    QVERIFY(QDir().mkpath(copy));
    for (const char* name : {"exemple.json", "exemple7.rtf"})
        QVERIFY(QFile::copy(QStringLiteral(":/content/examples/exemple7/") + QLatin1String(name),
                            QDir(copy).filePath(QLatin1String(name))));
    const Run copied = verifier(copy);
    QCOMPARE(copied.status, 1);
    QVERIFY2(copied.out.contains(QStringLiteral("la page « exemple7.rtf » a le même nom que celle "
                                                "de l'exemple « exemple7 »")),
             qPrintable(copied.out));
}

// Each entry that cannot be offered is said once, on one line, with where it is and why; the
// one wrong in meaning only once the menu has been looked at.
void TestTeachers::brokenAndHostileLeftOut() {
    {
        const StandardErrorKept kept(m_said);
        QVERIFY(m_program->open(kMenu));
        QTRY_VERIFY(app::teachersExamplesInMenu().size() == 1);
    }
    const QStringList said = linesSaid();
    QCOMPARE(said.size(), 7);
    const auto saidOf = [&](const QString& name) {
        const QString where = kLeftOut + installed(name);
        const auto found = std::find_if(
            said.begin(), said.end(), [&](const QString& line) { return line.startsWith(where); });
        return found == said.end() ? QString() : *found;
    };
    QVERIFY2(saidOf(QStringLiteral("zx-tube")).contains(QStringLiteral("tube nommé")),
             qPrintable(said.join(u'\n')));
    QVERIFY2(saidOf(QStringLiteral("zy-virgule")).contains(QStringLiteral("exemple.json, ligne ")),
             qPrintable(said.join(u'\n')));
    QVERIFY2(
        saidOf(QStringLiteral("zv-page-tube")).contains(QStringLiteral("« zv-page-tube.rtf »")),
        qPrintable(said.join(u'\n')));
    QVERIFY2(saidOf(QStringLiteral("zu-copie"))
                 .endsWith(QStringLiteral("sa page « %1.rtf » a le même nom que celle de "
                                          "l'exemple « %2 » : donnez-lui un nom qui n'est qu'à "
                                          "elle, celui du dossier par exemple (« zu-copie.rtf »)")
                               .arg(kFolder, kTitle)),
             qPrintable(said.join(u'\n')));
    QVERIFY2(saidOf(QStringLiteral("zw-accent")).contains(QStringLiteral("« énoncé »")),
             qPrintable(said.join(u'\n')));
    const QString named = saidOf(QStringLiteral("exemple7"));
    QVERIFY2(named.endsWith(QStringLiteral("un exemple nommé « exemple7 » est déjà au menu")),
             qPrintable(said.join(u'\n')));
    // What leaves an example out for a name another has is said by the author's command too,
    // which nothing in the folder alone would show.
    const Run nameTaken = verifier(installed(QStringLiteral("exemple7")));
    QCOMPARE(nameTaken.status, 1);
    QVERIFY2(nameTaken.out.contains(named), qPrintable(nameTaken.out));
    const Run pageTaken = verifier(installed(QStringLiteral("zu-copie")));
    QCOMPARE(pageTaken.status, 1);
    QVERIFY2(pageTaken.out.contains(QStringLiteral("la page « %1.rtf » a le même nom que celle de "
                                                   "l'exemple « %1 »")
                                        .arg(kFolder)),
             qPrintable(pageTaken.out));
    // The same words as the author's command.
    const QString meaning = saidOf(QStringLiteral("zz-sens"));
    const QString firstFinding =
        verifier(installed(QStringLiteral("zz-sens"))).out.split(u'\n').value(0).section(u'/', -1);
    QVERIFY2(!meaning.isEmpty() && meaning.endsWith(firstFinding),
             qPrintable(meaning + u'\n' + firstFinding));
    QCOMPARE(app::teachersExamplesInMenu().front()->id, kFolder);
}

// At 800 × 600 the bar holds every entry on one line; the teachers' menu comes after the
// shipped examples, each sub-menu named by its title and reached by its own key.
void TestTeachers::theMenuAtTheDesignSize() {
    QVERIFY(teachers());
    QVERIFY(m_program->open(kMenu));
    QMenuBar* bar = live(kMenu)->menuBar();
    QCOMPARE(bar->width(), 800);
    const QList<QAction*> top = bar->actions();
    QStringList captions = shownTexts(top);
    QCOMPARE(captions.value(captions.size() - 2), QStringLiteral("AUTRES EXEMPLES"));
    QCOMPARE(captions.last(), QStringLiteral("INFORMATIONS"));
    const QStringList wrong = entriesThatDoNotFit(*bar);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    QMenu* others = actionNamed(top, QStringLiteral("AUTRES EXEMPLES"))->menu();
    QVERIFY(others);
    const QStringList inOthers = shownTexts(others->actions());
    QCOMPARE(inOthers.last(), kCaption);
    std::set<QChar> keys;
    for (QAction* action : others->actions()) {
        if (!action->isVisible())
            continue;
        const QChar key = action->property("mnemonic").toChar();
        QVERIFY2(!key.isNull() && keys.insert(key).second, qPrintable(action->text()));
        QCOMPARE(QAccessible::queryAccessibleInterface(action->menu())->text(QAccessible::Name),
                 action->text());
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(others)->text(QAccessible::Name),
             QStringLiteral("AUTRES EXEMPLES"));
    QMenu* mine = actionNamed(others->actions(), kCaption)->menu();
    QCOMPARE(mine->actions().size(), 4);
    QCOMPARE(teachers()->title, kTitle);
}

void TestTeachers::fromTheMenuToTheRecordByMouse() {
    QVERIFY(teachers());
    QVERIFY(m_program->open(kMenu));
    LiveWindow* menuWindow = live(kMenu);
    QMenuBar* bar = menuWindow->menuBar();
    const auto clickIn = [](QWidget* widget, QPoint at) {
        QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(widget->window(), at));
    };
    // AUTRES EXEMPLES, then the example's sub-menu, then its study.
    QAction* othersEntry = actionNamed(bar->actions(), QStringLiteral("AUTRES EXEMPLES"));
    clickIn(bar, bar->actionGeometry(othersEntry).center());
    QMenu* others = othersEntry->menu();
    QTRY_VERIFY(others->isVisible());
    QAction* mineEntry = actionNamed(others->actions(), kCaption);
    QTest::mouseMove(others->windowHandle(), others->actionGeometry(mineEntry).center());
    QTest::mouseClick(others->windowHandle(), Qt::LeftButton, {},
                      others->actionGeometry(mineEntry).center());
    QMenu* mine = mineEntry->menu();
    QTRY_VERIFY(mine->isVisible());
    QAction* studyEntry = mine->actions().value(0);
    QTest::mouseMove(mine->windowHandle(), mine->actionGeometry(studyEntry).center());
    QTest::mouseClick(mine->windowHandle(), Qt::LeftButton, {},
                      mine->actionGeometry(studyEntry).center());
    const QString studyName = windowOf(app::Activity::Study);
    QTRY_VERIFY(live(studyName));
    QVERIFY(QTest::qWaitForWindowExposed(live(studyName)));

    // The study: a click for each step, the points where the example places them first, then
    // points moved until CONTINUER shows.
    LiveWindow* study = live(studyName);
    auto* form = dynamic_cast<study::StudyForm*>(m_program->registry.form(studyName));
    QVERIFY(form);
    canvas::Canvas* surface = form->surface();
    const auto pixel = [&](QPointF design) {
        return surface->mapTo(study, (design * toolkit::scaleFactor()).toPoint());
    };
    const auto clickAt = [&](QPoint at) {
        QTest::mousePress(study->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(study->windowHandle(), Qt::LeftButton, {}, at);
    };
    const std::vector<QPointF> places{{200, 350}, {480, 380}, {560, 150}};
    QPushButton* next = study->button(QStringLiteral("Command1"));
    TextBox* message = study->textBox(QStringLiteral("Text1"));
    std::size_t placed = 0;
    for (int step = 0; step < 40 && next->isHidden(); ++step) {
        if (!message->text().contains(QStringLiteral("Déplacer"))) {
            clickAt(pixel(placed < places.size() ? places[placed++] : QPointF(470, 370)));
            continue;
        }
        const canvas::Figure* figure = surface->figure();
        QVERIFY(figure && !figure->freePoints().empty());
        const QPointF from = figure->freePoints().front().position;
        clickAt(surface->mapTo(study, surface->toWidget(from).toPoint()));
        clickAt(surface->mapTo(study, surface->toWidget(from).toPoint() +
                                          QPoint(step % 2 ? 15 : -12, step % 3 ? 9 : -10)));
    }
    QVERIFY2(next->isVisible(), qPrintable(message->text()));
    clickIn(next, next->rect().center());

    // The diagram: each statement, then each property, dragged onto its box; CONTINUER.
    const QString diagramName = windowOf(app::Activity::Diagram);
    QTRY_VERIFY(live(diagramName));
    LiveWindow* diagram = live(diagramName);
    QVERIFY(QTest::qWaitForWindowExposed(diagram));
    const diagram::AnswerKey key = diagram::storedAnswerKey(diagramName);
    QVERIFY(!key.statements.empty());
    for (const diagram::StatementRow& row : key.statements)
        support::dragOnto(diagram, diagram->textBox(key.sources, row.source),
                          diagram->textBox(QStringLiteral("Text5"), row.slot));
    for (const diagram::PropertyRow& row : key.properties)
        support::dragOnto(diagram, diagram->textBox(key.sources, row.source),
                          diagram->textBox(QStringLiteral("Text6"), row.slot));
    QPushButton* onward = diagram->button(QStringLiteral("Command1"));
    QVERIFY(onward->isVisible());
    clickIn(onward, onward->rect().center());
    support::deleteUnloadedWindows();

    // The proof: every line onto its place, VERIFIER; then the record.
    const QString proofName = windowOf(app::Activity::Writing);
    QTRY_VERIFY(live(proofName));
    LiveWindow* proof = live(proofName);
    QVERIFY(QTest::qWaitForWindowExposed(proof));
    const writing::ProofData* data = writing::storedProof(proofName);
    QVERIFY(data);
    for (const writing::AnswerRow& row : data->answerKey)
        support::dragOnto(proof, proof->textBox(data->sourceArray, row.source),
                          proof->textBox(data->slotArray, row.slot));
    QPushButton* verify = proof->button(QStringLiteral("Command2"));
    clickIn(verify, verify->rect().center());
    QVERIFY(verify->isHidden());
    const QString text =
        record([&](QPushButton* print) { clickIn(print, print->rect().center()); });
    for (const QString& wanted :
         {kTitle, QStringLiteral("Nom : Zoé"), QStringLiteral("donc ABCD est un parallélogramme"),
          QStringLiteral("20 sur 20")})
        QVERIFY2(text.contains(wanted), qPrintable(wanted + QStringLiteral("\nin: ") + text));

    // On to the wrap-up page, and back to the menu.
    QPushButton* toPage = proof->button(QStringLiteral("Command1"));
    clickIn(toPage, toPage->rect().center());
    const QString pageName = windowOf(app::Activity::WrapUp);
    QTRY_VERIFY(live(pageName));
    m_program->registry.unload(pageName);
    m_program->settle();
}

// The same by keys: F10, the arrows along the bar to AUTRES EXEMPLES, Down into it, the arrows
// to the example, Right into its sub-menu, Enter on its proof; lines carried with Tab and
// Space, VERIFIER and IMPRIMER pressed with Space.
void TestTeachers::fromTheMenuToTheRecordByKeyboard() {
    QVERIFY(teachers());
    QVERIFY(m_program->open(kMenu));
    LiveWindow* menuWindow = live(kMenu);
    menuWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(menuWindow));
    QMenuBar* bar = menuWindow->menuBar();
    typeKey(Qt::Key_F10);
    QTRY_VERIFY(bar->hasFocus());
    QAction* othersEntry = actionNamed(bar->actions(), QStringLiteral("AUTRES EXEMPLES"));
    for (int i = 0; i < 20 && bar->activeAction() != othersEntry; ++i)
        typeKey(Qt::Key_Right);
    QCOMPARE(bar->activeAction(), othersEntry);
    typeKey(Qt::Key_Down);
    QMenu* others = othersEntry->menu();
    QTRY_VERIFY(others->isVisible());
    QAction* mineEntry = actionNamed(others->actions(), kCaption);
    for (int i = 0; i < 20 && others->activeAction() != mineEntry; ++i)
        typeKey(Qt::Key_Down);
    QCOMPARE(others->activeAction(), mineEntry);
    typeKey(Qt::Key_Right);
    QMenu* mine = mineEntry->menu();
    QTRY_VERIFY(mine->isVisible());
    QAction* proofEntry = mine->actions().value(2);
    for (int i = 0; i < 8 && mine->activeAction() != proofEntry; ++i)
        typeKey(Qt::Key_Down);
    QCOMPARE(mine->activeAction(), proofEntry);
    typeKey(Qt::Key_Return);

    const QString proofName = windowOf(app::Activity::Writing);
    QTRY_VERIFY(live(proofName));
    LiveWindow* proof = live(proofName);
    QVERIFY(waitActive(proofName));
    const auto tabTo = [&](QWidget* control) {
        for (int i = 0; i < 100 && QApplication::focusWidget() != control; ++i)
            typeKey(Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == control, qPrintable(control->objectName()));
    };
    const auto press = [&](QWidget* control) {
        tabTo(control);
        typeKey(Qt::Key_Space);
    };
    const writing::ProofData* data = writing::storedProof(proofName);
    QVERIFY(data);
    for (const writing::AnswerRow& row : data->answerKey) {
        press(proof->textBox(data->sourceArray, row.source));
        press(proof->textBox(data->slotArray, row.slot));
    }
    QPushButton* verify = proof->button(QStringLiteral("Command2"));
    press(verify);
    QVERIFY(verify->isHidden());
    const QString text = record([&](QPushButton* print) { press(print); });
    for (const QString& wanted : {kTitle, QStringLiteral("donc ABCD est un parallélogramme")})
        QVERIFY2(text.contains(wanted), qPrintable(wanted + QStringLiteral("\nin: ") + text));
}

void TestTeachers::cleanupTestCase() {
    m_program.reset();
    m_notices.reset();
    support::deleteUnloadedWindows();
    record::Recorder::instance().setDialogs(nullptr);
}

QTEST_MAIN(TestTeachers)
#include "tst_teachers.moc"
