// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <unistd.h>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QTextTable>
#include <QtTest>

#include "app/windowregistry.h"
#include "program/program.h"
#include "rtf/reader.h"
#include "toolkit/controls.h"
#include "toolkit/pagefile.h"
#include "toolkit/units.h"

using namespace Qt::StringLiterals;

namespace {

// The folder path is fixed at build time. The tests write to the real folder: lookupOrder() puts a
// page there and missingPageInItsWindow() renames one, so the folder must be writable.
const QString kInstalledPages = QStringLiteral(PASAPAS_TEST_DATA_DIR);

// True if the file opened and took every byte. Truncate drops an earlier page of the same name,
// which pageReadOncePerWindow() relies on. The QFile closes as it goes out of scope, so the page
// can be read as soon as this returns.
bool write(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(contents) == contents.size();
}

// The window's page view, once its page is read (a slow build may take longer than the moment
// a window waits for it).
toolkit::RichTextView* pageView(const app::WindowRegistry& registry, const QString& window) {
    // Null comes back in three cases: the window is not live, its RichTextBox1 is not a
    // RichTextView, or the page is still unread after 20 seconds. Callers check the pointer before
    // they use it.
    toolkit::LiveWindow* live = registry.liveWindow(window);
    auto* view =
        live ? qobject_cast<toolkit::RichTextView*>(live->control(u"RichTextBox1"_s)) : nullptr;
    // qWaitFor() keeps the event loop running while it waits, so a page read elsewhere can still
    // be delivered to the view.
    if (view && !QTest::qWaitFor([view] { return view->isRead(); }, 20000))
        return nullptr;
    return view;
}

// Reads the variable at each call because init() points it at a new temporary folder for each
// test. The folder itself is not created here: a test that writes into it calls mkpath() first.
QString userFolder() {
    return QFile::decodeName(qgetenv("XDG_DATA_HOME")) + u"/pasapas"_s;
}

// What may stand under a page's name in the user's folder instead of a page.
enum class Unusable { Unreadable, Folder, Fifo, LinkLoop, BrokenLink, Device };

// Puts the chosen obstacle at path and tells whether that worked. The parent folder must exist and
// nothing may stand at path yet, since mkdir(), mkfifo() and symlink() fail on a name already
// taken.
bool make(Unusable kind, const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
        case Unusable::Unreadable:
            // Written first and closed to everyone afterwards, because write() could not open a
            // file without permissions.
            return write(path, "{\\rtf1 x}") && QFile::setPermissions(path, {});
        case Unusable::Folder:
            return QDir().mkdir(path);
        case Unusable::Fifo:
            // A plain open for reading on a FIFO waits for a writer, and the test provides none.
            // The page's reader has to recognise the FIFO without waiting on it.
            return mkfifo(native.constData(), 0600) == 0;
        case Unusable::LinkLoop:
            // The link's target is its own path, so following it goes round until the system gives
            // up with an error.
            return symlink(native.constData(), native.constData()) == 0;
        case Unusable::BrokenLink:
            // A relative target is looked up in the link's own folder, where the test puts no file
            // of that name.
            return symlink("absente.rtf", native.constData()) == 0;
        case Unusable::Device:
            // The device gives bytes without end, so reading it "to the end" would not finish.
            return symlink("/dev/zero", native.constData()) == 0;
    }
    // Reached only with a value outside the enum, as each case above returns.
    return false;
}

// Unloaded windows are deleted later; this lets them go.
void settle() {
    // A deferred deletion normally waits for the event loop to take over again. Sending this event
    // type by hand carries it out now, and the null receiver means for every object of this
    // thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// QtTest runs the private slots, with init() before and cleanup() after each data row, so a page
// written by one row is gone for the next. Most tests follow one path: put a page named
// exemple3.rtf in the user's folder if the case needs one, register the forms in a local
// WindowRegistry, show a window, wait for its page with pageView(), then inspect the view. The
// page must be written before the window is shown, because the window reads it on opening.
class TextPagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // QtTest pairs a function with its rows by name: shippedPages() runs once for each row that
    // shippedPages_data() adds. Renaming one without the other breaks the pair.
    void shippedPages_data();
    void shippedPages();
    void pageInItsWindow_data();
    void pageInItsWindow();
    void pageReadOncePerWindow();
    void lookupOrder_data();
    void lookupOrder();
    void pageThatCannotBeShown_data();
    void pageThatCannotBeShown();
    void missingPageInItsWindow();
    void teachersOwnPage_data();
    void teachersOwnPage();
    void teachersUnusablePage_data();
    void teachersUnusablePage();
    void longPageReadWhileTheWindowAnswers();
    void pageReadAgainForPaper();
    void longPageShownInPiecesAsRead();
    void picturesFitTheView_data();
    void picturesFitTheView();
    void pageNamedByItsTitle_data();
    void pageNamedByItsTitle();
    void titleNotCutByTheWindowTop_data();
    void titleNotCutByTheWindowTop();
    void titlePictureIsSilent();
    void decorationsWhereTheirParagraphIs();
    void aboutBox();
    void introductionClosesWithContinue();

private:
    // Every test runs from a folder of its own, which holds no page unless the test puts one there.
    std::unique_ptr<QTemporaryDir> m_folder;
    // The working folder before the test, to go back to before the temporary one is removed.
    QString m_startFolder;
};

void TextPagesTest::init() {
    // Taken before setCurrent() below changes it.
    m_startFolder = QDir::currentPath();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(QDir::setCurrent(m_folder->path()));
    // The user's and the system's data folders are the test's own.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_folder->filePath(u"user-data"_s)));
    // Both variables are set anew for each test and stay set after cleanup(). The two folders do
    // not exist yet; tests create them when they need them.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_folder->filePath(u"system-data"_s)));
}

void TextPagesTest::cleanup() {
    // The process leaves the temporary folder before it is deleted, so it is not left in a working
    // folder that no longer exists.
    QDir::setCurrent(m_startFolder);
    m_folder.reset();
    // Carries out deletions still pending, so windows of one test do not live on into the next.
    settle();
}

