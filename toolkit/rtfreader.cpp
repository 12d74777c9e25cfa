// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/rtfreader.h"

#include "toolkit/rtfcodepages.h"
#include "toolkit/rtfkeywords.h"
#include "toolkit/rtfpictures.h"

#include <QBuffer>
#include <QFont>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextOption>
#include <QUrl>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace toolkit {
namespace {

using namespace rtf;

// A page's document only ever shows what the page carries: no resource is fetched from a file or
// the network, even if a picture name happened to look like a path.
class PageDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    // The page's own pictures do not come through here: finishPicture adds them to the document
    // beforehand, and the document looks among its added resources before it asks this method.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// At 1440 twips to the inch. Indents, spacing, tab stops and picture goals are held to this range
// before they are turned into pixels.
constexpr int kMaxTwips = 31680;     // 22 inches: far beyond any page
constexpr int kMaxHalfPoints = 800;  // 400 points
constexpr int kMaxUnicodeSkip = 16;  // \ucN
// The view lays a paragraph out in a time that grows faster than its length: a paragraph that
// goes on beyond this is continued in a new one.
constexpr int kMaxParagraphChars = 10000;
// A run is one insertion into the document, of text or of a picture. Many short runs of differing
// format reach this limit long before the character limit.
constexpr int kMaxParagraphRuns = 1000;

// Where the content of a group goes. Both textByte and controlWord choose by it, so the same byte
// can be text, part of a font name or a digit of a picture.
enum class Destination { Text, Skip, FontTable, ColorTable, Picture };

// The defaults are what \plain returns to; 24 half-points are 12 points. Fonts and colours are
// kept as table numbers and looked up when the text is inserted. The defaulted comparison decides
// in beginRun whether a new run starts, so a field added here takes part in it by itself.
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

// Lengths are in twips. A paragraph takes the state in force where it ends, not where it begins,
// since newBlock applies it at the closing break.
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
    // The kind for the next stop, as the kind comes before the position in the data. TabStop uses
    // it and sets it back to left, so it holds for one stop.
    QTextOption::TabType nextTab = QTextOption::LeftTab;
    std::optional<int> background;
};

// What a brace saves and restores. An inner group starts as a copy of the one around it, and
// closing it drops the copy, which undoes its changes to formatting, destination and skip count.
struct Group {
    Destination destination = Destination::Text;
    CharState chars;
    ParaState para;
    int unicodeSkip = 1;
    bool opensDestination = false;  // closing it finishes a font table, colour table or picture
};

// Filled in m_font while the font table is read, and moved under its number in m_fonts by
// finishFont.
struct FontEntry {
    QString family;
    QFont::StyleHint hint = QFont::AnyStyle;
    std::optional<int> codePage;  // the document's when not set
};

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Limits the value while it still has 64 bits; narrowing first could turn a huge number into a
// small or negative one.
int clampInt(qint64 value, int low, int high) {
    return int(std::clamp<qint64>(value, low, high));
}

// Reads one page in one pass and is used once, as read() hands the document away. Text moves
// through three stages: bytes gather in m_runBytes, flushBytes decodes them into m_runText, and
// flushText inserts that with the format in m_runChars. Whatever depends on order, such as a
// paragraph break or a picture, has to flush first.
class Reader {
public:
    // A scale that is not positive counts as 1. The picture decoder is given m_scale, which is set
    // by then because it is declared before m_pictures.
    Reader(QByteArrayView data, const RichTextOptions& options)
        : m_data(data), m_scale(options.scale > 0 ? options.scale : 1.0), m_pictures(m_scale) {}

    RichText read();

private:
    Group& group() { return m_groups.back(); }
    void warn(const QString& warning) {
        if (!m_warnings.contains(warning))
            m_warnings << warning;
    }

    void openGroup();
    bool closeGroup();  // false once the document's own group has closed
    void readControl();
    void controlWord(std::string_view name, std::optional<qint64> parameter);
    void textWord(Word word, std::optional<qint64> parameter, int value, bool on);
    void fontTableWord(Word word, int value);
    void pictureWord(Word word, int value);
    void skipBinary(qint64 count, bool keep);
    void textByte(char byte);
    void textChar(char16_t unit);

