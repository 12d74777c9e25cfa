// SPDX-License-Identifier: GPL-3.0-or-later
// Footnotes and endnotes: their marks numbered in the text, each kind in its own series and
// format, the notes read again at the end of the page, the footnotes first, each series after
// a short rule.
#include <QTextBlock>
#include <QTextLength>
#include <algorithm>
#include <cctype>

#include "rtf/readerstate.h"

namespace rtf {
namespace {

// How far after a note's mark its note may open, and after \footnote the word that makes it an
// endnote: only blanks and group marks stand between them in the pages word processors write.
constexpr qsizetype kNoteLookAhead = 256;

bool startsWithWord(QByteArrayView data, qsizetype at, QByteArrayView word) {
    if (!data.sliced(at).startsWith(word))
        return false;
    const qsizetype end = at + word.size();
    return end >= data.size() || !std::isalpha(uchar(data[end]));
}

}  // namespace

bool Reader::endnoteAhead(qsizetype from, bool fromMark) const {
    if (m_onlyEndnotes)
        return true;
    qsizetype at = from;
    const qsizetype limit = std::min(m_data.size(), from + kNoteLookAhead);
    if (fromMark) {
        // Up to the note the mark stands for.
        const qsizetype note = QByteArrayView(m_data.data() + at, limit - at).indexOf("\\footnote");
        if (note < 0)
            return false;
        at += note + qsizetype(sizeof("\\footnote") - 1);
    }
    while (at < limit && QChar::isSpace(uchar(m_data[at])))
        ++at;
    return at < limit && startsWithWord(m_data, at, "\\ftnalt");
}

QString Reader::noteNumber(bool endnote, int number) const {
    const NoteSeries& series = endnote ? m_endnotes : m_footnotes;
    return listNumber(series.kind, series.start + number - 1);
}

void Reader::noteWord(Word word, int value) {
    const auto start = [&] { return std::clamp(value, 1, 32767); };
    switch (word) {
        case Word::NoteKinds:
            m_onlyEndnotes = value == 1;
            break;
        case Word::FootnoteStart:
            m_footnotes.start = start();
            break;
        case Word::EndnoteStart:
            m_endnotes.start = start();
            break;
        case Word::FootnoteArabic:
            m_footnotes.kind = ListKind::Decimal;
            break;
        case Word::FootnoteLowerLetter:
            m_footnotes.kind = ListKind::LowerLetter;
            break;
        case Word::FootnoteUpperLetter:
            m_footnotes.kind = ListKind::UpperLetter;
            break;
        case Word::FootnoteLowerRoman:
            m_footnotes.kind = ListKind::LowerRoman;
            break;
        case Word::FootnoteUpperRoman:
            m_footnotes.kind = ListKind::UpperRoman;
            break;
        case Word::FootnoteSymbols:
            m_footnotes.kind = ListKind::Symbols;
            break;
        case Word::EndnoteArabic:
            m_endnotes.kind = ListKind::Decimal;
            break;
        case Word::EndnoteLowerLetter:
            m_endnotes.kind = ListKind::LowerLetter;
            break;
        case Word::EndnoteUpperLetter:
            m_endnotes.kind = ListKind::UpperLetter;
            break;
        case Word::EndnoteLowerRoman:
            m_endnotes.kind = ListKind::LowerRoman;
            break;
        case Word::EndnoteUpperRoman:
            m_endnotes.kind = ListKind::UpperRoman;
            break;
        case Word::EndnoteSymbols:
            m_endnotes.kind = ListKind::Symbols;
            break;
        default:
            break;
    }
}

void Reader::beginNote() {
    Group& g = group();
    flushText();
    if (m_readingNote) {
        // The note being read is text here; a note inside it is left out.
        if (m_groups.size() > 2)
            g.destination = Destination::Skip;
        return;
    }
    const bool endnote = endnoteAhead(m_pos, false);
    const NoteSeries& series = endnote ? m_endnotes : m_footnotes;
    m_notes.push_back({g.openedAt, 0,
                       m_groups.size() >= 2 ? m_groups[m_groups.size() - 2] : Group{},
                       std::max(1, series.marks), endnote});
    g.note = m_notes.size() - 1;
    g.destination = Destination::Skip;
}

void Reader::noteMark() {
    QString number;
    if (m_readingNote) {
        const Note& note = m_notes[*m_readingNote];
        number = noteNumber(note.endnote, note.number);
    } else {
        // The mark comes before its note: the note tells which series it counts in.
        const bool endnote = endnoteAhead(m_pos, true);
        NoteSeries& series = endnote ? m_endnotes : m_footnotes;
        number = noteNumber(endnote, ++series.marks);
    }
    for (const QChar c : number)
        textChar(c.unicode());
}

void Reader::readNotes() {
    if (m_notes.empty() || m_full)
        return;
    flushText();
    readNoteSeries(false);
    readNoteSeries(true);
    m_groups.clear();
    m_readingNote.reset();
}

void Reader::readNoteSeries(bool endnotes) {
    if (m_full || std::none_of(m_notes.begin(), m_notes.end(),
                               [&](const Note& n) { return n.endnote == endnotes; }))
        return;
    // A short rule at the left, a third of the width, as word processors draw it above their
    // notes: the view draws a block's rule across the middle of its text's width, which the
    // block's right margin narrows.
    QTextBlockFormat rule;
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 100));
    rule.setTopMargin(pixels(240));
    rule.setRightMargin(std::max(0.0, m_width - 2 * m_document->documentMargin()) * 2 / 3);
    QTextCharFormat small = charFormat(CharState{});
    small.setProperty(QTextFormat::FontPixelSize, std::max(1, int(std::lround(4 * m_scale))));
    if (m_cursor.block().length() > 1 || m_cursor.block().blockFormat().hasProperty(
                                             QTextFormat::BlockTrailingHorizontalRulerWidth)) {
        m_cursor.insertBlock(rule, small);
        ++m_paragraphs;
    } else {
        m_cursor.setBlockFormat(rule);
        m_cursor.setBlockCharFormat(small);
    }
    bool first = true;
    for (size_t i = 0; i < m_notes.size() && !m_full; ++i) {
        const Note& note = m_notes[i];
        if (note.endnote != endnotes)
            continue;
        m_groups.clear();
        m_groups.push_back(note.around);
        m_groups.back().destination = Destination::Text;
        m_groups.back().para = ParaState{};
        m_groups.back().note.reset();
        if (first) {
            // The rule's block keeps its own format: the note starts below it.
            m_cursor.insertBlock(blockFormat(ParaState{}), charFormat(m_groups.back().chars));
            ++m_paragraphs;
            m_paragraphStarted = false;
            first = false;
        } else {
            newBlock(m_groups.back());
        }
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
        closeAllTables();
    }
}

}  // namespace rtf
