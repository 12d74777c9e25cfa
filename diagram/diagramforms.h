// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {
class WindowRegistry;
}

namespace diagram {

// Adds the six proof diagrams exemple1sch to exemple6sch.
void registerDiagramForms(app::WindowRegistry& registry);

}  // namespace diagram
