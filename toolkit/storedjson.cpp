// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/storedjson.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include "toolkit/logging.h"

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

std::optional<QJsonObject> readJsonObject(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("missing");
        return std::nullopt;
    }
    return parseJsonObject(file.readAll(), error);
}

void warnUnreadable(const QString& what, const QString& why) {
    qCWarning(lcContent, "%s: %s", qUtf8Printable(what), qUtf8Printable(why));
}

}  // namespace toolkit
