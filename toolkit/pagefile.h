// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <functional>
#include <memory>
#include <optional>

namespace toolkit {

// The folders where a page (named by its bare file name) is looked for, in this order: the
// user's data folder and then the system's ("pasapas" in each, as QStandardPaths gives them:
// ~/.local/share/pasapas/ or $XDG_DATA_HOME/pasapas/, then /usr/local/share/pasapas/,
// /usr/share/pasapas/), then the program's own pages: beside the program (as it is built), the
// installed data folder, the data folder of an installation that was moved elsewhere (beside
// the program's bin/), and the folder the build put them in. So a teacher's own page of the same
// name replaces the shipped one, wherever the program is started from.
QStringList pageFolders();

// What a path names, found without opening it: opening a FIFO waits for a writer and a device
// may never end, so anything a user put in a data folder is looked at this way first.
enum class PathKind { Absent, File, Folder, LinkLoop, BrokenLink, Fifo, Device, Other };
PathKind kindOfPath(const QString& path);

// Whether one of the program's own pages (its introduction's, its examples') has this name,
// wherever the program stands: an example's page of that name would stand in for it.
bool isProgramPage(const QString& fileName);

// An example's own folder holds its page (a teacher's example, and those shipped in that form):
// the page of this name is looked for there after the user's and the system's data folders and
// before the program's own pages, so a teacher's replacement page still wins. A page is found by
// its name alone, so a name is one folder's: false, and nothing changed, when another folder has
// it already or the program's own pages have it (the page would stand in for theirs).
bool addExamplePageFolder(const QString& fileName, const QString& folder);

// The example's folder that has the page of this name, if one has it.
std::optional<QString> examplePageFolder(const QString& fileName);

// The folders where the page of this name is looked for: pageFolders(), with its example's own
// folder in its place when it has one.
QStringList pageFoldersFor(const QString& fileName);

struct PageLookup {
    std::optional<QString> path;  // the first readable file of that name
    // In French, one line each: what stood before it under that name and could not be read
    // (a folder, a FIFO, a link loop, a broken link, a file that may not be read).
    QStringList skipped;
};
PageLookup lookUpPage(const QString& fileName);

// Where the page of this name is, in the first folder that has it; nothing for a name that is
// not a bare file name or a page that is nowhere.
std::optional<QString> findPage(const QString& fileName);

struct OpenedPage {
    std::unique_ptr<QTextDocument> document;
    // What the reader left out or found damaged: the page then says at its top, in French,
    // that it was only partly read. Empty for a sound page and for a message.
    QStringList warnings;
};

struct PageReading {
    std::optional<double> scale;  // the screen's when not given (1 on paper)
    double width = 0;             // the width it is shown at, in screen pixels, if known
    // Told how far the reading has gone (0 to 1); answering false stops it, with no document.
    std::function<bool(double)> progress = {};
};

// Finds a page and reads it. A page that is missing or unreadable gives a document holding a
// French message that names the file, so the view always has something to show; a page of
// that name that cannot be read is named in French above the next one found. Sized for the
// screen, or at the given scale (1 on paper). It may be called on any thread.
OpenedPage readPage(const QString& fileName, const PageReading& reading);
OpenedPage readPage(const QString& fileName, std::optional<double> scale = std::nullopt);
std::unique_ptr<QTextDocument> openPage(const QString& fileName,
                                        std::optional<double> scale = std::nullopt);

// How a screen reader names a page: its own title, else its first line.
QString pageTitle(const QTextDocument& page);
// What the page's figures show, one sentence each, for a screen reader; empty for a page
// without described figures.
QString pageFiguresDescription(const QTextDocument& page);

}  // namespace toolkit
