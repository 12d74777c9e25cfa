// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {
class WindowRegistry;
}

namespace writing {

// Adds the proof-writing window of every example of the catalogue.
void registerWritingForms(app::WindowRegistry& registry);

}  // namespace writing
