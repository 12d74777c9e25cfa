// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace toolkit {

// A stored file of content (a layout, links, hints, a proof, an example) is one JSON object: the
// object, or none with the parser's reason in *error.
std::optional<QJsonObject> parseJsonObject(const QByteArray& json, QString* error);

// The one way to read a stored file of content: the object, or none with the reason in *error
// ("missing" when there is no such file).
std::optional<QJsonObject> readJsonObject(const QString& path, QString* error);

// The one warning for stored content that cannot be used as it is: "<what>: <why>", in the
// content category, so that every kind of file is reported alike.
void warnUnreadable(const QString& what, const QString& why);

}  // namespace toolkit