    bool consumeSkippedFallback();
    void beginRun();
    void flushBytes();
    void flushText();
    void endParagraph();
    void newBlock(const Group& g);
    void finishFont();
    void finishColor();
    void finishPicture(bool hidden);

    int codePageOf(const CharState& chars) const;
    QTextCharFormat charFormat(const CharState& chars) const;
    QTextBlockFormat blockFormat(const ParaState& para) const;
    std::optional<QColor> color(std::optional<int> index) const;
    // 15 twips are one design pixel, so 720 twips are 48 pixels at scale 1 and 96 at scale 2.
    double pixels(double twips) const { return twips / 15.0 * m_scale; }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    double m_scale;
    QStringList m_warnings;

    std::vector<Group> m_groups;
    // While this is above zero m_groups stays as it is, and closing braces count this down before
    // they close a real group.
    int m_overflow = 0;        // groups opened beyond the depth limit, left out
    int m_fallbackLeft = 0;    // characters still to skip after \uN
    bool m_ignorable = false;  // the last control was \*

    int m_codePage = 1252;
    int m_defaultFont = 0;
    std::map<int, FontEntry> m_fonts;
    std::optional<int> m_fontNumber;
    FontEntry m_font;
    QByteArray m_fontName;
    std::vector<std::optional<QColor>> m_colors;
    // Empty until their word is read: an entry with no component at all is told apart from black.
    std::optional<int> m_red, m_green, m_blue;
    PictureData m_picture;
    PictureDecoder m_pictures;
    int m_pictureCount = 0;

    std::unique_ptr<PageDocument> m_document;
    QTextCursor m_cursor;
    int m_paragraphs = 1;
    int m_paragraphChars = 0;
    int m_paragraphRuns = 0;
    bool m_full = false;  // the page has its last paragraph: reading stops
    // The format of the text gathered but not yet inserted. It can differ from the current
    // group's, which may have changed since.
    CharState m_runChars;
    QByteArray m_runBytes;  // bytes still to decode in the run's code page
    QString m_runText;
    std::optional<char16_t> m_highSurrogate;
    CodePageDecoder m_decoder;
};

// Data that does not open as rich text gives a result with a warning and no document, so callers
// have to expect a null one. Otherwise a document comes back even from a page that is cut short.
RichText Reader::read() {
    RichText result;
    qsizetype start = 0;
    // A UTF-8 byte order mark and then white space may stand before the opening brace.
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
    // The document is built once, so no undo steps need to be kept for the insertions.
    m_document->setUndoRedoEnabled(false);
    m_cursor = QTextCursor(m_document.get());
    // One edit for the whole page: the cursor does not lay the text out after every insertion.
    m_cursor.beginEditBlock();
    m_pos = start;

    bool ended = false;
    while (m_pos < m_data.size() && !ended && !m_full) {
        const char c = m_data[m_pos];
        switch (c) {
            case '{':
                ++m_pos;
                openGroup();
                break;
            case '}':
                ++m_pos;
                // False means that the brace closed the document's own group, or that none was
                // open; what follows is no longer part of the page.
                ended = !closeGroup();
                break;
            case '\\':
                readControl();
                break;
            // A line break in the data only wraps it and is not text. It does not use up a
            // fallback character either.
            case '\r':
            case '\n':
                ++m_pos;
                break;
            default:
                ++m_pos;
                // Plain bytes of groups beyond the depth limit are dropped here. Their controls
                // still go through readControl, since a \bin among them has to step over its data.
                if (m_overflow == 0)
                    textByte(c);
        }
    }
    if (m_full) {
        warn(QStringLiteral("the page ends after its first %1 paragraphs")
                 .arg(kMaxRichTextParagraphs));
        while (m_overflow > 0 || !m_groups.empty())
            closeGroup();
    } else if (ended) {
        // White space and zero bytes after the end pass without a warning; one other byte is
        // enough for it.
        for (qsizetype i = m_pos; i < m_data.size(); ++i) {
            const auto b = uchar(m_data[i]);
            if (b != 0 && !QChar::isSpace(b)) {
                warn(QStringLiteral("what follows the end of the document is ignored"));
                break;
            }
        }
    } else {
        warn(QStringLiteral("the page ends before its groups are closed"));
        // Whatever the open groups hold is shown, as if they closed here.
        while (m_overflow > 0 || !m_groups.empty())
            closeGroup();
    }
    // Closes the edit begun before the loop, before the document leaves the reader.
    m_cursor.endEditBlock();
    result.document = std::move(m_document);
    result.warnings += m_warnings;
    return result;
}

