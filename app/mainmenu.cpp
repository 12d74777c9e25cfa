// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainmenu.h"

#include "app/catalogue.h"
#include "toolkit/units.h"

namespace app {
namespace {

toolkit::MenuEntryLayout entryOf(const MenuCaption& menu, const QString& shows = {}) {
    return {menu.name, menu.caption, shows, menu.mnemonic, {}};
}

}  // namespace

const toolkit::WindowLayout* mainMenuLayout() {
    static const std::optional<toolkit::WindowLayout> composed =
        []() -> std::optional<toolkit::WindowLayout> {
        const toolkit::WindowLayout* stored =
            toolkit::storedLayout(QString::fromUtf8(MainMenuForm::kName));
        if (!stored)
            return std::nullopt;
        toolkit::WindowLayout layout = *stored;
        std::vector<toolkit::MenuEntryLayout> menu;
        for (toolkit::MenuEntryLayout& entry : layout.menu) {
            if (entry.name != kCatalogueEntriesPlace) {
                menu.push_back(std::move(entry));
                continue;
            }
            for (const auto& example : catalogue().examples()) {
                toolkit::MenuEntryLayout& sub = menu.emplace_back(entryOf(example->menu));
                for (Activity activity :
                     {Activity::Study, Activity::Diagram, Activity::Writing, Activity::WrapUp})
                    sub.entries.push_back(entryOf(example->activityMenus[std::size_t(activity)],
                                                  entryWindow(example->number, activity)));
            }
        }
        layout.menu = std::move(menu);
        return layout;
    }();
    return composed ? &*composed : nullptr;
}

const toolkit::WindowLayout* MainMenuForm::layout() const {
    return mainMenuLayout();
}

void MainMenuForm::onLoad() {
    // The one window the pupil cannot do without: never lost to a minimise.
    window()->setKeptInSight(true);
    const double width = toolkit::screenWidthTwips();
    const double height = toolkit::screenHeightTwips();
    // The whole screen, the title picture over all of it.
    window()->setGeometryTwips({0, 0, width, height});
    if (QWidget* picture = control(roles::kTitlePicture)) {
        window()->setControlGeometry(picture, {0, 0, width, height});
        // The screen is more than the window has under its title bar and menu bar: the picture
        // is stretched over the client area, so that none of it is cut off.
        window()->fillClientArea(picture);
    }
}

void MainMenuForm::onMenuClick(const toolkit::MenuEntryLayout& entry) {
    if (!entry.shows.isEmpty())
        show(entry.shows);
}

}  // namespace app
