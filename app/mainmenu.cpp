// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainmenu.h"

#include "toolkit/units.h"

namespace app {

void MainMenuForm::onLoad() {
    const double width = toolkit::screenWidthTwips();
    const double height = toolkit::screenHeightTwips();
    // The whole screen, the title picture over all of it.
    window()->setGeometryTwips({0, 0, width, height});
    if (QWidget* picture = control(roles::kTitlePicture))
        window()->setControlGeometry(picture, {0, 0, width, height});
}

void MainMenuForm::onMenuClick(const toolkit::MenuEntryLayout& entry) {
    if (!entry.shows.isEmpty())
        show(entry.shows);
}

}  // namespace app
