// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

// How the program's own controls present themselves to a screen reader. Texts that only show
// something (labels, the message line, a line verified as right) are read as text even when the
// control is disabled; pictures and lines that only decorate say nothing.
namespace toolkit {

// Puts the program's accessible interfaces in place; once, before the first window is built.
void installAccessibility();

// Makes a screen reader say the new text of an announcing box once, without moving the focus.
void announce(QWidget* box);

// Makes a screen reader say this text once, for the window that the widget is in, without moving
// the focus: what the pupil's keys did (a box picked up, a box filled, the cross moved).
void announce(QWidget* inWindow, const QString& text);
// How many announcements have been made so far, and what the last one said.
int announcementCount();
QString lastAnnouncement();

// Sees every announcement as it is made, screen reader or not; for tests.
void setAnnouncementObserver(std::function<void(QWidget* box, const QString& text)> observer);

}  // namespace toolkit
