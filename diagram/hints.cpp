// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/hints.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "app/catalogue.h"
#include "toolkit/storedjson.h"

namespace diagram {

namespace {

// Loads the hints for a diagram's boxes and, separately, counts refused drops per box to decide
// how much help is due. hintsOf rejects the whole list at the first row without a control, a
// numeric index or a text, and storedHints then warns and returns an empty list. In MistakeCount,
// refused records a drop and takes its answer from helpFor, which changes nothing and can be asked
// at any time.
std::optional<std::vector<BoxHint>> hintsOf(const QJsonObject& file, QString* error) {
    const auto failed = [error](const QString& message) -> std::optional<std::vector<BoxHint>> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    std::vector<BoxHint> hints;
    for (const QJsonValue& v : file.value(QLatin1String("hints")).toArray()) {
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

}  // namespace

std::optional<std::vector<BoxHint>> parseHints(const QByteArray& json, QString* error) {
    const std::optional<QJsonObject> file = toolkit::parseJsonObject(json, error);
    return file ? hintsOf(*file, error) : std::nullopt;
}

std::vector<BoxHint> storedHints(const QString& windowName) {
    // A diagram's hints stand in its example's folder.
    const app::Example* example = app::catalogue().exampleOf(windowName);
    // A window that belongs to no example gets an empty list without a warning.
    if (!example)
        return {};
    QString error;
    std::optional<std::vector<BoxHint>> hints;
    if (const auto file = toolkit::readJsonObject(example->folder + u"/hints.json", &error)) {
        // The file has to name this window; otherwise its hints could land on boxes of another
        // diagram that have the same name and index.
        if (file->value(QLatin1String("window")).toString() == windowName)
            hints = hintsOf(*file, &error);
        else
            error = QStringLiteral("they are the hints of another window");
    }
    if (hints)
        return *hints;
    toolkit::warnUnreadable(QStringLiteral("hints of %1").arg(windowName), error);
    return {};
}

Help MistakeCount::refused(const toolkit::ControlId& box) {
    auto it = std::find_if(m_counts.begin(), m_counts.end(),
                           [&](const Entry& e) { return e.box == box; });
    // The first refusal of a box creates its entry at 0, and the increment below makes it 1. The
    // iterator has to come from insert, as the old one pointed at the end.
    if (it == m_counts.end())
        it = m_counts.insert(m_counts.end(), Entry{box, 0});
    ++it->drops;
    return helpFor(box);
}

Help MistakeCount::helpFor(const toolkit::ControlId& box) const {
    const auto it = std::find_if(m_counts.begin(), m_counts.end(),
                                 [&](const Entry& e) { return e.box == box; });
    const int drops = it == m_counts.end() ? 0 : it->drops;
    // The answer's threshold is tested first: the other way round, a count past both would stop at
    // Help::Hint.
    if (drops >= kDropsBeforeAnswer)
        return Help::ShowAnswer;
    if (drops >= kDropsBeforeHint)
        return Help::Hint;
    return Help::None;
}

}  // namespace diagram
