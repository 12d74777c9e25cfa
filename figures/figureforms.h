// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {
class WindowRegistry;
}

namespace figures {

// Adds the eighteen companion figure windows figure{n}, figure{n}sch and figure{n}s.
void registerFigureForms(app::WindowRegistry& registry);

}  // namespace figures
