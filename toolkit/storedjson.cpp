// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/storedjson.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <vector>

#include "toolkit/logging.h"

namespace toolkit {
namespace {

// Answers reads of JSON objects from folders registered in memory, and from the disk for the paths
// outside them. Registering a folder gives it objects that are ready at once and names whose
// objects come later; the first read of such a name runs the folder's compile function, merges
// what it made and looks again. Existence checks and listings go by the names alone, so they start
// no compilation.
struct CompiledFolder {
    QString folder;  // with its trailing '/'
    std::map<QString, QJsonObject> files;
    // Names stay here after compilation: a file that could not be made still counts as existing,
    // and reading it reports the compiler's reason.
    QSet<QString> later;
    std::function<CompiledFiles()> compile;
    std::optional<QString> failed;  // why `compile` made nothing, once it has run
};

// Read and written on the interface's thread, as every stored file of content is.
std::vector<CompiledFolder>& compiledFolders() {
    static std::vector<CompiledFolder> folders;
    return folders;
}

// The pointer holds only until a folder is added, since the vector may then move its elements. The
// trailing '/' keeps "a/bc/x" out of the folder "a/b/".
CompiledFolder* compiledFolderOf(const QString& path) {
    for (CompiledFolder& folder : compiledFolders())
        if (path.startsWith(folder.folder))
            return &folder;
    return nullptr;
}

std::optional<QJsonObject> readCompiled(CompiledFolder& folder, const QString& path,
                                        QString* error) {
    const QString inside = path.mid(folder.folder.size());
    if (folder.later.contains(inside) && folder.compile) {
        // Cleared before it runs: a compiler that read its own folder would find it compiled.
        const std::function<CompiledFiles()> compile = std::move(folder.compile);
        // A moved-from std::function may still hold something, so it is emptied explicitly for the
        // test above to fail next time.
        folder.compile = nullptr;
        CompiledFiles made = compile();
        // The compiler may itself add folders, which can leave the reference `folder` dangling; it
        // is looked up again and not used past this point.
        CompiledFolder* still = compiledFolderOf(path);
        if (!still)
            return std::nullopt;
        if (!made.error.isEmpty())
            still->failed = made.error;
        // A compiled object replaces one given at once under the same name. Files made alongside
        // an error are kept and can be read.
        for (auto& [name, object] : made.files)
            still->files.insert_or_assign(name, std::move(object));
        // Unless the folder was added again meanwhile, its compile is now empty and this second
        // pass goes straight to the look-up.
        return readCompiled(*still, path, error);
    }
    if (const auto it = folder.files.find(inside); it != folder.files.end())
        return it->second;
    if (error)
        *error = folder.later.contains(inside) && folder.failed ? *folder.failed
                                                                : QStringLiteral("missing");
    return std::nullopt;
}

}  // namespace

std::optional<QJsonObject> parseJsonObject(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // A JSON array parses without error but is refused too, hence the two reasons.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? parseError.errorString()
                         : QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    return doc.object();
}

std::optional<QJsonObject> readJsonObject(const QString& path, QString* error) {
    if (CompiledFolder* folder = compiledFolderOf(path))
        return readCompiled(*folder, path, error);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("missing");
        return std::nullopt;
    }
    return parseJsonObject(file.readAll(), error);
}

bool storedFileExists(const QString& path) {
    if (const CompiledFolder* folder = compiledFolderOf(path)) {
        const QString inside = path.mid(folder->folder.size());
        return folder->files.count(inside) || folder->later.contains(inside);
    }
    return QFile::exists(path);
}

void addCompiledFolder(const QString& folder, std::map<QString, QJsonObject> atOnce,
                       const QStringList& later, std::function<CompiledFiles()> compile) {
    CompiledFolder added{folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'),
                         std::move(atOnce),
                         QSet<QString>(later.begin(), later.end()),
                         std::move(compile),
                         {}};
    std::vector<CompiledFolder>& folders = compiledFolders();
    for (CompiledFolder& existing : folders)
        if (existing.folder == added.folder) {
            // The replacement keeps the old one's place in the list, which sets the order of
            // compiledFilesIn.
            existing = std::move(added);
            return;
        }
    folders.push_back(std::move(added));
}

QStringList compiledFilesIn(const QString& subfolder) {
    const QString prefix = subfolder + QLatin1Char('/');
    QStringList found;
    for (const CompiledFolder& folder : compiledFolders()) {
        QStringList names;
        for (const QString& name : folder.later)
            if (name.startsWith(prefix))
                names << name;
        // Once compiled, a later name is in `files` as well; skipping it here keeps it from being
        // listed twice.
        for (const auto& [name, object] : folder.files)
            if (name.startsWith(prefix) && !folder.later.contains(name))
                names << name;
        names.sort();
        for (const QString& name : std::as_const(names))
            found << folder.folder + name;
    }
    return found;
}

void warnUnreadable(const QString& what, const QString& why) {
    qCWarning(lcContent, "%s: %s", qUtf8Printable(what), qUtf8Printable(why));
}

}  // namespace toolkit
