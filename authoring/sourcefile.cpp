// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/sourcefile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <vector>

namespace authoring {
namespace {

// Turns the bytes of an author's JSON file into an object that remembers on which line its values
// start. Reading checks the size, lets Qt parse the text, and scans it a second time for line
// numbers only once it is known to hold a JSON object. That scan maps value paths to lines, so a
// later finding needs only a path to be placed. A parse error is placed by counting line breaks up
// to its offset, which is first clamped to the text.
int lineAt(const QByteArray& bytes, qsizetype offset) {
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    return 1 + int(std::count(bytes.cbegin(), bytes.cbegin() + offset, '\n'));
}

QString parseMessage(QJsonParseError::ParseError error) {
    switch (error) {
        case QJsonParseError::UnterminatedObject:
            return QStringLiteral(
                "une accolade « { » n'est pas refermée, ou il manque une virgule entre deux "
                "rubriques");
        case QJsonParseError::MissingNameSeparator:
            return QStringLiteral("il manque « : » après un nom");
        case QJsonParseError::UnterminatedArray:
            return QStringLiteral("un crochet « [ » n'est pas refermé");
        case QJsonParseError::MissingValueSeparator:
            return QStringLiteral("il manque une virgule entre deux éléments");
        case QJsonParseError::IllegalValue:
            return QStringLiteral("valeur illisible (un texte s'écrit entre guillemets droits \")");
        case QJsonParseError::TerminationByNumber:
            return QStringLiteral("le fichier s'arrête au milieu d'un nombre");
        case QJsonParseError::IllegalNumber:
            return QStringLiteral("nombre mal écrit");
        case QJsonParseError::IllegalEscapeSequence:
            return QStringLiteral("barre oblique inverse « \\ » mal employée dans un texte");
        case QJsonParseError::IllegalUTF8String:
            return QStringLiteral("caractères illisibles : enregistrez le fichier en UTF-8");
        case QJsonParseError::UnterminatedString:
            return QStringLiteral("un texte n'a pas de guillemet fermant");
        // Also used by read() for valid JSON whose root is something other than an object, such as
        // an array.
        case QJsonParseError::MissingObject:
            return QStringLiteral("le fichier doit commencer par « { »");
        case QJsonParseError::DeepNesting:
            return QStringLiteral("trop d'accolades ou de crochets imbriqués");
        case QJsonParseError::DocumentTooLarge:
            return QStringLiteral("fichier trop grand");
        case QJsonParseError::GarbageAtEnd:
            return QStringLiteral("du texte suit la dernière accolade « } »");
        case QJsonParseError::NoError:
            break;
    }
    return QStringLiteral("fichier illisible");
}

// Walks text that the JSON reader has accepted, noting the line where each value starts. It
// keeps its own stack, so that no nesting reaches the call stack.
QHash<QString, int> valueLines(const QByteArray& bytes) {
    // One open object or array. `index` counts the commas passed and names the elements of an
    // array, `key` is the last key read and names the member of an object, and `expectKey` tells a
    // key from a text value.
    struct Frame {
        QString path;
        bool object = false;
        int index = 0;
        QString key;
        bool expectKey = false;
    };
    // For {"a": [1, 2]} the entries are the empty path for the root, then "/a", "/a/0" and "/a/1".
    QHash<QString, int> lines;
    std::vector<Frame> stack;
    int line = 1;
    const auto childPath = [&stack]() {
        const Frame& top = stack.back();
        const QString last = top.object ? top.key : QString::number(top.index);
        QString path = top.path;
        path += QLatin1Char('/');
        path += last;
        return path;
    };
    const auto valueStarts = [&]() {
        if (stack.empty())
            lines.insert(QString(), line);
        else
            lines.insert(childPath(), line);
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            ++line;
        } else if (c == '"') {
            const qsizetype start = i + 1;
            qsizetype end = start;
            while (end < bytes.size() && bytes[end] != '"') {
                // Steps over the escaped character, so that an escaped quote does not end the
                // text.
                if (bytes[end] == '\\')
                    ++end;
                ++end;
            }
            if (!stack.empty() && stack.back().object && stack.back().expectKey) {
                // The JSON reader decodes the key, wrapped in a small array, so that escapes in it
                // give the same text as in the parsed object.
                const QByteArray raw = '"' + bytes.mid(start, end - start) + '"';
                stack.back().key =
                    QJsonDocument::fromJson("[" + raw + "]").array().at(0).toString();
                stack.back().expectKey = false;
            } else {
                valueStarts();
            }
            // Leaves `i` on the closing quote, which the loop's own step then passes.
            i = std::min(end, bytes.size());
        } else if (c == '{' || c == '[') {
            // Must come before the push: the path is that of a child of the enclosing frame, which
            // is still on top.
            valueStarts();
            Frame frame;
            frame.path = stack.empty() ? QString() : childPath();
            frame.object = c == '{';
            frame.expectKey = frame.object;
            stack.push_back(frame);
        } else if (c == '}' || c == ']') {
            if (!stack.empty())
                stack.pop_back();
        } else if (c == ',') {
            if (!stack.empty()) {
                // In an object the next text is a key again; in an array the next value takes the
                // next index.
                ++stack.back().index;
                stack.back().expectKey = stack.back().object;
            }
        } else if (c == '-' || (c >= '0' && c <= '9') || c == 't' || c == 'f' || c == 'n') {
            valueStarts();
            // Stops just before the separator, which the main loop must still see: a line break
            // counts a line, a comma moves the index, a bracket closes the frame.
            while (i + 1 < bytes.size() && QByteArrayView(",]}\n \t\r").indexOf(bytes[i + 1]) < 0)
                ++i;
        }
    }
    return lines;
}

}  // namespace

QString toString(const Finding& finding) {
    if (finding.line <= 0)
        return QStringLiteral("%1 : %2").arg(finding.file, finding.message);
    return QStringLiteral("%1, ligne %2 : %3")
        .arg(finding.file)
        .arg(finding.line)
        .arg(finding.message);
}

int SourceFile::lineOf(const QString& path) const {
    QString at = path;
    while (true) {
        if (const auto it = m_lines.constFind(at); it != m_lines.constEnd())
            return *it;
        // Drops the last part and tries again: "/schema/cases/2/texte" falls back to
        // "/schema/cases/2", then "/schema/cases", down to the empty path of the root. The path
        // shortens each time, so the loop ends.
        const qsizetype slash = at.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return 1;
        at.truncate(slash);
    }
}

Finding SourceFile::at(const QString& path, const QString& message) const {
    return {m_name, lineOf(path), message};
}

std::optional<SourceFile> SourceFile::read(const QByteArray& bytes, const QString& name,
                                           Findings& findings) {
    // Tested before parsing, so an oversized file costs neither a parse nor a scan.
    if (bytes.size() > kMaxSourceBytes) {
        findings.push_back({name, 0, QStringLiteral("fichier trop grand (plus d'un mégaoctet)")});
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        findings.push_back({name, lineAt(bytes, error.offset), parseMessage(error.error)});
        return std::nullopt;
    }
    if (!document.isObject()) {
        findings.push_back({name, 1, parseMessage(QJsonParseError::MissingObject)});
        return std::nullopt;
    }
    SourceFile file;
    file.m_name = name;
    file.m_root = document.object();
    // valueLines() does no checking of its own and relies on well-formed text, so it has to stay
    // after the tests above.
    file.m_lines = valueLines(bytes);
    return file;
}

}  // namespace authoring
