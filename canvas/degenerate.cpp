// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/degenerate.h"

namespace canvas {

QString toString(const Check& check) {
    if (!check)
        return QStringLiteral("sound");
    return (QStringList{check->situation} + check->names).join(u' ');
}

std::optional<QString> explanation(const Degeneracy& degeneracy) {
    if (degeneracy.sentence.isEmpty())
        return std::nullopt;
    QString text = degeneracy.sentence;
    // From the last blank down, so that %1 never eats the start of %12.
    for (qsizetype k = degeneracy.names.size(); k >= 1; --k)
        text.replace(QLatin1Char('%') + QString::number(k), degeneracy.names[k - 1]);
    return text;
}

}  // namespace canvas