void TextPagesTest::shippedPages_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("phrase");
    // Counted as object replacement characters in the text, the mark a QTextDocument keeps where a
    // picture stands.
    QTest::addColumn<int>("pictures");

    QTest::newRow("introduction") << "introduction.rtf"
                                  << "Les quatre activités" << 0;
    QTest::newRow("example 1") << "exemple1.rtf"
                               << "O est sur la médiatrice de [BC]" << 1;
    QTest::newRow("example 2") << "exemple2.rtf"
                               << "BFDE est un parallélogramme" << 1;
    QTest::newRow("example 3") << "exemple3.rtf"
                               << "IJKL est un parallélogramme" << 1;
    // The no-break spaces are written as escapes because they look like ordinary blanks in the
    // source, and the comparison tells the two apart.
    QTest::newRow("example 4") << "exemple4.rtf" << u"(OH)\u00A0⊥\u00A0(CD)"_s << 1;
    QTest::newRow("example 5") << "exemple5.rtf"
                               << "les points B, C et D sont alignés" << 1;
    QTest::newRow("example 6") << "exemple6.rtf"
                               << "(AB), (CN) et (DM) passent par un même point" << 1;
}

void TextPagesTest::shippedPages() {
    QFETCH(QString, file);
    QFETCH(QString, phrase);
    QFETCH(int, pictures);
    // Opened straight from the source folder, without the page lookup, so a copy of the page
    // elsewhere cannot stand in for it.
    QFile source(QStringLiteral(PASAPAS_SOURCE_PAGES) + '/' + file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const rtf::RichText page = rtf::readRichText(source.readAll());
    QVERIFY(page.document);
    // A shipped page must be read without a single warning; comparing with an empty list makes a
    // failure print them.
    QCOMPARE(page.warnings, QStringList());
    // The raw text keeps no-break spaces, which toPlainText() would turn into ordinary ones. The
    // typography check below would then report correct pages.
    const QString text = page.document->toRawText();
    QVERIFY2(text.contains(phrase), qPrintable(phrase));
    QCOMPARE(text.count(QChar::ObjectReplacementCharacter), pictures);
    // French typography: no ordinary blank before : ; ! ? », nor after «.
    static const QRegularExpression badBlank(u"[ ][:;!?»]|«[ ]"_s);
    const QRegularExpressionMatch bad = badBlank.match(text);
    // The message shows up to 60 characters around the fault: a match at 100 shows the text from
    // 70, a match at 10 from 0. Without a match capturedStart() is -1, and max() gives 0 again.
    QVERIFY2(!bad.hasMatch(), qPrintable(text.mid(std::max(0LL, bad.capturedStart() - 30), 60)));
}

void TextPagesTest::pageInItsWindow_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("file");
    // Looked for after the page's typographic apostrophes are turned into plain ones, so phrases
    // here are written with a plain apostrophe, as in "l'angle ABD est droit".
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QRect>("twips");  // the view's stored place
    // The window that opens beside the page. An empty name means there is none, and the checks on
    // it are left out.
    QTest::addColumn<QString>("figure");

    QTest::newRow("intro") << "intro"
                           << "introduction.rtf"
                           << "Les gestes à la souris" << QRect(0, 0, 8052, 6852) << "";
    QTest::newRow("exemple1s") << "exemple1s"
                               << "exemple1.rtf"
                               << "médiatrice de [BC]" << QRect(0, 0, 4932, 7092) << "figure1s";
    // A negative top stores the view 120 twips above the window's upper edge.
    // titleNotCutByTheWindowTop() checks that the title stays in sight all the same.
    QTest::newRow("exemple2s") << "exemple2s"
                               << "exemple2.rtf"
                               << "AECF" << QRect(0, -120, 5172, 6972) << "figure2s";
    QTest::newRow("exemple3s") << "exemple3s"
                               << "exemple3.rtf"
                               << "IJKL" << QRect(0, -120, 5172, 6972) << "figure3s";
    QTest::newRow("exemple4s") << "exemple4s"
                               << "exemple4.rtf"
                               << "triangle ABO" << QRect(0, -120, 5172, 6972) << "figure4s";
    QTest::newRow("exemple5s") << "exemple5s"
                               << "exemple5.rtf"
                               << "l'angle ABD est droit" << QRect(120, 0, 4932, 6612)
                               << "figure5s";
    QTest::newRow("exemple6s") << "exemple6s"
                               << "exemple6.rtf"
                               << "trois hauteurs du triangle ACD" << QRect(120, 0, 5172, 7332)
                               << "figure6s";
}

void TextPagesTest::pageInItsWindow() {
    QFETCH(QString, window);
    QFETCH(QString, file);
    QFETCH(QString, phrase);
    QFETCH(QRect, twips);
    QFETCH(QString, figure);
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    // Only the page's window is shown. The companion checked below has to be opened by that same
    // call.
    registry.show(window);
    toolkit::RichTextView* view = pageView(registry, window);
    QVERIFY(view);
    QCOMPARE(view->fileName(), file);
    // At its stored place, but ending where its companion starts, its scroll bar in sight.
    QRect expected = toolkit::twipsToPixels(QRectF(twips));
    if (!figure.isEmpty()) {
        const toolkit::LiveWindow* companion = registry.liveWindow(figure);
        QVERIFY(companion);
        // QRect::right() is the last column inside the rectangle, hence the -1: with a companion
        // at x = 340 the view may reach column 339. min() leaves a view that already ends further
        // left as it is.
        expected.setRight(std::min(expected.right(), companion->x() - 1));
    }
    QCOMPARE(view->geometry(), expected);
    // Found in the installed data folder: the test runs from a folder without pages.
    QVERIFY2(view->document()->toRawText().replace(QChar(0x2019), '\'').contains(phrase),
             qPrintable(view->document()->toPlainText().left(200)));
    QVERIFY(view->isReadOnly());
    // With openLinks off, the view does not follow a link by itself.
    QVERIFY(!view->openLinks());
    if (!figure.isEmpty())
        QVERIFY(registry.isOpen(figure));
}