void Reader::openGroup() {
    m_fallbackLeft = 0;
    m_ignorable = false;
    // Only the count grows past the limit. Later braces inside such a group are counted too, so
    // that its closing brace is matched correctly and reading resumes in the right group.
    if (m_overflow > 0 || int(m_groups.size()) >= kMaxRichTextDepth) {
        if (m_overflow == 0)
            warn(QStringLiteral("groups nested deeper than %1 levels are left out")
                     .arg(kMaxRichTextDepth));
        ++m_overflow;
        return;
    }
    if (m_groups.empty()) {
        m_groups.emplace_back();
        return;
    }
    // Copied first, then pushed: the vector may move its groups as it grows. The flag is cleared
    // so that a nested group inside a picture or font table does not finish it early; that is left
    // to the group that opened it.
    Group inner = group();
    inner.opensDestination = false;
    m_groups.push_back(std::move(inner));
}

bool Reader::closeGroup() {
    m_fallbackLeft = 0;
    m_ignorable = false;
    if (m_overflow > 0) {
        --m_overflow;
        return true;
    }
    if (m_groups.empty())
        return false;
    // Done while the group is still there, because a flush may start a new block with the formats
    // of the current group. It may not wait until after the pop, when they would be those of the
    // group outside.
    flushText();
    const Group& closing = group();
    if (closing.opensDestination) {
        switch (closing.destination) {
            // Stores a last font whose entry was not ended by a semicolon. If it was, there is no
            // font number left and nothing is stored.
            case Destination::FontTable:
                finishFont();
                break;
            // Colours are stored at their semicolons, so nothing remains to be done.
            case Destination::ColorTable:
                break;
            case Destination::Picture:
                finishPicture(closing.chars.hidden);
                break;
            case Destination::Text:
            case Destination::Skip:
                break;
        }
    }
    if (m_groups.size() == 1) {
        // The last paragraph of the page needs no \par.
        m_cursor.setBlockFormat(blockFormat(closing.para));
        m_groups.pop_back();
        return false;
    }
    m_groups.pop_back();
    return true;
}

