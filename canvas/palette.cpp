// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/palette.h"

#include <array>

namespace canvas {

// Looks colours up in a fixed table of sixteen; the three inks read the same table, so editing
// entry 9, 10 or 12 also recolours an ink.
QColor qbColor(int index) {
    static constexpr std::array<QRgb, 16> kPalette{
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255)};
    // Must come before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= int(kPalette.size()))
        return Qt::black;
    return QColor::fromRgb(kPalette[std::size_t(index)]);
}

QColor redInk() {
    return qbColor(12);
}

QColor greenInk() {
    return qbColor(10);
}

QColor blueInk() {
    return qbColor(9);
}

}  // namespace canvas
