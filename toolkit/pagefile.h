#pragma once

#include <QString>
#include <QTextDocument>
#include <memory>

namespace toolkit {

// Finds a page by its bare file name (the current folder, then beside the executable, then the
// installed data folder) and reads it. A page that is missing or unreadable gives a document
// holding a French message that names the file, so the view always has something to show.
std::unique_ptr<QTextDocument> openPage(const QString& fileName);

}  // namespace toolkit
