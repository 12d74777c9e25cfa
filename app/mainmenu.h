// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/form.h"

namespace app {

// The main menu "SOMMAIRE": the title picture over the whole screen and the menu bar, each of
// whose entries shows one window.
class MainMenuForm : public Form {
public:
    static constexpr const char* kName = "sommairedémo";
    MainMenuForm() : Form(QString::fromUtf8(kName), roles::kMainMenu) {}

    const toolkit::WindowLayout* layout() const override;
    void onLoad() override;
    void onMenuClick(const toolkit::MenuEntryLayout& entry) override;
};

// The main menu's stored layout with, where it keeps their place ("examples": an entry named
// kCatalogueEntriesPlace), one sub-menu per example of the catalogue, in its order: the example's
// activities, each entry showing the window its chain enters the activity by. Null when the menu
// has no stored layout.
inline constexpr QStringView kCatalogueEntriesPlace = u"menuexemples";
const toolkit::WindowLayout* mainMenuLayout();

}  // namespace app
