// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/rtfreader.h"

#include <QFont>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextLength>
#include <QTextOption>
#include <QUrl>
#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "toolkit/rtfcodepages.h"
#include "toolkit/rtfkeywords.h"
#include "toolkit/rtfpictures.h"

namespace toolkit {
namespace {

using namespace rtf;

// A page's document only ever shows what the page carries: no resource is fetched from a file or
// the network, even if a picture name happened to look like a path.
class PageDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

constexpr int kMaxTwips = 31680;     // 22 inches: far beyond any page
constexpr int kMaxHalfPoints = 800;  // 400 points
constexpr int kMaxUnicodeSkip = 16;  // \ucN
// The view lays a paragraph out in a time that grows faster than its length: a paragraph that
// goes on beyond this is continued in a new one, at a blank; a word longer than the slack is
// cut where the slack ends.
constexpr int kMaxParagraphChars = 10000;
constexpr int kParagraphSlack = 2000;
constexpr int kMaxParagraphRuns = 1000;
constexpr int kParagraphRunSlack = 200;
// Short texts the reader keeps aside (a title, a shape's property, a list's bullet).
constexpr qsizetype kMaxCapturedChars = 4096;

enum class Destination {
    Text,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    Info,             // the document's properties: only the title is kept
    Capture,          // a short text kept aside, not shown where it stands
    Shape,            // a shape's properties: only its picture and its text show
    ShapePicture,     // the value of a shape's picture property
    TableProperties,  // a nested table's row properties, which end the row
    OldList,          // a Word 6 list definition
};

enum class Captured { Title, PropertyName, PropertyValue, ListBefore, ListAfter };

struct CharState {
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    QFont::Capitalization caps = QFont::MixedCase;
    int halfPoints = 24;
    std::optional<int> font;  // the document's default font when not set
    std::optional<int> foreground;
    std::optional<int> background;
    friend bool operator==(const CharState&, const CharState&) = default;
};

struct TabStop {
    int twips = 0;
    QTextOption::TabType type = QTextOption::LeftTab;
};

enum class ListKind { Bullet, Decimal, UpperLetter, LowerLetter, UpperRoman, LowerRoman };

// A list as Word 6 and 95 write it: each paragraph carries its own definition, and the reader
// writes the bullet or number that the page leaves out.
struct OldListFormat {
    ListKind kind = ListKind::Bullet;
    int level = 0;           // 0 for the body of a simple list
    bool continued = false;  // a paragraph inside an item: no bullet of its own
    int start = 1;
    std::optional<int> font;
    QString before;
    QString after;
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    std::vector<TabStop> tabs;
    QTextOption::TabType nextTab = QTextOption::LeftTab;
    std::optional<int> background;
    std::optional<OldListFormat> oldList;
};

struct Group {
    Destination destination = Destination::Text;
    CharState chars;
    ParaState para;
    int unicodeSkip = 1;
    qsizetype openedAt = 0;  // where its brace stands
    // Closing it finishes what it opened: a font table, a picture, a kept text, a list.
    bool opensDestination = false;
    Captured captured = Captured::Title;
    bool inPictureProperties = false;
    bool isShape = false;
    std::optional<size_t> note;  // the footnote it holds, by its place in the notes
};

struct FontEntry {
    QString family;
    QFont::StyleHint hint = QFont::AnyStyle;
    std::optional<int> codePage;  // the document's when not set
    SymbolSet symbols = SymbolSet::None;
};

// A footnote or an endnote, read again at the end of the page.
struct Note {
    qsizetype start = 0;
    qsizetype end = 0;
    Group around;  // what the text around it was
    int number = 0;
};

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBreakingBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int clampInt(qint64 value, int low, int high) {
    return int(std::clamp<qint64>(value, low, high));
}

// The words that open a destination of their own: beyond the depth limit, what they hold is
// left out with them.
bool opensDestinationWord(Word word) {
    switch (word) {
        case Word::FontTable:
        case Word::ColorTable:
        case Word::Pict:
        case Word::Skipped:
        case Word::Info:
        case Word::Title:
        case Word::Footnote:
        case Word::ShapeInstruction:
        case Word::ShapeResult:
        case Word::ShapePropertyName:
        case Word::ShapePropertyValue:
        case Word::PictureProperties:
        case Word::NestedTableProperties:
        case Word::OldList:
        case Word::OldListTextBefore:
        case Word::OldListTextAfter:
            return true;
        default:
            return false;
    }
}

// The words that put a character in the text, whatever the format around it.
bool insertsText(Word word) {
    switch (word) {
        case Word::Unicode:
        case Word::Par:
        case Word::Line:
        case Word::Tab:
        case Word::Cell:
        case Word::Row:
        case Word::EmDash:
        case Word::EnDash:
        case Word::Bullet:
        case Word::LeftQuote:
        case Word::RightQuote:
        case Word::LeftDoubleQuote:
        case Word::RightDoubleQuote:
        case Word::EmSpace:
        case Word::EnSpace:
        case Word::QuarterEmSpace:
        case Word::FootnoteMark:
            return true;
        default:
            return false;
    }
}

// The destinations after \* that the reader knows, and so does not skip.
bool knownAfterStar(Word word) {
    switch (word) {
        case Word::ShapePicture:
        case Word::ShapeInstruction:
        case Word::PictureProperties:
        case Word::NestedTableProperties:
        case Word::OldList:
        case Word::Footnote:
            return true;
        default:
            return false;
    }
}

QString romanNumber(int n) {
    static const std::pair<int, const char*> digits[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString out;
    n = std::clamp(n, 1, 3999);
    for (const auto& [value, letters] : digits)
        for (; n >= value; n -= value)
            out += QLatin1String(letters);
    return out;
}

QString letterNumber(int n) {
    QString out;
    for (n = std::max(1, n); n > 0; n = (n - 1) / 26)
        out.prepend(QChar(u'a' + (n - 1) % 26));
    return out;
}

QString listNumber(ListKind kind, int n) {
    switch (kind) {
        case ListKind::Bullet:
            break;
        case ListKind::Decimal:
            return QString::number(n);
        case ListKind::UpperLetter:
            return letterNumber(n).toUpper();
        case ListKind::LowerLetter:
            return letterNumber(n);
        case ListKind::UpperRoman:
            return romanNumber(n).toUpper();
        case ListKind::LowerRoman:
            return romanNumber(n);
    }
    return {};
}

// A kept text as one line: its blanks, tabs and line ends each one blank, none at the ends; a
// no-break space stays one.
QString oneLine(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const bool blank = c == QLatin1Char(' ') || c == QLatin1Char('\t') ||
                           c == QChar::LineSeparator || c == QLatin1Char('\n');
        if (!blank)
            out.append(c);
        else if (!out.isEmpty() && !out.endsWith(QLatin1Char(' ')))
            out.append(QLatin1Char(' '));
    }
    if (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}

void appendCodePoint(QString& out, char32_t c) {
    if (c > 0xFFFF)
        out.append(QChar::fromUcs4(c));
    else
        out.append(QChar(char16_t(c)));
}

class Reader {
public:
    Reader(QByteArrayView data, const RichTextOptions& options)
        : m_data(data), m_scale(options.scale > 0 ? options.scale : 1.0), m_pictures(m_scale) {}

    RichText read();

private:
    enum class Continuation { Ends, Continues };

    Group& group() { return m_groups.back(); }
    void warn(const QString& warning) {
        if (!m_warnings.contains(warning))
            m_warnings << warning;
    }

    // Reads until the group that holds the given number of groups around it closes.
    bool parse(size_t baseDepth);
    void readNotes();
    void openGroup();
    void closeGroup();
    void readControl();
    void controlWord(std::string_view name, std::optional<qint64> parameter);
    void textWord(Word word, std::optional<qint64> parameter, int value, bool on);
    void fontTableWord(Word word, int value);
    void pictureWord(Word word, int value);
    void shapeWord(Word word);
    void oldListWord(Word word, int value);
    void capture(Captured what);
    void finishCapture(const Group& closing);
    void skipBinary(qint64 count, bool keep);
    void textByte(char byte);
    void textBytes();
    void textChar(char16_t unit);
    void appendChar(QString& out, char16_t unit, std::optional<int> font);

    bool consumeSkippedFallback();
    void beginRun();
    void beginParagraphContent();
    void decodeBytes(QString& out, std::optional<int> font, QByteArrayView bytes);
    void flushBytes();
    void flushText();
    qsizetype breakAt(qsizetype from) const;
    void endParagraph();
    void newBlock(const Group& g, Continuation continuation = Continuation::Ends);
    void finishFont();
    void finishColor();
    void finishPicture(bool hidden);
    void finishShape();

    const FontEntry* fontOf(std::optional<int> font) const;
    int codePageOf(std::optional<int> font) const;
    SymbolSet symbolsOf(std::optional<int> font) const;
    QTextCharFormat charFormat(const CharState& chars) const;
    QTextBlockFormat blockFormat(const ParaState& para) const;
    QTextBlockFormat shownBlockFormat(const ParaState& para, Continuation continuation) const;
    std::optional<QColor> color(std::optional<int> index) const;
    double pixels(double twips) const { return twips / 15.0 * m_scale; }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    double m_scale;
    QStringList m_warnings;

    std::vector<Group> m_groups;
    int m_overflow = 0;        // groups opened beyond the depth limit: their format is not kept
    int m_overflowSkip = 0;    // the level beyond the limit from which everything is left out
    int m_fallbackLeft = 0;    // characters still to skip after \uN
    bool m_ignorable = false;  // the last control was \*

    int m_codePage = 1252;
    int m_defaultFont = 0;
    std::map<int, FontEntry> m_fonts;
    std::optional<int> m_fontNumber;
    FontEntry m_font;
    QByteArray m_fontName;
    std::vector<std::optional<QColor>> m_colors;
    std::optional<int> m_red, m_green, m_blue;
    PictureData m_picture;
    PictureDecoder m_pictures;
    int m_pictureCount = 0;

    QString m_title;
    QByteArray m_capturedBytes;
    QString m_capturedText;
    QString m_propertyName;
    bool m_shapeShown = false;
    QString m_shapeDescription;
    std::vector<int> m_shapePictures;  // where the current shape's pictures stand

    OldListFormat m_oldList;
    bool m_listTextSeen = false;
    struct ListItem {
        int level = 0;
        ListKind kind = ListKind::Decimal;
        int number = 0;
    };
    std::optional<ListItem> m_lastNumber;  // the last numbered item, while its list goes on

    std::vector<Note> m_notes;
    int m_noteMarks = 0;
    std::optional<size_t> m_readingNote;

    std::unique_ptr<PageDocument> m_document;
    QTextCursor m_cursor;
    int m_paragraphs = 1;
    int m_paragraphChars = 0;
    int m_paragraphRuns = 0;
    bool m_paragraphStarted = false;  // something of the paragraph is shown
    bool m_itemNumbered = false;      // the paragraph has a number of its own
    bool m_continuing = false;        // the paragraph continues the one before
    bool m_endsWithBlank = false;
    bool m_full = false;  // the page has its last paragraph: reading stops
    CharState m_runChars;
    QByteArray m_runBytes;  // bytes still to decode in the run's code page
    QString m_runText;
    std::optional<char16_t> m_highSurrogate;
    CodePageDecoder m_decoder;
};

RichText Reader::read() {
    RichText result;
    qsizetype start = 0;
    if (m_data.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < m_data.size() && QChar::isSpace(uchar(m_data[start])))
        ++start;
    if (!m_data.sliced(start).startsWith("{\\rtf")) {
        result.warnings << QStringLiteral("the data does not open with {\\rtf");
        return result;
    }
    if (m_data.size() > kMaxRichTextBytes) {
        warn(QStringLiteral("the page is longer than %1 bytes and is read up to there")
                 .arg(kMaxRichTextBytes));
        m_data = m_data.first(kMaxRichTextBytes);
    }
    m_document = std::make_unique<PageDocument>();
    m_document->setUndoRedoEnabled(false);
    m_cursor = QTextCursor(m_document.get());
    // One edit for the whole page: the cursor does not lay the text out after every insertion.
    m_cursor.beginEditBlock();
    m_pos = start;

    const bool ended = parse(0);
    if (m_full) {
        warn(QStringLiteral("the page ends after its first %1 paragraphs")
                 .arg(kMaxRichTextParagraphs));
    } else if (ended) {
        for (qsizetype i = m_pos; i < m_data.size(); ++i) {
            const auto b = uchar(m_data[i]);
            if (b != 0 && !QChar::isSpace(b)) {
                warn(QStringLiteral("what follows the end of the document is ignored"));
                break;
            }
        }
    } else {
        warn(QStringLiteral("the page ends before its groups are closed"));
    }
    // Whatever the open groups hold is shown, as if they closed here.
    while (!m_groups.empty())
        closeGroup();
    readNotes();
    m_cursor.endEditBlock();
    if (!m_title.isEmpty())
        m_document->setMetaInformation(QTextDocument::DocumentTitle, m_title);
    result.document = std::move(m_document);
    result.warnings += m_warnings;
    return result;
}

bool Reader::parse(size_t baseDepth) {
    while (m_pos < m_data.size() && !m_full) {
        const char c = m_data[m_pos];
        switch (c) {
            case '{':
                openGroup();
                ++m_pos;
                break;
            case '}':
                ++m_pos;
                if (m_overflow == 0 && m_groups.size() <= baseDepth + 1) {
                    closeGroup();
                    return true;
                }
                closeGroup();
                break;
            case '\\':
                readControl();
                break;
            case '\r':
            case '\n':
                ++m_pos;
                break;
            default:
                textBytes();
        }
    }
    return false;
}

void Reader::readNotes() {
    if (m_notes.empty() || m_full)
        return;
    // A short rule, then the notes in their order, each a paragraph of its own.
    flushText();
    QTextBlockFormat rule;
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 30));
    rule.setTopMargin(pixels(240));
    if (m_cursor.block().length() > 1) {
        m_cursor.insertBlock(rule, charFormat(CharState{}));
        ++m_paragraphs;
    } else {
        m_cursor.setBlockFormat(rule);
    }
    for (size_t i = 0; i < m_notes.size() && !m_full; ++i) {
        const Note& note = m_notes[i];
        m_groups.clear();
        m_groups.push_back(note.around);
        m_groups.back().destination = Destination::Text;
        m_groups.back().para = ParaState{};
        m_groups.back().note.reset();
        newBlock(m_groups.back());
        if (m_full)
            break;
        m_readingNote = i;
        m_pos = note.start;
        m_overflow = m_overflowSkip = 0;
        m_fallbackLeft = 0;
        m_ignorable = false;
        parse(1);
        while (m_groups.size() > 1)
            closeGroup();
        flushText();
    }
    m_groups.clear();
    m_readingNote.reset();
}

void Reader::openGroup() {
    m_fallbackLeft = 0;
    m_ignorable = false;
    if (m_overflow > 0 || int(m_groups.size()) >= kMaxRichTextDepth) {
        if (m_overflow == 0)
            warn(QStringLiteral("groups nested deeper than %1 levels keep the format of the "
                                "level above")
                     .arg(kMaxRichTextDepth));
        ++m_overflow;
        return;
    }
    if (m_groups.empty()) {
        m_groups.emplace_back();
        m_groups.back().openedAt = m_pos;
        return;
    }
    Group inner = group();
    inner.opensDestination = false;
    inner.isShape = false;
    inner.note.reset();
    inner.openedAt = m_pos;
    m_groups.push_back(std::move(inner));
}

void Reader::closeGroup() {
    m_fallbackLeft = 0;
    m_ignorable = false;
    if (m_overflow > 0) {
        if (m_overflowSkip == m_overflow)
            m_overflowSkip = 0;
        --m_overflow;
        return;
    }
    if (m_groups.empty())
        return;
    flushText();
    const Group& closing = group();
    if (closing.opensDestination) {
        switch (closing.destination) {
            case Destination::FontTable:
                finishFont();
                break;
            case Destination::Picture:
                finishPicture(closing.chars.hidden);
                break;
            case Destination::Capture:
                finishCapture(closing);
                break;
            case Destination::OldList:
                if (m_groups.size() >= 2)
                    m_groups[m_groups.size() - 2].para.oldList = m_oldList;
                else
                    group().para.oldList = m_oldList;
                break;
            default:
                break;
        }
    }
    if (closing.note && *closing.note < m_notes.size())
        m_notes[*closing.note].end = m_pos;
    if (closing.isShape)
        finishShape();
    if (m_groups.size() == (m_readingNote ? 2U : 1U)) {
        // The last paragraph of the page, or of a note, needs no \par.
        m_cursor.setBlockFormat(shownBlockFormat(closing.para, Continuation::Ends));
    }
    m_groups.pop_back();
}

void Reader::readControl() {
    ++m_pos;  // the backslash
    if (m_pos >= m_data.size())
        return;
    const char c = m_data[m_pos];
    if (isAsciiLetter(c)) {
        const qsizetype nameStart = m_pos;
        while (m_pos < m_data.size() && isAsciiLetter(m_data[m_pos]))
            ++m_pos;
        const std::string_view name(m_data.data() + nameStart, size_t(m_pos - nameStart));
        std::optional<qint64> parameter;
        const bool negative =
            m_pos + 1 < m_data.size() && m_data[m_pos] == '-' && isAsciiDigit(m_data[m_pos + 1]);
        if (negative)
            ++m_pos;
        if (m_pos < m_data.size() && isAsciiDigit(m_data[m_pos])) {
            qint64 value = 0;
            // Every digit belongs to the word, however many; the value saturates.
            while (m_pos < m_data.size() && isAsciiDigit(m_data[m_pos])) {
                value = std::min<qint64>(value * 10 + (m_data[m_pos] - '0'), 1LL << 40);
                ++m_pos;
            }
            parameter = negative ? -value : value;
        }
        if (m_pos < m_data.size() && m_data[m_pos] == ' ')
            ++m_pos;
        controlWord(name, parameter);
        return;
    }
    ++m_pos;
    if (m_overflowSkip > 0)
        return;
    switch (c) {
        case '\'': {
            // \'hh: a byte in the code page; a broken one is dropped with what there is of it.
            int value = 0;
            int digits = 0;
            while (digits < 2 && m_pos < m_data.size() && hexValue(m_data[m_pos])) {
                value = value * 16 + *hexValue(m_data[m_pos]);
                ++m_pos;
                ++digits;
            }
            if (digits == 2)
                textByte(char(value));
            return;
        }
        case '\\':
        case '{':
        case '}':
            textByte(c);
            return;
        case '*':
            m_ignorable = true;
            return;
        case '\r':
        case '\n':
            controlWord("par", std::nullopt);
            return;
        default:
            break;
    }
    if (consumeSkippedFallback())
        return;
    switch (c) {
        case '~':
            textChar(u'\u00A0');
            break;
        case '-':
            textChar(u'\u00AD');
            break;
        case '_':
            textChar(u'\u2011');
            break;
        default:
            break;  // \: \| and the unknown ones
    }
}

bool Reader::consumeSkippedFallback() {
    if (m_fallbackLeft <= 0)
        return false;
    --m_fallbackLeft;
    return true;
}

void Reader::controlWord(std::string_view name, std::optional<qint64> parameter) {
    const Word word = keyword(name);
    if (word == Word::Bin) {
        const bool keep = m_overflow == 0 && m_fallbackLeft == 0 && !m_groups.empty() &&
                          group().destination == Destination::Picture;
        skipBinary(parameter.value_or(0), keep);
        consumeSkippedFallback();
        return;
    }
    if (m_groups.empty() || m_overflowSkip > 0)
        return;
    if (m_overflow > 0) {
        // Beyond the depth limit the text still shows, in the format of the deepest group
        // kept; a destination is left out whole.
        if (std::exchange(m_ignorable, false) || opensDestinationWord(word)) {
            m_overflowSkip = m_overflow;
            return;
        }
        if (!insertsText(word))
            return;
    }
    if (consumeSkippedFallback())
        return;
    Group& g = group();
    if (std::exchange(m_ignorable, false) && !knownAfterStar(word)) {
        // \* marks a destination that a reader may skip when it does not know it.
        if (g.destination != Destination::Skip)
            flushText();
        g.destination = Destination::Skip;
        return;
    }
    if (word == Word::Unknown || g.destination == Destination::Skip)
        return;

    const qint64 raw = parameter.value_or(0);
    const int value = clampInt(raw, -kMaxTwips * 100, kMaxTwips * 100);
    const bool on = !parameter || raw != 0;
    switch (g.destination) {
        case Destination::FontTable:
            fontTableWord(word, value);
            return;
        case Destination::ColorTable:
            if (word == Word::Red)
                m_red = clampInt(raw, 0, 255);
            if (word == Word::Green)
                m_green = clampInt(raw, 0, 255);
            if (word == Word::Blue)
                m_blue = clampInt(raw, 0, 255);
            return;
        case Destination::Picture:
            if (word == Word::PictureProperties) {
                g.destination = Destination::Shape;
                g.inPictureProperties = true;
                return;
            }
            pictureWord(word, value);
            return;
        case Destination::Info:
            if (word == Word::Title)
                capture(Captured::Title);
            return;
        case Destination::Capture:
            // A kept text is one line: what would break it is not kept.
            if (word == Word::UnicodeSkip ||
                (insertsText(word) && word != Word::Par && word != Word::Row &&
                 word != Word::Cell && word != Word::FootnoteMark))
                textWord(word, parameter, value, on);
            return;
        case Destination::Shape:
            shapeWord(word);
            return;
        case Destination::ShapePicture:
            if (word == Word::Pict)
                textWord(word, parameter, value, on);
            return;
        case Destination::TableProperties:
            if (word == Word::Row)
                endParagraph();
            return;
        case Destination::OldList:
            oldListWord(word, value);
            return;
        case Destination::Skip:
            return;
        case Destination::Text:
            textWord(word, parameter, value, on);
            return;
    }
}

void Reader::capture(Captured what) {
    Group& g = group();
    g.destination = Destination::Capture;
    g.opensDestination = true;
    g.captured = what;
    m_capturedBytes.clear();
    m_capturedText.clear();
}

void Reader::finishCapture(const Group& closing) {
    const std::optional<int> font =
        closing.captured == Captured::ListBefore || closing.captured == Captured::ListAfter
            ? (m_oldList.font ? m_oldList.font : closing.chars.font)
            : closing.chars.font;
    decodeBytes(m_capturedText, font, m_capturedBytes);
    m_capturedBytes.clear();
    const QString text = std::exchange(m_capturedText, {});
    switch (closing.captured) {
        case Captured::Title:
            if (m_title.isEmpty())
                m_title = oneLine(text);
            break;
        case Captured::PropertyName:
            m_propertyName = text.trimmed();
            break;
        case Captured::PropertyValue:
            if (closing.inPictureProperties)
                m_picture.description = oneLine(text);
            else
                m_shapeDescription = oneLine(text);
            break;
        case Captured::ListBefore:
            m_oldList.before = text;
            break;
        case Captured::ListAfter:
            m_oldList.after = text;
            break;
    }
}

void Reader::shapeWord(Word word) {
    Group& g = group();
    switch (word) {
        case Word::ShapePropertyName:
            m_propertyName.clear();
            capture(Captured::PropertyName);
            break;
        case Word::ShapePropertyValue:
            if (m_propertyName == QLatin1String("pib") && !g.inPictureProperties) {
                g.destination = Destination::ShapePicture;
            } else if (m_propertyName == QLatin1String("wzDescription")) {
                capture(Captured::PropertyValue);
            } else {
                g.destination = Destination::Skip;
            }
            break;
        case Word::ShapeText:
            if (!g.inPictureProperties) {
                g.destination = Destination::Text;
                m_shapeShown = true;
            }
            break;
        default:
            break;
    }
}

void Reader::oldListWord(Word word, int value) {
    OldListFormat& list = m_oldList;
    switch (word) {
        case Word::OldListBody:
            list.level = 0;
            break;
        case Word::OldListLevel:
            list.level = std::clamp(value, 1, 9);
            break;
        case Word::OldListBullet:
            list.kind = ListKind::Bullet;
            break;
        case Word::OldListContinue:
            list.continued = true;
            break;
        case Word::OldListDecimal:
            list.kind = ListKind::Decimal;
            break;
        case Word::OldListUpperLetter:
            list.kind = ListKind::UpperLetter;
            break;
        case Word::OldListLowerLetter:
            list.kind = ListKind::LowerLetter;
            break;
        case Word::OldListUpperRoman:
            list.kind = ListKind::UpperRoman;
            break;
        case Word::OldListLowerRoman:
            list.kind = ListKind::LowerRoman;
            break;
        case Word::OldListStart:
            list.start = std::clamp(value, 0, 32767);
            break;
        case Word::OldListFont:
            list.font = value;
            break;
        case Word::OldListTextBefore:
            capture(Captured::ListBefore);
            break;
        case Word::OldListTextAfter:
            capture(Captured::ListAfter);
            break;
        default:
            break;
    }
}

void Reader::textWord(Word word, std::optional<qint64> parameter, int value, bool on) {
    Group& g = group();
    CharState& ch = g.chars;
    ParaState& pa = g.para;
    const int twips = std::clamp(value, -kMaxTwips, kMaxTwips);
    switch (word) {
        case Word::Unknown:
        case Word::Rtf:
        case Word::Bin:
        case Word::ShapePicture:
        case Word::Red:
        case Word::Green:
        case Word::Blue:
        case Word::FontNil:
        case Word::FontRoman:
        case Word::FontSwiss:
        case Word::FontModern:
        case Word::FontScript:
        case Word::FontDecor:
        case Word::FontTech:
        case Word::FontBidi:
        case Word::Charset:
        case Word::CodePage:
        case Word::PngBlip:
        case Word::JpegBlip:
        case Word::OtherBlip:
        case Word::PicWidthGoal:
        case Word::PicHeightGoal:
        case Word::PicScaleX:
        case Word::PicScaleY:
        case Word::ShapeProperty:
        case Word::ShapePropertyName:
        case Word::ShapePropertyValue:
        case Word::ShapeText:
        case Word::PictureProperties:
        case Word::Title:
        case Word::OldListBody:
        case Word::OldListBullet:
        case Word::OldListContinue:
        case Word::OldListLevel:
        case Word::OldListDecimal:
        case Word::OldListUpperLetter:
        case Word::OldListLowerLetter:
        case Word::OldListUpperRoman:
        case Word::OldListLowerRoman:
        case Word::OldListStart:
        case Word::OldListFont:
        case Word::OldListTextBefore:
        case Word::OldListTextAfter:
            break;
        case Word::Info:
            flushText();
            g.destination = Destination::Info;
            break;
        case Word::Footnote:
            flushText();
            if (m_readingNote) {
                // The note being read is text here; a note inside it is left out.
                if (m_groups.size() > 2)
                    g.destination = Destination::Skip;
                break;
            }
            m_notes.push_back({g.openedAt, 0,
                               m_groups.size() >= 2 ? m_groups[m_groups.size() - 2] : Group{},
                               m_noteMarks});
            g.note = m_notes.size() - 1;
            g.destination = Destination::Skip;
            break;
        case Word::FootnoteMark: {
            int number = m_noteMarks + 1;
            if (m_readingNote)
                number = m_notes[*m_readingNote].number;
            else
                ++m_noteMarks;
            for (const QChar c : QString::number(number))
                textChar(c.unicode());
            break;
        }
        case Word::Shape:
            g.isShape = true;
            m_shapeShown = false;
            m_shapeDescription.clear();
            m_shapePictures.clear();
            break;
        case Word::ShapeInstruction:
            flushText();
            g.destination = Destination::Shape;
            break;
        case Word::ShapeResult:
            // What a shape shows to readers that do not know shapes: shown only when the
            // shape itself showed nothing.
            if (m_shapeShown) {
                flushText();
                g.destination = Destination::Skip;
            }
            break;
        case Word::NestedTableProperties:
            flushText();
            g.destination = Destination::TableProperties;
            break;
        case Word::ListText:
            m_listTextSeen = true;
            break;
        case Word::OldList:
            flushText();
            g.destination = Destination::OldList;
            g.opensDestination = true;
            m_oldList = {};
            break;
        case Word::Ansi:
            m_codePage = 1252;
            break;
        case Word::Mac:
            m_codePage = 10000;
            break;
        case Word::Pc:
            m_codePage = 437;
            break;
        case Word::Pca:
            m_codePage = 850;
            break;
        case Word::AnsiCodePage:
            if (value > 0) {
                flushBytes();
                m_codePage = byteCodePage(value);
            }
            break;
        case Word::DefaultFont:
            m_defaultFont = value;
            break;
        case Word::DefaultTab:
            if (value > 0) {
                QTextOption option = m_document->defaultTextOption();
                option.setTabStopDistance(pixels(std::min(value, kMaxTwips)));
                m_document->setDefaultTextOption(option);
            }
            break;
        case Word::Unicode: {
            qint64 code = parameter.value_or(0);
            if (code < 0)
                code += 65536;
            if (code > 0 && code <= 0xFFFF)
                textChar(char16_t(code));
            else if (code != 0)
                textChar(u'\uFFFD');
            m_fallbackLeft = g.unicodeSkip;
            break;
        }
        case Word::UnicodeSkip:
            g.unicodeSkip = std::clamp(value, 0, kMaxUnicodeSkip);
            break;

        case Word::FontTable:
            flushText();
            g.destination = Destination::FontTable;
            g.opensDestination = true;
            m_fontNumber.reset();
            m_font = {};
            m_fontName.clear();
            break;
        case Word::ColorTable:
            g.destination = Destination::ColorTable;
            g.opensDestination = true;
            m_colors.clear();
            m_red = m_green = m_blue = std::nullopt;
            break;
        case Word::Pict:
            flushText();
            g.destination = Destination::Picture;
            g.opensDestination = true;
            m_picture = {};
            break;
        case Word::Skipped:
            flushText();
            g.destination = Destination::Skip;
            break;
        case Word::Font:
            ch.font = value;
            break;

        case Word::Par:
            endParagraph();
            break;
        case Word::Line:
            textChar(QChar::LineSeparator);
            break;
        case Word::Tab:
        case Word::Cell:
            textChar(u'\t');
            break;
        case Word::Row:
            endParagraph();
            break;
        case Word::EmDash:
            textChar(u'\u2014');
            break;
        case Word::EnDash:
            textChar(u'\u2013');
            break;
        case Word::Bullet:
            textChar(u'\u2022');
            break;
        case Word::LeftQuote:
            textChar(u'\u2018');
            break;
        case Word::RightQuote:
            textChar(u'\u2019');
            break;
        case Word::LeftDoubleQuote:
            textChar(u'\u201C');
            break;
        case Word::RightDoubleQuote:
            textChar(u'\u201D');
            break;
        case Word::EmSpace:
            textChar(u'\u2003');
            break;
        case Word::EnSpace:
            textChar(u'\u2002');
            break;
        case Word::QuarterEmSpace:
            textChar(u'\u2005');
            break;

        case Word::Plain:
            ch = CharState{};
            break;
        case Word::Bold:
            ch.bold = on;
            break;
        case Word::Italic:
            ch.italic = on;
            break;
        case Word::Underline:
            ch.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
            break;
        case Word::UnderlineDotted:
            ch.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
            break;
        case Word::UnderlineDash:
            ch.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
            break;
        case Word::UnderlineWave:
            ch.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
            break;
        case Word::UnderlineNone:
            ch.underline = QTextCharFormat::NoUnderline;
            break;
        case Word::Strike:
            ch.strike = on;
            break;
        case Word::Super:
            ch.vertical = QTextCharFormat::AlignSuperScript;
            break;
        case Word::Sub:
            ch.vertical = QTextCharFormat::AlignSubScript;
            break;
        case Word::NoSuperSub:
            ch.vertical = QTextCharFormat::AlignNormal;
            break;
        case Word::Up:
            ch.vertical =
                value > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
            break;
        case Word::Down:
            ch.vertical =
                value > 0 ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
            break;
        case Word::FontSize:
            ch.halfPoints = parameter ? std::clamp(value, 2, kMaxHalfPoints) : 24;
            break;
        case Word::ForeColor:
            ch.foreground = value;
            break;
        case Word::BackColor:
            ch.background = value > 0 ? std::optional<int>(value) : std::nullopt;
            break;
        case Word::Hidden:
            ch.hidden = on;
            break;
        case Word::Caps:
            ch.caps = on ? QFont::AllUppercase : QFont::MixedCase;
            break;
        case Word::SmallCaps:
            ch.caps = on ? QFont::SmallCaps : QFont::MixedCase;
            break;

        case Word::Pard:
            pa = ParaState{};
            break;
        case Word::AlignLeft:
            pa.alignment = Qt::AlignLeft;
            break;
        case Word::AlignCenter:
            pa.alignment = Qt::AlignHCenter;
            break;
        case Word::AlignRight:
            pa.alignment = Qt::AlignRight;
            break;
        case Word::AlignJustify:
            pa.alignment = Qt::AlignJustify;
            break;
        case Word::LeftIndent:
            pa.leftIndent = twips;
            break;
        case Word::RightIndent:
            pa.rightIndent = twips;
            break;
        case Word::FirstIndent:
            pa.firstIndent = twips;
            break;
        case Word::SpaceBefore:
            pa.spaceBefore = std::max(0, twips);
            break;
        case Word::SpaceAfter:
            pa.spaceAfter = std::max(0, twips);
            break;
        case Word::LineSpacing:
            pa.lineSpacing = twips;
            break;
        case Word::LineMultiple:
            pa.lineMultiple = on;
            break;
        case Word::TabStop:
            if (twips > 0 && pa.tabs.size() < 64)
                pa.tabs.push_back({twips, pa.nextTab});
            pa.nextTab = QTextOption::LeftTab;
            break;
        case Word::TabCenter:
            pa.nextTab = QTextOption::CenterTab;
            break;
        case Word::TabRight:
            pa.nextTab = QTextOption::RightTab;
            break;
        case Word::TabDecimal:
            pa.nextTab = QTextOption::DelimiterTab;
            break;
        case Word::ParaBackColor:
            pa.background = value > 0 ? std::optional<int>(value) : std::nullopt;
            break;
    }
}

void Reader::fontTableWord(Word word, int value) {
    switch (word) {
        case Word::Font:
            finishFont();
            m_fontNumber = value;
            break;
        case Word::FontRoman:
            m_font.hint = QFont::Serif;
            break;
        case Word::FontSwiss:
            m_font.hint = QFont::SansSerif;
            break;
        case Word::FontModern:
            m_font.hint = QFont::TypeWriter;
            break;
        case Word::FontScript:
            m_font.hint = QFont::Cursive;
            break;
        case Word::FontDecor:
            m_font.hint = QFont::Decorative;
            break;
        case Word::Charset:
            if (!m_font.codePage)
                m_font.codePage = codePageOfCharset(value);
            break;
        case Word::CodePage:
            if (value > 0)
                m_font.codePage = byteCodePage(value);
            break;
        default:
            break;
    }
}

void Reader::pictureWord(Word word, int value) {
    PictureData& p = m_picture;
    switch (word) {
        case Word::PngBlip:
            p.format = PictureFormat::Png;
            break;
        case Word::JpegBlip:
            p.format = PictureFormat::Jpeg;
            break;
        case Word::OtherBlip:
            p.format = PictureFormat::Other;
            break;
        case Word::PicWidthGoal:
            p.widthGoal = std::clamp(value, 0, kMaxTwips);
            break;
        case Word::PicHeightGoal:
            p.heightGoal = std::clamp(value, 0, kMaxTwips);
            break;
        case Word::PicScaleX:
            p.scaleX = std::clamp(value, 1, 1000);
            break;
        case Word::PicScaleY:
            p.scaleY = std::clamp(value, 1, 1000);
            break;
        default:
            break;
    }
}

void Reader::skipBinary(qint64 count, bool keep) {
    const qsizetype n = qsizetype(std::clamp<qint64>(count, 0, m_data.size() - m_pos));
    if (keep)
        m_picture.bytes.append(m_data.sliced(m_pos, n));
    m_pos += n;
}

void Reader::textBytes() {
    // A stretch of plain characters in one go: picture data and text are most of a page.
    if (m_overflowSkip == 0 && m_fallbackLeft == 0 && !m_groups.empty()) {
        Group& g = group();
        if (g.destination == Destination::Picture) {
            m_ignorable = false;
            m_pos = m_picture.addHexDigits(m_data, m_pos);
            return;
        }
        if (g.destination == Destination::Text && !g.chars.hidden && m_paragraphStarted) {
            qsizetype end = m_pos;
            while (end < m_data.size()) {
                const auto b = uchar(m_data[end]);
                if (b < 0x20 || b == 0x7f || b == '{' || b == '}' || b == '\\')
                    break;
                ++end;
            }
            if (end > m_pos + 1) {
                m_ignorable = false;
                beginRun();
                m_runBytes.append(m_data.sliced(m_pos, end - m_pos));
                m_pos = end;
                return;
            }
        }
    }
    const char c = m_data[m_pos];
    ++m_pos;
    if (m_overflowSkip == 0)
        textByte(c);
}

void Reader::textByte(char byte) {
    if (m_groups.empty())
        return;
    if (consumeSkippedFallback())
        return;
    m_ignorable = false;
    Group& g = group();
    switch (g.destination) {
        case Destination::Text:
            if (g.chars.hidden)
                return;
            if ((uchar(byte) < 0x20 && byte != '\t') || byte == 0x7f)
                return;
            beginParagraphContent();
            beginRun();
            m_runBytes.append(byte);
            return;
        case Destination::FontTable:
            if (byte == ';')
                finishFont();
            else if (uchar(byte) >= 0x20)
                m_fontName.append(byte);
            return;
        case Destination::ColorTable:
            if (byte == ';')
                finishColor();
            return;
        case Destination::Picture:
            m_picture.addHexDigit(byte);
            return;
        case Destination::Capture:
            if (uchar(byte) >= 0x20 &&
                m_capturedBytes.size() + m_capturedText.size() < kMaxCapturedChars)
                m_capturedBytes.append(byte);
            return;
        case Destination::Skip:
        case Destination::Info:
        case Destination::Shape:
        case Destination::ShapePicture:
        case Destination::TableProperties:
        case Destination::OldList:
            return;
    }
}

void Reader::textChar(char16_t unit) {
    if (m_groups.empty() || group().chars.hidden)
        return;
    if (group().destination == Destination::Capture) {
        if (m_capturedBytes.size() + m_capturedText.size() >= kMaxCapturedChars)
            return;
        decodeBytes(m_capturedText, group().chars.font, m_capturedBytes);
        m_capturedBytes.clear();
        appendChar(m_capturedText, unit, group().chars.font);
        return;
    }
    if (group().destination != Destination::Text)
        return;
    beginParagraphContent();
    beginRun();
    flushBytes();
    if (QChar::isHighSurrogate(unit)) {
        if (m_highSurrogate)
            m_runText.append(QChar(u'\uFFFD'));
        m_highSurrogate = unit;
        return;
    }
    if (QChar::isLowSurrogate(unit)) {
        if (m_highSurrogate) {
            m_runText.append(QChar(*m_highSurrogate));
            m_runText.append(QChar(unit));
        } else {
            m_runText.append(QChar(u'\uFFFD'));
        }
        m_highSurrogate.reset();
        return;
    }
    if (m_highSurrogate)
        m_runText.append(QChar(u'\uFFFD'));
    m_highSurrogate.reset();
    appendChar(m_runText, unit, m_runChars.font);
}

void Reader::appendChar(QString& out, char16_t unit, std::optional<int> font) {
    // Symbol fonts are written with their bytes moved to U+F020..U+F0FF; a symbol font's own
    // characters may come as \uN too. Both stand for what the font draws there.
    const SymbolSet symbols = symbolsOf(font);
    if (unit >= 0xF020 && unit <= 0xF0FF) {
        const SymbolSet set = symbols == SymbolSet::None ? SymbolSet::Symbol : symbols;
        if (const char32_t c = symbolCharacter(set, uchar(unit - 0xF000))) {
            appendCodePoint(out, c);
            return;
        }
    } else if (symbols != SymbolSet::None && unit >= 0x20 && unit <= 0xFF) {
        if (const char32_t c = symbolCharacter(symbols, uchar(unit))) {
            appendCodePoint(out, c);
            return;
        }
    }
    out.append(QChar(unit));
}

void Reader::beginParagraphContent() {
    if (m_paragraphStarted)
        return;
    m_paragraphStarted = true;
    const std::optional<OldListFormat>& list = group().para.oldList;
    if (!list || list->continued || m_listTextSeen)
        return;
    // The bullet or number that a Word 6 list leaves to the reader, then a tab to the text.
    QString marker = list->before;
    if (list->kind == ListKind::Bullet) {
        if (marker.isEmpty())
            marker = QStringLiteral("\u2022");
    } else {
        const bool goesOn =
            m_lastNumber && m_lastNumber->level == list->level && m_lastNumber->kind == list->kind;
        const int number = goesOn ? m_lastNumber->number + 1 : list->start;
        marker += listNumber(list->kind, number);
        m_lastNumber = ListItem{list->level, list->kind, number};
        m_itemNumbered = true;
    }
    marker += list->after;
    marker += QLatin1Char('\t');
    beginRun();
    flushBytes();
    m_runText += marker;
}

void Reader::beginRun() {
    const CharState& chars = group().chars;
    if (chars == m_runChars)
        return;
    flushText();
    m_runChars = chars;
}

void Reader::decodeBytes(QString& out, std::optional<int> font, QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    if (const SymbolSet symbols = symbolsOf(font); symbols != SymbolSet::None) {
        for (const char b : bytes) {
            if (const char32_t c = symbolCharacter(symbols, uchar(b)))
                appendCodePoint(out, c);
            else
                appendWindows1252(out, QByteArrayView(&b, 1));
        }
        return;
    }
    const int codePage = codePageOf(font);
    if (!m_decoder.append(out, codePage, bytes))
        warn(QStringLiteral("code page %1 is not known; Windows-1252 is used").arg(codePage));
}

void Reader::flushBytes() {
    if (m_runBytes.isEmpty())
        return;
    if (m_highSurrogate) {
        m_runText.append(QChar(u'\uFFFD'));
        m_highSurrogate.reset();
    }
    decodeBytes(m_runText, m_runChars.font, m_runBytes);
    m_runBytes.clear();
}

qsizetype Reader::breakAt(qsizetype from) const {
    // How much of the run from here goes in the paragraph before it is continued: up to a
    // blank before the limit, else up to the first blank within the slack, else up to the
    // slack's end. Nothing when the run starts a word and the paragraph ends with a blank.
    const qsizetype room = kMaxParagraphChars - m_paragraphChars;
    const qsizetype slack = std::max<qsizetype>(1, room + kParagraphSlack);
    const qsizetype left = m_runText.size() - from;
    if (left <= room)
        return left;
    for (qsizetype i = from + std::max<qsizetype>(room, 0); i > from; --i)
        if (isBreakingBlank(m_runText[i - 1]))
            return i - from;
    if (m_paragraphChars > 0 && m_endsWithBlank)
        return 0;
    const qsizetype end = from + std::min(left, slack);
    for (qsizetype i = from + std::max<qsizetype>(room, 0); i < end; ++i)
        if (isBreakingBlank(m_runText[i]))
            return i - from + 1;
    return end - from;
}

void Reader::flushText() {
    flushBytes();
    if (m_highSurrogate) {
        m_runText.append(QChar(u'\uFFFD'));
        m_highSurrogate.reset();
    }
    if (m_runText.isEmpty())
        return;
    const QTextCharFormat format = charFormat(m_runChars);
    qsizetype from = 0;
    while (from < m_runText.size() && !m_full) {
        const qsizetype n = breakAt(from);
        if (n > 0) {
            m_cursor.insertText(m_runText.sliced(from, n), format);
            m_endsWithBlank = isBreakingBlank(m_runText[from + n - 1]);
            from += n;
            m_paragraphChars += int(n);
            ++m_paragraphRuns;
        }
        const bool tooManyRuns = m_paragraphRuns >= kMaxParagraphRuns + kParagraphRunSlack ||
                                 (m_paragraphRuns >= kMaxParagraphRuns && m_endsWithBlank);
        if (from < m_runText.size() || m_paragraphChars >= kMaxParagraphChars + kParagraphSlack ||
            tooManyRuns)
            newBlock(group(), Continuation::Continues);
    }
    m_runText.clear();
}

void Reader::endParagraph() {
    flushText();
    if (m_full)
        return;
    newBlock(group());
}

QTextBlockFormat Reader::shownBlockFormat(const ParaState& para, Continuation continuation) const {
    // The pieces of a paragraph that is continued read as one paragraph.
    QTextBlockFormat b = blockFormat(para);
    if (m_continuing) {
        b.setTopMargin(0);
        b.setTextIndent(0);
    }
    if (continuation == Continuation::Continues)
        b.setBottomMargin(0);
    return b;
}

void Reader::newBlock(const Group& g, Continuation continuation) {
    m_cursor.setBlockFormat(shownBlockFormat(g.para, continuation));
    if (m_paragraphs >= kMaxRichTextParagraphs) {
        m_full = true;
        return;
    }
    if (continuation == Continuation::Ends) {
        if (!m_itemNumbered && !(g.para.oldList && g.para.oldList->continued))
            m_lastNumber.reset();
        m_paragraphStarted = false;
        m_listTextSeen = false;
        m_itemNumbered = false;
    }
    m_continuing = continuation == Continuation::Continues;
    // An empty paragraph is as tall as its own font.
    m_cursor.setBlockCharFormat(charFormat(g.chars));
    m_cursor.insertBlock(shownBlockFormat(g.para, Continuation::Ends), charFormat(g.chars));
    ++m_paragraphs;
    m_paragraphChars = 0;
    m_paragraphRuns = 0;
    m_endsWithBlank = false;
}

void Reader::finishFont() {
    if (m_fontNumber) {
        QString name;
        appendWindows1252(name, m_fontName);
        m_font.family = name.trimmed();
        m_font.symbols = symbolSetOfFont(m_font.family);
        m_fonts[*m_fontNumber] = m_font;
    }
    m_fontNumber.reset();
    m_font = {};
    m_fontName.clear();
}

void Reader::finishColor() {
    if (m_red || m_green || m_blue)
        m_colors.push_back(QColor(m_red.value_or(0), m_green.value_or(0), m_blue.value_or(0)));
    else
        m_colors.push_back(std::nullopt);  // the automatic colour: the view's own
    m_red = m_green = m_blue = std::nullopt;
}

void Reader::finishPicture(bool hidden) {
    PictureData picture = std::exchange(m_picture, {});
    if (hidden || m_full || m_groups.size() < 2)
        return;
    // The picture shows in the text of the group around it, or at the anchor of its shape; a
    // picture inside a destination that is not text (a skipped one) was never reached.
    const Group& around = m_groups[m_groups.size() - 2];
    const bool inShape = around.destination == Destination::ShapePicture;
    if ((around.destination != Destination::Text && !inShape) || around.chars.hidden)
        return;
    std::optional<DecodedPicture> decoded = m_pictures.decode(picture, m_warnings);
    if (!decoded)
        return;
    beginParagraphContent();
    flushText();
    const QUrl name(QStringLiteral("rtfpicture:%1").arg(++m_pictureCount));
    m_document->addResource(QTextDocument::ImageResource, name, decoded->image);
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(decoded->shown.width());
    format.setHeight(decoded->shown.height());
    if (!picture.description.isEmpty())
        format.setProperty(QTextFormat::ImageAltText, picture.description);
    if (inShape) {
        m_shapeShown = true;
        m_shapePictures.push_back(m_cursor.position());
    }
    m_cursor.insertImage(format);
    ++m_paragraphChars;
    ++m_paragraphRuns;
    m_endsWithBlank = false;
}

void Reader::finishShape() {
    // A shape's description may come after its picture.
    if (!m_shapeDescription.isEmpty()) {
        for (const int position : m_shapePictures) {
            QTextCursor at(m_document.get());
            at.setPosition(position);
            at.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            QTextCharFormat format = at.charFormat();
            if (!format.isImageFormat() || format.hasProperty(QTextFormat::ImageAltText))
                continue;
            format.setProperty(QTextFormat::ImageAltText, m_shapeDescription);
            at.setCharFormat(format);
        }
    }
    m_shapePictures.clear();
    m_shapeDescription.clear();
}

const FontEntry* Reader::fontOf(std::optional<int> font) const {
    const auto it = m_fonts.find(font.value_or(m_defaultFont));
    return it == m_fonts.end() ? nullptr : &it->second;
}

int Reader::codePageOf(std::optional<int> font) const {
    const FontEntry* entry = fontOf(font);
    if (entry && entry->codePage)
        return *entry->codePage;
    return m_codePage;
}

SymbolSet Reader::symbolsOf(std::optional<int> font) const {
    const FontEntry* entry = fontOf(font);
    return entry ? entry->symbols : SymbolSet::None;
}

std::optional<QColor> Reader::color(std::optional<int> index) const {
    if (!index || *index < 0 || *index >= int(m_colors.size()))
        return std::nullopt;
    return m_colors[size_t(*index)];
}

QTextCharFormat Reader::charFormat(const CharState& chars) const {
    QTextCharFormat f;
    // A symbol font's characters are read as Unicode, which the symbol font itself may not
    // draw: they take the view's own font.
    if (const FontEntry* font = fontOf(chars.font); font && font->symbols == SymbolSet::None) {
        if (!font->family.isEmpty())
            f.setFontFamilies(QStringList{font->family});
        if (font->hint != QFont::AnyStyle)
            f.setFontStyleHint(font->hint);
    }
    // Points at 96 dots per inch, in design pixels, then the scale.
    const double designPixels = chars.halfPoints / 2.0 * 96.0 / 72.0;
    f.setProperty(QTextFormat::FontPixelSize,
                  std::max(1, int(std::lround(designPixels * m_scale))));
    if (chars.bold)
        f.setFontWeight(QFont::Bold);
    if (chars.italic)
        f.setFontItalic(true);
    if (chars.strike)
        f.setFontStrikeOut(true);
    if (chars.underline != QTextCharFormat::NoUnderline)
        f.setUnderlineStyle(chars.underline);
    if (chars.vertical != QTextCharFormat::AlignNormal)
        f.setVerticalAlignment(chars.vertical);
    if (chars.caps != QFont::MixedCase)
        f.setFontCapitalization(chars.caps);
    if (auto c = color(chars.foreground))
        f.setForeground(*c);
    if (auto c = color(chars.background))
        f.setBackground(*c);
    return f;
}

QTextBlockFormat Reader::blockFormat(const ParaState& para) const {
    QTextBlockFormat b;
    b.setAlignment(para.alignment);
    // Text never starts left of the view: a negative indent is kept inside it.
    const int left = std::max(0, para.leftIndent);
    b.setLeftMargin(pixels(left));
    b.setRightMargin(pixels(std::max(0, para.rightIndent)));
    b.setTextIndent(pixels(std::max(-left, para.firstIndent)));
    b.setTopMargin(pixels(para.spaceBefore));
    b.setBottomMargin(pixels(para.spaceAfter));
    if (para.lineSpacing != 0) {
        if (para.lineMultiple && para.lineSpacing > 0)
            b.setLineHeight(para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (para.lineSpacing > 0)
            b.setLineHeight(pixels(para.lineSpacing), QTextBlockFormat::MinimumHeight);
        else
            b.setLineHeight(pixels(-para.lineSpacing), QTextBlockFormat::FixedHeight);
    }
    // A page counts its tab stops from the left edge; the view counts them from where the line
    // starts, which the first line's indent moves. Counted from the first line, where tabs
    // matter (a hanging indent's number or bullet), they land where the page meant them.
    // A hanging indent is a tab stop of its own, as word processors make it.
    std::vector<TabStop> stops = para.tabs;
    const int firstLineStart = left + std::max(-left, para.firstIndent);
    if (para.firstIndent < 0 &&
        std::none_of(stops.begin(), stops.end(), [&](const TabStop& t) { return t.twips == left; }))
        stops.push_back({left, QTextOption::LeftTab});
    std::sort(stops.begin(), stops.end(),
              [](const TabStop& a, const TabStop& b) { return a.twips < b.twips; });
    QList<QTextOption::Tab> tabs;
    for (const TabStop& t : stops)
        if (t.twips > firstLineStart)
            tabs.append(QTextOption::Tab(pixels(t.twips - firstLineStart), t.type));
    if (!tabs.isEmpty())
        b.setTabPositions(tabs);
    if (auto c = color(para.background))
        b.setBackground(*c);
    return b;
}

}  // namespace

RichText readRichText(QByteArrayView data, const RichTextOptions& options) {
    return Reader(data, options).read();
}

}  // namespace toolkit
