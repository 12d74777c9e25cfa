// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/printsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace record {

namespace {

PrintSupport*& given() {
    static PrintSupport* support = nullptr;
    return support;
}

}  // namespace

void usePrintSupport(PrintSupport* support) {
    given() = support;
}

PrintSupport* loadPrintSupport(const QString& folder, QString* error) {
    QLibrary library(QDir(folder).filePath(QStringLiteral(PASAPAS_PRINTING_LIBRARY)));
    using Entry = PrintSupport* (*)();
    // Kept loaded to the end of the run: QLibrary unloads only when asked to.
    const auto entry = reinterpret_cast<Entry>(library.resolve(kPrintSupportEntry));
    if (!entry) {
        if (error)
            *error = library.errorString();
        return nullptr;
    }
    return entry();
}

PrintSupport* printSupport() {
    if (given())
        return given();
    static PrintSupport* const loaded = []() -> PrintSupport* {
        // Only the program's own folders: never one the environment or a page could name.
        const QDir here(QCoreApplication::applicationDirPath());
        QString error;
        for (const QString& folder :
             {here.path(), here.filePath(QStringLiteral(PASAPAS_PRINTING_FROM_PROGRAM))})
            if (PrintSupport* support = loadPrintSupport(folder, &error))
                return support;
        qWarning("Impression indisponible : %s", qUtf8Printable(error));
        return nullptr;
    }();
    return loaded;
}

}  // namespace record
