// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {
class WindowRegistry;
}

namespace writing {

// Adds the six proof-writing windows exemple1 to exemple6.
void registerWritingForms(app::WindowRegistry& registry);

}  // namespace writing
