// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace toolkit {

// A stored file of content (a layout, links, hints, a proof) is one JSON object: the object, or
// none with the parser's reason in *error.
std::optional<QJsonObject> parseJsonObject(const QByteArray& json, QString* error);

}  // namespace toolkit
