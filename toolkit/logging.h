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

}  // namespace toolkit
