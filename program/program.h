// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {
class WindowRegistry;
}

namespace program {

// Finds the teachers' examples in the data folders and hands them to the catalogue, so that the
// menu has them after the shipped ones: called once, before the catalogue is first asked for
// (before registerAllForms). What it leaves out is said on standard error, one French line each.
void useTeacherExamples();

// Gives the registry the forms of all 45 windows.
void registerAllForms(app::WindowRegistry& registry);

// The name of the window that the program opens first.
const char* startWindow();

}  // namespace program
