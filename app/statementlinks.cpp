// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/statementlinks.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

namespace app {
namespace {

constexpr int kExamples = 6;

const toolkit::ControlLayout* storedBox(const toolkit::WindowLayout& layout,
                                        const toolkit::ControlId& id) {
    for (const toolkit::ControlLayout& c : layout.controls)
        if (c.name == id.name && c.index == id.index)
            return &c;
    return nullptr;
}

}  // namespace

std::optional<std::vector<WindowLinks>> parseLinks(const QByteArray& json, QString* error) {
    const auto failed = [error](const QString& message) -> std::optional<std::vector<WindowLinks>> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return failed(parseError.errorString());
    std::vector<WindowLinks> all;
    for (const QJsonValue& w : doc.object().value(QLatin1String("windows")).toArray()) {
        const QJsonObject o = w.toObject();
        WindowLinks links{o.value(QLatin1String("window")).toString(),
                          o.value(QLatin1String("figure")).toString(),
                          {}};
        if (links.window.isEmpty() || links.figure.isEmpty())
            return failed(QStringLiteral("a window's links need the window and its figure"));
        for (const QJsonValue& t : o.value(QLatin1String("texts")).toArray()) {
            const QJsonObject row = t.toObject();
            const QString control = row.value(QLatin1String("control")).toString();
            const QJsonValue index = row.value(QLatin1String("index"));
            const QJsonValue lights = row.value(QLatin1String("lights"));
            if (control.isEmpty() || !(index.isUndefined() || index.isDouble()) ||
                !lights.isArray())
                return failed(QStringLiteral("a text of %1 needs a control and what it lights")
                                  .arg(links.window));
            LinkedText text{{control, index.isDouble() ? index.toInt() : -1}, {}};
            for (const QJsonValue& object : lights.toArray())
                text.objects << object.toString();
            links.texts.push_back(std::move(text));
        }
        all.push_back(std::move(links));
    }
    return all;
}

const WindowLinks* storedLinks(const QString& window) {
    static const std::vector<WindowLinks> all = [] {
        std::vector<WindowLinks> read;
        for (int n = 1; n <= kExamples; ++n) {
            QFile file(QStringLiteral(":/content/links/exemple%1.json").arg(n));
            QString error = QStringLiteral("missing");
            std::optional<std::vector<WindowLinks>> links;
            if (file.open(QIODevice::ReadOnly))
                links = parseLinks(file.readAll(), &error);
            if (!links) {
                qWarning("links of example %d: %s", n, qUtf8Printable(error));
                continue;
            }
            read.insert(read.end(), links->begin(), links->end());
        }
        return read;
    }();
    for (const WindowLinks& links : all)
        if (links.window == window)
            return &links;
    return nullptr;
}

std::optional<QStringList> objectsNamedBy(const WindowLinks& links,
                                          const toolkit::WindowLayout& layout,
                                          const toolkit::TextBox& box) {
    const QString shown = box.text();
    if (shown.trimmed().isEmpty())
        return std::nullopt;
    const auto storedText = [&](const LinkedText& text) -> const toolkit::ControlLayout* {
        return storedBox(layout, text.box);
    };
    for (const LinkedText& text : links.texts) {
        const toolkit::ControlLayout* stored = storedText(text);
        if (stored && text.box == box.id() && stored->text == shown)
            return text.objects;
    }
    if (!box.tag().isEmpty()) {
        for (const LinkedText& text : links.texts) {
            const toolkit::ControlLayout* stored = storedText(text);
            if (stored && stored->tag == box.tag() && stored->text == shown)
                return text.objects;
        }
    }
    for (const LinkedText& text : links.texts) {
        const toolkit::ControlLayout* stored = storedText(text);
        if (stored && stored->text == shown)
            return text.objects;
    }
    return std::nullopt;
}

QString spokenName(const QString& object) {
    static const QString kBisector = QStringLiteral("médiatrice ");
    static const QString kCircle = QStringLiteral("cercle ");
    static const QString kAngle = QStringLiteral("angle ");
    if (object.startsWith(kBisector))
        return QStringLiteral("la médiatrice de ") + object.mid(kBisector.size());
    if (object.startsWith(kCircle))
        return QStringLiteral("le cercle de centre ") + object.mid(kCircle.size());
    if (object.startsWith(kAngle))
        return QStringLiteral("l'angle droit ") + object.mid(kAngle.size());
    if (object.startsWith(u'['))
        return QStringLiteral("le segment ") + object;
    if (object.startsWith(u'('))
        return QStringLiteral("la droite ") + object;
    return QStringLiteral("le point ") + object;
}

}  // namespace app
