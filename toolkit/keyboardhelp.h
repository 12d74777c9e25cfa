// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace toolkit {

class LiveWindow;

// The keys of a window, in French, from what it holds: its menus, boxes to carry, buttons,
// figure, companion; what the pupil hears and reads with F1.
QString keyboardHelpFor(LiveWindow& window);

// Shows that help over the window, until Escape, Enter or its button closes it.
void showKeyboardHelp(LiveWindow& window);

// The object name of the help's text, which screen readers read as a paragraph.
inline constexpr char kKeyboardHelpText[] = "keyboardHelpText";

// Said once in a run, when the first window opens, for a pupil who does not see the screen.
inline const QString kKeyboardHelpHint = QStringLiteral("F1 : aide au clavier");

}  // namespace toolkit
