// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace toolkit {

// The desktop's style with its own measures (scroll bars, menus, check marks, frames, margins)
// grown with the program's scale, so that they keep their proportion to the scaled text. At
// scale 1 it is the desktop's style as it is.
class ScaledStyle : public QProxyStyle {
public:
    // baseName: the style it grows ("fusion"); the application's when empty.
    explicit ScaledStyle(const QString& baseName = {});

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};

// Gives the whole application the scaled style once, when the program is scaled.
void installScaledStyle();

}  // namespace toolkit
