// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

#include "record/record.h"

namespace record {
namespace {

// Saves output through a temporary file that takes the target's name at commit, and turns each
// failure into a French message naming the folder. A PDF goes the same way: the caller's paint
// function is wrapped in a writer callback, which runs between open and commit.
QString folderOf(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

}  // namespace

SaveError saveAtomically(const QString& path, const std::function<bool(QIODevice&)>& write) {
    QSaveFile file(path);
    // Never straight into the file: a half-written record must not be left.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral(
                   "Impossible d'enregistrer dans le dossier « %1 » : on ne peut pas "
                   "y écrire. Choisis un autre dossier.")
            .arg(folderOf(path));
    // A cancelled file makes commit() below return false, so a writer that gives up ends in the
    // same message as a full disk.
    if (!write(file))
        file.cancelWriting();
    if (!file.commit())
        return QStringLiteral(
                   "L'enregistrement dans le dossier « %1 » n'a pas pu être terminé "
                   "(disque plein ?). Rien n'a été enregistré. Choisis un autre "
                   "dossier.")
            .arg(folderOf(path));
    return std::nullopt;
}

SaveError savePdf(const QString& path, const QString& title,
                  const std::function<void(QPagedPaintDevice&)>& paint) {
    return saveAtomically(path, [&](QIODevice& device) {
        QPdfWriter writer(&device);
        writer.setCreator(QStringLiteral("Pas à pas"));
        writer.setTitle(title);
        // Set before paint, because the first page takes the layout in force when its painter
        // begins.
        setUpA4(writer);
        paint(writer);
        // The writer finishes the file when its painter ends, inside paint.
        return true;
    });
}

}  // namespace record
