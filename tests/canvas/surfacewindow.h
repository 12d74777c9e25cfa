// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "canvas/canvas.h"
#include "toolkit/units.h"

namespace canvastest {

inline const QColor kYellow(255, 255, 0);

// Yellow on black, in this unit, over a stored client area of this size.
inline canvas::CanvasSetup setupFor(toolkit::DrawingUnit unit, QSizeF storedTwips) {
    canvas::CanvasSetup setup;
    setup.unit = unit;
    setup.storedClientTwips = storedTwips;
    setup.backColor = Qt::black;
    setup.foreColor = kYellow;
    return setup;
}

// A window's client area with its surface over it, as the window model builds them.
struct Window {
    explicit Window(const canvas::CanvasSetup& setup) {
        client.resize(toolkit::twipsToPixels(setup.storedClientTwips));
        surface = new canvas::Canvas(setup, &client);
        surface->setGeometry(client.rect());
    }
    QWidget client;
    canvas::Canvas* surface = nullptr;
};

}  // namespace canvastest