// Reads one control from its backslash on: a word of letters with an optional number, or a single
// other character. It leaves m_pos behind whatever belongs to the control, so the main loop goes
// on with the next item.
void Reader::readControl() {
    ++m_pos;  // the backslash
    if (m_pos >= m_data.size())
        return;
    const char c = m_data[m_pos];
    if (isAsciiLetter(c)) {
        const qsizetype nameStart = m_pos;
        while (m_pos < m_data.size() && isAsciiLetter(m_data[m_pos]))
            ++m_pos;
        // A view into the page's data, not a copy; it is used up before the method returns.
        const std::string_view name(m_data.data() + nameStart, size_t(m_pos - nameStart));
        std::optional<qint64> parameter;
        // A minus belongs to the word only when a digit follows. In "\b-x" the hyphen stays behind
        // as text.
        const bool negative =
            m_pos + 1 < m_data.size() && m_data[m_pos] == '-' && isAsciiDigit(m_data[m_pos + 1]);
        if (negative)
            ++m_pos;
        if (m_pos < m_data.size() && isAsciiDigit(m_data[m_pos])) {
            qint64 value = 0;
            // Every digit belongs to the word, however many; the value saturates.
            while (m_pos < m_data.size() && isAsciiDigit(m_data[m_pos])) {
                // Held at 2 to the power 40, the value can be multiplied by ten again without
                // overflowing 64 bits.
                value = std::min<qint64>(value * 10 + (m_data[m_pos] - '0'), 1LL << 40);
                ++m_pos;
            }
            parameter = negative ? -value : value;
        }
        // One space ends the word and is part of it; a second one is text.
        if (m_pos < m_data.size() && m_data[m_pos] == ' ')
            ++m_pos;
        controlWord(name, parameter);
        return;
    }
    ++m_pos;
    if (m_overflow > 0)
        return;
    switch (c) {
        case '\'': {
            // \'hh: a byte in the code page; a broken one is dropped with what there is of it.
            int value = 0;
            int digits = 0;
            // In \'e9 the digits give 14 * 16 + 9 = 233. In \'4g the 4 is taken and dropped, and
            // the g is left to be read as text.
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
            // An escaped brace or backslash is an ordinary byte from here on: it can be fallback
            // to skip, and is decoded with its neighbours.
            textByte(c);
            return;
        case '*':
            // Takes effect at the next control word. A text byte that is not skipped, or a brace,
            // cancels it.
            m_ignorable = true;
            return;
        case '\r':
        case '\n':
            controlWord("par", std::nullopt);
            return;
        default:
            break;
    }
    // A symbol counts as one fallback character whether or not it is known, so this comes before
    // the choice of character.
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

// Binary data is handled first, then dropped groups and skipped fallback, then \*. What is left
// goes to the method for the current destination.
void Reader::controlWord(std::string_view name, std::optional<qint64> parameter) {
    const Word word = keyword(name);
    if (word == Word::Bin) {
        // The data may hold braces and backslashes, so it is stepped over even in a group that is
        // left out. Whether to keep it is settled before the fallback count goes down, or skipped
        // data would end up in the picture.
        const bool keep = m_overflow == 0 && m_fallbackLeft == 0 && !m_groups.empty() &&
                          group().destination == Destination::Picture;
        skipBinary(parameter.value_or(0), keep);
        consumeSkippedFallback();
        return;
    }
    if (m_overflow > 0 || m_groups.empty())
        return;
    if (consumeSkippedFallback())
        return;
    Group& g = group();
    // The flag is cleared by whichever word comes next. A ShapePicture word is let through: it
    // leaves the destination alone, so a picture in a group inside it can still be shown.
    if (std::exchange(m_ignorable, false) && word != Word::ShapePicture) {
        // \* marks a destination that a reader may skip when it does not know it.
        if (g.destination != Destination::Skip)
            flushText();
        g.destination = Destination::Skip;
        return;
    }
    if (word == Word::Unknown || g.destination == Destination::Skip)
        return;

    const qint64 raw = parameter.value_or(0);
    // Small enough for an int and for later arithmetic, yet wide enough for code pages and font
    // numbers. The methods called below narrow it further to suit the word.
    const int value = clampInt(raw, -kMaxTwips * 100, kMaxTwips * 100);
    // For words that switch: \b and \b1 turn bold on, \b0 turns it off.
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
            pictureWord(word, value);
            return;
        case Destination::Skip:
            return;
        case Destination::Text:
            textWord(word, parameter, value, on);
            return;
    }
}

// Formatting words change the top group and do not flush. Text gathered earlier keeps its format
// in m_runChars, and beginRun notices the difference when the next character arrives. Words that
// give a character pass it to textChar.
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
                // Bytes gathered so far were written in the old code page and have to be decoded
                // before it changes.
                flushBytes();
                m_codePage = value;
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
            // Set anew rather than added to, and also when no character was shown, because the
            // page gives its fallback in either case.
            m_fallbackLeft = g.unicodeSkip;
            break;
        }
        case Word::UnicodeSkip:
            g.unicodeSkip = std::clamp(value, 0, kMaxUnicodeSkip);
            break;

        case Word::FontTable:
            // Pending text looks up its font when it is flushed, so it goes in before the table
            // can change an entry. Fonts already read stay unless their number is given again.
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
            // Colour numbers are positions in this list, so a new table has to start from an empty
            // one.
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
            // Groups inside inherit this destination, so everything down to the closing brace is
            // passed over. Nothing needs finishing at the end.
            g.destination = Destination::Skip;
            break;
        case Word::Font:
            // Just the number is kept. An unknown one is no error: the text then goes in without a
            // family of its own.
            ch.font = value;
            break;

        case Word::Par:
            endParagraph();
            break;
        case Word::Line:
            // A separator breaks the line within the paragraph, so indents before the first line
            // and paragraph spacing do not apply again.
            textChar(QChar::LineSeparator);
            break;
        case Word::Tab:
        // Tables are not built: a cell ends in a tab and a row ends the paragraph, which leaves
        // one line of tabbed text for a row.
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
            // This also ends hidden text and returns to the document's default font. Paragraph
            // settings are not touched.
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
            // Between 1 and 400 points; without a number the size is the default of 12 points.
            ch.halfPoints = parameter ? std::clamp(value, 2, kMaxHalfPoints) : 24;
            break;
        case Word::ForeColor:
            ch.foreground = value;
            break;
        case Word::BackColor:
            // Number 0 means no background here, whereas the foreground keeps 0 and takes whatever
            // the table holds there.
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
            // Tab stops, a pending tab kind and the background go too; character formatting stays.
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
            // The sign is kept, since blockFormat reads a negative value as an exact height.
            pa.lineSpacing = twips;
            break;
        case Word::LineMultiple:
            pa.lineMultiple = on;
            break;
        case Word::TabStop:
            // Stops beyond 64, or not right of the edge, are dropped. The kind is reset below even
            // then, so it does not pass to the next stop.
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

