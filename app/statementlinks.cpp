// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/statementlinks.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <map>
#include <memory>

#include "app/catalogue.h"
#include "app/chain.h"
#include "toolkit/storedjson.h"

namespace app {
namespace {

// The figure that stands beside an activity window, as the chain of its example says.
QString companionOf(const QString& window) {
    // Only activity windows match. A companion's own name, or a study, whose companion is empty,
    // gives an empty string, which linksOf refuses as an error.
    for (const ExampleChain& chain : exampleChains())
        for (const ActivityWindows& activity : chain.activities)
            if (activity.window == window)
                return activity.companion.toString();
    return {};
}

const toolkit::ControlLayout* storedBox(const toolkit::WindowLayout& layout,
                                        const toolkit::ControlId& id) {
    // Name and index must both match, since controls may share a name and differ only by index.
    for (const toolkit::ControlLayout& c : layout.controls)
        if (c.name == id.name && c.index == id.index)
            return &c;
    return nullptr;
}

// All or nothing: the first bad window or text ends the reading with a message, and the windows
// read before it are dropped. A missing "windows" or "texts" reads as an empty array and is no
// error.
std::optional<std::vector<WindowLinks>> linksOf(const QJsonObject& file, QString* error) {
    const auto failed = [error](const QString& message) -> std::optional<std::vector<WindowLinks>> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    std::vector<WindowLinks> all;
    for (const QJsonValue& w : file.value(QLatin1String("windows")).toArray()) {
        const QJsonObject o = w.toObject();
        WindowLinks links{o.value(QLatin1String("window")).toString(), {}, {}};
        // The figure is not written in the links file; it comes from the chain, so the two cannot
        // disagree.
        links.figure = companionOf(links.window);
        if (links.figure.isEmpty())
            return failed(QStringLiteral("%1 has no companion figure").arg(links.window));
        for (const QJsonValue& t : o.value(QLatin1String("texts")).toArray()) {
            const QJsonObject row = t.toObject();
            const QString control = row.value(QLatin1String("control")).toString();
            const QJsonValue index = row.value(QLatin1String("index"));
            const QJsonValue lights = row.value(QLatin1String("lights"));
            // The index may be left out or be a number; a string or an explicit null is refused.
            if (control.isEmpty() || !(index.isUndefined() || index.isDouble()) ||
                !lights.isArray())
                return failed(QStringLiteral("a text of %1 needs a control and what it lights")
                                  .arg(links.window));
            // A text without an index gets -1, which must equal the index of the stored box for
            // storedBox to find it.
            LinkedText text{{control, index.isDouble() ? index.toInt() : -1}, {}};
            for (const QJsonValue& object : lights.toArray())
                text.objects << object.toString();
            links.texts.push_back(std::move(text));
        }
        all.push_back(std::move(links));
    }
    return all;
}

}  // namespace

std::optional<std::vector<WindowLinks>> parseLinks(const QByteArray& json, QString* error) {
    const std::optional<QJsonObject> file = toolkit::parseJsonObject(json, error);
    return file ? linksOf(*file, error) : std::nullopt;
}

const WindowLinks* storedLinks(const QString& window) {
    // Each example's links are read when one of its windows is first shown: the main menu, which
    // is shown first, reads none.
    const Example* example = catalogue().exampleOf(window);
    if (!example)
        return nullptr;
    // Kept for the whole run and never erased. Map entries do not move when others are added, so
    // the pointers returned below stay valid.
    static std::map<QString, std::vector<WindowLinks>> read;
    auto it = read.find(example->id);
    if (it == read.end()) {
        QString error;
        std::optional<std::vector<WindowLinks>> links;
        if (const auto file = toolkit::readJsonObject(example->folder + u"/links.json", &error))
            links = linksOf(*file, &error);
        if (!links)
            toolkit::warnUnreadable(QStringLiteral("links of %1").arg(example->id), error);
        // A file that could not be read is remembered as an empty list, so its warning comes once
        // and the file is not tried again.
        it = read.emplace(example->id, links.value_or(std::vector<WindowLinks>())).first;
    }
    for (const WindowLinks& links : it->second)
        if (links.window == window)
            return &links;
    return nullptr;
}

std::optional<QStringList> objectsNamedBy(const WindowLinks& links,
                                          const toolkit::WindowLayout& layout,
                                          const toolkit::TextBox& box) {
    // The trimmed text only decides whether the box is empty; the comparisons below use the text
    // exactly as shown, spaces included.
    const QString shown = box.text();
    if (shown.trimmed().isEmpty())
        return std::nullopt;
    const auto storedText = [&](const LinkedText& text) -> const toolkit::ControlLayout* {
        return storedBox(layout, text.box);
    };
    // The box's own link comes first, and only while its stored text is still the one shown: once
    // another text is put in it, its own objects no longer apply.
    for (const LinkedText& text : links.texts) {
        const toolkit::ControlLayout* stored = storedText(text);
        if (stored && text.box == box.id() && stored->text == shown)
            return text.objects;
    }
    // The Tag comes before the text alone because two stored boxes may hold the same words. With
    // "AB = AC" stored under tags 1 and 2, a box tagged 2 that shows it gets the second one's
    // objects, where the last pass would give the first's. The text must match too, so a stale Tag
    // links nothing.
    if (!box.tag().isEmpty()) {
        for (const LinkedText& text : links.texts) {
            const toolkit::ControlLayout* stored = storedText(text);
            if (stored && stored->tag == box.tag() && stored->text == shown)
                return text.objects;
        }
    }
    // With no help from the Tag, the first text in the file's order with the same words wins.
    for (const LinkedText& text : links.texts) {
        const toolkit::ControlLayout* stored = storedText(text);
        if (stored && stored->text == shown)
            return text.objects;
    }
    return std::nullopt;
}

}  // namespace app
