// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/units.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <optional>

namespace toolkit {
namespace {

std::optional<double> g_factor;

double computeFactor() {
    bool ok = false;
    const double forced = qEnvironmentVariable("PASAPAS_SCALE").toDouble(&ok);
    if (ok && std::isfinite(forced) && forced > 0.0)
        return forced;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    const QSize size = screen->size();
    const double fit = std::min(size.width() / double(kDesignScreenWidth),
                                size.height() / double(kDesignScreenHeight));
    return std::max(1.0, fit);
}

QSize screenPixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(kDesignScreenWidth, kDesignScreenHeight);
}

}  // namespace

double scaleFactor() {
    if (!g_factor)
        g_factor = computeFactor();
    return *g_factor;
}

void setScaleFactor(double factor) {
    g_factor = (std::isfinite(factor) && factor > 0.0) ? factor : 1.0;
}

void resetScaleFactor() {
    g_factor.reset();
}

int twipsToPixels(double twips) {
    return int(std::lround(twips * scaleFactor() / kTwipsPerDesignPixel));
}

QPoint twipsToPixels(QPointF twips) {
    return {twipsToPixels(twips.x()), twipsToPixels(twips.y())};
}

QSize twipsToPixels(QSizeF twips) {
    return {twipsToPixels(twips.width()), twipsToPixels(twips.height())};
}

QRect twipsToPixels(const QRectF& twips) {
    // Edges are rounded, not the size, so that controls stored edge to edge stay edge to edge.
    const QPoint topLeft = twipsToPixels(twips.topLeft());
    const QPoint bottomRight = twipsToPixels(twips.bottomRight());
    return {topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())};
}

double pixelsToTwips(double pixels) {
    return pixels * kTwipsPerDesignPixel / scaleFactor();
}

int screenWidthTwips() {
    return int(std::lround(pixelsToTwips(screenPixels().width())));
}

int screenHeightTwips() {
    return int(std::lround(pixelsToTwips(screenPixels().height())));
}

}  // namespace toolkit
