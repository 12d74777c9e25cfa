// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the text: its characters, the formats of characters and paragraphs, and the
// words that open a destination.
#include <algorithm>
#include <optional>

#include "rtf/readerstate.h"

namespace rtf {

// Carries out one parsed control word on the reader, either by writing to the current group's
// character and paragraph state, by sending a character to the text, or by moving the group to
// another destination. Table, note, shape and list words are passed on to their own methods.
// Formatting written here is only stored, so it acts on what follows. Words that replace a font,
// colour or code page setting also drop the cached results that depended on the old one. The raw
// parameter is consulted where a missing number must differ from a given one; the other cases use
// value or on.
void Reader::textWord(Word word, std::optional<qint64> parameter, int value, bool on) {
    Group& g = group();
    CharState& ch = g.chars;
    ParaState& pa = g.para;
    // Limits a length on both sides of zero, since indents may be negative. Cases that cannot use
    // a negative length cut it to zero themselves.
    const int twips = std::clamp(value, -kMaxTwips, kMaxTwips);
    switch (word) {
        // These words change nothing when they arrive here. They are listed by name, with no
        // default label, so a compiler that checks switches over enums can point out a new Word
        // that has no case.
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
        case Word::MetafileBlip:
        case Word::BitmapBlip:
        case Word::OtherBlip:
        case Word::PicWidthGoal:
        case Word::PicHeightGoal:
        case Word::PicScaleX:
        case Word::PicScaleY:
        case Word::ShapeProperty:
        case Word::ShapePropertyName:
        case Word::ShapePropertyValue:
        case Word::ShapeText:
        case Word::ShapeLeft:
        case Word::ShapeTop:
        case Word::ShapeRight:
        case Word::ShapeBottom:
        case Word::PictureProperties:
        case Word::Title:
        case Word::OldListBody:
        case Word::OldListBullet:
        case Word::OldListContinue:
        case Word::OldListAfterParent:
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
        case Word::FieldResult:
            break;
        case Word::InTable:
            pa.inTable = true;
            break;
        // The depth comes from the input, so it is held between 0 and kMaxTableDepth before
        // paragraphDepth and the table code work from it.
        case Word::NestingLevel:
            pa.nesting = std::clamp(value, 0, kMaxTableDepth);
            break;
        case Word::RowDefaults:
        case Word::CellRight:
        case Word::RowLeft:
        case Word::RowGap:
        case Word::RowHeight:
        case Word::RowBackground:
        case Word::RowCenter:
        case Word::RowRightAlign:
        case Word::RowPaddingLeft:
        case Word::RowPaddingTop:
        case Word::RowPaddingRight:
        case Word::RowPaddingBottom:
        case Word::CellPaddingLeft:
        case Word::CellPaddingTop:
        case Word::CellPaddingRight:
        case Word::CellPaddingBottom:
        case Word::CellMergeFirst:
        case Word::CellMergeNext:
        case Word::CellVerticalMergeFirst:
        case Word::CellVerticalMergeNext:
        case Word::CellBackground:
        case Word::CellShading:
        case Word::CellTop:
        case Word::CellMiddle:
        case Word::CellBottom:
        case Word::CellBorderTop:
        case Word::CellBorderLeft:
        case Word::CellBorderBottom:
        case Word::CellBorderRight:
        case Word::RowBorderTop:
        case Word::RowBorderLeft:
        case Word::RowBorderBottom:
        case Word::RowBorderRight:
        case Word::RowBorderHorizontal:
        case Word::RowBorderVertical:
        case Word::BorderSingle:
        case Word::BorderDouble:
        case Word::BorderDotted:
        case Word::BorderDashed:
        case Word::BorderNone:
        case Word::BorderWidth:
        case Word::BorderColor:
        case Word::BorderSpace:
        case Word::ParagraphBorderTop:
        case Word::ParagraphBorderLeft:
        case Word::ParagraphBorderBottom:
        case Word::ParagraphBorderRight:
        case Word::ParagraphBorderBetween:
        case Word::ParagraphBox:
            tableWord(word, value);
            break;
        case Word::Cell:
            endCell(1);
            break;
        // A nested cell is at least at depth 2, even when the paragraph states no depth: a
        // paragraph depth of 0 or 1 gives 2, and 3 stays 3. Cell, in contrast, closes depth 1
        // whatever the paragraph says.
        case Word::NestedCell:
            endCell(std::max(2, paragraphDepth(pa)));
            break;
        case Word::Row:
            endRow(1);
            break;
        // Takes its depth by the same rule as NestedCell, so that a row closes at the level where
        // its cells were ended.
        case Word::NestedRow:
            endRow(std::max(2, paragraphDepth(pa)));
            break;
        // The flush comes before the change of destination, so that text gathered so far is still
        // handled under the old one. The other cases that flush and then set a destination depend
        // on the same order.
        case Word::Info:
            flushText();
            g.destination = Destination::Info;
            break;
        case Word::Footnote:
            beginNote();
            break;
        case Word::FootnoteMark:
            noteMark();
            break;
        case Word::NoteKinds:
        case Word::FootnoteStart:
        case Word::EndnoteStart:
        case Word::FootnoteArabic:
        case Word::FootnoteLowerLetter:
        case Word::FootnoteUpperLetter:
        case Word::FootnoteLowerRoman:
        case Word::FootnoteUpperRoman:
        case Word::FootnoteSymbols:
        case Word::EndnoteArabic:
        case Word::EndnoteLowerLetter:
        case Word::EndnoteUpperLetter:
        case Word::EndnoteLowerRoman:
        case Word::EndnoteUpperRoman:
        case Word::EndnoteSymbols:
            noteWord(word, value);
            break;
        case Word::Shape:
            beginShape();
            break;
        case Word::ShapeInstruction:
            flushText();
            g.destination = Destination::Shape;
            break;
        case Word::ShapeResult:
            shapeResult();
            break;
        case Word::NestedTableProperties:
            // A nested table's row properties; what text a page puts among them still shows.
            g.tableProperties = true;
            break;
        case Word::ListText:
            beginListLabel();
            break;
        case Word::Attachment:
            // Its name and the mark that stands for it in the text, in the group around it,
            // show nothing of the picture, which is not in the page.
            flushText();
            g.destination = Destination::Skip;
            // The group around this one is at size() - 2. With three groups open that is index 1;
            // with only two it would be index 0, the outermost group, and hiding that would hide
            // the text that follows in the whole document. Hence the minimum of three.
            if (m_groups.size() >= 3)
                m_groups[m_groups.size() - 2].chars.hidden = true;
            warn(QStringLiteral("a picture kept beside the page, not in it, is left out"));
            break;
        // Starts from an empty m_oldList, so that values left by an earlier list do not carry over
        // into this one.
        case Word::OldList:
            flushText();
            g.destination = Destination::OldList;
            g.opensDestination = true;
            m_oldList = {};
            break;
        // The four character set words each select a fixed code page. m_runBytesAlone is reset
        // with it, as an answer worked out under the former page may no longer hold.
        case Word::Ansi:
            m_codePage = 1252;
            m_runBytesAlone.reset();
            break;
        case Word::Mac:
            m_codePage = 10000;
            m_runBytesAlone.reset();
            break;
        case Word::Pc:
            m_codePage = 437;
            m_runBytesAlone.reset();
            break;
        case Word::Pca:
            m_codePage = 850;
            m_runBytesAlone.reset();
            break;
        case Word::AnsiCodePage:
            // Zero or a negative number leaves the current code page in place.
            if (value > 0) {
                // Bytes still waiting belong to the old code page, so they must be flushed before
                // m_codePage changes, or they would be decoded with the new one.
                flushBytes();
                m_codePage = byteCodePage(value);
                m_runBytesAlone.reset();
            }
            break;
        // Character formats already built may rest on the former default font, so the cache is
        // emptied and they are built again when next needed.
        case Word::DefaultFont:
            m_defaultFont = value;
            m_runBytesAlone.reset();
            m_charFormats.clear();
            break;
        case Word::DefaultTab:
            // Zero or less keeps the document's present tab distance. The option is a copy, so it
            // has to be handed back to the document for the change to take effect.
            if (value > 0) {
                QTextOption option = m_document->defaultTextOption();
                option.setTabStopDistance(pixels(std::min(value, kMaxTwips)));
                m_document->setDefaultTextOption(option);
            }
            break;
        case Word::Unicode: {
            // A missing number becomes 0, which produces no character.
            qint64 code = parameter.value_or(0);
            // Codes above 32767 are written as negative 16-bit numbers: -3913 becomes 61623, or
            // U+F0B7. A character beyond U+FFFF comes as two of these words, and each surrogate
            // half passes the range test below by itself. What is still out of range, such as
            // 70000, or -70000 which becomes -4464, shows as U+FFFD.
            if (code < 0)
                code += 65536;
            if (code > 0 && code <= 0xFFFF)
                textChar(char16_t(code));
            else if (code != 0)
                textChar(u'\uFFFD');
            // Set even when no character was sent, because the fallback text that follows the word
            // is there in either case. The count is the one in force in this group.
            m_fallbackLeft = g.unicodeSkip;
            break;
        }
        // Zero is a valid count and means that no fallback follows. The upper limit keeps a huge
        // number from swallowing the text after a Unicode character.
        case Word::UnicodeSkip:
            g.unicodeSkip = std::clamp(value, 0, kMaxUnicodeSkip);
            break;

        case Word::FontTable:
            flushText();
            g.destination = Destination::FontTable;
            g.opensDestination = true;
            // The number, font and name of the entry being gathered are emptied together, so the
            // first entry of the table takes nothing from an unfinished earlier one.
            m_fontNumber.reset();
            m_font = {};
            m_fontName.clear();
            break;
        case Word::ColorTable:
            g.destination = Destination::ColorTable;
            g.opensDestination = true;
            // The new table replaces the old one, so colour numbers take on new meanings. The
            // cached character formats and the last block format may hold colours from the old
            // table and are dropped too. The three components become unset, not zero, so an entry
            // that names no component can be told from black.
            m_colors.clear();
            m_charFormats.clear();
            m_lastBlockFormat.reset();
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
        // Only the number is stored. Nothing here checks that the font table has such an entry.
        case Word::Font:
            ch.font = value;
            break;

        case Word::Par:
            endParagraph();
            break;
        // A line separator breaks the line inside the same text block, so the paragraph's format
        // goes on; Par is the word that ends the paragraph.
        case Word::Line:
            textChar(QChar::LineSeparator);
            break;
        case Word::Tab:
            textChar(u'\t');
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

        // Resets the whole character state, including font, colours and hidden, but leaves the
        // paragraph state and the group's unicodeSkip alone.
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
            ch.doubleUnderline = false;
            break;
        // Qt has no double underline style, so a single underline is set and the flag records the
        // second line. Each other underline word clears the flag, or a later dotted or wavy line
        // would still count as double.
        case Word::UnderlineDouble:
            ch.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
            ch.doubleUnderline = on;
            break;
        case Word::UnderlineDotted:
            ch.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
            ch.doubleUnderline = false;
            break;
        case Word::UnderlineDash:
            ch.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
            ch.doubleUnderline = false;
            break;
        case Word::UnderlineWave:
            ch.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
            ch.doubleUnderline = false;
            break;
        case Word::UnderlineNone:
            ch.underline = QTextCharFormat::NoUnderline;
            ch.doubleUnderline = false;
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
        // Only the sign of the offset matters, its size is not kept: 6 gives superscript, while 0
        // or a negative number returns to the normal line. Down works the same way towards
        // subscript.
        case Word::Up:
            ch.vertical =
                value > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
            break;
        case Word::Down:
            ch.vertical =
                value > 0 ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
            break;
        case Word::FontSize:
            // Sizes are in half points, so a word without a number gives 24, which is 12 points.
            // An explicit 0 is a given number and is raised to 2, which is 1 point.
            ch.halfPoints = parameter ? std::clamp(value, 2, kMaxHalfPoints) : 24;
            break;
        case Word::ForeColor:
            ch.foreground = value;
            break;
        case Word::BackColor:
            // Colour 0 or below means no background at all, so the optional is emptied. The
            // foreground keeps its number even when it is 0.
            ch.background = value > 0 ? std::optional<int>(value) : std::nullopt;
            break;
        case Word::Hidden:
            ch.hidden = on;
            break;
        // Caps and SmallCaps share one field, so the last word wins, and switching either of them
        // off gives mixed case.
        case Word::Caps:
            ch.caps = on ? QFont::AllUppercase : QFont::MixedCase;
            break;
        case Word::SmallCaps:
            ch.caps = on ? QFont::SmallCaps : QFont::MixedCase;
            break;

        // Besides alignment, indents and spacing, this clears the tab stops, the table membership
        // and depth, and any tab kind or leader still waiting for its stop.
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
            // A negative space counts as none.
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
            // The kind and leader words come before the stop they describe. TabRight, LeaderDots
            // and then a stop at 9000 store {9000, RightTab, Dots}. Both are put back to plain
            // afterwards even when the stop is refused, for being at or below zero or beyond the
            // 64th, so they never leak into the next one.
            if (twips > 0 && pa.tabs.size() < 64)
                pa.tabs.push_back({twips, pa.nextTab, pa.nextLeader});
            pa.nextTab = QTextOption::LeftTab;
            pa.nextLeader = TabLeader::None;
            break;
        case Word::TabBar:
            // A bar drawn down the paragraph, not a stop: nothing a tab reaches.
            pa.nextTab = QTextOption::LeftTab;
            pa.nextLeader = TabLeader::None;
            break;
        case Word::LeaderDots:
            pa.nextLeader = TabLeader::Dots;
            break;
        case Word::LeaderMiddleDots:
            pa.nextLeader = TabLeader::MiddleDots;
            break;
        case Word::LeaderHyphens:
            pa.nextLeader = TabLeader::Hyphens;
            break;
        case Word::LeaderUnderline:
            pa.nextLeader = TabLeader::Underline;
            break;
        case Word::LeaderThickLine:
            pa.nextLeader = TabLeader::ThickLine;
            break;
        case Word::LeaderEquals:
            pa.nextLeader = TabLeader::Equals;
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
        // As with the character background, a number of 0 or less removes the colour.
        case Word::ParaBackColor:
            pa.background = value > 0 ? std::optional<int>(value) : std::nullopt;
            break;
    }
}

}  // namespace rtf
