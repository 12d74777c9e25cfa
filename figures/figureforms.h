// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {
class WindowRegistry;
}

namespace figures {

// Adds the companion figures of every example of the catalogue.
void registerFigureForms(app::WindowRegistry& registry);

}  // namespace figures
