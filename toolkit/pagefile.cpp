// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/pagefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "toolkit/rtfreader.h"
#include "toolkit/units.h"

namespace toolkit {
namespace {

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

}  // namespace

QStringList pageFolders() {
    QStringList folders{QDir::currentPath()};
    if (QCoreApplication::instance()) {
        const QString programDir = QCoreApplication::applicationDirPath();
        folders << programDir;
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

std::unique_ptr<QTextDocument> openPage(const QString& fileName, std::optional<double> scale) {
    if (!isBareFileName(fileName))
        return message(QStringLiteral("La page «\u00A0%1\u00A0» ne peut pas être affichée\u00A0: "
                                      "son nom n'est pas un simple nom de fichier.")
                           .arg(fileName));
    const std::optional<QString> path = findPage(fileName);
    if (!path)
        return message(QStringLiteral("La page «\u00A0%1\u00A0» est introuvable.\n\n"
                                      "Elle a été cherchée dans ces dossiers\u00A0:\n%2")
                           .arg(fileName, pageFolders().join(QLatin1Char('\n'))));
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return message(QStringLiteral("La page «\u00A0%1\u00A0» ne peut pas être lue.\n\n"
                                      "Fichier\u00A0: %2")
                           .arg(fileName, QDir::toNativeSeparators(*path)));
    // One byte more than the reader takes, so that it can tell an over-long page.
    const QByteArray data = file.read(kMaxRichTextBytes + 1);
    RichText page = readRichText(data, {scale.value_or(scaleFactor())});
    if (!page.document)
        return message(QStringLiteral("Le fichier «\u00A0%1\u00A0» n'est pas une page au format "
                                      "RTF et ne peut pas être affiché.\n\nFichier\u00A0: %2")
                           .arg(fileName, QDir::toNativeSeparators(*path)));
    return std::move(page.document);
}

}  // namespace toolkit
