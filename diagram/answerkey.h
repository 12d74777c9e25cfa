// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "toolkit/controls.h"

// The answer key of a proof diagram, stored beside its layout, and the matching of a dragged box
// against it. No widgets here: the diagram window reads its boxes and applies the result.
namespace diagram {

// A statement slot (a "?" box of Text5) and the grey box whose text belongs in it.
struct StatementRow {
    int slot = 0;
    int source = 0;
};

// A property slot (a "?" beside an arrow, Text6) and the property that justifies the step.
struct PropertyRow {
    int slot = 0;
    int source = 0;
    QString label;  // what the slot shows: "P1", "D2", ...
};

struct AnswerKey {
    QString sources = QStringLiteral("Text5");  // the control array that holds the grey boxes
    std::vector<StatementRow> statements;       // in the order in which they are tried
    std::vector<PropertyRow> properties;
};

// Reads the "answerKey" of a window file; an error names what is wrong.
std::optional<AnswerKey> parseAnswerKey(const QByteArray& windowJson, QString* error = nullptr);
std::optional<AnswerKey> parseAnswerKey(const QJsonObject& window, QString* error = nullptr);

// The key stored with this window; an empty key, which matches nothing, if there is none.
AnswerKey storedAnswerKey(const QString& windowName);

// How many boxes the diagram has to fill: its statement and property slots, each counted once.
std::size_t slotCount(const AnswerKey& key);

// What one successful match does to the diagram.
struct Match {
    toolkit::ControlId slot;
    QString text;                              // the slot's new text
    std::optional<toolkit::ControlId> hidden;  // a statement's source goes; a property stays
};

// The current text of the source box with this index; nothing if the window has no such box.
using SourceText = std::function<std::optional<QString>(int index)>;

// The matches of a box whose text is draggedText, held over target. Every row is tried in the
// key's order, each on its own: the dragged box is recognised by its text alone, compared
// exactly with the key source's text as it is now.
std::vector<Match> matchDrag(const AnswerKey& key, const toolkit::ControlId& target,
                             const QString& draggedText, const SourceText& sourceText);

}  // namespace diagram
