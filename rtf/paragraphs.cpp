// SPDX-License-Identifier: GPL-3.0-or-later
// The text as it enters the document: runs of one format, decoded from their code page or
// their symbol font, in paragraphs; a paragraph too long for the view is continued in a new
// one.
#include <QFontMetricsF>
#include <QTextBlock>
#include <algorithm>
#include <optional>

#include "rtf/readerstate.h"

namespace rtf {
namespace {

// The view lays a paragraph out in a time that grows faster than its length: a paragraph that
// goes on beyond this is continued in a new one, at a blank; a word longer than the slack is
// cut where the slack ends.
constexpr int kMaxParagraphChars = 10000;
constexpr int kParagraphSlack = 2000;
// Nor may a paragraph grow taller than this, in design pixels: the view lays a paragraph out
// whole, and large letters make many lines of few letters.
constexpr double kMaxParagraphHeight = 10000;
constexpr int kMaxParagraphRuns = 1000;
constexpr int kParagraphRunSlack = 200;

bool isBreakingBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

void appendCodePoint(QString& out, char32_t c) {
    if (c > 0xFFFF)
        out.append(QChar::fromUcs4(c));
    else
        out.append(QChar(char16_t(c)));
}

}  // namespace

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
        // In a symbol font the reader does not know, the code is the font's own: it is kept,
        // for that font to draw. Elsewhere it is read as Symbol's, as word processors write
        // their bullets.
        const FontEntry* entry = fontOf(font);
        if (symbols == SymbolSet::None && entry && entry->symbolCharset) {
            out.append(QChar(unit));
            return;
        }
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

void Reader::beginRun() {
    const CharState& chars = group().chars;
    if (chars == m_runChars)
        return;
    flushText();
    m_runChars = chars;
    m_runBytesAlone.reset();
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
    const double each = charLineHeight(m_runChars);
    const double heightRoom = kMaxParagraphHeight * m_scale - m_paragraphHeight;
    const qsizetype room = std::min<qsizetype>(kMaxParagraphChars - m_paragraphChars,
                                               qsizetype(std::max(0.0, heightRoom) / each));
    const qsizetype slack = std::max<qsizetype>(
        1, room + std::min<qsizetype>(kParagraphSlack,
                                      qsizetype(kMaxParagraphHeight * m_scale / 5 / each)));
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

double Reader::charHeight(const CharState& chars) const {
    return chars.halfPoints / 2.0 * 96.0 / 72.0 * m_scale * 1.2;
}

double Reader::charWidth(const CharState& chars) const {
    // A wide letter: the estimate errs on the tall side.
    return chars.halfPoints / 2.0 * 96.0 / 72.0 * m_scale * 0.6;
}

double Reader::wrapWidth() const {
    // Text in a cell wraps at the cell's width, within what its table keeps of the view: a
    // narrow column makes many more lines of the same letters than the view's width would.
    double width = m_width - 2 * m_document->documentMargin();
    for (size_t level = 1; level <= m_tables.size() && level < m_rowDefs.size(); ++level) {
        const RowDef& def = m_rowDefs[level];
        const OpenTable& open = m_tables[level - 1];
        if (open.grid.empty() || open.cell < 0 || open.cell >= int(def.cells.size()))
            break;
        // A table wider than where it stands is shrunk to fit, its columns in proportion.
        const double total = pixels(std::max(1, open.grid.back() - def.left));
        const double room = std::max(0.0, width - pixels(std::max(0, def.left)));
        const double shrink = total > room ? room / total : 1.0;
        const CellDef& cell = def.cells[size_t(open.cell)];
        const int left = open.cell == 0 ? def.left : def.cells[size_t(open.cell) - 1].right;
        const int padding = cell.padding[0].value_or(def.padding[0].value_or(def.gap)) +
                            cell.padding[2].value_or(def.padding[2].value_or(def.gap));
        width = (pixels(std::max(1, cell.right - left)) - pixels(padding)) * shrink;
    }
    return std::max(width, 1.0);
}

double Reader::charLineHeight(const CharState& chars) const {
    // Letters wider than where they wrap stand one a line.
    return charHeight(chars) * std::min(1.0, charWidth(chars) / wrapWidth());
}

qsizetype Reader::charsThatFit(qsizetype count, const CharState& chars) const {
    const double each = charLineHeight(chars);
    const double room = kMaxLaidOutHeight - m_height;
    if (room <= 0)
        return 0;
    return qsizetype(std::min<double>(double(count), room / each));
}

void Reader::addHeight(double pixels) {
    m_height += pixels;
    if (m_height > kMaxLaidOutHeight)
        m_full = true;
}

namespace {

double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

void Reader::keepVisible(QTextCharFormat& format) const {
    // Text as light as what stands behind it (white on a shading the page lost, or never had)
    // takes the view's own colour rather than vanish.
    if (!format.hasProperty(QTextFormat::ForegroundBrush))
        return;
    QColor behind = Qt::white;
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        behind = format.background().color();
    else if (m_cellBackground)
        behind = *m_cellBackground;
    else if (auto c = m_groups.empty() ? std::nullopt : color(m_groups.back().para.background))
        behind = *c;
    const double a = luminance(format.foreground().color());
    const double b = luminance(behind);
    if ((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) < 1.25)
        format.clearForeground();
}

void Reader::flushText() {
    flushBytes();
    if (m_highSurrogate) {
        m_runText.append(QChar(u'\uFFFD'));
        m_highSurrogate.reset();
    }
    if (m_runText.isEmpty())
        return;
    QTextCharFormat format = charFormat(m_runChars);
    keepVisible(format);
    qsizetype from = 0;
    while (from < m_runText.size() && !m_full) {
        qsizetype n = breakAt(from);
        if (const qsizetype fit = charsThatFit(n, m_runChars); fit < n) {
            n = fit;
            m_height = kMaxLaidOutHeight + 1;
            m_full = true;
        }
        if (n > 0) {
            const double height = charLineHeight(m_runChars) * double(n);
            addHeight(height);
            m_paragraphHeight += height;
            m_cursor.insertText(
                from == 0 && n == m_runText.size() ? m_runText : m_runText.sliced(from, n), format);
            m_endsWithBlank = isBreakingBlank(m_runText[from + n - 1]);
            from += n;
            m_paragraphChars += int(n);
            ++m_paragraphRuns;
        }
        if (m_full)
            break;
        const bool tooManyRuns = m_paragraphRuns >= kMaxParagraphRuns + kParagraphRunSlack ||
                                 (m_paragraphRuns >= kMaxParagraphRuns && m_endsWithBlank);
        if (from < m_runText.size() || m_paragraphChars >= kMaxParagraphChars + kParagraphSlack ||
            m_paragraphHeight >= kMaxParagraphHeight * m_scale * 1.2 || tooManyRuns)
            newBlock(group(), Continuation::Continues);
    }
    m_runText.resize(0);  // its room kept for the next run
}

void Reader::endParagraph() {
    // An item with no text still shows its number.
    if (!m_paragraphStarted && m_listLabel)
        beginParagraphContent();
    flushText();
    if (!m_paragraphStarted)
        enterTableDepth(paragraphDepth(group().para));
    if (m_full)
        return;
    newBlock(group());
}

void Reader::newBlock(const Group& g, Continuation continuation) {
    // Each format is set only where it changes: setting one costs as much as a run's text.
    if (const QTextBlockFormat ending = shownBlockFormat(g.para, continuation);
        m_cursor.blockFormat() != ending)
        m_cursor.setBlockFormat(ending);
    if (continuation == Continuation::Ends)
        joinBox();
    if (m_paragraphs >= kMaxRichTextParagraphs) {
        m_full = true;
        return;
    }
    if (continuation == Continuation::Ends) {
        endListItem(g.para);
        m_paragraphStarted = false;
    }
    m_continuing = continuation == Continuation::Continues;
    // An empty paragraph is as tall as its own font.
    const QTextCharFormat chars = charFormat(g.chars);
    if (m_cursor.blockCharFormat() != chars)
        m_cursor.setBlockCharFormat(chars);
    if (continuation == Continuation::Ends)
        keepHeightAfterTable();
    // Its borders are given it as it ends: the page may end before it, or a table stand in it.
    m_cursor.insertBlock(shownBlockFormat(unboxed(g.para), Continuation::Ends), chars);
    ++m_paragraphs;
    addHeight(charHeight(g.chars) + pixels(g.para.spaceBefore + g.para.spaceAfter));
    m_paragraphChars = 0;
    m_paragraphHeight = 0;
    m_paragraphRuns = 0;
    m_endsWithBlank = false;
}

void Reader::keepHeightAfterTable() {
    const QTextBlock block = m_cursor.block();
    if (!m_lastTable || block.length() != 1 || m_lastTable->lastPosition() + 1 != block.position())
        return;
    // The table keeps the paragraph's room below it instead, where the paragraph stands.
    const QTextBlockFormat paragraph = block.blockFormat();
    QTextTableFormat format = m_lastTable->format();
    format.setBottomMargin(format.bottomMargin() + paragraph.topMargin() +
                           paragraph.bottomMargin() +
                           QFontMetricsF(block.charFormat().font()).height());
    m_lastTable->setFormat(format);
}

void Reader::joinBox() {
    const QTextBlock block = m_cursor.block();
    if (!sharesBoxWithPrevious(block))
        return;
    const ParagraphBorders borders = paragraphBorders(block.blockFormat());
    const auto room = [&](size_t side) {
        return borders[side] ? borders[side]->width + borders[side]->space : 0.0;
    };
    // No room is kept between the two for the box's top and bottom, only for a line between.
    QTextCursor previous(block.previous());
    QTextBlockFormat upper = previous.blockFormat();
    upper.setBottomMargin(std::max(0.0, upper.bottomMargin() - room(2)));
    previous.setBlockFormat(upper);
    QTextBlockFormat lower = block.blockFormat();
    lower.setTopMargin(std::max(0.0, lower.topMargin() - room(0)) + room(4));
    m_cursor.setBlockFormat(lower);
}

}  // namespace rtf
