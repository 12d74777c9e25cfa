// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/teacherexamples.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <map>
#include <optional>

#include "authoring/authoredexample.h"
#include "authoring/sourcefile.h"
#include "toolkit/pagefile.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {
namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The same form as a broken example's line: "Exemple laissé de côté : <where> : <why>".
QString leftOut(const QString& path, const QString& why) {
    // The full stop is added here, so the reasons are passed without one. Both arguments go in
    // with a single arg call, so a "%2" inside a path is not taken for a place to fill.
    return QStringLiteral("Exemple laissé de côté : %1 : %2.").arg(shown(path), why);
}

// Why something that is not a folder cannot be an example; the same words serve its file.
QString notUsable(toolkit::PathKind kind, const QString& what) {
    // The argument names what was expected, with its article: "c'est un fichier, pas un dossier"
    // for a root, "c'est un dossier, pas le fichier …" for an example's file.
    switch (kind) {
        case toolkit::PathKind::LinkLoop:
            return QStringLiteral("c'est un lien symbolique qui renvoie à lui-même");
        case toolkit::PathKind::BrokenLink:
            return QStringLiteral("c'est un lien symbolique vers rien");
        case toolkit::PathKind::Fifo:
            return QStringLiteral("c'est un tube nommé (FIFO), pas %1").arg(what);
        case toolkit::PathKind::Device:
            return QStringLiteral("c'est un périphérique, pas %1").arg(what);
        case toolkit::PathKind::File:
            return QStringLiteral("c'est un fichier, pas %1").arg(what);
        case toolkit::PathKind::Folder:
            return QStringLiteral("c'est un dossier, pas %1").arg(what);
        // Callers deal with an absent root or file themselves; an entry that vanishes after it was
        // listed can still come here, and gets the general wording.
        case toolkit::PathKind::Absent:
        case toolkit::PathKind::Other:
            break;
    }
    return QStringLiteral("ce n'est pas %1").arg(what);
}

// The mode is a mask of R_OK and X_OK, and all the rights asked for must be granted. A folder
// needs both: R to list its names, X to reach what is in it.
bool mayRead(const QString& path, int mode) {
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

// The names a folder holds, without "." and "..", or nothing when it holds more than `most`
// (or cannot be read): a folder of thousands of entries is not listed to its end.
std::optional<QStringList> namesIn(const QString& folder, int most, bool skipHidden) {
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return std::nullopt;
    QStringList names;
    bool tooMany = false;
    while (const dirent* entry = ::readdir(listing)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == u"." || name == u"..")
            continue;
        // Hidden names are passed over before the count, so they do not use up the limit.
        if (skipHidden && name.startsWith(QLatin1Char('.')))
            continue;
        // Tested before the name is added, so exactly `most` names are accepted: with a limit of
        // 3, the fourth name ends the listing.
        if (names.size() == most) {
            tooMany = true;
            break;
        }
        names << name;
    }
    ::closedir(listing);
    // The listing is closed before either return, so a folder that is too full leaves no handle
    // open.
    if (tooMany)
        return std::nullopt;
    return names;
}

