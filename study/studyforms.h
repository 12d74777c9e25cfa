// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {
class WindowRegistry;
}

namespace study {

// Adds the six figure studies exemple1p to exemple6p.
void registerStudyForms(app::WindowRegistry& registry);

}  // namespace study
