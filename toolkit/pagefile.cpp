// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/pagefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>

#include "rtf/reader.h"
#include "toolkit/units.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cmath>

namespace toolkit {
namespace {

// Finds a page by its bare file name in an ordered list of folders and turns it into a text
// document, or into a French message when none can be shown. Both lookUpPage and readPage walk the
// list that pageFoldersFor builds and look at each candidate with inspect before trying to read
// it. What cannot be used is noted and the search goes on, so the order of the folders decides
// which page wins. The folders of examples' pages sit in one table shared by the whole process
// under a mutex; an example's page is found there only once addExamplePageFolder has registered
// it.
Q_LOGGING_CATEGORY(lcPages, "pasapas.pages")

bool isBareFileName(const QString& name) {
    // The name is joined to folder paths, so nothing in it may lead out of the folder, and a null
    // character would cut the native path short. Two dots are refused anywhere, so "a..b.rtf" is
    // no bare name either.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) &&
           !name.contains(QChar(0));
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// What stands under a page's name in a folder, when it is not a page that can be read: nothing
// when there is nothing there (the search goes on without a word), else a French line.
enum class Entry { Absent, File, Unusable };
// Resource paths are settled through QFileInfo, since the system calls in kindOfPath know nothing
// of them. The text is filled in only for Unusable.
std::pair<Entry, QString> inspect(const QString& fileName, const QString& path) {
    // A page shipped inside the program, in an example's folder among its resources.
    if (path.startsWith(QLatin1String(":/")))
        return {QFileInfo(path).isFile() ? Entry::File : Entry::Absent, {}};
    const QString where = QStringLiteral("«\u00A0%1\u00A0» (%2)").arg(fileName, shown(path));
    switch (kindOfPath(path)) {
        case PathKind::Absent:
            return {Entry::Absent, {}};
        case PathKind::File:
            return {Entry::File, {}};
        case PathKind::LinkLoop:
            return {Entry::Unusable,
                    QStringLiteral("%1 est un lien symbolique qui renvoie à lui-même.").arg(where)};
        case PathKind::BrokenLink:
            return {Entry::Unusable,
                    QStringLiteral("%1 est un lien symbolique vers un fichier qui n'existe pas.")
                        .arg(where)};
        case PathKind::Folder:
            return {Entry::Unusable, QStringLiteral("%1 est un dossier, pas une page.").arg(where)};
        case PathKind::Fifo:
            return {Entry::Unusable,
                    QStringLiteral("%1 est un tube nommé (FIFO), pas une page.").arg(where)};
        case PathKind::Device:
            return {Entry::Unusable,
                    QStringLiteral("%1 est un périphérique, pas une page.").arg(where)};
        case PathKind::Other:
            break;
    }
    // Reached for PathKind::Other, a socket for instance.
    return {Entry::Unusable, QStringLiteral("%1 n'est pas un fichier ordinaire.").arg(where)};
}

QString unreadable(const QString& fileName, const QString& path) {
    // One call of arg puts both values in, so a file name that itself holds "%2" is shown as it
    // is.
    return QStringLiteral("La page «\u00A0%1\u00A0» ne peut pas être lue (%2).")
        .arg(fileName, shown(path));
}

QString notRichText(const QString& fileName, const QString& path) {
    return QStringLiteral(
               "Le fichier «\u00A0%1\u00A0» n'est pas une page au format RTF et ne "
               "peut pas être affiché (%2).")
        .arg(fileName, shown(path));
}

std::unique_ptr<QTextDocument> message(const QString& text) {
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setPlainText(text);
    return document;
}

// A line at the top of the page, of its own: it takes nothing of the page's formats.
void sayAtTop(QTextDocument& page, const QString& line, double scale) {
    QTextCursor top(&page);
    top.movePosition(QTextCursor::Start);
    // Read before the split: the page's first paragraph moves down into the new block and must
    // keep its formats there, while the emptied block above takes the line.
    const QTextBlockFormat first = top.blockFormat();
    const QTextCharFormat firstChars = top.blockCharFormat();
    top.insertBlock(first, firstChars);
    top.movePosition(QTextCursor::Start);
    QTextBlockFormat format;
    format.setBottomMargin(6 * scale);
    top.setBlockFormat(format);
    QTextCharFormat chars;
    chars.setFontItalic(true);
    // At scale 1 the letters are 15 pixels high, at 1.5 they are 22.5 rounded to 23. The floor of
    // 1 keeps a very small scale from asking for a size of 0.
    chars.setProperty(QTextFormat::FontPixelSize, std::max(1, int(std::lround(15 * scale))));
    chars.setForeground(QColor(0x90, 0x20, 0x20));
    top.setBlockCharFormat(chars);
    top.insertText(line, chars);
}

}  // namespace

PathKind kindOfPath(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat link {};
    // lstat looks at the name itself, not at what a link leads to, so a broken link is still seen
    // as something there. Any failure counts as absent, even that of a folder that may not be
    // searched.
    if (::lstat(native.constData(), &link) != 0)
        return PathKind::Absent;
    struct stat target {};
    // The name exists, so a failure here comes from following it. Only ELOOP is told apart; every
    // other error is reported as a broken link.
    if (::stat(native.constData(), &target) != 0)
        return errno == ELOOP ? PathKind::LinkLoop : PathKind::BrokenLink;
    // The tests are on the target, so a link to an ordinary file counts as a file.
    if (S_ISREG(target.st_mode))
        return PathKind::File;
    if (S_ISDIR(target.st_mode))
        return PathKind::Folder;
    if (S_ISFIFO(target.st_mode))
        return PathKind::Fifo;
    if (S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode))
        return PathKind::Device;
    return PathKind::Other;
}

namespace {

// The program's own pages: beside the program (as it is built), in the installed data folder,
// in that of an installation moved elsewhere, and where the build put them for the suites and
// benchmarks built with it.
QStringList programPageFolders() {
    QStringList folders;
    // The program's folder is known only through the application object; without one, only the
    // folders fixed at build time are listed.
    if (QCoreApplication::instance()) {
        const QString programDir = QCoreApplication::applicationDirPath();
        folders << programDir;
        folders << QStringLiteral(PASAPAS_INSTALLED_DATA_DIR);
        // cleanPath works out the ".." steps in the text, so that a folder already listed is
        // recognised as the same by removeDuplicates below.
        folders << QDir::cleanPath(programDir + QLatin1Char('/') +
                                   QStringLiteral(PASAPAS_RELATIVE_DATA_DIR));
    } else {
        folders << QStringLiteral(PASAPAS_INSTALLED_DATA_DIR);
    }
    folders << QStringLiteral(PASAPAS_BUILT_PAGES_DIR);
    folders.removeDuplicates();
    return folders;
}

}  // namespace

QStringList pageFolders() {
    QStringList folders;
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir::cleanPath(data + QStringLiteral("/pasapas"));
    folders << programPageFolders();
    // The first of two equal entries is the one kept, so the order of precedence holds.
    folders.removeDuplicates();
    return folders;
}

bool isProgramPage(const QString& fileName) {
    if (!isBareFileName(fileName))
        return false;
    const QStringList folders = programPageFolders();
    return std::any_of(folders.begin(), folders.end(), [&](const QString& folder) {
        // Anything under that name reserves it, even a folder or a broken link, not only a page
        // that can be read.
        return kindOfPath(QDir(folder).filePath(fileName)) != PathKind::Absent;
    });
}

namespace {

// The mutex guards the table: hold it for every access to folders, since pages may be looked up
// from several threads.
struct ExamplePages {
    QMutex mutex;
    QHash<QString, QString> folders;  // page's file name → its example's folder
};

ExamplePages& examplePages() {
    // Built at the first call, which C++ makes safe between threads, so it does not depend on the
    // order in which globals are set up.
    static ExamplePages pages;
    return pages;
}

}  // namespace

bool addExamplePageFolder(const QString& fileName, const QString& folder) {
    // Asked before the lock is taken, so that no other thread waits on the mutex while the disk is
    // searched.
    if (isProgramPage(fileName))
        return false;
    ExamplePages& pages = examplePages();
    const QMutexLocker lock(&pages.mutex);
    const auto taken = pages.folders.constFind(fileName);
    // Registering the same pair again succeeds and changes nothing. The folders are compared as
    // text: the same folder spelled in another way counts as a different one and is refused.
    if (taken != pages.folders.constEnd())
        return *taken == folder;
    pages.folders.insert(fileName, folder);
    return true;
}

std::optional<QString> examplePageFolder(const QString& fileName) {
    ExamplePages& pages = examplePages();
    const QMutexLocker lock(&pages.mutex);
    const auto found = pages.folders.constFind(fileName);
    if (found == pages.folders.constEnd())
        return std::nullopt;
    // The copy is made while the lock is still held, so the caller's string does not depend on
    // later changes to the table.
    return *found;
}

QStringList pageFoldersFor(const QString& fileName) {
    QStringList folders = pageFolders();
    ExamplePages& pages = examplePages();
    QString own;
    {
        // Locked only for the copy. A name that no example has gives an empty string, which leaves
        // the list as pageFolders made it.
        const QMutexLocker lock(&pages.mutex);
        own = pages.folders.value(fileName);
    }
    if (!own.isEmpty()) {
        // After the data folders, which come first in pageFolders().
        const qsizetype dataFolders =
            QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).size();
        // With three distinct data folders the example's folder goes in at index 3, just before
        // the first of the program's own. The min keeps the index within the list.
        folders.insert(std::min(dataFolders, folders.size()), own);
        folders.removeDuplicates();
    }
    return folders;
}

