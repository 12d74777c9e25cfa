// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/storedcolor.h"

namespace toolkit {

// Turns stored hexadecimal text into an opaque colour, or into nothing when its frame or digits do
// not fit.
std::optional<QColor> parseStoredColor(QStringView stored) {
    if (stored.size() < 4 || !stored.startsWith(u"&H", Qt::CaseInsensitive) ||
        !stored.endsWith(u'&'))
        return std::nullopt;
    const QStringView hex = stored.mid(2, stored.size() - 3);
    if (hex.isEmpty() || hex.size() > 8)
        return std::nullopt;
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Red is the lowest byte: "&H00FF8000&" gives red 0, green 128, blue 255.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

}  // namespace toolkit
