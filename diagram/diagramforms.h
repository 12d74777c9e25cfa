// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {
class WindowRegistry;
}

namespace diagram {

// Adds the proof diagram of every example of the catalogue.
void registerDiagramForms(app::WindowRegistry& registry);

}  // namespace diagram
