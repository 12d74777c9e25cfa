// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <variant>

#include "authoring/authoredexample.h"
#include "authoring/declaration.h"
#include "authoring/verifier.h"
#include "toolkit/pagefile.h"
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

QStringList& teacherFolders() {
    static QStringList folders;
    return folders;
}

QString firstFinding(const QString& folder, const authoring::Findings& findings) {
    return QDir(folder).filePath(authoring::toString(findings.front()));
}

// Reads an author's folder as far as the menu needs it, and serves its stored files from
// memory: the catalogue entry now, the rest compiled when one of its windows is first asked
// for. Its catalogue entry, or the French reason it cannot be used.
std::variant<QJsonObject, QString> readAuthoredFolder(const QString& folder) {
    authoring::ReadExample read = authoring::readAuthoredFolder(folder);
    if (!read.example || !read.findings.empty())
        return firstFinding(folder, read.findings);
    auto example = std::make_shared<const authoring::AuthoredExample>(std::move(*read.example));
    QJsonObject entry = authoring::catalogueEntry(*example);
    QStringList later = authoring::storedFileNames(*example);
    later.removeAll(QStringLiteral("example.json"));
    toolkit::addCompiledFolder(
        folder, {{QStringLiteral("example.json"), entry}}, later,
        [example, folder]() -> toolkit::CompiledFiles {
            authoring::StoredForm form =
                authoring::storedForm(*example, authoring::Completeness::SoundOnly);
            toolkit::CompiledFiles compiled;
            if (!form.findings.empty()) {
                const QString line = QStringLiteral("L'exemple « %1 » ne peut pas être ouvert : %2")
                                         .arg(example->title, firstFinding(folder, form.findings));
                qWarning("%s", qUtf8Printable(line));
                compiled.error = line;
                return compiled;
            }
            for (auto& [path, object] : form.files)
                compiled.files.emplace(path, std::move(object));
            return compiled;
        });
    // Its page stands in its folder, found after a teacher's page of that name.
    toolkit::addExamplePageFolder(example->page, folder);
    return entry;
}

}  // namespace

std::optional<Catalogue> Catalogue::read(const QString& file, QString* error) {
    return read(file, {}, error);
}

std::optional<QString> Catalogue::add(std::unique_ptr<Example> example,
                                      const QJsonObject& declared) {
    example->number = int(m_examples.size()) + 1;
    try {
        readExample(*example, declared);
        // A window belongs to one example: the chain, the links and the hints find its example
        // by it.
        for (const ActivityWindows& activity : example->chain.activities)
            for (QStringView name : {activity.window, activity.companion})
                if (!name.isEmpty() && exampleOf(name.toString()))
                    fail(QStringLiteral("%1 belongs to another example already").arg(name));
    } catch (const Unusable& unusable) {
        return unusable.message;
    }
    m_examples.push_back(std::move(example));
    m_chains.push_back(m_examples.back()->chain);
    return std::nullopt;
}

std::optional<Catalogue> Catalogue::read(const QString& file, const QStringList& teachers,
                                         QString* error) {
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
    for (const QJsonValue& v : listed->value(QLatin1String("examples")).toArray()) {
        auto example = std::make_unique<Example>();
        // A shipped example is its folder's name; one in the author's form says so.
        example->authored = v.isObject();
        example->id = example->authored ? v.toObject().value(QLatin1String("authored")).toString()
                                        : v.toString();
        if (example->id.isEmpty() || example->id.contains(QLatin1Char('/')))
            return failed(QStringLiteral("%1: an example is not named by its folder").arg(file));
        example->folder = catalogue.m_root + QLatin1Char('/') + example->id;
        if (example->authored) {
            std::variant<QJsonObject, QString> entry = readAuthoredFolder(example->folder);
            if (const QString* why = std::get_if<QString>(&entry))
                return failed(*why);
        }
        const QString declaration = example->folder + QStringLiteral("/example.json");
        const std::optional<QJsonObject> declared = toolkit::readJsonObject(declaration, &reason);
        if (!declared)
            return failed(QStringLiteral("%1: %2").arg(declaration, reason));
        if (const std::optional<QString> wrong = catalogue.add(std::move(example), *declared))
            return failed(QStringLiteral("%1: %2").arg(declaration, *wrong));
    }
    for (const QString& folder : teachers) {
        const auto refuse = [&](const QString& why) {
            catalogue.m_refused.push_back(
                {folder, QStringLiteral("Exemple laissé de côté : %1").arg(why)});
        };
        auto example = std::make_unique<Example>();
        example->id = QDir(folder).dirName();
        example->folder = QDir::cleanPath(folder);
        example->origin = Origin::Teacher;
        example->authored = true;
        const bool named = std::any_of(catalogue.m_examples.begin(), catalogue.m_examples.end(),
                                       [&](const auto& other) { return other->id == example->id; });
        if (named) {
            refuse(QStringLiteral("%1 : un exemple nommé « %2 » est déjà au menu")
                       .arg(QDir::toNativeSeparators(folder), example->id));
            continue;
        }
        std::variant<QJsonObject, QString> entry = readAuthoredFolder(example->folder);
        if (const QString* why = std::get_if<QString>(&entry)) {
            refuse(*why);
            continue;
        }
        if (catalogue.add(std::move(example), std::get<QJsonObject>(entry)))
            refuse(QStringLiteral("%1 : ses fenêtres porteraient le nom de celles d'un autre "
                                  "exemple ; renommez le dossier")
                       .arg(QDir::toNativeSeparators(folder)));
    }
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
        if (std::optional<Catalogue> read =
                Catalogue::read(catalogueFile(), teacherFolders(), &error)) {
            // In the default category: the line alone on standard error.
            for (const RefusedExample& refused : read->refused())
                qWarning("%s", qUtf8Printable(refused.line));
            return std::move(*read);
        }
        toolkit::warnUnreadable(QStringLiteral("catalogue of the examples"), error);
        return Catalogue();
    }();
    return program;
}

void useCatalogueFile(const QString& file) {
    catalogueFile() = file;
}

void useTeacherExampleFolders(const QStringList& folders) {
    teacherFolders() = folders;
}

}  // namespace app
