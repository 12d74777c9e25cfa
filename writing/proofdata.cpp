// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/proofdata.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <limits>
#include <memory>

#include "toolkit/layout.h"
#include "toolkit/storedjson.h"

namespace writing {
namespace {

// Turns the "proof" object of a window file into a ProofData and keeps one result per window name.
// parseProofData starts from raw JSON, storedProof from the window's stored file; both go through
// proofDataOf, which stops at the first fault and puts its reason in error. Slots, sources and the
// count pass through wholeNumber, so each is a whole number from 0 to 32767.
std::optional<int> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (d != double(int(d)) || d < 0 || d > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return int(d);
}

std::optional<ProofData> proofDataOf(const QJsonObject& file, QString* error) {
    auto refuse = [error](const QString& reason) -> std::optional<ProofData> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const QJsonValue proofValue = file.value(QLatin1String("proof"));
    if (!proofValue.isObject())
        return refuse(QStringLiteral("\"proof\" is missing"));
    const QJsonObject proof = proofValue.toObject();

    ProofData data;
    // A missing "slots" becomes an empty object here, and is refused below for want of an array
    // name.
    const QJsonObject slots = proof.value(QLatin1String("slots")).toObject();
    data.slotArray = slots.value(QLatin1String("array")).toString();
    const auto count = wholeNumber(slots.value(QLatin1String("count")));
    if (data.slotArray.isEmpty() || !count || *count == 0)
        return refuse(QStringLiteral("\"slots\" needs an array and a count"));
    data.slotCount = *count;
    data.sourceArray = proof.value(QLatin1String("sourceArray")).toString();
    if (data.sourceArray.isEmpty())
        return refuse(QStringLiteral("\"sourceArray\" is missing"));

    const QJsonValue key = proof.value(QLatin1String("answerKey"));
    if (!key.isArray())
        return refuse(QStringLiteral("\"answerKey\" is missing"));
    for (const QJsonValue& rowValue : key.toArray()) {
        const QJsonObject row = rowValue.toObject();
        const auto slot = wholeNumber(row.value(QLatin1String("slot")));
        const auto source = wholeNumber(row.value(QLatin1String("source")));
        // With a count of 5, slot 4 is the last one accepted. The source has no such bound here;
        // verify() passes over a row whose box it does not find.
        if (!slot || !source || *slot >= data.slotCount)
            return refuse(QStringLiteral("an answer key row names no slot or no source"));
        data.answerKey.push_back({*slot, *source});
    }
    return data;
}

}  // namespace

std::optional<ProofData> parseProofData(const QByteArray& json, QString* error) {
    const std::optional<QJsonObject> file = toolkit::parseJsonObject(json, error);
    return file ? proofDataOf(*file, error) : std::nullopt;
}

const ProofData* storedProof(const QString& windowName) {
    // The hash may move its entries as it grows, but each ProofData stays at its own address, so a
    // form can hold on to the plain pointer it was given.
    static QHash<QString, std::shared_ptr<const ProofData>> cache;
    if (auto it = cache.constFind(windowName); it != cache.constEnd())
        return it->get();
    std::shared_ptr<const ProofData> proof;
    // The proof is kept in the window's file, read once with its layout.
    QString error = QStringLiteral("missing");
    const QJsonObject file = toolkit::storedWindowFile(windowName);
    if (file.isEmpty())
        error = QStringLiteral("the window has no stored layout");
    else if (auto parsed = proofDataOf(file, &error))
        proof = std::make_shared<const ProofData>(std::move(*parsed));
    if (!proof)
        toolkit::warnUnreadable(QStringLiteral("proof of %1").arg(windowName), error);
    // A null result is kept too: a window without a readable proof is looked up and warned about
    // once, not at each call.
    cache.insert(windowName, proof);
    return proof.get();
}

}  // namespace writing
