// SPDX-License-Identifier: GPL-3.0-or-later
// Lists: the number or bullet a page writes before each item, or, where it leaves it out (as
// Word 6 and 95 do, and AbiWord), the one its list's definition gives.
#include <algorithm>
#include <utility>

#include "rtf/readerstate.h"

namespace rtf {
namespace {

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

}  // namespace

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
        case ListKind::Symbols: {
            static const char16_t marks[] = {u'*', u'\u2020', u'\u2021', u'\u00A7'};
            n = std::clamp(n, 1, 400);
            return QString((n - 1) / 4 + 1, QChar(marks[(n - 1) % 4]));
        }
    }
    return {};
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
        case Word::OldListAfterParent:
            list.afterParent = true;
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

void Reader::beginListLabel() {
    // The number or bullet a page writes before an item is held until the paragraph's own
    // list is known: some write an empty one and leave the number to their list's definition.
    flushText();
    capture(Captured::ListLabel);
    m_listLabel.reset();
}

bool Reader::listLabelWord(Word word) const {
    // A label keeps its font (a bullet is often a symbol font's) and its look.
    if (m_groups.empty() || m_groups.back().captured != Captured::ListLabel)
        return false;
    switch (word) {
        case Word::Font:
        case Word::Plain:
        case Word::FontSize:
        case Word::Bold:
        case Word::Italic:
        case Word::ForeColor:
            return true;
        default:
            return false;
    }
}

namespace {

bool isBlank(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar::Nbsp;
    });
}

}  // namespace

void Reader::beginParagraphContent() {
    if (m_paragraphStarted)
        return;
    enterTableDepth(paragraphDepth(group().para));
    m_paragraphStarted = true;
    const std::optional<OldListFormat>& list = group().para.oldList;
    const std::optional<QString> label = std::exchange(m_listLabel, std::nullopt);
    if (label && !isBlank(*label)) {
        // The page's own label, in its own format.
        m_listTextSeen = true;
        const CharState chars = std::exchange(group().chars, m_listLabelChars);
        beginRun();
        flushBytes();
        m_runText += *label;
        group().chars = chars;
        return;
    }
    if (!list || list->continued) {
        // An empty label stands for a list whose items show no number (a heading's outline
        // level): only a hanging indent's tab is kept, which brings the text to the indent.
        if (label && group().para.firstIndent < 0) {
            beginRun();
            flushBytes();
            m_runText += QLatin1Char('\t');
        }
        return;
    }
    // The bullet or number that the list leaves to the reader, then a tab to the text.
    QString marker = list->before;
    if (list->kind == ListKind::Bullet) {
        if (marker.isEmpty())
            marker = QStringLiteral("\u2022");
    } else {
        marker = numberItem(*list);
    }
    if (list->kind == ListKind::Bullet)
        marker += list->after;
    marker += QLatin1Char('\t');
    beginRun();
    flushBytes();
    m_runText += marker;
}

QString Reader::numberItem(const OldListFormat& list) {
    std::optional<ListItem>& last = m_listLevels[list.level];
    const int number = last && last->kind == list.kind ? last->number + 1 : list.start;
    // A deeper level starts again under each item.
    for (int level = list.level + 1; level < int(std::size(m_listLevels)); ++level)
        m_listLevels[level].reset();
    QString shown = list.before;
    if (list.afterParent && list.kind == ListKind::Decimal)
        for (int level = list.level - 1; level >= 0; --level)
            if (m_listLevels[level] && m_listLevels[level]->kind == ListKind::Decimal) {
                shown = m_listLevels[level]->shown + shown;
                break;
            }
    shown += listNumber(list.kind, number) + list.after;
    last = ListItem{list.kind, number, shown};
    m_itemNumbered = true;
    return shown;
}

void Reader::countWrittenItem(const ParaState& para) {
    // An item that writes its own number still counts in its list, for the items after it that
    // leave theirs to the reader.
    const std::optional<OldListFormat>& list = para.oldList;
    if (m_listTextSeen && !m_itemNumbered && list && !list->continued &&
        list->kind != ListKind::Bullet)
        numberItem(*list);
}

void Reader::endListItem(const ParaState& para) {
    countWrittenItem(para);
    // A paragraph in no list ends the lists before it.
    if (!m_itemNumbered && !m_listTextSeen && !para.oldList)
        std::fill(std::begin(m_listLevels), std::end(m_listLevels), std::nullopt);
    m_listTextSeen = false;
    m_itemNumbered = false;
    m_listLabel.reset();
}

}  // namespace rtf