PageLookup lookUpPage(const QString& fileName) {
    PageLookup lookup;
    if (!isBareFileName(fileName))
        return lookup;
    for (const QString& folder : pageFoldersFor(fileName)) {
        const QString path = QDir(folder).filePath(fileName);
        const auto [entry, problem] = inspect(fileName, path);
        // Only the right to read is checked, not the content: a file that is not RTF is returned
        // here, though readPage would pass over it and try the next folder.
        if (entry == Entry::File && QFileInfo(path).isReadable()) {
            lookup.path = path;
            return lookup;
        }
        if (entry == Entry::File)
            lookup.skipped << unreadable(fileName, path);
        else if (entry == Entry::Unusable)
            lookup.skipped << problem;
    }
    return lookup;
}

std::optional<QString> findPage(const QString& fileName) {
    return lookUpPage(fileName).path;
}

OpenedPage readPage(const QString& fileName, const PageReading& reading) {
    const double scale = reading.scale.value_or(scaleFactor());
    if (!isBareFileName(fileName))
        return {message(QStringLiteral("La page «\u00A0%1\u00A0» ne peut pas être affichée\u00A0: "
                                       "son nom n'est pas un simple nom de fichier.")
                            .arg(fileName)),
                {}};
    // What stands first under the page's name but cannot be shown is named, and the next page
    // of that name shown below: a teacher's page that went wrong still leaves the pupil a page.
    QStringList skipped;
    // Kept beyond the loop, because the message for a page found nowhere lists these same folders.
    const QStringList folders = pageFoldersFor(fileName);
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        const auto [entry, problem] = inspect(fileName, path);
        if (entry == Entry::Absent)
            continue;
        // This must come before the file is opened: opening a FIFO could block the thread for as
        // long as nobody writes to it.
        if (entry == Entry::Unusable) {
            skipped << problem;
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            skipped << unreadable(fileName, path);
            continue;
        }
        // One byte more than the reader takes, so that it can tell an over-long page.
        const QByteArray data = file.read(rtf::kMaxRichTextBytes + 1);
        file.close();
        rtf::RichText page = rtf::readRichText(data, {scale, reading.width, reading.progress});
        // No document and no warning means that reading.progress stopped the reading: the caller
        // gets a null document and no further folder is tried. With warnings, the file is taken
        // not to be RTF, and the search goes on.
        if (!page.document) {
            if (page.warnings.isEmpty())
                return {};  // stopped
            skipped << notRichText(fileName, path);
            continue;
        }
        if (!page.warnings.isEmpty()) {
            for (const QString& warning : std::as_const(page.warnings))
                qCWarning(lcPages).noquote() << shown(path) << ":" << warning;
            // Each call of sayAtTop puts its line above those already there, so the lines are
            // added from the lowest to the highest: this one stands right above the page's text.
            sayAtTop(*page.document,
                     QStringLiteral("Cette page n'a pu être lue qu'en partie\u00A0: voici ce qui "
                                    "a pu en être lu."),
                     scale);
        }
        if (!skipped.isEmpty()) {
            sayAtTop(*page.document,
                     QStringLiteral("Voici à la place la page «\u00A0%1\u00A0» trouvée dans %2.")
                         .arg(fileName, shown(folder)),
                     scale);
            // Backwards, so that they read in the order of the search: with A and B skipped, the
            // page opens with A, B, the line naming the folder, then the note on a partial reading
            // if there is one.
            for (qsizetype i = skipped.size() - 1; i >= 0; --i)
                sayAtTop(*page.document, skipped[i], scale);
        }
        return {std::move(page.document), std::move(page.warnings)};
    }
    QString text = QStringLiteral(
                       "La page «\u00A0%1\u00A0» est introuvable.\n\n"
                       "Elle a été cherchée dans ces dossiers\u00A0:\n%2")
                       .arg(fileName, folders.join(QLatin1Char('\n')));
    // Files were there but none could be shown: the reasons come before the list of folders
    // searched.
    if (!skipped.isEmpty())
        text = skipped.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + text;
    return {message(text), {}};
}

