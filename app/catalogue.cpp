// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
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

Refusals& refusals() {
    static Refusals said = Refusals::Said;
    return said;
}

QString firstFinding(const QString& folder, const authoring::Findings& findings) {
    return QDir(folder).filePath(authoring::toString(findings.front()));
}

// Serves an author's folder's stored files from memory: the catalogue entry now, the rest
// compiled from `read` (called once) when one of its windows is first asked for.
void serveFromMemory(const QString& folder, const authoring::AuthoredExample& known,
                     const std::optional<QJsonObject>& entry,
                     std::function<authoring::ReadExample()> read) {
    QStringList later = authoring::storedFileNames(known.id);
    std::map<QString, QJsonObject> atOnce;
    if (entry) {
        later.removeAll(QStringLiteral("example.json"));
        atOnce.emplace(QStringLiteral("example.json"), *entry);
    }
    toolkit::addCompiledFolder(
        folder, std::move(atOnce), later,
        [read = std::move(read), folder, title = known.title]() -> toolkit::CompiledFiles {
            toolkit::CompiledFiles compiled;
            const auto refuse = [&](const authoring::Findings& findings) {
                const QString line = QStringLiteral("L'exemple « %1 » ne peut pas être ouvert : %2")
                                         .arg(title, firstFinding(folder, findings));
                qWarning("%s", qUtf8Printable(line));
                compiled.error = line;
                return compiled;
            };
            const authoring::ReadExample example = read();
            if (!example.example || !example.findings.empty())
                return refuse(example.findings);
            authoring::StoredForm form =
                authoring::storedForm(*example.example, authoring::Completeness::SoundOnly);
            if (!form.findings.empty())
                return refuse(form.findings);
            for (auto& [path, object] : form.files)
                compiled.files.emplace(path, std::move(object));
            return compiled;
        });
    // Its page stands in its folder, found after a teacher's page of that name (the catalogue
    // has made sure that the name is no other page's).
    toolkit::addExamplePageFolder(known.page, folder);
}

// Why a page may not be its example's: the reason, when its name is not free.
using PageRefusal = std::function<std::optional<QString>(const QString& page)>;

// Reads a shipped author's folder as far as the menu needs it (its file parsed, its title, menu
// and page taken), and serves its stored files from memory, the whole file read at its first
// window. Its catalogue entry, or the French reason it cannot be used (its page's name among
// them, when `pageRefused` says so).
std::variant<QJsonObject, QString> readAuthoredFolder(const QString& folder,
                                                      const PageRefusal& pageRefused = {}) {
    authoring::CatalogueEntryRead read = authoring::readCatalogueEntry(folder);
    if (!read.entry)
        return firstFinding(folder, read.findings);
    authoring::AuthoredExample known;
    known.id = QDir(folder).dirName();
    known.title = read.entry->value(QLatin1String("title")).toString();
    known.page = read.entry->value(QLatin1String("page")).toString();
    if (pageRefused)
        if (std::optional<QString> why = pageRefused(known.page))
            return *why;
    serveFromMemory(folder, known, read.entry,
                    [folder] { return authoring::readAuthoredFolder(folder); });
    return *read.entry;
}

// The texts under a JSON object's own keys, found by skipping over everything else without
// building it: what the menu needs of a teacher's example costs a pass over its bytes, where a
// parse of the whole file costs some ten times as much and ten examples would slow the start.
// A value that is not a text is given as written after a NUL, so that it is never taken for
// one. Nothing when the text is not plainly an object.
class TopLevelTexts {
public:
    explicit TopLevelTexts(const QByteArray& bytes) : m_text(bytes) {}

