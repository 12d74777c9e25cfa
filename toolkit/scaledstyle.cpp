// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/scaledstyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <cmath>

#include "toolkit/units.h"

namespace toolkit {
namespace {

QString baseStyleName() {
    // Taken before the scaled style replaces the application's.
    static const QString name = QApplication::style()->name();
    return name;
}

int scaled(int pixels) {
    return int(std::lround(pixels * scaleFactor()));
}

}  // namespace

ScaledStyle::ScaledStyle(const QString& baseName)
    : QProxyStyle(QStyleFactory::create(baseName.isEmpty() ? baseStyleName() : baseName)) {}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
        case PM_ScrollBarExtent:
        case PM_ScrollBarSliderMin:
        case PM_MenuBarItemSpacing:
        case PM_MenuBarHMargin:
        case PM_MenuBarVMargin:
        case PM_MenuBarPanelWidth:
        case PM_MenuHMargin:
        case PM_MenuVMargin:
        case PM_MenuPanelWidth:
        case PM_MenuScrollerHeight:
        case PM_SubMenuOverlap:
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_FocusFrameHMargin:
        case PM_FocusFrameVMargin:
        case PM_DefaultFrameWidth:
        case PM_ButtonMargin:
        case PM_SmallIconSize:
        case PM_ListViewIconSize:
        case PM_HeaderMargin:
        case PM_LayoutLeftMargin:
        case PM_LayoutTopMargin:
        case PM_LayoutRightMargin:
        case PM_LayoutBottomMargin:
        case PM_LayoutHorizontalSpacing:
        case PM_LayoutVerticalSpacing:
            return base > 0 ? scaled(base) : base;
        default:
            return base;
    }
}

QSize ScaledStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                    const QSize& size, const QWidget* widget) const {
    QSize grown = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if ((type != CT_MenuItem && type != CT_MenuBarItem) || !item ||
        item->menuItemType == QStyleOptionMenuItem::Separator || scaleFactor() <= 1.0)
        return grown;
    // Around an entry's text (the size given) the base style adds pixels of its own, for its
    // check column, its arrow and its margins, as on a screen of scale 1: grown as the text has
    // grown, the whole entry keeps the text's proportions, and the base style, which draws the
    // text in what is left once its own pixels are taken, never elides it. Never shrunk: the
    // base style counts on its pixels when it draws.
    grown.setWidth(size.width() + scaled(grown.width() - size.width()));
    return grown;
}

void installScaledStyle() {
    static bool installed = false;
    if (installed || scaleFactor() == 1.0)
        return;
    installed = true;
    baseStyleName();
    QApplication::setStyle(new ScaledStyle);
}

}  // namespace toolkit
