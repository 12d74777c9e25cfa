// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>
#include <span>

namespace app {

class Navigator;

// The four activities of an example, in the order CONTINUER leads through them.
enum class Activity { Study, Diagram, Writing, WrapUp };

// Which of an activity's windows the main menu and the CONTINUER before it show: a companion's
// Load shows its activity window in turn.
enum class Entry { Window, Companion };

// Which of an activity's two windows its CONTINUER unloads first; the order shows in the
// windows' Unload handlers.
enum class Leave { WindowFirst, CompanionFirst };

// One activity of an example: its window, the companion figure window that stands beside it
// (none for a study) and where the companion goes, in twips on the design screen.
struct ActivityWindows {
    QStringView window;
    QStringView companion = {};
    QPointF companionTopLeft = {};
    Entry entry = Entry::Window;
    Leave leave = Leave::WindowFirst;
};

struct ExampleChain {
    int example = 0;
    std::array<ActivityWindows, 4> activities;  // by Activity

    const ActivityWindows& operator[](Activity activity) const {
        return activities[std::size_t(activity)];
    }
};

// The examples of the catalogue, in menu order; an example is its place there, from 1.
std::span<const ExampleChain> exampleChains();
const ActivityWindows& activityWindows(int example, Activity activity);

// Where an activity's companion stands, in twips on the design screen, at its stored size;
// empty for an activity without one.
QRectF companionGeometry(int example, Activity activity);

// The window that the menu and the CONTINUER before this activity show.
QString entryWindow(int example, Activity activity);
std::optional<Activity> nextActivity(Activity activity);

// CONTINUER: the activity's windows are unloaded in their order, and the next activity, if there
// is one, is entered.
void continueFrom(Navigator& navigator, int example, Activity activity);

// The windows that come up together when one of them is shown: an activity's window and its
// companion (either one's Load or Activate shows the other); the window alone for one of no
// activity.
QStringList windowsShownWith(const QString& window);
// The windows that a click in an activity's window can show next, most likely first: the next
// activity's pair (CONTINUER), then, for a study, its own window again (REFAIRE reloads it).
QStringList windowsShownAfter(const QString& window);

}  // namespace app