    std::optional<std::map<QByteArray, QString>> read() {
        std::map<QByteArray, QString> found;
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
        if (!take('{'))
            return std::nullopt;
        if (take('}'))
            return found;
        do {
            const std::optional<QByteArrayView> key = string();
            if (!key || !take(':'))
                return std::nullopt;
            skipBlanks();
            const qsizetype start = m_at;
            if (!skipValue())
                return std::nullopt;
            const QByteArrayView value(m_text.constData() + start, m_at - start);
            // Only texts are kept: a number or a list stands as nothing.
            if (!value.startsWith('"'))
                found[key->toByteArray()] = QString::fromUtf8(value).trimmed().prepend(u'\0');
            else if (!value.contains('\\'))
                found[key->toByteArray()] = QString::fromUtf8(value.sliced(1, value.size() - 2));
            else
                found[key->toByteArray()] = QJsonDocument::fromJson("[" + value.toByteArray() + "]")
                                                .array()
                                                .at(0)
                                                .toString();
        } while (take(','));
        if (!take('}'))
            return std::nullopt;
        return found;
    }

private:
    void skipBlanks() {
        while (m_at < m_text.size() && std::strchr(" \t\r\n", m_text[m_at]) && m_text[m_at])
            ++m_at;
    }
    bool take(char c) {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // A string's raw text between its quotes, the position after it.
    std::optional<QByteArrayView> string() {
        if (!take('"'))
            return std::nullopt;
        const qsizetype start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            if (m_text[m_at] == '\\')
                ++m_at;
            ++m_at;
        }
        if (m_at >= m_text.size())
            return std::nullopt;
        return QByteArrayView(m_text.constData() + start, m_at++ - start);
    }
    bool skipValue() {
        skipBlanks();
        if (m_at >= m_text.size())
            return false;
        const char first = m_text[m_at];
        if (first == '"')
            return string().has_value();
        if (first != '{' && first != '[') {
            while (m_at < m_text.size() && !std::strchr(",}] \t\r\n", m_text[m_at]))
                ++m_at;
            return true;
        }
        int depth = 0;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '"') {
                if (!string())
                    return false;
                continue;
            }
            ++m_at;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return true;
        }
        return false;
    }

    const QByteArray& m_text;
    qsizetype m_at = 0;
};

