// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <memory>
#include <optional>

namespace toolkit {

// The folders where a page is looked for, in this order: the current folder (a page is named by
// its bare file name), the program's own folder, the installed data folder, and the data folder
// of an installation that was moved elsewhere (beside the program's bin/).
QStringList pageFolders();

// Where the page of this name is, in the first folder that has it; nothing for a name that is
// not a bare file name or a page that is nowhere.
std::optional<QString> findPage(const QString& fileName);

// Finds a page and reads it. A page that is missing or unreadable gives a document holding a
// French message that names the file, so the view always has something to show. Sized for the
// screen, or at the given scale (1 on paper).
std::unique_ptr<QTextDocument> openPage(const QString& fileName,
                                        std::optional<double> scale = std::nullopt);

}  // namespace toolkit
