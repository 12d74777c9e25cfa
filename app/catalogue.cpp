// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/catalogue.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <set>

#include "toolkit/storedjson.h"

namespace app {
namespace {

struct Unusable {
    QString message;
};

[[noreturn]] void fail(const QString& message) {
    throw Unusable{message};
}

QString requiredText(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString() || v.toString().isEmpty())
        fail(QStringLiteral("\"%1\" is missing or not a text").arg(QLatin1String(key)));
    return v.toString();
}

double requiredNumber(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        fail(QStringLiteral("\"%1\" is missing or not a number").arg(QLatin1String(key)));
    return v.toDouble();
}

QJsonObject requiredObject(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isObject())
        fail(QStringLiteral("\"%1\" is missing or not an object").arg(QLatin1String(key)));
    return v.toObject();
}

MenuCaption menuCaption(const QJsonObject& o) {
    MenuCaption menu{requiredText(o, "name"), requiredText(o, "caption"), {}};
    const QString key = requiredText(o, "mnemonic");
    if (key.size() != 1 || !menu.caption.contains(key, Qt::CaseInsensitive))
        fail(QStringLiteral("the mnemonic of %1 is not one character of its caption")
                 .arg(menu.name));
    menu.mnemonic = key.at(0).toUpper();
    return menu;
}

template <typename Choice, std::size_t N>
Choice choice(const QJsonObject& o, const char* key,
              const std::pair<const char*, Choice> (&choices)[N]) {
    const QString given = requiredText(o, key);
    for (const auto& [word, value] : choices)
        if (given == QLatin1String(word))
            return value;
    fail(QStringLiteral("\"%1\" is not one of the expected words").arg(QLatin1String(key)));
}

constexpr const char* kActivityKeys[] = {"study", "diagram", "writing", "wrapUp"};

void readActivity(Example& example, Activity activity, const QJsonObject& a) {
    const std::size_t i = std::size_t(activity);
    example.activityMenus[i] = menuCaption(requiredObject(a, "menu"));
    example.windows[i] = requiredText(a, "window");
    ActivityWindows& windows = example.chain.activities[i];
    windows.window = example.windows[i];
    // A study stands alone; every later activity has its companion figure.
    if (activity == Activity::Study)
        return;
    example.companions[i] = requiredText(a, "companion");
    windows.companion = example.companions[i];
    windows.companionTopLeft = {requiredNumber(a, "companionLeft"),
                                requiredNumber(a, "companionTop")};
    windows.entry =
        choice<Entry>(a, "entry", {{"window", Entry::Window}, {"companion", Entry::Companion}});
    windows.leave = choice<Leave>(
        a, "leave",
        {{"windowFirst", Leave::WindowFirst}, {"companionFirst", Leave::CompanionFirst}});
}

void readExample(Example& example, const QJsonObject& o) {
    example.title = requiredText(o, "title");
    example.page = requiredText(o, "page");
    example.menu = menuCaption(requiredObject(o, "menu"));
    const QJsonObject activities = requiredObject(o, "activities");
    example.chain.example = example.number;
    for (std::size_t i = 0; i < std::size(kActivityKeys); ++i) {
        const QJsonObject a = requiredObject(activities, kActivityKeys[i]);
        try {
            readActivity(example, Activity(i), a);
        } catch (const Unusable& unusable) {
            fail(QStringLiteral("%1: %2").arg(QLatin1String(kActivityKeys[i]), unusable.message));
        }
    }
}

QString& catalogueFile() {
    static QString file = QStringLiteral(":/content/examples/catalogue.json");
    return file;
}

}  // namespace

std::optional<Catalogue> Catalogue::read(const QString& file, QString* error) {
    const auto failed = [error](const QString& message) -> std::optional<Catalogue> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    QString reason;
    const std::optional<QJsonObject> listed = toolkit::readJsonObject(file, &reason);
    if (!listed)
        return failed(QStringLiteral("%1: %2").arg(file, reason));
    if (!listed->value(QLatin1String("examples")).isArray())
        return failed(QStringLiteral("%1: \"examples\" is missing or not a list").arg(file));
    Catalogue catalogue;
    catalogue.m_root = QFileInfo(file).path();
    std::set<QString> windows;
    for (const QJsonValue& v : listed->value(QLatin1String("examples")).toArray()) {
        auto example = std::make_unique<Example>();
        example->id = v.toString();
        if (example->id.isEmpty() || example->id.contains(QLatin1Char('/')))
            return failed(QStringLiteral("%1: an example is not named by its folder").arg(file));
        example->number = int(catalogue.m_examples.size()) + 1;
        example->folder = catalogue.m_root + QLatin1Char('/') + example->id;
        const QString declaration = example->folder + QStringLiteral("/example.json");
        const std::optional<QJsonObject> declared = toolkit::readJsonObject(declaration, &reason);
        if (!declared)
            return failed(QStringLiteral("%1: %2").arg(declaration, reason));
        try {
            readExample(*example, *declared);
            // A window belongs to one example: the chain, the links and the hints find its
            // example by it.
            for (const ActivityWindows& activity : example->chain.activities)
                for (QStringView name : {activity.window, activity.companion})
                    if (!name.isEmpty() && !windows.insert(name.toString()).second)
                        fail(QStringLiteral("%1 belongs to another example already").arg(name));
        } catch (const Unusable& unusable) {
            return failed(QStringLiteral("%1: %2").arg(declaration, unusable.message));
        }
        catalogue.m_examples.push_back(std::move(example));
    }
    for (const auto& example : catalogue.m_examples)
        catalogue.m_chains.push_back(example->chain);
    return catalogue;
}

const Example* Catalogue::example(int number) const {
    if (number < 1 || std::size_t(number) > m_examples.size())
        return nullptr;
    return m_examples[std::size_t(number) - 1].get();
}

const Example* Catalogue::exampleOf(const QString& window) const {
    for (const auto& example : m_examples)
        for (const ActivityWindows& activity : example->chain.activities)
            if (activity.window == window || activity.companion == window)
                return example.get();
    return nullptr;
}

const Catalogue& catalogue() {
    static const Catalogue program = [] {
        QString error;
        if (std::optional<Catalogue> read = Catalogue::read(catalogueFile(), &error))
            return std::move(*read);
        toolkit::warnUnreadable(QStringLiteral("catalogue of the examples"), error);
        return Catalogue();
    }();
    return program;
}

void useCatalogueFile(const QString& file) {
    catalogueFile() = file;
}

}  // namespace app
