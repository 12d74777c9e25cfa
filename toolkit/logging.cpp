// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/logging.h"

namespace toolkit {

// Defines the log categories, and puts in front of the message handler already installed a filter
// that swallows one known Qt warning.
Q_LOGGING_CATEGORY(lcContent, "pasapas.content")
Q_LOGGING_CATEGORY(lcWindows, "pasapas.windows")

namespace {

QtMessageHandler g_next = nullptr;

void filterQtNoise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && isQtNoise(message))
        return;
    if (g_next)
        g_next(type, context, message);
}

}  // namespace

bool isQtNoise(const QString& message) {
    return message.startsWith(QLatin1String("QAccessibleTable::child: Invalid index"));
}

void installQtNoiseFilter() {
    // The static's initialiser runs only once: a second installation would make g_next the filter
    // itself, which would then call itself without end.
    static const bool installed = (g_next = qInstallMessageHandler(filterQtNoise), true);
    Q_UNUSED(installed);
}

}  // namespace toolkit
