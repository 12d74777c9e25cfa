// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/marking.h"

#include <limits>

namespace writing {

// Turns the counts of a verification into the mark and the French sentence for the pupil.
// verdictFor asks markOutOf20 for a mark only when the count placed equals the line count; its
// other verdicts carry none.
int markOutOf20(int verifications) {
    if (verifications <= 1)
        return 20;
    // 2 verifications give 18 and 11 give exactly 0; from 12 on the formula would go negative.
    if (verifications <= 11)
        return 22 - 2 * verifications;
    return 0;
}

QString shownNumber(int value) {
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

Verdict verdictFor(int wellPlaced, int lineCount, int verifications) {
    if (wellPlaced == lineCount) {
        const int mark = markOutOf20(verifications);
        const QString word = verifications == 1 ? QStringLiteral("   vérification:   ")
                                                : QStringLiteral("   vérifications:   ");
        return {QStringLiteral("Tous les textes ont été bien placés après ") +
                    shownNumber(verifications) + word + shownNumber(mark) +
                    QStringLiteral("  sur 20"),
                mark};
    }
    if (wellPlaced == 0)
        return {QStringLiteral("Aucun texte n'est bien placé"), std::nullopt};
    if (wellPlaced == 1)
        return {QStringLiteral(" 1 texte est bien placé"), std::nullopt};
    return {shownNumber(wellPlaced) + QStringLiteral("  textes bien placés "), std::nullopt};
}

qint16 countOneMore(qint16 count) {
    // Tested before adding, since 32767 + 1 does not fit in a qint16.
    return count == std::numeric_limits<qint16>::max() ? count : qint16(count + 1);
}

}  // namespace writing
