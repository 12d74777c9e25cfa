// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chain.h"

#include <stdexcept>

#include "app/catalogue.h"
#include "app/form.h"

namespace app {
// Answers questions about examples' activities from the program's catalogue, and moves a Navigator
// along them. An example's number and an activity lead to its row of windows, which settles what
// to open, what to unload first and where the companion stands. A window's name leads back to its
// example and activity, and from there to the windows shown with it or after it.
std::span<const ExampleChain> exampleChains() {
    return catalogue().chains();
}

// Numbers run from 1; any other throws here, and so in each function that goes through this one.
// The reference stays valid because the catalogue is a constant static.
const ActivityWindows& activityWindows(int example, Activity activity) {
    const Example* found = catalogue().example(example);
    if (!found)
        throw std::out_of_range("no such example");
    return found->chain[activity];
}

// The place comes from the catalogue and the size from the companion's stored layout; without a
// companion or a layout the rectangle is null.
QRectF companionGeometry(int example, Activity activity) {
    const ActivityWindows& windows = activityWindows(example, activity);
    const toolkit::WindowLayout* companion =
        windows.companion.isEmpty() ? nullptr : toolkit::storedLayout(windows.companion.toString());
    return companion ? QRectF(windows.companionTopLeft, companion->geometry.size()) : QRectF();
}

QString entryWindow(int example, Activity activity) {
    const ActivityWindows& windows = activityWindows(example, activity);
    return (windows.entry == Entry::Companion ? windows.companion : windows.window).toString();
}

std::optional<Activity> nextActivity(Activity activity) {
    switch (activity) {
        case Activity::Study:
            return Activity::Diagram;
        case Activity::Diagram:
            return Activity::Writing;
        case Activity::Writing:
            return Activity::WrapUp;
        case Activity::WrapUp:
            return std::nullopt;
    }
    return std::nullopt;
}

void continueFrom(Navigator& navigator, int example, Activity activity) {
    const ActivityWindows& here = activityWindows(example, activity);
    QStringView order[] = {here.window, here.companion};
    // Unloading goes window then companion unless the row asks for the reverse.
    if (here.leave == Leave::CompanionFirst)
        std::swap(order[0], order[1]);
    // A study has no companion, so its empty name is passed over.
    for (QStringView window : order)
        if (!window.isEmpty())
            navigator.unload(window.toString());
    // After the wrap-up nothing follows: its windows are unloaded and none is shown.
    if (const std::optional<Activity> next = nextActivity(activity))
        navigator.show(entryWindow(example, *next));
}

namespace {

struct Place {
    int example = 0;
    Activity activity = Activity::Study;
};

std::optional<Place> placeOf(const QString& window) {
    const Example* example = catalogue().exampleOf(window);
    if (!example)
        return std::nullopt;
    for (Activity activity :
         {Activity::Study, Activity::Diagram, Activity::Writing, Activity::WrapUp}) {
        const ActivityWindows& windows = example->chain[activity];
        if (windows.window == window || windows.companion == window)
            return Place{example->number, activity};
    }
    return std::nullopt;
}

QStringList pairOf(int example, Activity activity) {
    const ActivityWindows& windows = activityWindows(example, activity);
    QStringList pair{windows.window.toString()};
    if (!windows.companion.isEmpty())
        pair << windows.companion.toString();
    return pair;
}

}  // namespace

// A window of no example stands alone in its list.
QStringList windowsShownWith(const QString& window) {
    const std::optional<Place> place = placeOf(window);
    return place ? pairOf(place->example, place->activity) : QStringList{window};
}

QStringList windowsShownAfter(const QString& window) {
    const std::optional<Place> place = placeOf(window);
    if (!place)
        return {};
    QStringList after;
    if (const std::optional<Activity> next = nextActivity(place->activity))
        after << pairOf(place->example, *next);
    // From a study, the list is the diagram's window and companion, then the study's own window.
    if (place->activity == Activity::Study)
        after << pairOf(place->example, Activity::Study);
    return after;
}

}  // namespace app