// The file changes while its window is open. Showing the window again must keep the text already
// read, and only a window unloaded and opened afresh may take up the new one.
void TextPagesTest::pageReadOncePerWindow() {
    QVERIFY(QDir().mkpath(userFolder()));
    QVERIFY(write(userFolder() + "/exemple3.rtf", "{\\rtf1 Version une}"));
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    registry.show(u"exemple3s"_s);
    QCOMPARE(pageView(registry, u"exemple3s"_s)->toPlainText(), u"Version une"_s);

    QVERIFY(write(userFolder() + "/exemple3.rtf", "{\\rtf1 Version deux}"));
    registry.show(u"exemple3s"_s);
    QCOMPARE(pageView(registry, u"exemple3s"_s)->toPlainText(), u"Version une"_s);

    registry.unload(u"exemple3s"_s);
    // The old window is really destroyed here, so the next show() has to build a new one and read
    // the page again.
    settle();
    registry.show(u"exemple3s"_s);
    QCOMPARE(pageView(registry, u"exemple3s"_s)->toPlainText(), u"Version deux"_s);
}

void TextPagesTest::lookupOrder_data() {
    // Each holder gets a copy whose whole text is the holder's name, so the text that comes back
    // tells which copy was opened.
    QTest::addColumn<QStringList>("holders");  // folders that hold the page
    QTest::addColumn<QString>("expected");

    QTest::newRow("the user's data folder first")
        << QStringList{"user", "system", "program", "data", "current"} << "user";
    QTest::newRow("then the system's data folders")
        << QStringList{"system", "program", "data"} << "system";
    QTest::newRow("then beside the program") << QStringList{"program", "data"} << "program";
    QTest::newRow("then the installed data folder") << QStringList{"data"} << "data";
    // The test runs from the current folder, and that folder does hold the page, yet the installed
    // copy must win.
    QTest::newRow("never the current folder") << QStringList{"current", "data"} << "data";
}

void TextPagesTest::lookupOrder() {
    QFETCH(QStringList, holders);
    QFETCH(QString, expected);
    // "current" is the temporary folder that init() entered. "program" and "data" are real folders
    // outside it, which cleanup() does not empty.
    const QHash<QString, QString> folders = {
        {"current", QDir::currentPath()},
        {"program", QCoreApplication::applicationDirPath()},
        {"data", kInstalledPages},
        {"user", m_folder->filePath(u"user-data/pasapas"_s)},
        {"system", m_folder->filePath(u"system-data/pasapas"_s)},
    };
    QVERIFY(QDir().mkpath(folders["user"]));
    QVERIFY(QDir().mkpath(folders["system"]));
    // A name of its own keeps the test from overwriting or removing an example page in the
    // program's or the installed folder.
    const QString name = u"ordre-de-recherche.rtf"_s;
    // Set up before the first page is written, because a failing QVERIFY leaves the function at
    // once and the copies must still go. Removing a file that was not written does no harm.
    auto removeAll = qScopeGuard([&] {
        for (const QString& folder : folders)
            QFile::remove(folder + '/' + name);
    });
    for (const QString& holder : holders)
        QVERIFY(write(folders[holder] + '/' + name, "{\\rtf1 " + holder.toUtf8() + "}"));

    const std::optional<QString> found = toolkit::findPage(name);
    QVERIFY(found);
    // Canonical paths make the comparison hold even when one of the folders is reached through a
    // symbolic link.
    QCOMPARE(QFileInfo(*found).canonicalFilePath(),
             QFileInfo(folders[expected] + '/' + name).canonicalFilePath());
    // Opens by name instead of by the path found, to show that openPage() follows the same order
    // as findPage().
    QCOMPARE(toolkit::openPage(name)->toPlainText(), expected);
}

// Each row gives a name and a part of the message expected in place of the page. The folder and
// the unreadable file need more than contents, so the test prepares them when it meets their
// names.
void TextPagesTest::pageThatCannotBeShown_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contents");  // written in the user's folder, if not empty
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << "absente.rtf" << QByteArray() << "est introuvable";
    QTest::newRow("not rich text")
        << "texte.rtf" << QByteArray("Bonjour") << "n'est pas une page au format RTF";
    QTest::newRow("a folder of that name")
        << "dossier.rtf" << QByteArray() << "est un dossier, pas une page";
    // From the user's folder, "../pasapas" leads back to that same folder. The name is still
    // refused for its form, wherever it would lead.
    QTest::newRow("a path up and down")
        << "../pasapas/exemple1.rtf" << QByteArray() << "n'est pas un simple nom de fichier";
    QTest::newRow("a path down") << "pasapas/exemple1.rtf" << QByteArray()
                                 << "n'est pas un simple nom de fichier";
    QTest::newRow("a full path") << kInstalledPages + "/exemple1.rtf" << QByteArray()
                                 << "n'est pas un simple nom de fichier";
    // Backslashes are ordinary characters in a Unix file name, so this row checks that they are
    // refused too.
    QTest::newRow("a Windows path")
        << "..\\pasapas\\exemple1.rtf" << QByteArray() << "n'est pas un simple nom de fichier";
    // With an empty name the notice still has its quotation marks, with just the two blanks
    // between them.
    QTest::newRow("no name") << "" << QByteArray() << "n'est pas un simple nom de fichier";
    if (geteuid() != 0)  // the superuser reads every file
        QTest::newRow("unreadable")
            << "fermee.rtf" << QByteArray("{\\rtf1 x}") << "ne peut pas être lue";
}

