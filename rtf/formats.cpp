// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of fonts and colours, and the formats of characters and paragraphs they give in
// the document.
#include <QList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "rtf/readerstate.h"

namespace rtf {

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
            if (value == 2)
                m_font.symbolCharset = true;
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

void Reader::finishFont() {
    if (m_fontNumber) {
        QString name;
        appendWindows1252(name, m_fontName);
        m_font.family = name.trimmed();
        m_font.symbols = symbolSetOfFont(m_font.family);
        m_fonts[*m_fontNumber] = m_font;
        m_charFormats.clear();
        m_runBytesAlone.reset();
        m_lastBlockFormat.reset();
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
    m_charFormats.clear();
    m_lastBlockFormat.reset();
    m_red = m_green = m_blue = std::nullopt;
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
    for (const auto& [state, format] : m_charFormats)
        if (state == chars)
            return format;
    // A page with more formats than this makes some of them again, rather than search long.
    constexpr size_t kKeptFormats = 64;
    if (m_charFormats.size() >= kKeptFormats)
        m_charFormats.clear();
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
    if (chars.doubleUnderline && chars.underline != QTextCharFormat::NoUnderline)
        f.setProperty(kDoubleUnderlineProperty, true);
    if (chars.vertical != QTextCharFormat::AlignNormal)
        f.setVerticalAlignment(chars.vertical);
    if (chars.caps != QFont::MixedCase)
        f.setFontCapitalization(chars.caps);
    if (auto c = color(chars.foreground))
        f.setForeground(*c);
    if (auto c = color(chars.background))
        f.setBackground(*c);
    // A format keeps its hash once made, and its copies share it: made here, once, by comparing
    // it with another, rather than by the document at every run it is given to.
    static const QTextCharFormat other = [] {
        QTextCharFormat o;
        o.setProperty(QTextFormat::UserProperty, true);
        return o;
    }();
    [[maybe_unused]] const bool same = f == other;
    m_charFormats.emplace_back(chars, f);
    return f;
}

QTextBlockFormat Reader::blockFormat(const ParaState& para) const {
    if (m_lastBlockFormat && m_lastBlockFormat->first == para)
        return m_lastBlockFormat->second;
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
    // A border stands at the paragraph's indents; its text keeps the line and its space inside.
    ParagraphBorders borders;
    bool bordered = false;
    for (size_t side = 0; side < borders.size(); ++side) {
        const BorderLine& line = para.borders[side];
        if (!line.set || line.kind == BorderKind::None)
            continue;
        const double width = std::max(1.0, pixels(line.width == 0 ? 15 : line.width));
        // A double line is two lines of that width and the gap between them.
        borders[side] =
            ParagraphBorder{line.kind == BorderKind::Double ? 3 * width : width, line.kind,
                            color(line.color).value_or(Qt::black), pixels(line.space)};
        bordered = true;
    }
    const auto room = [&](size_t side) {
        return borders[side] ? borders[side]->width + borders[side]->space : 0.0;
    };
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
    // A stop that aligns text on its right (a table of contents' page numbers) beyond the
    // view's width stands at its edge, as it stands at the margin of the page it was written
    // for: beyond it, the text after the tab would go to the next line. Room is kept for the
    // view's frame and the scroll bar a long page brings. In a box the stops keep their place
    // on the page, which the text inside its border starts right of.
    const double lineRoom = m_width - 2 * m_document->documentMargin() - 24 * m_scale -
                            pixels(firstLineStart + std::max(0, para.rightIndent)) - room(1) -
                            room(3);
    QList<QTextOption::Tab> tabs;
    QVariantList leaders;
    bool led = false;
    for (const TabStop& t : stops)
        if (t.twips > firstLineStart) {
            double position = pixels(t.twips - firstLineStart) - room(1);
            if (position <= 0)
                continue;
            if (t.type != QTextOption::LeftTab && position > lineRoom && lineRoom > 0)
                position = lineRoom;
            tabs.append(QTextOption::Tab(position, t.type));
            leaders.append(int(t.leader));
            led = led || t.leader != TabLeader::None;
        }
    if (!tabs.isEmpty())
        b.setTabPositions(tabs);
    if (led)
        b.setProperty(kTabLeadersProperty, leaders);
    if (auto c = color(para.background))
        b.setBackground(*c);
    if (bordered) {
        b.setTopMargin(b.topMargin() + room(0));
        b.setLeftMargin(b.leftMargin() + room(1));
        b.setBottomMargin(b.bottomMargin() + room(2));
        b.setRightMargin(b.rightMargin() + room(3));
        setParagraphBorders(b, borders);
    }
    m_lastBlockFormat.emplace(para, b);
    return b;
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

}  // namespace rtf
