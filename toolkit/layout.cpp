// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/layout.h"
#include "toolkit/storedjson.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>

#include "toolkit/logging.h"
#include "toolkit/storedcolor.h"

namespace toolkit {
namespace {

// Thrown by the readers below as soon as a value is unfit, and caught in layoutOf(), which turns
// it into a LayoutError. A half-filled layout therefore never reaches a caller, and the readers
// need no error path of their own.
struct ParseFailure {
    QString message;
};

// Being [[noreturn]], it lets a function such as alignment() end on a call to it without a return
// value.
[[noreturn]] void fail(const QString& message) {
    throw ParseFailure{message};
}

// Only an absent key takes the fallback. A key that is present with another type, null included,
// fails, so a mistyped value is not mistaken for a default.
double number(const QJsonObject& o, const char* key, double fallback) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (!v.isDouble())
        fail(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
    return v.toDouble();
}

// Presence is checked first, so the 0 handed to number() is never the result; it only fills the
// parameter.
double requiredNumber(const QJsonObject& o, const char* key) {
    if (!o.contains(QLatin1String(key)))
        fail(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
    return number(o, key, 0);
}

bool flag(const QJsonObject& o, const char* key, bool fallback) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (!v.isBool())
        fail(QStringLiteral("\"%1\" is not true or false").arg(QLatin1String(key)));
    return v.toBool();
}

QString text(const QJsonObject& o, const char* key, const QString& fallback = {}) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (!v.isString())
        fail(QStringLiteral("\"%1\" is not a string").arg(QLatin1String(key)));
    return v.toString();
}

// An absent key and an empty string both mean that no colour is stored, which leaves the choice to
// the caller; any other text must parse.
std::optional<QColor> color(const QJsonObject& o, const char* key) {
    const QString stored = text(o, key);
    if (stored.isEmpty())
        return std::nullopt;
    auto parsed = parseStoredColor(stored);
    if (!parsed)
        fail(QStringLiteral("\"%1\" is not a stored colour: %2").arg(QLatin1String(key), stored));
    return parsed;
}

// Works field by field: a font object holding only "bold": true, in a window set at 10 points,
// gives that window's family at 10 points in bold.
StoredFont font(const QJsonObject& o, const StoredFont& fallback) {
    const QJsonValue v = o.value(QLatin1String("font"));
    if (v.isUndefined())
        return fallback;
    if (!v.isObject())
        fail(QStringLiteral("\"font\" is not an object"));
    const QJsonObject f = v.toObject();
    StoredFont result = fallback;
    result.family = text(f, "name", fallback.family);
    result.pointSize = number(f, "size", fallback.pointSize);
    result.bold = flag(f, "bold", fallback.bold);
    result.italic = flag(f, "italic", fallback.italic);
    result.underline = flag(f, "underline", fallback.underline);
    // Checked on the merged result, so a size taken from the fallback has to be in range too:
    // above 0, up to and including 200.
    if (result.pointSize <= 0 || result.pointSize > 200)
        fail(QStringLiteral("font size out of range"));
    return result;
}

// The table is built on the first call and kept. A control without a "kind" arrives here as an
// empty string, which is not in the table, and fails like an unknown kind.
ControlKind controlKind(const QString& kind) {
    static const QHash<QString, ControlKind> kinds = {
        {QStringLiteral("CommandButton"), ControlKind::CommandButton},
        {QStringLiteral("TextBox"), ControlKind::TextBox},
        {QStringLiteral("Image"), ControlKind::Image},
        {QStringLiteral("PictureBox"), ControlKind::PictureBox},
        {QStringLiteral("Line"), ControlKind::Line},
        {QStringLiteral("RichTextBox"), ControlKind::RichTextBox},
    };
    const auto it = kinds.constFind(kind);
    if (it == kinds.constEnd())
        fail(QStringLiteral("unknown control kind \"%1\"").arg(kind));
    return *it;
}

TextAlignment alignment(const QString& stored) {
    if (stored.isEmpty() || stored == QLatin1String("left"))
        return TextAlignment::Left;
    if (stored == QLatin1String("right"))
        return TextAlignment::Right;
    if (stored == QLatin1String("center"))
        return TextAlignment::Center;
    fail(QStringLiteral("unknown alignment \"%1\"").arg(stored));
}

ControlLayout control(const QJsonObject& o, const StoredFont& windowFont) {
    ControlLayout c;
    c.kind = controlKind(text(o, "kind"));
    c.name = text(o, "name");
    if (c.name.isEmpty())
        fail(QStringLiteral("a control has no name"));
    // -1 marks a control outside any array, the same value WindowLayout::control() looks for by
    // default.
    c.index = int(number(o, "index", -1));
    if (c.kind == ControlKind::Line) {
        c.line = QLineF(requiredNumber(o, "x1"), requiredNumber(o, "y1"), requiredNumber(o, "x2"),
                        requiredNumber(o, "y2"));
        // The rectangle is normalized because a line may run leftwards or upwards: from (300, 200)
        // to (100, 500) it becomes left 100, top 200, width 200, height 300. c.line keeps the two
        // ends as stored, since the rectangle no longer tells which diagonal was meant.
        c.geometry = QRectF(c.line.p1(), c.line.p2()).normalized();
        c.lineWidth = int(number(o, "lineWidth", 1));
    } else {
        c.geometry = QRectF(requiredNumber(o, "left"), requiredNumber(o, "top"),
                            requiredNumber(o, "width"), requiredNumber(o, "height"));
    }
    // The caption stands in only when "text" is absent; an empty "text" is kept as empty. The
    // caption is read in both cases, so one that is not a string fails even beside a good "text".
    c.text = text(o, "text", text(o, "caption"));
    c.visible = flag(o, "visible", true);
    c.enabled = flag(o, "enabled", true);
    c.locked = flag(o, "locked", false);
    c.multiLine = flag(o, "multiLine", false);
    c.hasBorder = flag(o, "border", true);
    c.draggable = number(o, "dragMode", 0) == 1;
    c.backColor = color(o, "backColor");
    c.foreColor = color(o, "foreColor");
    c.font = font(o, windowFont);
    c.alignment = alignment(text(o, "alignment"));
    c.toolTip = text(o, "toolTip");
    c.tag = text(o, "tag");
    c.accessibleName = text(o, "accessibleName");
    c.picture = text(o, "picture");
    c.stretch = flag(o, "stretch", false);
    c.fileName = text(o, "fileName");
    return c;
}

MenuEntryLayout menuEntry(const QJsonObject& o) {
    MenuEntryLayout e;
    e.name = text(o, "name");
    e.caption = text(o, "caption");
    e.shows = text(o, "shows");
    if (const QString key = text(o, "mnemonic"); key.size() == 1)
        e.mnemonic = key.at(0).toUpper();
    // Recurses to whatever depth is stored. A missing "entries" reads as an empty array, which
    // makes the entry a leaf. An item that is not an object becomes an empty one and is then
    // refused for having no name.
    for (const QJsonValue& v : o.value(QLatin1String("entries")).toArray())
        e.entries.push_back(menuEntry(v.toObject()));
    if (e.name.isEmpty())
        fail(QStringLiteral("a menu entry has no name"));
    return e;
}

WindowLayout window(const QJsonObject& o) {
    WindowLayout w;
    w.name = text(o, "name");
    if (w.name.isEmpty())
        fail(QStringLiteral("the window has no name"));
    w.caption = text(o, "caption");
    w.geometry = QRectF(requiredNumber(o, "left"), requiredNumber(o, "top"),
                        requiredNumber(o, "width"), requiredNumber(o, "height"));
    // Without a stored colour, the layout's default black stays.
    if (auto back = color(o, "backColor"))
        w.backColor = *back;
    w.foreColor = color(o, "foreColor");
    w.maximized = flag(o, "maximized", false);
    w.moveable = flag(o, "moveable", true);
    w.controlBox = flag(o, "controlBox", true);
    w.minButton = flag(o, "minButton", true);
    w.maxButton = flag(o, "maxButton", true);
    w.showInTaskbar = flag(o, "showInTaskbar", true);
    const QString style = text(o, "style", QStringLiteral("normal"));
    if (style == QLatin1String("companion"))
        w.style = WindowStyle::Companion;
    else if (style != QLatin1String("normal"))
        fail(QStringLiteral("unknown window style \"%1\"").arg(style));
    // The presence of the key alone gives the window a drawing. If its value is not an object it
    // reads as empty, and the required scaleMode then fails.
    if (o.contains(QLatin1String("drawing"))) {
        const QJsonObject d = o.value(QLatin1String("drawing")).toObject();
        DrawingLayout drawing;
        const int unit = int(requiredNumber(d, "scaleMode"));
        switch (unit) {
            case 0:
                drawing.unit = DrawingUnit::User;
                break;
            case 1:
                drawing.unit = DrawingUnit::Twip;
                break;
            case 3:
                drawing.unit = DrawingUnit::Pixel;
                break;
            case 7:
                drawing.unit = DrawingUnit::Centimetre;
                break;
            default:
                fail(QStringLiteral("unknown scaleMode %1").arg(unit));
        }
        drawing.userScale = QRectF(number(d, "scaleLeft", 0), number(d, "scaleTop", 0),
                                   number(d, "scaleWidth", 12), number(d, "scaleHeight", 12));
        // Checked whatever the unit, not just for DrawingUnit::User. Only zero is refused; a
        // negative width or height passes.
        if (drawing.userScale.width() == 0 || drawing.userScale.height() == 0)
            fail(QStringLiteral("the user scale is empty"));
        drawing.autoRedraw = flag(d, "autoRedraw", false);
        drawing.fillColor = color(d, "fillColor");
        w.drawing = drawing;
    }
    // Must come before the controls are read: each of them takes this font for the fields it does
    // not store itself.
    w.font = font(o, w.font);
    for (const QJsonValue& v : o.value(QLatin1String("menu")).toArray())
        w.menu.push_back(menuEntry(v.toObject()));
    for (const QJsonValue& v : o.value(QLatin1String("controls")).toArray()) {
        if (!v.isObject())
            fail(QStringLiteral("a control is not an object"));
        w.controls.push_back(control(v.toObject(), w.font));
    }
    return w;
}

}  // namespace