void TextPagesTest::pageThatCannotBeShown() {
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    // Created even for the rows that write nothing, since the folder row calls mkdir(), which does
    // not create missing parents.
    QVERIFY(QDir().mkpath(userFolder()));
    const QString path = userFolder() + '/' + file;
    if (!contents.isEmpty())
        QVERIFY(write(path, contents));
    if (file == u"dossier.rtf"_s)
        QVERIFY(QDir().mkdir(path));
    // Permissions go after the contents are written, because write() needs to open the file.
    if (file == u"fermee.rtf"_s)
        QVERIFY(QFile::setPermissions(path, {}));

    // The view is built from a bare layout, without a window, so that a file name no form uses can
    // be tried.
    toolkit::ControlLayout layout;
    layout.kind = toolkit::ControlKind::RichTextBox;
    layout.name = u"RichTextBox1"_s;
    layout.fileName = file;
    toolkit::RichTextView view(layout, nullptr);
    // Waits with the event loop running, as the view may get its page, or the notice in its place,
    // after the constructor has returned.
    QTRY_VERIFY(view.isRead());
    // toPlainText() gives no-break spaces as ordinary blanks, so the pieces looked for are
    // compared with ordinary ones.
    const QString shown = view.toPlainText();
    QVERIFY2(shown.contains(message), qPrintable(shown));
    QVERIFY2(shown.contains("« " + file + " »"), qPrintable(shown));
}

void TextPagesTest::missingPageInItsWindow() {
    // Both the installed and the built copy have to be out of the way, or the lookup could still
    // find one of them.
    const QString pages[] = {kInstalledPages + u"/exemple4.rtf"_s,
                             QStringLiteral(PASAPAS_BUILT_PAGES_DIR) + u"/exemple4.rtf"_s};
    for (const QString& page : pages)
        QVERIFY(QFile::rename(page, page + ".absent"));
    // From here on the pages get their names back however the test ends, including after a failed
    // check. Other tests open the same files.
    auto restore = qScopeGuard([&] {
        for (const QString& page : pages)
            QFile::rename(page + ".absent", page);
    });

    app::WindowRegistry registry;
    program::registerAllForms(registry);
    registry.show(u"exemple4s"_s);
    toolkit::RichTextView* view = pageView(registry, u"exemple4s"_s);
    QVERIFY(view);
    QVERIFY(view->toPlainText().contains(u"« exemple4.rtf » est introuvable"_s));
    // The rest of the activity is as usual: the figure stands beside the page.
    QVERIFY(registry.isOpen(u"figure4s"_s));
}

// The pages are written as exemple3.rtf in the user's folder, which the lookup searches first, so
// they take the place of the shipped page.
void TextPagesTest::teachersOwnPage_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("shown");  // what the view shows, in this order
    // True where reading gives warnings. The test then expects a logged message as well, and a
    // notice at the top of the page.
    QTest::addColumn<bool>("partlyRead");

    const QString partly = u"Cette page n'a pu être lue qu'en partie"_s;
    // \'e9 is the ANSI code of é, and \par ends a paragraph, which toPlainText() gives as a line
    // break.
    QTest::newRow("a page of the teacher's own")
        << QByteArray("{\\rtf1\\ansi {\\b Ma page}\\par Le parall\\'e9logramme IJKL.}")
        << QStringList{u"Ma page\nLe parallélogramme IJKL."_s} << false;
    // Nothing of such a file can be shown, so the notice comes first and the shipped page follows
    // it. This counts as no partial reading: no warnings are expected.
    QTest::newRow("a page of the wrong kind")
        << QByteArray("<html>IJKL</html>")
        << QStringList{u"n'est pas une page au format RTF"_s, u"Voici à la place"_s,
                       u"IJKL est un parallélogramme"_s}
        << false;
    // The file stops inside the picture's data with its groups still open. The text before that
    // point must be kept.
    QTest::newRow("a damaged page: what could be read")
        << QByteArray("{\\rtf1\\ansi {\\b Ma page}\\par Le d\\'e9but seul{\\pict\\pngblip 8950")
        << QStringList{partly, u"Ma page\nLe début seul"_s} << true;
    // The text lies under 300000 nested groups. A reader calling itself once for each group would
    // risk running out of stack; the text at the bottom must still appear.
    QTest::newRow("a hostile page") << QByteArray("{\\rtf1 " + QByteArray(300000, '{') + "au fond" +
                                                  QByteArray(300000, '}') + "}")
                                    << QStringList{partly, u"au fond"_s} << true;
}

void TextPagesTest::teachersOwnPage() {
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, shown);
    QFETCH(bool, partlyRead);
    const QString folder = m_folder->filePath(u"user-data/pasapas"_s);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(write(folder + u"/exemple3.rtf"_s, contents));
    // Each call covers one message and must come before it, and the test fails if the message does
    // not appear. The page is read twice, here and by the window, hence a second call further
    // down.
    if (partlyRead)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"exemple3\\.rtf"_s));

    const toolkit::OpenedPage page = toolkit::readPage(u"exemple3.rtf"_s);
    // Warnings must be present exactly when the row says the page is partly read.
    QCOMPARE(page.warnings.isEmpty(), !partlyRead);
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    if (partlyRead)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"exemple3\\.rtf"_s));
    registry.show(u"exemple3s"_s);
    toolkit::RichTextView* view = pageView(registry, u"exemple3s"_s);
    QVERIFY(view);
    const QString text = view->toPlainText();
    qsizetype at = 0;
    // Each piece is searched for from the end of the one before, which checks their order as well.
    // The partial reading notice has 39 characters: found at 0, it makes the next search start at
    // 39.
    for (const QString& piece : shown) {
        const qsizetype found = text.indexOf(piece, at);
        QVERIFY2(found >= 0, qPrintable(text.left(300)));
        at = found + piece.size();
    }
    // Finding the notice somewhere is not enough here: it must be the very start of the text.
    if (partlyRead)
        QVERIFY(text.startsWith(shown.first()));
    // The activity goes on: the figure stands beside the page.
    QVERIFY(registry.isOpen(u"figure3s"_s));
}

