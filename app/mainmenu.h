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

    void onLoad() override;
    void onMenuClick(const toolkit::MenuEntryLayout& entry) override;
};

}  // namespace app