// What the menu needs of a teacher's example: its title, menu caption and page. Nothing when
// its file does not plainly give the three.
std::optional<authoring::AuthoredExample> menuPart(const QString& folder) {
    QFile file(QDir(folder).filePath(authoring::kExampleFileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(authoring::kMaxSourceBytes + 1);
    if (bytes.size() > authoring::kMaxSourceBytes)
        return std::nullopt;
    const std::optional<std::map<QByteArray, QString>> texts = TopLevelTexts(bytes).read();
    if (!texts)
        return std::nullopt;
    const auto text = [&](const char* key) {
        const auto found = texts->find(key);
        return found == texts->end() ? QString() : found->second;
    };
    if (text("format") != QChar(u'\0') + QString::number(authoring::kFormatVersion))
        return std::nullopt;
    authoring::AuthoredExample example;
    example.id = QDir(folder).dirName();
    example.folder = folder;
    const auto textOnly = [&](const char* key) {
        const QString value = text(key);
        return value.startsWith(u'\0') ? QString() : value;
    };
    example.title = textOnly("titre");
    example.menu = textOnly("menu");
    example.page = textOnly("page");
    if (example.title.isEmpty() || example.menu.isEmpty() || example.page.isEmpty())
        return std::nullopt;
    return example;
}

// Every name in a teacher's example's entry is its folder's name with something around it, so
// the entry is made once for a stand-in name and the name put in for each: making it anew
// through its JSON form cost as much again as reading the file.
const QString kStandIn = QStringLiteral("\u2063");
const Example& standInEntry() {
    static const std::unique_ptr<Example> made = [] {
        authoring::AuthoredExample example;
        example.id = kStandIn;
        example.title = example.menu = example.page = QStringLiteral("x");
        auto entry = std::make_unique<Example>();
        readExample(*entry, authoring::catalogueEntry(example));
        return entry;
    }();
    return *made;
}

void fillFromStandIn(Example& example, const authoring::AuthoredExample& known) {
    const Example& standIn = standInEntry();
    const auto named = [&](const QString& text) {
        return QString(text).replace(kStandIn, example.id);
    };
    example.title = known.title;
    example.page = known.page;
    // Its key, as for every authored example: the caption's last letter or digit.
    QChar key = known.menu.at(0);
    for (qsizetype i = known.menu.size() - 1; i >= 0; --i)
        if (known.menu[i].isLetterOrNumber()) {
            key = known.menu[i];
            break;
        }
    example.menu = {named(standIn.menu.name), known.menu, key.toUpper()};
    for (std::size_t i = 0; i < example.windows.size(); ++i) {
        const MenuCaption& menu = standIn.activityMenus[i];
        example.activityMenus[i] = {named(menu.name), menu.caption, menu.mnemonic};
        example.windows[i] = named(standIn.windows[i]);
        example.companions[i] = named(standIn.companions[i]);
        ActivityWindows& windows = example.chain.activities[i];
        windows = standIn.chain.activities[i];
        windows.window = example.windows[i];
        windows.companion = example.companions[i];
    }
}

// A shipped author's folder, as far as the menu needs it: its title, menu and page found by a
// pass over the file's top level, as for a teacher's, when the file plainly gives them; the whole
// file is read at its first window. A file that does not goes the long way, which says what is
// wrong at its line.
std::variant<QJsonObject, QString> readShippedAuthoredFolder(const QString& folder) {
    std::optional<authoring::AuthoredExample> known = menuPart(folder);
    if (!known)
        return readAuthoredFolder(folder);
    known->title = known->title.trimmed();
    known->menu = known->menu.trimmed();
    known->page = known->page.trimmed();
    const QJsonObject entry = authoring::catalogueEntry(*known);
    serveFromMemory(folder, *known, entry,
                    [folder] { return authoring::readAuthoredFolder(folder); });
    return entry;
}

}  // namespace

std::optional<Catalogue> Catalogue::read(const QString& file, QString* error) {
    return read(file, {}, error);
}

std::optional<QString> Catalogue::add(std::unique_ptr<Example> example,
                                      const QJsonObject& declared) {
    try {
        readExample(*example, declared);
    } catch (const Unusable& unusable) {
        return unusable.message;
    }
    return keep(std::move(example));
}

std::optional<QString> Catalogue::keep(std::unique_ptr<Example> example) {
    example->number = int(m_examples.size()) + 1;
    example->chain.example = example->number;
    // A window belongs to one example: the chain, the links and the hints find its example by it.
    for (const ActivityWindows& activity : example->chain.activities)
        for (QStringView name : {activity.window, activity.companion})
            if (!name.isEmpty() && exampleOf(name.toString()))
                return QStringLiteral("%1 belongs to another example already").arg(name);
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
            std::variant<QJsonObject, QString> entry = readShippedAuthoredFolder(example->folder);
            if (const QString* why = std::get_if<QString>(&entry))
                return failed(*why);
            const QString page =
                std::get<QJsonObject>(entry).value(QLatin1String("page")).toString();
            if (toolkit::examplePageFolder(page) != example->folder)
                return failed(QStringLiteral("%1: its page %2 has the name of another page")
                                  .arg(example->folder, page));
        }
        const QString declaration = example->folder + QStringLiteral("/example.json");
        const std::optional<QJsonObject> declared = toolkit::readJsonObject(declaration, &reason);
        if (!declared)
            return failed(QStringLiteral("%1: %2").arg(declaration, reason));
        if (const std::optional<QString> wrong = catalogue.add(std::move(example), *declared))
            return failed(QStringLiteral("%1: %2").arg(declaration, *wrong));
    }
    // A page is found by its name alone: one named like a page of the program, or of an
    // example before it in the menu, would stand in for that page, or it for this one.
    const auto pageRefused = [&](const QString& folder,
                                 const QString& page) -> std::optional<QString> {
        const QString folderShown = QDir::toNativeSeparators(QDir::cleanPath(folder));
        const auto holder = std::find_if(catalogue.m_examples.begin(), catalogue.m_examples.end(),
                                         [&](const auto& other) { return other->page == page; });
        const std::optional<QString> registered = toolkit::examplePageFolder(page);
        QString whose;
        if (holder != catalogue.m_examples.end())
            whose = QStringLiteral("celle de l'exemple « %1 »").arg((*holder)->title);
        else if (toolkit::isProgramPage(page))
            whose = QStringLiteral("une page du logiciel");
        else if (registered && *registered != QDir::cleanPath(folder))
            whose = QStringLiteral("celle de l'exemple de %1")
                        .arg(QDir::toNativeSeparators(*registered));
        else
            return std::nullopt;
        QString line = QStringLiteral(
                           "%1 : sa page « %2 » a le même nom que %3 : donnez-lui "
                           "un nom qui n'est qu'à elle")
                           .arg(folderShown, page, whose);
        const QString ownName = QDir(folder).dirName() + QStringLiteral(".rtf");
        if (ownName != page && !toolkit::isProgramPage(ownName))
            line += QStringLiteral(", celui du dossier par exemple (« %1 »)").arg(ownName);
        return line;
    };
    for (const QString& folder : teachers) {
        const auto line = [](const QString& why) {
            return QStringLiteral("Exemple laissé de côté : %1").arg(why);
        };
        const auto refuse = [&](const QString& why) {
            catalogue.m_refused.push_back({folder, line(why)});
        };
        // A name an earlier example has: nothing in the folder itself shows it.
        const auto refuseName = [&](const QString& why) {
            catalogue.m_refused.push_back({folder, line(why), true});
        };
        auto example = std::make_unique<Example>();
        example->id = QDir(folder).dirName();
        example->folder = QDir::cleanPath(folder);
        example->origin = Origin::Teacher;
        example->authored = true;
        const bool named = std::any_of(catalogue.m_examples.begin(), catalogue.m_examples.end(),
                                       [&](const auto& other) { return other->id == example->id; });
        if (named) {
            refuseName(QStringLiteral("%1 : un exemple nommé « %2 » est déjà au menu")
                           .arg(QDir::toNativeSeparators(folder), example->id));
            continue;
        }
        const std::optional<authoring::AuthoredExample> known =
            example->id.startsWith(QLatin1String("exemple")) ? std::nullopt
                                                             : menuPart(example->folder);
        if (!known) {
            // Read in full now, so that what is wrong with it is said at its line.
            std::variant<QJsonObject, QString> entry = readAuthoredFolder(
                example->folder, [&](const QString& page) { return pageRefused(folder, page); });
            if (const QString* why = std::get_if<QString>(&entry)) {
                refuse(*why);
                continue;
            }
            if (catalogue.add(std::move(example), std::get<QJsonObject>(entry)))
                refuseName(QStringLiteral("%1 : ses fenêtres porteraient le nom de celles d'un "
                                          "autre exemple ; renommez le dossier")
                               .arg(QDir::toNativeSeparators(folder)));
            continue;
        }
        if (const std::optional<QString> why = pageRefused(folder, known->page)) {
            refuse(*why);
            continue;
        }
        // Its form, meaning and windows wait until it is checked or opened.
        fillFromStandIn(*example, *known);
        const QString where = example->folder;
        serveFromMemory(where, *known, std::nullopt,
                        [where] { return authoring::readAuthoredFolder(where); });
        if (catalogue.keep(std::move(example)))
            refuseName(QStringLiteral("%1 : ses fenêtres porteraient le nom de celles d'un autre "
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
            if (refusals() == Refusals::Said)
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

void useRefusals(Refusals said) {
    refusals() = said;
}

void useTeacherExampleFolders(const QStringList& folders) {
    teacherFolders() = folders;
}

}  // namespace app