// The rows name an obstacle that make() puts where the teacher's page would be, with the French
// words that must explain it.
void TextPagesTest::teachersUnusablePage_data() {
    QTest::addColumn<Unusable>("kind");
    QTest::addColumn<QString>("said");

    if (geteuid() != 0)  // the superuser reads every file
        QTest::newRow("unreadable") << Unusable::Unreadable << u"ne peut pas être lue"_s;
    QTest::newRow("a folder") << Unusable::Folder << u"est un dossier, pas une page"_s;
    QTest::newRow("a FIFO") << Unusable::Fifo << u"est un tube nommé (FIFO), pas une page"_s;
    QTest::newRow("a link loop") << Unusable::LinkLoop << u"renvoie à lui-même"_s;
    QTest::newRow("a broken link") << Unusable::BrokenLink << u"vers un fichier qui n'existe pas"_s;
    QTest::newRow("a device") << Unusable::Device << u"est un périphérique, pas une page"_s;
}

void TextPagesTest::teachersUnusablePage() {
    QFETCH(Unusable, kind);
    QFETCH(QString, said);
    QVERIFY(QDir().mkpath(userFolder()));
    const QString path = userFolder() + u"/exemple3.rtf"_s;
    // The obstacle takes the name of a shipped page, in the folder searched first. The lookup
    // meets it before the installed copy.
    QVERIFY(make(kind, path));
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    registry.show(u"exemple3s"_s);
    toolkit::RichTextView* view = pageView(registry, u"exemple3s"_s);
    QVERIFY(view);
    // What is wrong, said in French with the file's name, then the shipped page below it.
    const QString text = view->toPlainText();
    // The notice must give the full path as well as the name, as several folders can hold a page
    // of that name.
    const qsizetype what = text.indexOf(u"« exemple3.rtf » ("_s + path + u")"_s);
    const qsizetype wrong = text.indexOf(said);
    const qsizetype instead =
        text.indexOf(u"Voici à la place la page « exemple3.rtf » trouvée dans "_s);
    // These words are in the shipped page itself, so finding them shows that its text follows the
    // notice.
    const qsizetype shipped = text.indexOf(u"IJKL est un parallélogramme"_s);
    // indexOf() gives -1 for a missing text. As the first position must be 0 or more and each next
    // one greater, this one condition checks both presence and order.
    QVERIFY2(what >= 0 && wrong > what && instead > wrong && shipped > instead,
             qPrintable(text.left(400)));
}

void TextPagesTest::longPageReadWhileTheWindowAnswers() {
    // Many megabytes of text: read for longer than a window waits for its page.
    QVERIFY(QDir().mkpath(userFolder()));
    // One paragraph takes 66 bytes, so 400000 of them make about 26 million bytes.
    QByteArray body;
    for (int i = 0; i < 400000; ++i)
        body += "Le parall\\'e9logramme IJKL a ses diagonales de m\\^eme milieu.\\par ";
    QVERIFY(write(userFolder() + u"/exemple3.rtf"_s, "{\\rtf1\\ansi " + body + "Fin.}"));
    // One warning that names the file is expected from the first reading. None is awaited for the
    // second window, which is closed again at once.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"exemple3\\.rtf"_s));
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    registry.show(u"exemple3s"_s);
    toolkit::LiveWindow* live = registry.liveWindow(u"exemple3s"_s);
    QVERIFY(live);
    // Fetched directly and not through pageView(), which would wait for the page and miss the
    // state in between.
    auto* view = qobject_cast<toolkit::RichTextView*>(live->control(u"RichTextBox1"_s));
    QVERIFY(view);
    // Checked before the event loop gets another turn. The three checks after it describe the
    // window while its page is on the way: a notice, a progress bar and the figure already open.
    QVERIFY(!view->isRead());
    QVERIFY(view->toPlainText().startsWith(u"Lecture de la page en cours"_s));
    QVERIFY(view->findChild<QProgressBar*>());
    QVERIFY(registry.isOpen(u"figure3s"_s));
    QTRY_VERIFY_WITH_TIMEOUT(view->isRead(), 60000);
    // The progress bar must be gone, not just hidden: findChild() finds hidden children too.
    QVERIFY(!view->findChild<QProgressBar*>());
    QVERIFY(view->toPlainText().contains(u"Le parallélogramme IJKL a ses diagonales"_s));

    // A window closed while its page is read goes at once; the reading stops unseen.
    registry.unload(u"exemple3s"_s);
    settle();
    // The window is shown and unloaded with no wait between, and settle() destroys it. The reading
    // it started then has no view left to deliver to.
    registry.show(u"exemple3s"_s);
    registry.unload(u"exemple3s"_s);
    settle();
}

// Checks which thread delivers a page asked for with readPageAway(), and that nothing is delivered
// once the context object is deleted.
void TextPagesTest::pageReadAgainForPaper() {
    // Read on the pages' thread, handed over on the interface's, at the size asked for.
    QObject context;
    std::optional<toolkit::OpenedPage> page;
    QThread* handedOn = nullptr;
    toolkit::PageReading paper;
    paper.scale = 1.0;
    // The callback writes to local variables by reference, so the function has to wait for it
    // before it returns. The wait below also runs the event loop through which the page arrives.
    toolkit::readPageAway(u"exemple3.rtf"_s, paper, &context, [&](toolkit::OpenedPage read) {
        handedOn = QThread::currentThread();
        page = std::move(read);
    });
    QTRY_VERIFY_WITH_TIMEOUT(page.has_value(), 20000);
    QCOMPARE(handedOn, QCoreApplication::instance()->thread());
    QVERIFY(page->document);
    // The document is a QObject and belongs to one thread. It must have been moved to the
    // interface's thread with the page, or it could not be used from here.
    QCOMPARE(page->document->thread(), QCoreApplication::instance()->thread());
    QVERIFY(!page->document->toPlainText().isEmpty());

    // Nothing is handed to what went meanwhile; the pages are read in turn, so the one asked
    // after it coming shows the first was done.
    bool handedToTheGone = false;
    auto* gone = new QObject;
    toolkit::readPageAway(u"exemple3.rtf"_s, paper, gone,
                          [&](toolkit::OpenedPage) { handedToTheGone = true; });
    // Deleted before the event loop runs again, so its page cannot have been delivered in the
    // meantime.
    delete gone;
    bool next = false;
    toolkit::readPageAway(u"exemple3.rtf"_s, paper, &context,
                          [&](toolkit::OpenedPage) { next = true; });
    QTRY_VERIFY_WITH_TIMEOUT(next, 20000);
    QVERIFY(!handedToTheGone);
}

