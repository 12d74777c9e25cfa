// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <utility>
#include <vector>

#include "authoring/authoredexample.h"
#include "authoring/findings.h"

namespace authoring {

// Everything that is wrong in a read example, beyond its form: names that name nothing, a figure
// that cannot be built at its first places, a diagram and a proof that do not agree, links and
// hints that point at nothing, a page that does not read, windows that do not fit.
Findings verify(const AuthoredExample& example);

// Reads and checks the example of a folder: its findings, empty when it is sound.
Findings verifyFolder(const QString& folder);

// The author's command: says each finding on a line of `out`, or that the example is sound.
// `besides` are lines found wrong beside its folder (what the program's menu says of it),
// said first and counted with the findings. Its exit status: 0 when sound, 1 otherwise.
int runVerifier(const QString& folder, QTextStream& out, const QStringList& besides = {});

enum class Completeness {
    SoundOnly,   // files only for an example with no finding: what the program runs
    EvenUnsound  // files even when windows do not fit, for the author to move them by hand
};

// The example in the stored form of the shipped ones, by path inside such a folder
// ("windows/<file>.json", "hints.json", "links.json", "figure.json", "example.json"): what
// `--dispositions` writes and what the program runs from memory. No files when a check of
// meaning fails; the findings otherwise, in the order of the file's lines.
struct StoredForm {
    std::vector<std::pair<QString, QJsonObject>> files;
    Findings findings;
};
StoredForm storedForm(const AuthoredExample& example, Completeness completeness);

// The paths storedForm makes, known from the example's name (its folder's) alone.
QStringList storedFileNames(const QString& id);
// The file of a window, without its name's accents.
QString storedFileName(const QString& windowName);

// Writes the example's windows, hints and links in the stored form into `target`
// (windows/<name>.json, hints.json, links.json, figure.json, example.json): a folder in the
// form of the shipped examples'. Its exit status, as above.
int writeStoredForm(const QString& folder, const QString& target, QTextStream& out);

}  // namespace authoring
