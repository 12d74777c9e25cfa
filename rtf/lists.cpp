// SPDX-License-Identifier: GPL-3.0-or-later
// Lists as Word 6 and 95 write them: the reader writes the bullet or the number that the page
// leaves out.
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

}  // namespace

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

void Reader::beginParagraphContent() {
    if (m_paragraphStarted)
        return;
    enterTableDepth(paragraphDepth(group().para));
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
        marker += listNumber(list->kind, numberItem(*list));
    }
    marker += list->after;
    marker += QLatin1Char('\t');
    beginRun();
    flushBytes();
    m_runText += marker;
}

int Reader::numberItem(const OldListFormat& list) {
    const bool goesOn =
        m_lastNumber && m_lastNumber->level == list.level && m_lastNumber->kind == list.kind;
    const int number = goesOn ? m_lastNumber->number + 1 : list.start;
    m_lastNumber = ListItem{list.level, list.kind, number};
    m_itemNumbered = true;
    return number;
}

void Reader::countWrittenItem(const ParaState& para) {
    // An item that writes its own number still counts in its list, for the items after it that
    // leave theirs to the reader.
    const std::optional<OldListFormat>& list = para.oldList;
    if (m_listTextSeen && !m_itemNumbered && list && !list->continued &&
        list->kind != ListKind::Bullet)
        numberItem(*list);
}

}  // namespace rtf