namespace {

// A format without the number of the table or list it belongs to, which differs from one
// document to another.
QTextFormat unowned(QTextFormat format) {
    // The format is taken by value, so the number is cleared in a copy and the document's own
    // format stays as it was.
    format.clearProperty(QTextFormat::ObjectIndex);
    return format;
}

}  // namespace

// The page is read twice: once whole through openPage(), as the reference, and once by the window.
// The two documents are then compared block by block and fragment by fragment.
void TextPagesTest::longPageShownInPiecesAsRead() {
    // Long enough to be given to the view in pieces: paragraphs of several formats, tables and
    // a picture among them, a long paragraph; the view ends up with the page as read.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    // The group opened here is closed by the "Fin.}" added when the page is written.
    QByteArray body = "{\\rtf1\\ansi\\deftab567{\\fonttbl{\\f0\\froman Times;}}\\f0 ";
    for (int i = 0; i < 300; ++i) {
        // Every third paragraph is centred with space above, and the others have a hanging indent,
        // so neighbouring blocks differ and a format given to the wrong block shows up.
        body += "\\pard" + QByteArray(i % 3 == 0 ? "\\qc\\sb120" : "\\li567\\fi-283") +
                " Paragraphe " + QByteArray::number(i) + " : le {\\b milieu} de {\\i [AB]}.\\par ";
        // True for i = 7, 47, 87, 127, 167, 207, 247 and 287, which makes the eight tables counted
        // at the end.
        if (i % 40 == 7)
            body += "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A" + QByteArray::number(i) +
                    "\\cell B\\cell\\row\\pard ";
        if (i == 150)
            body += "{\\pict\\pngblip\\picwgoal600\\pichgoal450 " + png.toHex() + "}\\par ";
        // 6000 times the five characters of "Long " make a single paragraph of 30000 characters,
        // enough to bring the page over the size checked below.
        if (i == 200)
            body += QByteArray("Long ").repeated(6000) + "\\par ";
    }
    QVERIFY(QDir().mkpath(userFolder()));
    QVERIFY(write(userFolder() + u"/exemple3.rtf"_s, body + "Fin.}"));
    const std::unique_ptr<QTextDocument> read = toolkit::openPage(u"exemple3.rtf"_s);
    QVERIFY(read && read->characterCount() > 30000);

    app::WindowRegistry registry;
    program::registerAllForms(registry);
    registry.show(u"exemple3s"_s);
    toolkit::RichTextView* view = pageView(registry, u"exemple3s"_s);
    QVERIFY(view);
    // A page that is read is not yet a page fully shown: pageView() waits for isRead(), and the
    // comparison has to wait for isWhole() too.
    QTRY_VERIFY_WITH_TIMEOUT(view->isWhole(), 20000);
    const QTextDocument* shown = view->document();
    // Comes before the loop, which tests only the first document's block for its end and needs the
    // second to have as many.
    QCOMPARE(shown->blockCount(), read->blockCount());
    QCOMPARE(shown->toPlainText(), read->toPlainText());
    QCOMPARE(shown->metaInformation(QTextDocument::DocumentTitle),
             read->metaInformation(QTextDocument::DocumentTitle));
    int tables = 0;
    for (QTextBlock a = read->begin(), b = shown->begin(); a.isValid();
         a = a.next(), b = b.next()) {
        const QByteArray where = "block " + QByteArray::number(a.blockNumber());
        QVERIFY2(unowned(a.blockFormat()) == unowned(b.blockFormat()), where.constData());
        QVERIFY2(unowned(a.charFormat()) == unowned(b.charFormat()), where.constData());
        QTextTable* inRead = QTextCursor(a).currentTable();
        QTextTable* inShown = QTextCursor(b).currentTable();
        // The two pointers belong to different documents and cannot be compared themselves. The
        // test is that both blocks are in a table or neither is.
        QVERIFY2(!inRead == !inShown, where.constData());
        if (inRead) {
            QCOMPARE(inShown->cellAt(b.position()).row(), inRead->cellAt(a.position()).row());
            QCOMPARE(inShown->cellAt(b.position()).column(), inRead->cellAt(a.position()).column());
            QVERIFY(inShown->format() == inRead->format());
            // Adds 1 for a block in the top left cell. That cell holds one paragraph, so each
            // table counts once.
            tables += inRead->cellAt(a.position()).row() == 0 &&
                      inRead->cellAt(a.position()).column() == 0;
        }
        auto i = a.begin();
        auto j = b.begin();
        for (; !i.atEnd() && !j.atEnd(); ++i, ++j) {
            QCOMPARE(j.fragment().text(), i.fragment().text());
            QVERIFY2(unowned(j.fragment().charFormat()) == unowned(i.fragment().charFormat()),
                     where.constData());
        }
        // The loop stops at the shorter of the two blocks. Both must be at their end, or one has
        // fragments the other lacks.
        QVERIFY2(i.atEnd() && j.atEnd(), where.constData());
    }
    QCOMPARE(tables, 8);
    // The picture is drawn from the page read.
    const QTextCursor found = shown->find(QString(QChar::ObjectReplacementCharacter));
    QVERIFY(!found.isNull());
    const QString name = found.charFormat().toImageFormat().name();
    // The format holds just the picture's name. The image must be found under it among the
    // resources of the document shown, or the picture could not be drawn.
    QVERIFY(!shown->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().isNull());
}

void TextPagesTest::picturesFitTheView_data() {
    QTest::addColumn<QString>("window");
    // A twip is 1/1440 inch, so 6804 twips are 4.725 inches, or 12 cm, and 1701 twips are 3 cm.
    QTest::addColumn<int>("pageWidth");  // of the picture, in twips; 0 for the shipped page's
    QTest::addColumn<bool>("shrunk");

    for (const char* window :
         {"exemple1s", "exemple2s", "exemple3s", "exemple4s", "exemple5s", "exemple6s"})
        QTest::addRow("shipped %s, as the page gives it", window)
            << QString::fromLatin1(window) << 0 << false;
    QTest::newRow("a teacher's photo 12 cm wide") << "exemple3s" << 6804 << true;
    QTest::newRow("a teacher's picture 3 cm wide") << "exemple3s" << 1701 << false;
}

