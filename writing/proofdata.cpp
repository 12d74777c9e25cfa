// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/proofdata.h"
#include "toolkit/storedjson.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <limits>
#include <memory>

#include "toolkit/layout.h"
#include "toolkit/logging.h"

namespace writing {
namespace {

std::optional<int> wholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (d != double(int(d)) || d < 0 || d > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return int(d);
}

}  // namespace

std::optional<ProofData> parseProofData(const QByteArray& json, QString* error) {
    auto refuse = [error](const QString& reason) -> std::optional<ProofData> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QString reason;
    const std::optional<QJsonObject> file = toolkit::parseJsonObject(json, &reason);
    if (!file)
        return refuse(reason);
    const QJsonValue proofValue = file->value(QLatin1String("proof"));
    if (!proofValue.isObject())
        return refuse(QStringLiteral("\"proof\" is missing"));
    const QJsonObject proof = proofValue.toObject();

    ProofData data;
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
        if (!slot || !source || *slot >= data.slotCount)
            return refuse(QStringLiteral("an answer key row names no slot or no source"));
        data.answerKey.push_back({*slot, *source});
    }
    return data;
}

const ProofData* storedProof(const QString& windowName) {
    static QHash<QString, std::shared_ptr<const ProofData>> cache;
    if (auto it = cache.constFind(windowName); it != cache.constEnd())
        return it->get();
    std::shared_ptr<const ProofData> proof;
    QFile file(toolkit::layoutResourcePath(windowName));
    if (file.open(QIODevice::ReadOnly)) {
        QString error;
        if (auto parsed = parseProofData(file.readAll(), &error))
            proof = std::make_shared<const ProofData>(std::move(*parsed));
        else
            qCWarning(toolkit::lcContent, "proof of %s: %s", qUtf8Printable(windowName),
                      qUtf8Printable(error));
    }
    cache.insert(windowName, proof);
    return proof.get();
}

}  // namespace writing
