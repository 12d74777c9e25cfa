// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/answerkey.h"
#include "toolkit/storedjson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <set>

#include "toolkit/layout.h"

namespace diagram {
namespace {

// Reads the stored answer key of a proof diagram and finds which of its rows a dragged text
// satisfies. Both parseAnswerKey overloads end in the one that takes an object, which rejects the
// whole key at the first bad row; storedAnswerKey turns that failure into a warning and an empty
// key. matchDrag reads box texts through a callback and only returns matches, so applying them is
// left to the caller.
const QString kStatementSlots = QStringLiteral("Text5");
const QString kPropertySlots = QStringLiteral("Text6");

// Accepts whole, non-negative numbers only: 3 gives 3, while -1, a string or a missing key gives
// nothing. toInt returns 0 for a number that is not a whole int, so 2.5 is compared with 0 and
// refused.
std::optional<int> boxIndex(const QJsonObject& row, const char* key) {
    const QJsonValue v = row.value(QLatin1String(key));
    if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() != double(v.toInt()))
        return std::nullopt;
    return v.toInt();
}

}  // namespace

std::optional<AnswerKey> parseAnswerKey(const QByteArray& windowJson, QString* error) {
    const std::optional<QJsonObject> window = toolkit::parseJsonObject(windowJson, error);
    return window ? parseAnswerKey(*window, error) : std::nullopt;
}

std::optional<AnswerKey> parseAnswerKey(const QJsonObject& window, QString* error) {
    const auto failed = [error](const QString& message) -> std::optional<AnswerKey> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const QJsonValue stored = window.value(QLatin1String("answerKey"));
    if (!stored.isObject())
        return failed(QStringLiteral("\"answerKey\" is missing"));
    const QJsonObject o = stored.toObject();

    AnswerKey key;
    // Without "sources" the key keeps the default array name; a value that is present but empty or
    // not a string is an error, since toString makes both empty.
    if (o.contains(QLatin1String("sources"))) {
        key.sources = o.value(QLatin1String("sources")).toString();
        if (key.sources.isEmpty())
            return failed(QStringLiteral("\"sources\" is not a control name"));
    }
    // A missing list, or a value that is not an array, reads as an empty array and gives no rows
    // rather than an error.
    for (const QJsonValue& v : o.value(QLatin1String("statements")).toArray()) {
        const auto slot = boxIndex(v.toObject(), "slot");
        const auto source = boxIndex(v.toObject(), "source");
        if (!slot || !source)
            return failed(QStringLiteral("a statement row needs a slot and a source"));
        key.statements.push_back({*slot, *source});
    }
    for (const QJsonValue& v : o.value(QLatin1String("properties")).toArray()) {
        const QJsonObject row = v.toObject();
        const auto slot = boxIndex(row, "slot");
        const auto source = boxIndex(row, "source");
        const QString label = row.value(QLatin1String("label")).toString();
        if (!slot || !source || label.isEmpty())
            return failed(QStringLiteral("a property row needs a slot, a source and a label"));
        key.properties.push_back({*slot, *source, label});
    }
    return key;
}

AnswerKey storedAnswerKey(const QString& windowName) {
    // The file as read once for the window's layout.
    const QJsonObject window = toolkit::storedWindowFile(windowName);
    QString error = QStringLiteral("the window has no stored layout");
    if (!window.isEmpty()) {
        if (auto key = parseAnswerKey(window, &error))
            return *key;
    }
    toolkit::warnUnreadable(QStringLiteral("answer key of %1").arg(windowName), error);
    return {};
}

std::size_t slotCount(const AnswerKey& key) {
    // Sets, because several rows may share a slot: rows for slots 2, 2 and 5 count as two boxes.
    // Statements and properties are kept apart because the same index names a different box in
    // each array.
    std::set<int> statements, properties;
    for (const StatementRow& row : key.statements)
        statements.insert(row.slot);
    for (const PropertyRow& row : key.properties)
        properties.insert(row.slot);
    return statements.size() + properties.size();
}

std::vector<Match> matchDrag(const AnswerKey& key, const toolkit::ControlId& target,
                             const QString& draggedText, const SourceText& sourceText) {
    const auto holds = [&](int source) {
        const std::optional<QString> text = sourceText(source);
        // A source box that does not exist matches nothing, not even an empty dragged text.
        return text && *text == draggedText;
    };
    std::vector<Match> matches;
    if (target.name == kStatementSlots) {
        // The search goes on after a hit: two rows for the same slot whose sources bear the same
        // text give two matches, each with its own source to hide.
        for (const StatementRow& row : key.statements)
            if (row.slot == target.index && holds(row.source))
                matches.push_back({{kStatementSlots, row.slot},
                                   draggedText,
                                   toolkit::ControlId{key.sources, row.source}});
    } else if (target.name == kPropertySlots) {
        for (const PropertyRow& row : key.properties)
            if (row.slot == target.index && holds(row.source))
                matches.push_back({{kPropertySlots, row.slot}, row.label, std::nullopt});
    }
    return matches;
}

}  // namespace diagram