// One entry of a data folder's "exemples": its exemple.json, or why it is left out.
std::optional<QString> exampleFile(const QString& folder, QStringList& skipped) {
    // Each refusal adds one line to skipped and returns nothing, so the caller learns the reason
    // only from that list.
    const auto skip = [&](const QString& why) {
        skipped << leftOut(folder, why);
        return std::nullopt;
    };
    const QString aFolder = QStringLiteral("un dossier d'exemple");
    // The kind is looked at before the rights, so that a dead link or a pipe is named for what it
    // is and not reported as unreadable.
    if (const toolkit::PathKind kind = toolkit::kindOfPath(folder);
        kind != toolkit::PathKind::Folder)
        return skip(notUsable(kind, aFolder));
    // This comes before the count because namesIn gives the same empty result for an unreadable
    // folder as for one that is too full.
    if (!mayRead(folder, R_OK | X_OK))
        return skip(QStringLiteral("le dossier ne peut pas être lu"));
    // Hidden files count here, unlike in the listing of a root; the names themselves are not used.
    if (!namesIn(folder, kMaxEntriesInExample, false))
        return skip(QStringLiteral("le dossier contient plus de %1 fichiers : ce n'est pas un "
                                   "dossier d'exemple")
                        .arg(kMaxEntriesInExample));
    const QString file = QDir(folder).filePath(authoring::kExampleFileName);
    const QString theFile = QStringLiteral("le fichier %1").arg(authoring::kExampleFileName);
    const toolkit::PathKind kind = toolkit::kindOfPath(file);
    if (kind == toolkit::PathKind::Absent)
        return skip(
            QStringLiteral("il ne contient pas de fichier %1").arg(authoring::kExampleFileName));
    if (kind != toolkit::PathKind::File)
        return skip(
            QStringLiteral("%1 : %2").arg(authoring::kExampleFileName, notUsable(kind, theFile)));
    if (!mayRead(file, R_OK))
        return skip(QStringLiteral("%1 ne peut pas être lu").arg(authoring::kExampleFileName));
    // The size is read from the file's status without opening it; a file of exactly
    // kMaxSourceBytes is still accepted.
    struct stat status {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0 ||
        status.st_size > authoring::kMaxSourceBytes)
        return skip(QStringLiteral("%1 est trop grand (plus de %2 Mo) pour être un exemple")
                        .arg(authoring::kExampleFileName)
                        .arg(authoring::kMaxSourceBytes / (1024 * 1024)));
    return file;
}

}  // namespace

QStringList teacherExampleRoots() {
    QStringList roots;
    // The order matters: Qt gives the user's own data folder before the system's, and
    // findTeacherExamples keeps the first folder of each name.
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        roots << QDir::cleanPath(data + QStringLiteral("/pasapas/exemples"));
    // The paths were cleaned first, so "/usr/share" and "/usr/share/" give the same string and are
    // searched once. The first occurrence stays, which keeps the order of precedence.
    roots.removeDuplicates();
    return roots;
}

// Goes through the roots in order of precedence and gathers the examples by folder name. A problem
// with one root or folder adds a line to skipped and the search goes on, so the rest are still
// found. The result is ordered by name across all the roots, not root by root.
TeacherExamplesFound findTeacherExamples(const QStringList& roots) {
    TeacherExamplesFound found;
    std::map<QString, TeacherExampleFolder> byName;  // ordered by the names' characters
    for (const QString& root : roots) {
        const toolkit::PathKind kind = toolkit::kindOfPath(root);
        // A data folder without examples is the ordinary case, so it adds no line.
        if (kind == toolkit::PathKind::Absent)
            continue;
        if (kind != toolkit::PathKind::Folder) {
            found.skipped << QStringLiteral("Le dossier des exemples %1 est inutilisable : %2.")
                                 .arg(shown(root), notUsable(kind, QStringLiteral("un dossier")));
            continue;
        }
        const std::optional<QStringList> names = namesIn(root, kMaxExampleFolders, true);
        if (!names) {
            // namesIn does not say why it gave nothing, so the rights are asked here to choose
            // between the two messages.
            found.skipped << (mayRead(root, R_OK | X_OK)
                                  ? QStringLiteral("Le dossier des exemples %1 contient plus de %2 "
                                                   "entrées : ses exemples sont laissés de côté.")
                                        .arg(shown(root))
                                        .arg(kMaxExampleFolders)
                                  : QStringLiteral(
                                        "Le dossier des exemples %1 ne peut pas être lu.")
                                        .arg(shown(root)));
            continue;
        }
        QStringList sorted = *names;
        // A folder lists its names in no fixed order; sorting them keeps the lines of skipped in
        // the same order from one run to the next.
        std::sort(sorted.begin(), sorted.end());
        for (const QString& name : std::as_const(sorted)) {
            // The user's own example of that name replaces the system's, whatever it holds.
            if (byName.contains(name))
                continue;
            const QString folder = QDir(root).filePath(name);
            const std::optional<QString> file = exampleFile(folder, found.skipped);
            // A refused folder still takes its name, with an empty id. If the user's "thales" has
            // no example file, a system "thales" in a later root is passed over and neither is
            // offered.
            byName.emplace(
                name, file ? TeacherExampleFolder{name, folder, *file} : TeacherExampleFolder{});
        }
    }
    // Drops the names held by refused folders. The map is local and not used again, so its
    // examples can be moved out.
    for (auto& [name, example] : byName)
        if (!example.id.isEmpty())
            found.examples.push_back(std::move(example));
    return found;
}

}  // namespace app
