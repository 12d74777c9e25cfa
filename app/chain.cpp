// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chain.h"

#include <stdexcept>

#include "app/form.h"

namespace app {
namespace {

// Every companion's top edge, in twips.
constexpr double kTop = 300;

// Per example: the study, the diagram, the proof writing and the wrap-up page. The study has no
// companion; the menu enters a diagram and a proof by their companion, whose Load shows them.
constexpr ExampleChain kChains[] = {
    {1,
     {{{u"exemple1p"},
       {u"exemple1sch", u"figure1sch", {4800, kTop}, Entry::Companion, Leave::CompanionFirst},
       {u"exemple1", u"figure1", {4800, kTop}, Entry::Companion, Leave::WindowFirst},
       {u"exemple1s", u"figure1s", {5200, kTop}, Entry::Window, Leave::CompanionFirst}}}},
    {2,
     {{{u"exemple2p"},
       {u"exemple2sch", u"figure2sch", {4800, kTop}, Entry::Companion, Leave::CompanionFirst},
       {u"exemple2", u"figure2", {4800, kTop}, Entry::Companion, Leave::WindowFirst},
       {u"exemple2s", u"figure2s", {5200, kTop}, Entry::Window, Leave::WindowFirst}}}},
    {3,
     {{{u"exemple3p"},
       {u"exemple3sch", u"figure3sch", {5550, kTop}, Entry::Companion, Leave::CompanionFirst},
       {u"exemple3", u"figure3", {5000, kTop}, Entry::Companion, Leave::WindowFirst},
       {u"exemple3s", u"figure3s", {5200, kTop}, Entry::Window, Leave::CompanionFirst}}}},
    {4,
     {{{u"exemple4p"},
       {u"exemple4sch", u"figure4sch", {5100, kTop}, Entry::Companion, Leave::CompanionFirst},
       {u"exemple4", u"figure4", {5045, kTop}, Entry::Companion, Leave::WindowFirst},
       {u"exemple4s", u"figure4s", {5200, kTop}, Entry::Window, Leave::CompanionFirst}}}},
    {5,
     {{{u"exemple5p"},
       {u"exemple5sch", u"figure5sch", {4800, kTop}, Entry::Companion, Leave::WindowFirst},
       {u"exemple5", u"figure5", {4800, kTop}, Entry::Companion, Leave::WindowFirst},
       {u"exemple5s", u"figure5s", {4800, kTop}, Entry::Window, Leave::CompanionFirst}}}},
    {6,
     {{{u"exemple6p"},
       {u"exemple6sch", u"figure6sch", {4800, kTop}, Entry::Companion, Leave::WindowFirst},
       {u"exemple6", u"figure6", {4800, kTop}, Entry::Companion, Leave::WindowFirst},
       {u"exemple6s", u"figure6s", {5200, kTop}, Entry::Window, Leave::CompanionFirst}}}},
};

}  // namespace

std::span<const ExampleChain> exampleChains() {
    return kChains;
}

const ActivityWindows& activityWindows(int example, Activity activity) {
    if (example < 1 || std::size_t(example) > std::size(kChains))
        throw std::out_of_range("no such example");
    return kChains[example - 1][activity];
}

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
    if (here.leave == Leave::CompanionFirst)
        std::swap(order[0], order[1]);
    for (QStringView window : order)
        if (!window.isEmpty())
            navigator.unload(window.toString());
    if (const std::optional<Activity> next = nextActivity(activity))
        navigator.show(entryWindow(example, *next));
}

}  // namespace app
