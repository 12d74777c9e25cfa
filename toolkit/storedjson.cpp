// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/storedjson.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace toolkit {

std::optional<QJsonObject> parseJsonObject(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                         ? parseError.errorString()
                         : QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    return doc.object();
}

}  // namespace toolkit