void TextPagesTest::picturesFitTheView() {
    QFETCH(QString, window);
    QFETCH(int, pageWidth);
    QFETCH(bool, shrunk);
    // Only the teacher's rows write a page. With 0 the lookup goes on to the shipped one.
    if (pageWidth > 0) {
        // Three to two, the same proportion as the size written in the page: 6804 by 4536 twips,
        // or 1701 by 1134.
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
        QVERIFY(QDir().mkpath(userFolder()));
        QVERIFY(write(userFolder() + u"/exemple3.rtf"_s,
                      "{\\rtf1 Photo\\par{\\pict\\pngblip\\picwgoal" +
                          QByteArray::number(pageWidth) + "\\pichgoal" +
                          QByteArray::number(pageWidth * 2 / 3) + " " + png.toHex() +
                          "}\\par Fin.}"));
    }
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    registry.show(window);
    toolkit::RichTextView* view = pageView(registry, window);
    QVERIFY(view);
    int pictures = 0;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
            // toImageFormat() gives an invalid format for a fragment of plain text, which is
            // passed over here.
            if (!image.isValid())
                continue;
            ++pictures;
            // The size the page asks for travels with the picture as two extra properties of its
            // format, so it is still known after width and height have been reduced to fit.
            const QSizeF page(image.doubleProperty(rtf::kPageWidthProperty),
                              image.doubleProperty(rtf::kPageHeightProperty));
            // Works both ways: a shrunk picture must be narrower than the page asks, and any other
            // must not be.
            QCOMPARE(image.width() < page.width(), shrunk);
            // Within the view, no horizontal scroll bar, its proportions kept.
            QVERIFY(image.width() <=
                    view->viewport()->width() - 2 * view->document()->documentMargin());
            // The small tolerance leaves room for sides that are rounded.
            QVERIFY(qAbs(image.height() / image.width() - page.height() / page.width()) < 0.02);
        }
    // The checks above sit inside the loop and would pass unnoticed on a page without pictures;
    // this makes sure that one was met.
    QCOMPARE(pictures, 1);
    QVERIFY(!view->horizontalScrollBar()->isVisible());

    // On paper each picture is back at the page's size, drawn from the page's own picture.
    const std::unique_ptr<QTextDocument> paper = toolkit::pageAtItsOwnSize(*view->document());
    for (QTextBlock b = paper->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
            if (!image.isValid())
                continue;
            QCOMPARE(image.width(), image.doubleProperty(rtf::kPageWidthProperty));
            QCOMPARE(image.height(), image.doubleProperty(rtf::kPageHeightProperty));
            QVERIFY(!paper->resource(QTextDocument::ImageResource, QUrl(image.name())).isNull());
        }
}

void TextPagesTest::pageNamedByItsTitle_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    // Whether the page has a figure to describe. Without one the accessible description must be
    // empty.
    QTest::addColumn<bool>("figure");

    QTest::newRow("intro") << "intro"
                           << "Introduction" << false;
    QTest::newRow("exemple1s") << "exemple1s" << u"Exemple 1 : les médiatrices d'un triangle"_s
                               << true;
    QTest::newRow("exemple2s") << "exemple2s" << u"Exemple 2 : deux parallélogrammes"_s << true;
    QTest::newRow("exemple3s") << "exemple3s" << u"Exemple 3 : le quadrilatère des milieux"_s
                               << true;
    QTest::newRow("exemple4s") << "exemple4s"
                               << u"Exemple 4 : une perpendiculaire dans un parallélogramme"_s
                               << true;
    QTest::newRow("exemple5s") << "exemple5s" << u"Exemple 5 : trois points alignés"_s << true;
    QTest::newRow("exemple6s") << "exemple6s" << u"Exemple 6 : trois droites concourantes"_s
                               << true;
}

void TextPagesTest::pageNamedByItsTitle() {
    QFETCH(QString, window);
    QFETCH(QString, title);
    QFETCH(bool, figure);
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    registry.show(window);
    toolkit::RichTextView* view = pageView(registry, window);
    QVERIFY(view);
    // Asks Qt for what a screen reader would be told about the view. Qt keeps the interface, so it
    // is not deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), title);
    const QString description = accessible->text(QAccessible::Description);
    if (figure) {
        // The blank before the colon is a no-break space and is written as an escape, so an
        // ordinary blank would fail.
        QVERIFY2(description.startsWith(u"Figure\u00A0: "_s), qPrintable(description));
        QVERIFY(description.endsWith(u"."_s));
    } else {
        QCOMPARE(description, QString());
    }
}

