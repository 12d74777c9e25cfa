// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QStringView>
#include <optional>

namespace toolkit {

// Reads a colour written as the layouts store it, "&H00BBGGRR&" (blue, green, red bytes).
// Returns nothing for anything else, so that a bad layout never paints in a made-up colour.
std::optional<QColor> parseStoredColor(QStringView stored);

}  // namespace toolkit
