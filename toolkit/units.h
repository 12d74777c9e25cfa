// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// The layouts were drawn in twips on an 800 x 600 screen. Everything stored stays in those design
// units; only this file knows how big a design pixel is on the screen of today.
namespace toolkit {

inline constexpr int kTwipsPerDesignPixel = 15;
inline constexpr int kDesignScreenWidth = 800;
inline constexpr int kDesignScreenHeight = 600;
// The title bar above a maximised window's client area on that screen (19 design pixels): the
// stored screen positions of companions and bottom controls allow for it.
inline constexpr int kDesignTitleBarTwips = 285;

// How many device-independent pixels one design pixel takes. Computed once from the primary
// screen (min(width / 800, height / 600), never below 1) unless the PASAPAS_SCALE environment
// variable or setScaleFactor() forces another value.
double scaleFactor();
// The factors a screen can use: below, the windows are too small to read; above, their pictures
// take gigabytes and the painter fails.
inline constexpr double kMinScale = 0.5;
inline constexpr double kMaxScale = 8.0;
// The factor PASAPAS_SCALE forces: none when it is unset or empty, and none with a French
// complaint for the standard error when it is not a number within those bounds.
std::optional<double> forcedScale(const QString& setting, QString* complaint);
void setScaleFactor(double factor);
// Forgets a forced or computed factor so that the next call computes it again.
void resetScaleFactor();

// Twips to screen pixels and back, through the scale factor.
int twipsToPixels(double twips);
QPoint twipsToPixels(QPointF twips);
QSize twipsToPixels(QSizeF twips);
QRect twipsToPixels(const QRectF& twips);
double pixelsToTwips(double pixels);

// The screen's size in design twips: what the program's handlers read as the Screen size.
int screenWidthTwips();
int screenHeightTwips();

}  // namespace toolkit