// A \f word opens an entry and the words after it describe it. It first stores the entry before
// it, if that one is still open, so entries need not have groups of their own.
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
            // An explicit code page wins over the charset in either order: this fills an empty
            // field, while the CodePage word overwrites it.
            if (!m_font.codePage)
                m_font.codePage = codePageOfCharset(value);
            break;
        case Word::CodePage:
            if (value > 0)
                m_font.codePage = value;
            break;
        default:
            break;
    }
}

// A goal of 0 stands for none given, and the decoder then uses the picture's own size. Scales are
// percentages of at least 1, so a picture is not scaled to nothing.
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

// The count comes from the page, so it is limited to what is left of the data; a negative one
// skips nothing.
void Reader::skipBinary(qint64 count, bool keep) {
    const qsizetype n = qsizetype(std::clamp<qint64>(count, 0, m_data.size() - m_pos));
    if (keep)
        m_picture.bytes.append(m_data.sliced(m_pos, n));
    m_pos += n;
}

void Reader::textByte(char byte) {
    if (m_groups.empty())
        return;
    // Before anything else, as a fallback byte is dropped in whatever destination it stands.
    if (consumeSkippedFallback())
        return;
    m_ignorable = false;
    Group& g = group();
    switch (g.destination) {
        case Destination::Text:
            if (g.chars.hidden)
                return;
            // Control bytes other than the tab have no meaning in text.
            if ((uchar(byte) < 0x20 && byte != '\t') || byte == 0x7f)
                return;
            // Comes before the append: if the format has changed, the earlier bytes are flushed
            // with theirs and this one starts the new run.
            beginRun();
            m_runBytes.append(byte);
            return;
        case Destination::FontTable:
            // The semicolon ends the name. Bytes outside an entry may gather too, but without a
            // font number they are discarded.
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
        case Destination::Skip:
            return;
    }
}

// Adds one UTF-16 unit given by a control rather than by a byte. Bytes waiting in m_runBytes come
// earlier in the page, so they are decoded into m_runText before the unit is added.
void Reader::textChar(char16_t unit) {
    if (m_groups.empty() || group().destination != Destination::Text || group().chars.hidden)
        return;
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
    m_runText.append(QChar(unit));
}

// Formats are compared, not groups, so text of equal format is gathered into one run even across
// braces. That keeps the number of insertions down.
void Reader::beginRun() {
    const CharState& chars = group().chars;
    if (chars == m_runChars)
        return;
    flushText();
    m_runChars = chars;
}