OpenedPage readPage(const QString& fileName, std::optional<double> scale) {
    return readPage(fileName, PageReading{scale, 0, {}});
}

std::unique_ptr<QTextDocument> openPage(const QString& fileName, std::optional<double> scale) {
    // The warnings are dropped here, but a page read only in part still says so in its own first
    // lines.
    return readPage(fileName, scale).document;
}

QString pageTitle(const QTextDocument& page) {
    const QString title = page.metaInformation(QTextDocument::DocumentTitle).trimmed();
    if (!title.isEmpty())
        return title;
    for (QTextBlock b = page.begin(); b.isValid(); b = b.next()) {
        QString line = b.text();
        // A picture stands in the text as this character; without its removal, a paragraph holding
        // only a picture would pass for the title.
        line.remove(QChar::ObjectReplacementCharacter);
        line = line.simplified();
        // The title is cut at 200 characters, since a first paragraph can be of any length.
        if (!line.isEmpty())
            return line.left(200);
    }
    return {};
}

QString pageFiguresDescription(const QTextDocument& page) {
    QStringList figures;
    for (QTextBlock b = page.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // A picture without alternative text is left out, so the result can be empty even for
            // a page with pictures.
            if (f.isImageFormat() && f.hasProperty(QTextFormat::ImageAltText))
                figures << f.stringProperty(QTextFormat::ImageAltText);
        }
    return figures.join(QLatin1Char(' '));
}

}  // namespace toolkit
