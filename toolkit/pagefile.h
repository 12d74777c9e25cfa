// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <memory>
#include <optional>

namespace toolkit {

// The folders where a page is looked for, in this order: the current folder (a page is named by
// its bare file name), the program's own folder, the user's data folder and then the system's
// ("pasapas" in each, as QStandardPaths gives them: ~/.local/share/pasapas/ or
// $XDG_DATA_HOME/pasapas/, then /usr/local/share/pasapas/, /usr/share/pasapas/), the installed
// data folder, and the data folder of an installation that was moved elsewhere (beside the
// program's bin/). So a teacher's own page of the same name replaces the shipped one.
QStringList pageFolders();

// Where the page of this name is, in the first folder that has it; nothing for a name that is
// not a bare file name or a page that is nowhere.
std::optional<QString> findPage(const QString& fileName);

struct OpenedPage {
    std::unique_ptr<QTextDocument> document;
    // What the reader left out or found damaged: the page then says at its top, in French,
    // that it was only partly read. Empty for a sound page and for a message.
    QStringList warnings;
};

// Finds a page and reads it. A page that is missing or unreadable gives a document holding a
// French message that names the file, so the view always has something to show. Sized for the
// screen, or at the given scale (1 on paper).
OpenedPage readPage(const QString& fileName, std::optional<double> scale = std::nullopt);
std::unique_ptr<QTextDocument> openPage(const QString& fileName,
                                        std::optional<double> scale = std::nullopt);

// How a screen reader names a page: its own title, else its first line.
QString pageTitle(const QTextDocument& page);
// What the page's figures show, one sentence each, for a screen reader; empty for a page
// without described figures.
QString pageFiguresDescription(const QTextDocument& page);

}  // namespace toolkit
