// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// How a proof-writing window is made: which boxes are the lines of the proof, which are the
// sentences to place, and the answer key. Stored beside the window's layout, in the same file.
namespace writing {

struct AnswerRow {
    int slot = 0;    // index in the slot array
    int source = 0;  // index, in the source array, of the sentence whose Tag the line must carry
};

struct ProofData {
    QString slotArray;
    int slotCount = 0;  // the slots are indices 0 to slotCount - 1, in proof order
    QString sourceArray;
    std::vector<AnswerRow> answerKey;  // in the order the verification tests them
};

// Reads the "proof" object of a window file; nothing, with the reason in error, when it is
// missing or malformed.
std::optional<ProofData> parseProofData(const QByteArray& json, QString* error = nullptr);

// The proof of the window with this name, from the program's content; null if there is none.
// Read once and kept.
const ProofData* storedProof(const QString& windowName);

}  // namespace writing
