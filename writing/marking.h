// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The marking of a proof: what a press of VERIFIER tells the pupil, from the number of lines that
// are right and the number of presses since the last complete proof. No widget here.
namespace writing {

struct Verdict {
    QString message;
    std::optional<int> mark;  // out of 20, once every line of the proof is right
};

// 20 at the first verification, 2 points less for each further one, never below 0.
int markOutOf20(int verifications);

Verdict verdictFor(int wellPlaced, int lineCount, int verifications);

// A count as the messages show it: with a leading blank when it is not negative (" 3").
QString shownNumber(int value);

// The window's counters are 16-bit; a count that reaches the limit stays there.
qint16 countOneMore(qint16 count);

}  // namespace writing
