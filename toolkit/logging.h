// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// What the program reports, by category, so that one kind can be shown or hidden with
// QT_LOGGING_RULES ("pasapas.content.warning=false").
namespace toolkit {

// A stored file that the program cannot read as it needs it: a layout, an answer key, a proof.
Q_DECLARE_LOGGING_CATEGORY(lcContent)
// A window asked for that the program cannot show.
Q_DECLARE_LOGGING_CATEGORY(lcWindows)

// Drops the warnings Qt prints for what is no fault of the program: its accessibility bridge
// asks file lists for a row past their end on every read of the file dialog by a screen reader.
// Every other message goes on as before.
void installQtNoiseFilter();

// Whether a message of Qt's is one of those.
bool isQtNoise(const QString& message);

}  // namespace toolkit