// Both name and index must match, so asking for a member of a control array with the default -1
// finds nothing. The pointer leads into the controls vector and lasts only as long as that vector
// is unchanged.
const ControlLayout* WindowLayout::control(QStringView controlName, int controlIndex) const {
    for (const ControlLayout& c : controls)
        if (c.name == controlName && c.index == controlIndex)
            return &c;
    return nullptr;
}

namespace {

std::optional<QJsonObject> parseWindowFile(const QByteArray& json, LayoutError* error) {
    return parseJsonObject(json, error ? &error->message : nullptr);
}

// The boundary for ParseFailure: past this point errors travel as an empty optional, with a
// message if the caller gave somewhere to put it.
std::optional<WindowLayout> layoutOf(const QJsonObject& file, LayoutError* error) {
    try {
        return window(file);
    } catch (const ParseFailure& failure) {
        if (error)
            error->message = failure.message;
        return std::nullopt;
    }
}

// The menu's, the introduction's and the about box's windows are shared; every shipped example
// keeps its own in its folder.
const QStringList& storedWindowFolders() {
    // Listed once per run. The shared folder comes first, then the examples by name, and
    // layoutResourcePath() takes the first match in that order.
    static const QStringList folders = [] {
        QStringList found{QStringLiteral(":/content/windows")};
        const QDir examples(QStringLiteral(":/content/examples"));
        for (const QString& example :
             examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (QDir(examples.filePath(example)).exists(QStringLiteral("windows")))
                found << examples.filePath(example) + QStringLiteral("/windows");
        return found;
    }();
    return folders;
}

// Decomposition splits "é" into "e" and a combining accent, and the accent is then dropped:
// "Équation" gives "Equation". A letter with no decomposition, such as "œ", stays as it is.
QString withoutAccents(const QString& windowName) {
    QString plain = windowName.normalized(QString::NormalizationForm_D);
    plain.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return plain;
}

// Both members are filled together or both stay empty. The layout sits behind a shared pointer
// because the hash may move its entries as it grows, while pointers given out by storedLayout()
// must stay good.
struct StoredWindow {
    QJsonObject file;
    std::shared_ptr<const WindowLayout> layout;
};

const StoredWindow& storedWindow(const QString& windowName) {
    static QHash<QString, StoredWindow> cache;
    // Failures are cached as well, so a missing or damaged file is looked for, and warned about,
    // once per name.
    if (auto it = cache.constFind(windowName); it != cache.constEnd())
        return *it;
    StoredWindow stored;
    const QString path = layoutResourcePath(windowName);
    if (storedFileExists(path)) {
        LayoutError error;
        std::optional<WindowLayout> layout;
        if (auto read = readJsonObject(path, &error.message)) {
            layout = layoutOf(*read, &error);
            // File names carry no accents, so two window names differing only by them lead to the
            // same file. Comparing the full name keeps one window from receiving the other's
            // layout.
            if (layout && layout->name == windowName) {
                stored.file = *read;
                stored.layout = std::make_shared<const WindowLayout>(std::move(*layout));
            } else if (layout) {
                error.message = QStringLiteral("the file holds the window %1").arg(layout->name);
            }
        }
        // Reached only when a file exists, so a window with no file at all gives no warning.
        if (!stored.layout)
            warnUnreadable(QStringLiteral("layout of %1").arg(windowName), error.message);
    }
    // The reference is good until the next insertion; both callers take what they need from it at
    // once.
    return *cache.insert(windowName, std::move(stored));
}

}  // namespace

std::optional<WindowLayout> parseWindowLayout(const QByteArray& json, LayoutError* error) {
    const std::optional<QJsonObject> file = parseWindowFile(json, error);
    return file ? layoutOf(*file, error) : std::nullopt;
}

// Tries the shared folder, then the examples, then the compiled files.
QString layoutResourcePath(const QString& windowName) {
    const QString file = withoutAccents(windowName) + QStringLiteral(".json");
    const QString shared = QStringLiteral(":/content/windows/") + file;
    if (QFile::exists(shared))
        return shared;
    for (const QString& folder : storedWindowFolders()) {
        const QString path = folder + QLatin1Char('/') + file;
        if (QFile::exists(path))
            return path;
    }
    // The windows of the examples compiled in memory, named without compiling them.
    const QString inCompiled = QLatin1Char('/') + file;
    // The leading slash in the suffix makes the whole file name match: "/Plan.json" does not
    // accept a path ending in "/GrandPlan.json".
    for (const QString& path : compiledFilesIn(QStringLiteral("windows")))
        if (path.endsWith(inCompiled))
            return path;
    // With no match the shared path is still returned, so a result does not prove that the file
    // exists; storedWindow() checks that itself.
    return shared;
}

// Null when the file is missing, unreadable or holds another window. Otherwise the pointer stays
// valid, as nothing is ever removed from the cache.
const WindowLayout* storedLayout(const QString& windowName) {
    return storedWindow(windowName).layout.get();
}

QJsonObject storedWindowFile(const QString& windowName) {
    return storedWindow(windowName).file;
}

// Reads and parses every file again at each call, without the cache. Names come from inside the
// files, so they keep their accents; a file that fails to parse is left out without a warning.
QStringList storedWindowNames() {
    QStringList paths;
    for (const QString& folder : storedWindowFolders()) {
        const QDir dir(folder);
        for (const QString& file :
             dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
            paths << dir.filePath(file);
    }
    paths << compiledFilesIn(QStringLiteral("windows"));
    QStringList names;
    for (const QString& path : std::as_const(paths)) {
        LayoutError error;
        if (auto read = readJsonObject(path, &error.message))
            if (auto parsed = layoutOf(*read, &error))
                names << parsed->name;
    }
    return names;
}

}  // namespace toolkit
