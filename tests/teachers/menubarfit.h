// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QMenuBar>
#include <QStringList>

// What of a menu bar does not stand whole on its one line: an entry put behind the bar's
// extension button, one over the entry before it, one past the bar's right edge or on a line
// below. Empty when every entry fits.
inline QStringList entriesThatDoNotFit(const QMenuBar& bar) {
    QStringList wrong;
    int right = -1;
    for (QAction* action : bar.actions()) {
        if (!action->isVisible())
            continue;
        const QRect at = bar.actionGeometry(action);
        if (!at.isValid() || at.isEmpty())
            wrong << action->text() + QStringLiteral(": not on the bar");
        else if (at.top() != 0)
            wrong << action->text() + QStringLiteral(": on a line below");
        else if (at.left() <= right)
            wrong << action->text() + QStringLiteral(": over the entry before it");
        else if (at.right() >= bar.width())
            wrong << action->text() + QStringLiteral(": past the bar's right edge");
        right = std::max(right, at.right());
    }
    return wrong;
}
