// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's core: the page's structure, its groups and control words, each word sent to
// what its destination makes of it, and the plain bytes between them.
#include "rtf/reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "rtf/readerstate.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtf {
namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

int clampInt(qint64 value, int low, int high) {
    return int(std::clamp<qint64>(value, low, high));
}

// The bytes that end a stretch of plain text: controls, braces, the backslash.
constexpr auto kEndsPlainText = [] {
    std::array<bool, 256> ends{};
    for (int b = 0; b < 0x20; ++b)
        ends[size_t(b)] = true;
    ends[0x7f] = true;
    ends[size_t('{')] = ends[size_t('}')] = ends[size_t('\\')] = true;
    return ends;
}();

// Where the stretch of plain text from here ends, sixteen or eight bytes looked at a time,
// for text is most of a page.
qsizetype plainTextEnd(const uchar* bytes, qsizetype from, qsizetype size) {
    qsizetype end = from;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i del = _mm_set1_epi8(0x7f);
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i backslash = _mm_set1_epi8('\\');
    for (; end + 16 <= size; end += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + end));
        // Below 0x20 where the unsigned maximum with 0x20 is not the byte itself.
        const __m128i below = _mm_cmpeq_epi8(_mm_max_epu8(v, space), v);
        const __m128i ends =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, del), _mm_cmpeq_epi8(v, open)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, close), _mm_cmpeq_epi8(v, backslash)));
        const int mask = _mm_movemask_epi8(ends) | (~_mm_movemask_epi8(below) & 0xffff);
        if (mask != 0)
            return end + std::countr_zero(unsigned(mask));
    }
#else
    constexpr quint64 kOnes = 0x0101010101010101ULL;
    constexpr quint64 kHighs = 0x8080808080808080ULL;
    const auto anyZero = [](quint64 v) { return (v - kOnes) & ~v & kHighs; };
    for (; end + 8 <= size; end += 8) {
        quint64 v;
        std::memcpy(&v, bytes + end, 8);
        // A byte below 0x20 (the high bit set and no borrow past it), or one of the four.
        const quint64 below = (v - kOnes * 0x20) & ~v & kHighs;
        if (below | anyZero(v ^ (kOnes * 0x7f)) | anyZero(v ^ (kOnes * '{')) |
            anyZero(v ^ (kOnes * '}')) | anyZero(v ^ (kOnes * '\\')))
            break;
    }
#endif
    while (end < size && !kEndsPlainText[bytes[end]])
        ++end;
    return end;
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
        case Word::NestedCell:
        case Word::NestedRow:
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
        case Word::FieldResult:
            return true;
        default:
            return false;
    }
}

}  // namespace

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
    if (m_stopped)
        return result;
    if (m_full) {
        if (m_height > kMaxLaidOutHeight)
            warn(QStringLiteral("the page ends where it would be laid out taller than %1 "
                                "pixels")
                     .arg(kMaxLaidOutHeight, 0, 'f', 0));
        else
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
    closeAllTables();
    readNotes();
    m_cursor.endEditBlock();
    if (!m_title.isEmpty())
        m_document->setMetaInformation(QTextDocument::DocumentTitle, m_title);
    result.document = std::move(m_document);
    result.warnings += m_warnings;
    return result;
}

bool Reader::reportProgress() {
    // Every 256 KiB: often enough for a progress bar, rarely enough to cost nothing.
    m_nextReport = m_pos + 256 * 1024;
    if (m_progress && !m_progress(double(m_pos) / double(std::max<qsizetype>(1, m_data.size()))))
        m_stopped = true;
    return !m_stopped;
}

bool Reader::parse(size_t baseDepth) {
    while (m_pos < m_data.size() && !m_full) {
        if (m_pos >= m_nextReport && !reportProgress())
            return false;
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
        // The last paragraph of the page, or of a note, needs no \par. An empty one after the
        // last \par is no paragraph of the page: it stands in no box.
        m_cursor.setBlockFormat(
            shownBlockFormat(m_cursor.block().length() == 1 ? unboxed(closing.para) : closing.para,
                             Continuation::Ends));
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
            if (word == Word::UnicodeSkip || listLabelWord(word) ||
                (insertsText(word) && word != Word::Par && word != Word::Row &&
                 word != Word::Cell && word != Word::NestedRow && word != Word::NestedCell &&
                 word != Word::FootnoteMark))
                textWord(word, parameter, value, on);
            return;
        case Destination::Shape:
            shapeWord(word, value);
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
            const qsizetype size = m_data.size();
            const auto* const bytes = reinterpret_cast<const uchar*>(m_data.data());
            end = plainTextEnd(bytes, end, size);
            if (end > m_pos + 1) {
                m_ignorable = false;
                beginRun();
                runBytes(m_data.sliced(m_pos, end - m_pos));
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
            runBytes(QByteArrayView(&byte, 1));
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
            if ((uchar(byte) >= 0x20 || byte == '\t') &&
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

bool Reader::readsBytesAlone() {
    if (!m_runBytesAlone) {
        const FontEntry* font = fontOf(m_runChars.font);
        m_runBytesAlone = (!font || font->symbols == SymbolSet::None) &&
                          (font && font->codePage ? *font->codePage : m_codePage) == 1252;
    }
    return *m_runBytesAlone;
}

void Reader::runBytes(QByteArrayView bytes) {
    // In Windows-1252 each byte is a character of its own: decoded at once, the bytes need not
    // be kept. Other code pages may need a byte with the next: they are decoded with the run.
    if (!m_runBytes.isEmpty() || !readsBytesAlone()) {
        m_runBytes.append(bytes);
        return;
    }
    if (m_highSurrogate) {
        m_runText.append(QChar(u'\uFFFD'));
        m_highSurrogate.reset();
    }
    appendWindows1252(m_runText, bytes);
}

RichText readRichText(QByteArrayView data, const RichTextOptions& options) {
    return Reader(data, options).read();
}

}  // namespace rtf