void TextPagesTest::titleNotCutByTheWindowTop_data() {
    QTest::addColumn<QString>("window");
    for (const char* window :
         {"intro", "exemple1s", "exemple2s", "exemple3s", "exemple4s", "exemple5s", "exemple6s"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

void TextPagesTest::titleNotCutByTheWindowTop() {
    QFETCH(QString, window);
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    registry.show(window);
    toolkit::RichTextView* view = pageView(registry, window);
    QVERIFY(view);
    // The first line's top, in the window: below the window's top edge by the view's own margin.
    const QRectF first =
        view->document()->documentLayout()->blockBoundingRect(view->document()->begin());
    // The viewport's place in the view is carried over to window coordinates, and the first line's
    // top inside the document is added. The sum holds while the page is not scrolled, as when it
    // has just been opened.
    const int top = view->mapTo(view->window(), view->viewport()->pos()).y() + int(first.top());
    QVERIFY2(top >= int(view->document()->documentMargin()), qPrintable(QString::number(top)));
}

void TextPagesTest::titlePictureIsSilent() {
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    registry.show(u"sommairedémo"_s);
    toolkit::LiveWindow* menu = registry.liveWindow(u"sommairedémo"_s);
    QVERIFY(menu);
    const QList<toolkit::PictureControl*> pictures = menu->findChildren<toolkit::PictureControl*>();
    // An empty list would let the loop below pass without checking anything.
    QVERIFY(!pictures.isEmpty());
    for (toolkit::PictureControl* picture : pictures) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(picture);
        QVERIFY(accessible);
        // Marked invisible and left without a name, the picture is passed over by a screen reader,
        // though it is still drawn on the screen.
        QVERIFY(accessible->state().invisible);
        QCOMPARE(accessible->text(QAccessible::Name), QString());
    }
}

// What Qt's layout leaves out of a page, here a rule under a paragraph far down, is drawn in the
// view where that paragraph stands, however far the page is scrolled.
void TextPagesTest::decorationsWhereTheirParagraphIs() {
    // Forty lines make the page taller than the view, so that the rule starts out of sight and has
    // to be scrolled to.
    QByteArray rtf = "{\\rtf1 ";
    for (int line = 1; line <= 40; ++line)
        rtf += "Ligne " + QByteArray::number(line) + "\\par ";
    // \brdrb puts a border under the paragraph, here 45 twips thick, and \pard ends it so that
    // "Fin." has none.
    rtf += "\\brdrb\\brdrs\\brdrw45 Sous la r\\'e8gle\\par\\pard Fin.}";
    QVERIFY(QDir().mkpath(userFolder()));
    QVERIFY(write(userFolder() + u"/exemple3.rtf"_s, rtf));
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    registry.show(u"exemple3s"_s);
    toolkit::RichTextView* view = pageView(registry, u"exemple3s"_s);
    QVERIFY(view);
    QScrollBar* scroll = view->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    const QTextBlock ruled = view->document()->find(u"Sous la"_s).block();
    // Counted from the top of the document, whatever the scroll position.
    const double ruleBottom = view->document()->documentLayout()->blockBoundingRect(ruled).bottom();
    // The top, the middle and the end of the scroll range, so the rule is looked for both where it
    // must be absent and where it must appear.
    for (const int at : {0, scroll->maximum() / 2, scroll->maximum()}) {
        scroll->setValue(at);
        const QImage shown = view->viewport()->grab().toImage();
        // Rows with a dark run across most of the view: the rule's, and only where it stands.
        QList<int> rows;
        for (int y = 0; y < shown.height(); ++y) {
            int run = 0;
            int longest = 0;
            for (int x = 0; x < shown.width(); ++x) {
                // Counts dark pixels in a row and starts again at a light one: dark, dark, light,
                // dark gives 1, 2, 0, 1, so the longest run is 2.
                run = qGray(shown.pixel(x, y)) < 128 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            // Letters have light gaps between them, so a line of text does not reach two thirds of
            // the width in one run, while a rule does.
            if (longest > shown.width() * 2 / 3)
                rows << y;
        }
        // From document to view: with the rule's bottom at 900 and the page scrolled by 700, it is
        // expected at row 200.
        const double expected = ruleBottom - at;
        if (expected < 0 || expected > shown.height() + 3) {
            // value(0) gives 0 for an empty list, where first() would not be allowed, so the
            // message can be built either way.
            QVERIFY2(rows.isEmpty(), qPrintable(QString::number(rows.value(0))));
            continue;
        }
        QVERIFY(!rows.isEmpty());
        // A rule covers several rows, and its edge may be rounded. Each dark row must lie within 4
        // pixels of the place expected.
        for (const int y : std::as_const(rows))
            QVERIFY2(std::abs(y - expected) <= 4,
                     qPrintable(QStringLiteral("%1 against %2").arg(y).arg(expected)));
    }
}

void TextPagesTest::aboutBox() {
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    registry.show(u"Apropos"_s);
    toolkit::LiveWindow* window = registry.liveWindow(u"Apropos"_s);
    QVERIFY(window);
    toolkit::TextBox* box = window->textBox(u"Text1"_s);
    QVERIFY(box);
    // Compared character by character, including the blanks at line ends and the \r\n line breaks.
    // The contact lines come from the build's settings, the same for the test as for whatever
    // values it was built with.
    const QString expected = u"Ecran 600x800 conseillé.              \r\n"_s +
                             u"Critiques et propositions bienvenues:\r\n"_s +
                             QString::fromUtf8(PASAPAS_CONTACT_NAME) + u"\r\n"_s +
                             QString::fromUtf8(PASAPAS_CONTACT_ADDRESS1) + u"\r\n"_s +
                             QString::fromUtf8(PASAPAS_CONTACT_ADDRESS2) + u"\r\n"_s +
                             QString::fromUtf8(PASAPAS_CONTACT_EMAIL) + u"\r\n"_s +
                             u"Informations et développements sur \r\n"_s +
                             QString::fromUtf8(PASAPAS_WEBSITE) + u"\r\n"_s;
    QCOMPARE(box->text(), expected);
    QCOMPARE(box->geometry(), toolkit::twipsToPixels(QRectF(240, 0, 6132, 4692)));
    // Locked: the text can be selected, not changed.
    QVERIFY(box->isReadOnly());
    // Being read-only does not by itself say that text can still be selected and copied with the
    // mouse, so the flag is checked separately.
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
}

void TextPagesTest::introductionClosesWithContinue() {
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    registry.show(u"intro"_s);
    toolkit::LiveWindow* first = registry.liveWindow(u"intro"_s);
    // Shown a second time while open: the registry must give back the same window and not build
    // another.
    registry.show(u"intro"_s);
    QCOMPARE(registry.liveWindow(u"intro"_s), first);
    toolkit::CommandButton* button = first->button(u"Command1"_s);
    QVERIFY(button);
    QCOMPARE(button->text(), u"CONTINUER"_s);
    // The click is handled before this call returns, so the window counts as closed on the next
    // line without any wait. first and button may be deleted from then on and are not used again.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!registry.isOpen(u"intro"_s));
}

// Supplies main() with the application object that widgets need. The .moc file has to be included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TextPagesTest)
#include "tst_textpages.moc"