void Reader::flushBytes() {
    if (m_runBytes.isEmpty())
        return;
    // A waiting first half came before these bytes, so it can no longer be completed and its
    // replacement has to go in ahead of them.
    if (m_highSurrogate) {
        m_runText.append(QChar(u'\uFFFD'));
        m_highSurrogate.reset();
    }
    // Taken from the run's own font, not from the group's current one, which may already be
    // another.
    const int codePage = codePageOf(m_runChars);
    if (!m_decoder.append(m_runText, codePage, m_runBytes))
        warn(QStringLiteral("code page %1 is not known; Windows-1252 is used").arg(codePage));
    m_runBytes.clear();
}

// Inserts the gathered text, cut to the paragraph limits. 25,000 characters in a fresh paragraph
// go in as 10,000, 10,000 and 5,000, with newBlock resetting the counts in between.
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
    // Once the page has its last paragraph, the rest of the run is not inserted and is cleared
    // below.
    while (from < m_runText.size() && !m_full) {
        const qsizetype n =
            std::min<qsizetype>(m_runText.size() - from, kMaxParagraphChars - m_paragraphChars);
        m_cursor.insertText(m_runText.sliced(from, n), format);
        from += n;
        m_paragraphChars += int(n);
        ++m_paragraphRuns;
        if (m_paragraphChars >= kMaxParagraphChars || m_paragraphRuns >= kMaxParagraphRuns)
            newBlock(group());
    }
    m_runText.clear();
}

void Reader::endParagraph() {
    // The pending text belongs before the break. The flush may itself reach the last paragraph,
    // hence the test after it.
    flushText();
    if (!m_full)
        newBlock(group());
}

// Ends the current paragraph and starts the next. The format is set on the paragraph being left,
// as it may have changed since that one began; the new one starts with the same and is set again
// at its own end.
void Reader::newBlock(const Group& g) {
    m_cursor.setBlockFormat(blockFormat(g.para));
    // The last paragraph has its format by now, so stopping here leaves it complete. No further
    // block is made, and the main loop ends on the flag.
    if (m_paragraphs >= kMaxRichTextParagraphs) {
        m_full = true;
        return;
    }
    // An empty paragraph is as tall as its own font.
    m_cursor.setBlockCharFormat(charFormat(g.chars));
    m_cursor.insertBlock(blockFormat(g.para), charFormat(g.chars));
    ++m_paragraphs;
    m_paragraphChars = 0;
    m_paragraphRuns = 0;
}

// Reached from a semicolon, from the next \f and from the end of the table, so it may run twice
// for one entry: the first call clears the number, and the second stores nothing. A number given
// again replaces the earlier font.
void Reader::finishFont() {
    if (m_fontNumber) {
        QString name;
        // The name is read as Windows-1252 whatever the font's own code page.
        appendWindows1252(name, m_fontName);
        m_font.family = name.trimmed();
        m_fonts[*m_fontNumber] = m_font;
    }
    m_fontNumber.reset();
    m_font = {};
    m_fontName.clear();
}

// For ";\red255;" the first semicolon adds an automatic colour as number 0, and the second adds
// red as number 1, with green and blue taken as 0. Automatic entries need their place, or the
// later numbers would shift.
void Reader::finishColor() {
    if (m_red || m_green || m_blue)
        m_colors.push_back(QColor(m_red.value_or(0), m_green.value_or(0), m_blue.value_or(0)));
    else
        m_colors.push_back(std::nullopt);  // the automatic colour: the view's own
    m_red = m_green = m_blue = std::nullopt;
}

