// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/form.h"

namespace app {

struct Example;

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

// The main menu's stored layout with the catalogue's examples in it, each a sub-menu of its
// activities, each entry showing the window its chain enters the activity by. The shipped
// examples stand where the stored menu keeps their place (an entry named
// kCatalogueEntriesPlace), in the catalogue's order. The teachers' examples go in the stored
// entry kOtherExamplesPlace ("AUTRES EXEMPLES"), which is left out while there are none; with
// it on the bar, the shipped examples written in the author's form go first in it, since the
// bar at 800 × 600 holds the others' menu beside the six stored ones and no more. Made again
// when an example is left out; null when the menu has no stored layout.
inline constexpr QStringView kCatalogueEntriesPlace = u"menuexemples";
inline constexpr QStringView kOtherExamplesPlace = u"menuautresexemples";
const toolkit::WindowLayout* mainMenuLayout();

// The teachers' examples the menu offers, in its order, once those left out are gone.
std::vector<const Example*> teachersExamplesInMenu();

// Takes a teacher's example out of the menu, from the open main menu too (its check found it
// wrong, and said so).
void leaveOutOfMenu(const Example& example);

// Checks every teacher's example not checked yet, now; each one wrong is left out of the menu
// with its French line on standard error. The menu does it at idle once it is shown, one
// example at a time, and at once when the pupil opens "AUTRES EXEMPLES" before then.
void checkTeachersExamples();

}  // namespace app
