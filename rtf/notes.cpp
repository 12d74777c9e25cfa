// SPDX-License-Identifier: GPL-3.0-or-later
// Footnotes and endnotes: their marks numbered in the text, the notes read again at the end of
// the page, after a short rule.
#include <QTextBlock>
#include <QTextLength>

#include "rtf/readerstate.h"

namespace rtf {

void Reader::beginNote() {
    Group& g = group();
    flushText();
    if (m_readingNote) {
        // The note being read is text here; a note inside it is left out.
        if (m_groups.size() > 2)
            g.destination = Destination::Skip;
        return;
    }
    m_notes.push_back({g.openedAt, 0,
                       m_groups.size() >= 2 ? m_groups[m_groups.size() - 2] : Group{},
                       m_noteMarks});
    g.note = m_notes.size() - 1;
    g.destination = Destination::Skip;
}

void Reader::noteMark() {
    int number = m_noteMarks + 1;
    if (m_readingNote)
        number = m_notes[*m_readingNote].number;
    else
        ++m_noteMarks;
    for (const QChar c : QString::number(number))
        textChar(c.unicode());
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
        closeAllTables();
    }
    m_groups.clear();
    m_readingNote.reset();
}

}  // namespace rtf
