// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/units.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace toolkit {
namespace {

// Converts between stored twips and screen pixels through one factor, cached here. The first call
// of scaleFactor fills the cache from the environment setting or, failing that, the primary
// screen; setScaleFactor replaces it and resetScaleFactor empties it. Conversions read the factor
// at each call, so pixels worked out earlier do not follow a change.
std::optional<double> g_factor;

double computeFactor() {
    QString complaint;
    if (const auto forced = forcedScale(qEnvironmentVariable("PASAPAS_SCALE"), &complaint))
        return *forced;
    if (!complaint.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(complaint));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // scaleFactor caches this fallback too: a screen that appears later counts only after a reset.
    if (!screen)
        return 1.0;
    const QSize size = screen->size();
    const double fit = std::min(size.width() / double(kDesignScreenWidth),
                                size.height() / double(kDesignScreenHeight));
    // A 1920 x 1080 screen gives min(2.4, 1.8) = 1.8; 640 x 480 gives 0.8, raised to 1.
    return std::clamp(fit, 1.0, kMaxScale);
}

QSize screenPixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(kDesignScreenWidth, kDesignScreenHeight);
}

}  // namespace

// An empty setting leaves *complaint untouched, which is how computeFactor tells it from a bad
// one.
std::optional<double> forcedScale(const QString& setting, QString* complaint) {
    // A French decimal comma is read as the point.
    const QString text = setting.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double factor = text.toDouble(&ok);
    if (ok && std::isfinite(factor) && factor >= kMinScale && factor <= kMaxScale)
        return factor;
    if (complaint)
        *complaint = QStringLiteral(
                         "PASAPAS_SCALE vaut « %1 » : l'échelle doit être un nombre "
                         "entre %2 et %3 ; l'échelle de l'écran est prise.")
                         .arg(setting, QString::number(kMinScale).replace('.', ','),
                              QString::number(kMaxScale));
    return std::nullopt;
}

double scaleFactor() {
    if (!g_factor)
        g_factor = computeFactor();
    return *g_factor;
}

void setScaleFactor(double factor) {
    // The kMinScale and kMaxScale bounds are not applied here.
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
    // At scale 1, left 10 and width 20 give edges 1 and 2, so the width is 1 and a neighbour
    // stored at 30 starts at 2.
    return {topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())};
}

double pixelsToTwips(double pixels) {
    return pixels * kTwipsPerDesignPixel / scaleFactor();
}

int screenWidthTwips() {
    // 1920 pixels at factor 1.8 give 16000 twips, wider than the design screen's 12000.
    return int(std::lround(pixelsToTwips(screenPixels().width())));
}

int screenHeightTwips() {
    return int(std::lround(pixelsToTwips(screenPixels().height())));
}

}  // namespace toolkit
