// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {
class WindowRegistry;
}

namespace program {

// Gives the registry the forms of all 45 windows.
void registerAllForms(app::WindowRegistry& registry);

// The name of the window that the program opens first.
const char* startWindow();

}  // namespace program
