// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

namespace toolkit {

// A stored file of content (a layout, links, hints, a proof, an example) is one JSON object: the
// object, or none with the parser's reason in *error.
std::optional<QJsonObject> parseJsonObject(const QByteArray& json, QString* error);

// The one way to read a stored file of content: the object, or none with the reason in *error
// ("missing" when there is no such file). A path inside a folder compiled in memory (below) is
// answered from that memory, never from the disk: a stored form written into an author's folder
// does not stand in for what the program compiles from it.
std::optional<QJsonObject> readJsonObject(const QString& path, QString* error);

// Whether readJsonObject has a file at that path, without compiling a folder to know it.
bool storedFileExists(const QString& path);

// The files of a folder whose content is made by the program rather than stored (an example a
// teacher wrote): by their path inside the folder ("windows/<name>.json", "hints.json"), or,
// when they cannot be made, why.
struct CompiledFiles {
    std::map<QString, QJsonObject> files;
    QString error;
};

// Serves `folder`'s content from memory: `atOnce` from now on; the files named in `later` are
// made by `compile`, called once, when one of them is first read (so that what the main menu
// does not need costs nothing at start-up). A folder added again replaces the first.
void addCompiledFolder(const QString& folder, std::map<QString, QJsonObject> atOnce,
                       const QStringList& later, std::function<CompiledFiles()> compile);

// The paths inside `folder` (its own path first) of the files of every compiled folder that
// are in `subfolder` ("windows"), without compiling any: for the look-up of windows by name.
QStringList compiledFilesIn(const QString& subfolder);

// The one warning for stored content that cannot be used as it is: "<what>: <why>", in the
// content category, so that every kind of file is reported alike.
void warnUnreadable(const QString& what, const QString& why);

}  // namespace toolkit
