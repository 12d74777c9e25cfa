// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/hints.h"
#include "toolkit/storedjson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "toolkit/layout.h"
#include "toolkit/logging.h"

namespace diagram {

std::optional<std::vector<BoxHint>> parseHints(const QByteArray& json, QString* error) {
    const auto failed = [error](const QString& message) -> std::optional<std::vector<BoxHint>> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    QString reason;
    const std::optional<QJsonObject> file = toolkit::parseJsonObject(json, &reason);
    if (!file)
        return failed(reason);
    std::vector<BoxHint> hints;
    for (const QJsonValue& v : file->value(QLatin1String("hints")).toArray()) {
        const QJsonObject row = v.toObject();
        const QString control = row.value(QLatin1String("control")).toString();
        const QJsonValue index = row.value(QLatin1String("index"));
        const QString text = row.value(QLatin1String("hint")).toString();
        if (control.isEmpty() || !index.isDouble() || text.isEmpty())
            return failed(QStringLiteral("a hint needs a control, an index and a text"));
        hints.push_back({{control, index.toInt()}, text});
    }
    return hints;
}

std::vector<BoxHint> storedHints(const QString& windowName) {
    // A diagram's hints stand in its example's folder, beside the folder of its layout.
    QDir folder = QFileInfo(toolkit::layoutResourcePath(windowName)).dir();
    folder.cdUp();
    QFile file(folder.filePath(QStringLiteral("hints.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString error;
    if (auto hints = parseHints(file.readAll(), &error))
        return *hints;
    qCWarning(toolkit::lcContent, "hints of %s: %s", qUtf8Printable(windowName),
              qUtf8Printable(error));
    return {};
}

Help MistakeCount::refused(const toolkit::ControlId& box) {
    auto it = std::find_if(m_counts.begin(), m_counts.end(),
                           [&](const Entry& e) { return e.box == box; });
    if (it == m_counts.end())
        it = m_counts.insert(m_counts.end(), Entry{box, 0});
    ++it->drops;
    return helpFor(box);
}

Help MistakeCount::helpFor(const toolkit::ControlId& box) const {
    const auto it = std::find_if(m_counts.begin(), m_counts.end(),
                                 [&](const Entry& e) { return e.box == box; });
    const int drops = it == m_counts.end() ? 0 : it->drops;
    if (drops >= kDropsBeforeAnswer)
        return Help::ShowAnswer;
    if (drops >= kDropsBeforeHint)
        return Help::Hint;
    return Help::None;
}

}  // namespace diagram
