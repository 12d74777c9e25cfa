// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "authoring/findings.h"

namespace authoring {

// An author's file is refused beyond this size: an example is a few pages of text, and a file of
// megabytes is a wrong file dropped in the folder, not one to read.
inline constexpr qsizetype kMaxSourceBytes = 1024 * 1024;

// A JSON file as an author wrote it, with the line where each value begins, so that what is
// found wrong in it is shown where it is written. Values are named by their path from the root:
// "/schema/cases/2/texte".
class SourceFile {
public:
    const QString& name() const { return m_name; }
    const QJsonObject& root() const { return m_root; }
    // The line of the value at that path, else of its nearest parent that has one (1 at worst).
    int lineOf(const QString& path) const;
    Finding at(const QString& path, const QString& message) const;

    // Reads the bytes of a file named `name`; a file that is not a JSON object gives a finding
    // with the line of the fault, and nothing.
    static std::optional<SourceFile> read(const QByteArray& bytes, const QString& name,
                                          Findings& findings);

private:
    QString m_name;
    QJsonObject m_root;
    QHash<QString, int> m_lines;
};

}  // namespace authoring
