// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {
class WindowRegistry;
}

namespace study {

// Adds the figure study of every example of the catalogue.
void registerStudyForms(app::WindowRegistry& registry);

}  // namespace study
