// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The examples teachers add without a programmer: folders dropped in "pasapas/exemples" of the
// user's data folder (~/.local/share, or $XDG_DATA_HOME) or of the system's ($XDG_DATA_DIRS:
// /usr/local/share, /usr/share), each holding an exemple.json. Finding them only looks at the
// folders, without opening a file, so that start-up does not grow with them and nothing a
// folder holds can make the program wait.
namespace app {

struct TeacherExampleFolder {
    QString id;      // the folder's name
    QString folder;  // its path
    QString file;    // its exemple.json
};

struct TeacherExamplesFound {
    // In the order of their folders' names, compared character by character (digits before
    // capitals, capitals before small letters), whichever data folder each is in.
    std::vector<TeacherExampleFolder> examples;
    // One French line for each entry left out, saying what it is and where.
    QStringList skipped;
};

// The "pasapas/exemples" folder of each data folder, the user's first.
QStringList teacherExampleRoots();

// Beyond these, a folder holds something else than an example, and is not read further.
inline constexpr int kMaxExampleFolders = 200;     // examples in one data folder
inline constexpr int kMaxEntriesInExample = 1000;  // files in one example's folder

// The examples of these folders. A name found in an earlier folder hides the same name in a
// later one (the user's own example replaces the system's, even one left out). Hidden entries
// (".git") are passed over without a word.
TeacherExamplesFound findTeacherExamples(const QStringList& roots);

}  // namespace app