// Called while the picture's group is still on the stack, so the group around it is the last but
// one. Text before the picture has been flushed by then, which puts the image in its right place.
void Reader::finishPicture(bool hidden) {
    // Takes the data out of the reader, so its bytes are released on return even if the picture is
    // not shown.
    PictureData picture = std::exchange(m_picture, {});
    if (hidden || m_full || m_groups.size() < 2)
        return;
    // The picture shows in the text of the group around it; a picture inside a destination
    // that is not text (a skipped one) was never reached.
    const Group& around = m_groups[m_groups.size() - 2];
    if (around.destination != Destination::Text || around.chars.hidden)
        return;
    std::optional<DecodedPicture> decoded = m_pictures.decode(picture, m_warnings);
    if (!decoded)
        return;
    // The count makes the name unique in the document. The image is stored under the same name
    // that the format carries, which is how the view finds it.
    const QUrl name(QStringLiteral("rtfpicture:%1").arg(++m_pictureCount));
    m_document->addResource(QTextDocument::ImageResource, name, decoded->image);
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(decoded->shown.width());
    format.setHeight(decoded->shown.height());
    m_cursor.insertImage(format);
    // An image takes one character position in the document and counts as a run of its own.
    ++m_paragraphChars;
    ++m_paragraphRuns;
}

// The run's font is asked first, or the default font if none is set. If it is not in the table or
// names no code page, the document's applies.
int Reader::codePageOf(const CharState& chars) const {
    const auto it = m_fonts.find(chars.font.value_or(m_defaultFont));
    if (it != m_fonts.end() && it->second.codePage)
        return *it->second.codePage;
    return m_codePage;
}

// Nothing for no number, for one outside the table and for an automatic entry. Callers then leave
// the colour unset, so the view's own shows.
std::optional<QColor> Reader::color(std::optional<int> index) const {
    if (!index || *index < 0 || *index >= int(m_colors.size()))
        return std::nullopt;
    return m_colors[size_t(*index)];
}

// Sets just what differs from the default, and looks up font and colours as the tables stand at
// this moment.
QTextCharFormat Reader::charFormat(const CharState& chars) const {
    QTextCharFormat f;
    const auto font = m_fonts.find(chars.font.value_or(m_defaultFont));
    if (font != m_fonts.end()) {
        if (!font->second.family.isEmpty())
            f.setFontFamilies(QStringList{font->second.family});
        if (font->second.hint != QFont::AnyStyle)
            f.setFontStyleHint(font->second.hint);
    }
    // Points at 96 dots per inch, in design pixels, then the scale.
    const double designPixels = chars.halfPoints / 2.0 * 96.0 / 72.0;
    // 24 half-points are 12 points, or 12 * 96 / 72 = 16 design pixels; a scale of 1.5 makes that
    // 24. Tiny sizes are kept at one pixel.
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
    // The first line may hang left as far as the edge and no further: with a left indent of 720
    // and a first indent of -1080, it is held at -720.
    b.setTextIndent(pixels(std::max(-left, para.firstIndent)));
    b.setTopMargin(pixels(para.spaceBefore));
    b.setBottomMargin(pixels(para.spaceAfter));
    // 240 twips are one line. A spacing of 360 gives 150 percent as a multiple, and otherwise at
    // least 24 design pixels; -360 gives exactly 24. Zero leaves the height to the font.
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
    // With a left indent of 720 and a first indent of -360 the line starts at 360. The stop added
    // at 720 is then 360 twips further on, or 24 pixels at scale 1, so text after a bullet's tab
    // lines up with the lines below.
    const int firstLineStart = left + std::max(-left, para.firstIndent);
    if (para.firstIndent < 0 &&
        std::none_of(stops.begin(), stops.end(), [&](const TabStop& t) { return t.twips == left; }))
        stops.push_back({left, QTextOption::LeftTab});
    // The page may give its stops in any order, and the hanging indent's was added last.
    std::sort(stops.begin(), stops.end(),
              [](const TabStop& a, const TabStop& b) { return a.twips < b.twips; });
    QList<QTextOption::Tab> tabs;
    // Stops at or left of the line's start cannot be reached by a tab, and their distance would
    // not be positive.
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

// The reader only looks at the data, so the bytes have to stay in place until this returns, and no
// longer.
RichText readRichText(QByteArrayView data, const RichTextOptions& options) {
    return Reader(data, options).read();
}

}  // namespace toolkit
