// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/pagefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>

#include "rtf/reader.h"
#include "toolkit/units.h"

#include <cmath>

namespace toolkit {
namespace {

Q_LOGGING_CATEGORY(lcPages, "pasapas.pages")

bool isBareFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) &&
           !name.contains(QChar(0));
}

std::unique_ptr<QTextDocument> message(const QString& text) {
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setPlainText(text);
    return document;
}

// The page says at its top that it was only partly read, in a line of its own that takes
// nothing of the page's formats.
void sayPartlyRead(QTextDocument& page) {
    QTextCursor top(&page);
    top.movePosition(QTextCursor::Start);
    const QTextBlockFormat first = top.blockFormat();
    const QTextCharFormat firstChars = top.blockCharFormat();
    top.insertBlock(first, firstChars);
    top.movePosition(QTextCursor::Start);
    QTextBlockFormat line;
    line.setBottomMargin(6 * scaleFactor());
    top.setBlockFormat(line);
    QTextCharFormat chars;
    chars.setFontItalic(true);
    chars.setProperty(QTextFormat::FontPixelSize,
                      std::max(1, int(std::lround(15 * scaleFactor()))));
    chars.setForeground(QColor(0x90, 0x20, 0x20));
    top.setBlockCharFormat(chars);
    top.insertText(QStringLiteral("Cette page n'a pu être lue qu'en partie\u00A0: voici ce qui a "
                                  "pu en être lu."),
                   chars);
}

}  // namespace

QStringList pageFolders() {
    QStringList folders{QDir::currentPath()};
    if (QCoreApplication::instance()) {
        const QString programDir = QCoreApplication::applicationDirPath();
        folders << programDir;
        for (const QString& data :
             QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
            folders << QDir::cleanPath(data + QStringLiteral("/pasapas"));
        folders << QStringLiteral(PASAPAS_INSTALLED_DATA_DIR);
        folders << QDir::cleanPath(programDir + QLatin1Char('/') +
                                   QStringLiteral(PASAPAS_RELATIVE_DATA_DIR));
    } else {
        folders << QStringLiteral(PASAPAS_INSTALLED_DATA_DIR);
    }
    folders.removeDuplicates();
    return folders;
}

std::optional<QString> findPage(const QString& fileName) {
    if (!isBareFileName(fileName))
        return std::nullopt;
    for (const QString& folder : pageFolders()) {
        const QFileInfo candidate(QDir(folder), fileName);
        // A folder or a device of that name is not a page: the search goes on.
        if (candidate.isFile())
            return candidate.filePath();
    }
    return std::nullopt;
}

OpenedPage readPage(const QString& fileName, std::optional<double> scale) {
    if (!isBareFileName(fileName))
        return {message(QStringLiteral("La page «\u00A0%1\u00A0» ne peut pas être affichée\u00A0: "
                                       "son nom n'est pas un simple nom de fichier.")
                            .arg(fileName)),
                {}};
    const std::optional<QString> path = findPage(fileName);
    if (!path)
        return {message(QStringLiteral("La page «\u00A0%1\u00A0» est introuvable.\n\n"
                                       "Elle a été cherchée dans ces dossiers\u00A0:\n%2")
                            .arg(fileName, pageFolders().join(QLatin1Char('\n')))),
                {}};
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return {message(QStringLiteral("La page «\u00A0%1\u00A0» ne peut pas être lue.\n\n"
                                       "Fichier\u00A0: %2")
                            .arg(fileName, QDir::toNativeSeparators(*path))),
                {}};
    // One byte more than the reader takes, so that it can tell an over-long page.
    const QByteArray data = file.read(rtf::kMaxRichTextBytes + 1);
    rtf::RichText page = rtf::readRichText(data, {scale.value_or(scaleFactor())});
    if (!page.document)
        return {message(QStringLiteral("Le fichier «\u00A0%1\u00A0» n'est pas une page au format "
                                       "RTF et ne peut pas être affiché.\n\nFichier\u00A0: %2")
                            .arg(fileName, QDir::toNativeSeparators(*path))),
                {}};
    if (!page.warnings.isEmpty()) {
        for (const QString& warning : std::as_const(page.warnings))
            qCWarning(lcPages).noquote() << QDir::toNativeSeparators(*path) << ":" << warning;
        sayPartlyRead(*page.document);
    }
    return {std::move(page.document), std::move(page.warnings)};
}

std::unique_ptr<QTextDocument> openPage(const QString& fileName, std::optional<double> scale) {
    return readPage(fileName, scale).document;
}

QString pageTitle(const QTextDocument& page) {
    const QString title = page.metaInformation(QTextDocument::DocumentTitle).trimmed();
    if (!title.isEmpty())
        return title;
    for (QTextBlock b = page.begin(); b.isValid(); b = b.next()) {
        QString line = b.text();
        line.remove(QChar::ObjectReplacementCharacter);
        line = line.simplified();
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
            if (f.isImageFormat() && f.hasProperty(QTextFormat::ImageAltText))
                figures << f.stringProperty(QTextFormat::ImageAltText);
        }
    return figures.join(QLatin1Char(' '));
}

}  // namespace toolkit
