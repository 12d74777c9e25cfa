// SPDX-License-Identifier: GPL-3.0-or-later
// Paragraph borders, double underlines and tab leaders, drawn over a laid-out document.
#include "rtf/decorations.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextTable>
#include <QVariantList>
#include <algorithm>
#include <cmath>

namespace rtf {
namespace {

// Keeps paragraph borders as a property of the block format and, once Qt has laid out the text,
// paints them and the other marks from the geometry of the lines. paintDecorations() finds a
// starting block for the clip, walks on from there, skips blocks without lines, and hands the
// others to the painters. Joined paragraphs are settled in pairs: each block asks whether it
// shares a box with its neighbours and leaves out the edge between them. Painting reads the
// document without changing it.
QTextTable* tableOf(const QTextBlock& block) {
    return block.isValid() ? QTextCursor(block).currentTable() : nullptr;
}

// An empty paragraph just before or after a table, which Qt lays out inside it: it shows
// nothing, and stands in no box.
bool hiddenByLayout(const QTextBlock& block) {
    if (block.length() != 1)
        return false;
    QTextTable* const own = tableOf(block);
    QTextTable* const before = tableOf(block.previous());
    QTextTable* const after = tableOf(block.next());
    // An empty paragraph in a cell is kept while its neighbours belong to its own table; only a
    // different table beside it, such as one nested in the same cell, hides it.
    return (before && before != own) || (after && after != own);
}

bool finite(double value) {
    return std::isfinite(value);
}

// Where a block's lines stand in the document: Qt places those of a table's cells relative
// to the cell.
QPointF originOf(const QAbstractTextDocumentLayout& layout, const QTextBlock& block) {
    return layout.blockBoundingRect(block).topLeft();
}

struct TextBox {
    double left, right, top, bottom;
};

// The room a block's lines take: from its left to its right margin, from its first line's top
// to its last line's bottom.
std::optional<TextBox> textBoxOf(const QAbstractTextDocumentLayout& layout,
                                 const QTextBlock& block) {
    const QTextLayout* lines = block.layout();
    if (!lines || lines->lineCount() == 0)
        return std::nullopt;
    const QPointF at = originOf(layout, block);
    const QTextLine first = lines->lineAt(0);
    const QTextLine last = lines->lineAt(lines->lineCount() - 1);
    const QTextBlockFormat format = block.blockFormat();
    // The left edge comes from the margin and not from the first line, whose x also holds the
    // first-line indent: with a margin of 20 and an indent of 15 the line starts at 35 but the box
    // at 20.
    TextBox box{at.x() + format.leftMargin(), at.x() + first.x() + first.width(),
                at.y() + first.y(), at.y() + last.y() + last.height()};
    if (!finite(box.left) || !finite(box.right) || !finite(box.top) || !finite(box.bottom))
        return std::nullopt;
    return box;
}

// One side of a box: a line filling the rectangle, or two for a double border.
void paintLine(QPainter& painter, const QRectF& area, const ParagraphBorder& border,
               Qt::Orientation orientation) {
    if (area.isEmpty())
        return;
    switch (border.kind) {
        case BorderKind::None:
            return;
        case BorderKind::Single:
            painter.fillRect(area, border.color);
            return;
        case BorderKind::Double: {
            // Three equal bands, the middle one left blank: a border 3 wide becomes two lines of 1
            // with a gap of 1.
            const double third = (orientation == Qt::Horizontal ? area.height() : area.width()) / 3;
            if (orientation == Qt::Horizontal) {
                painter.fillRect(QRectF(area.left(), area.top(), area.width(), third),
                                 border.color);
                painter.fillRect(QRectF(area.left(), area.bottom() - third, area.width(), third),
                                 border.color);
            } else {
                painter.fillRect(QRectF(area.left(), area.top(), third, area.height()),
                                 border.color);
                painter.fillRect(QRectF(area.right() - third, area.top(), third, area.height()),
                                 border.color);
            }
            return;
        }
        case BorderKind::Dotted:
        case BorderKind::Dashed: {
            // The pen is as wide as the border and runs along its centre, so the stroke fills the
            // area; flat caps keep it from running past the ends.
            const double width = orientation == Qt::Horizontal ? area.height() : area.width();
            QPen pen(border.color, width,
                     border.kind == BorderKind::Dotted ? Qt::DotLine : Qt::DashLine, Qt::FlatCap);
            painter.setPen(pen);
            const QPointF centre = area.center();
            if (orientation == Qt::Horizontal)
                painter.drawLine(QPointF(area.left(), centre.y()),
                                 QPointF(area.right(), centre.y()));
            else
                painter.drawLine(QPointF(centre.x(), area.top()),
                                 QPointF(centre.x(), area.bottom()));
            return;
        }
    }
}

void paintBorders(QPainter& painter, const QAbstractTextDocumentLayout& layout,
                  const QTextBlock& block, const ParagraphBorders& borders) {
    const std::optional<TextBox> text = textBoxOf(layout, block);
    if (!text)
        return;
    const QTextBlock next = block.next();
    // Both neighbours of a seam ask the same question, so the one above leaves out its bottom line
    // exactly when the one below leaves out its top.
    const bool joinsPrevious = sharesBoxWithPrevious(block);
    const bool joinsNext = next.isValid() && sharesBoxWithPrevious(next);
    // The sides are numbered 0 top, 1 left, 2 bottom, 3 right and 4 between joined paragraphs. A
    // border 1 wide with a space of 4 puts the edge of the box 5 away from the text.
    const auto room = [&](size_t side) {
        return borders[side] ? borders[side]->width + borders[side]->space : 0.0;
    };
    const double left = text->left - room(1);
    const double right = text->right + room(3);
    double top = text->top - room(0);
    double bottom = text->bottom + room(2);
    if (joinsPrevious) {
        // The sides go on from the paragraph above, which draws them down to this one's text.
        top = text->top;
        // Centres the line in the gap between the two texts: with the upper text ending at 100,
        // this one starting at 110 and a width of 2, it starts at 104. If the paragraph above has
        // no usable lines, the gap is taken from the border's own room.
        if (const auto& between = borders[4]; between) {
            const std::optional<TextBox> upper = textBoxOf(layout, block.previous());
            const double gapTop = upper ? upper->bottom : text->top - room(4);
            const double y = (gapTop + text->top - between->width) / 2;
            paintLine(painter, QRectF(left, y, right - left, between->width), *between,
                      Qt::Horizontal);
        }
    }
    if (joinsNext) {
        // Carries the sides over the gap to the next paragraph's text, where its own begin. If
        // that one is not laid out yet, this box keeps its own bottom.
        if (const std::optional<TextBox> lower = textBoxOf(layout, next))
            bottom = lower->top;
    }
    if (!finite(top) || !finite(bottom) || bottom <= top || right <= left)
        return;
    if (borders[0] && !joinsPrevious)
        paintLine(painter, QRectF(left, top, right - left, borders[0]->width), *borders[0],
                  Qt::Horizontal);
    if (borders[2] && !joinsNext)
        paintLine(painter,
                  QRectF(left, bottom - borders[2]->width, right - left, borders[2]->width),
                  *borders[2], Qt::Horizontal);
    if (borders[1])
        paintLine(painter, QRectF(left, top, borders[1]->width, bottom - top), *borders[1],
                  Qt::Vertical);
    if (borders[3])
        paintLine(painter, QRectF(right - borders[3]->width, top, borders[3]->width, bottom - top),
                  *borders[3], Qt::Vertical);
}

// Serves leaders as well as underlines, so a tab's leader takes the underline colour when there is
// one, then the text's own.
QColor inkOf(const QTextCharFormat& format) {
    if (format.underlineColor().isValid())
        return format.underlineColor();
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        return format.foreground().color();
    return Qt::black;
}

QTextCharFormat formatAt(const QTextBlock& block, int position) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position >= fragment.position() && position < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    return block.charFormat();
}

void paintLeader(QPainter& painter, TabLeader leader, const QTextCharFormat& format, double from,
                 double to, double baseline, double gridOrigin) {
    const QFont font = format.font();
    const QFontMetricsF metrics(font);
    // A little room is left on either side, so that the leader touches neither word.
    const double gap = metrics.horizontalAdvance(QLatin1Char(' ')) / 2;
    from += gap;
    to -= gap;
    if (to - from < 1)
        return;
    const QColor ink = inkOf(format);
    const double thickness = std::max(1.0, metrics.lineWidth());
    if (leader == TabLeader::Underline || leader == TabLeader::ThickLine) {
        const double height = leader == TabLeader::ThickLine ? 2 * thickness : thickness;
        painter.fillRect(QRectF(from, baseline + metrics.underlinePos(), to - from, height), ink);
        return;
    }
    const QChar mark = leader == TabLeader::Dots         ? QLatin1Char('.')
                       : leader == TabLeader::MiddleDots ? QChar(u'\u00B7')
                       : leader == TabLeader::Hyphens    ? QLatin1Char('-')
                                                         : QLatin1Char('=');
    // At least 2, so the loop below moves on even if the font gives the mark no width. Marks sit
    // at whole steps from gridOrigin: with an origin of 10, a step of 6 and from at 30, the first
    // lands at 34.
    const double step = std::max(2.0, metrics.horizontalAdvance(mark) * 1.5);
    painter.setFont(font);
    painter.setPen(ink);
    // The marks of the leaders above and below one another line up, as on paper.
    for (double x = gridOrigin + std::ceil((from - gridOrigin) / step) * step;
         x + metrics.horizontalAdvance(mark) <= to; x += step)
        painter.drawText(QPointF(x, baseline), QString(mark));
}

void paintLeaders(QPainter& painter, const QTextBlock& block, QPointF at) {
    const QTextBlockFormat format = block.blockFormat();
    const QVariantList leaders = format.property(kTabLeadersProperty).toList();
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    const QString text = block.text();
    const QTextLayout* lines = block.layout();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\t'))
            continue;
        const QTextLine line = lines->lineForTextPosition(int(i));
        if (!line.isValid())
            continue;
        const double from = line.cursorToX(int(i));
        const double to = line.cursorToX(int(i + 1));
        // The stop the tab reached: the first beyond where it starts, as Qt chose it.
        const double start = from - line.x();
        // Takes the first match in list order, so it relies on stops listed from left to right.
        // The half unit absorbs rounding: with stops at 100 and 200, a tab starting at 99.8 skips
        // the first and finds the second.
        for (qsizetype t = 0; t < tabs.size() && t < leaders.size(); ++t) {
            if (tabs[t].position <= start + 0.5)
                continue;
            const auto leader = TabLeader(leaders[t].toInt());
            if (leader != TabLeader::None)
                paintLeader(painter, leader, formatAt(block, block.position() + int(i)),
                            at.x() + from, at.x() + to, at.y() + line.y() + line.ascent(),
                            at.x() + line.x());
            // Ends at the stop reached even when it has no leader, or the leader of a later stop
            // would be drawn here.
            break;
        }
    }
}

void paintDoubleUnderlines(QPainter& painter, const QTextBlock& block, QPointF at) {
    const QTextLayout* lines = block.layout();
    const QString text = block.text();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (!format.boolProperty(kDoubleUnderlineProperty))
            continue;
        const QFontMetricsF metrics(format.font());
        const double thickness = std::max(1.0, metrics.lineWidth());
        // Fragment positions count from the start of the document, line and text positions from
        // the start of the block.
        const int start = fragment.position() - block.position();
        const int end = start + fragment.length();
        // A fragment may wrap, so each line gets the part that falls on it: characters 10 to 30
        // over lines that start at 0 and 20 give strips for 10 to 20 and 20 to 30.
        for (int n = 0; n < lines->lineCount(); ++n) {
            const QTextLine line = lines->lineAt(n);
            const int from = std::max(start, line.textStart());
            int to = std::min(end, line.textStart() + line.textLength());
            // Qt underlines no blanks that end a line: neither is the second line.
            while (to > from && to == line.textStart() + line.textLength() &&
                   text[to - 1].isSpace() && n + 1 < lines->lineCount())
                --to;
            if (to <= from)
                continue;
            // In right-to-left text the end can lie left of the start, hence the minimum and the
            // absolute width below.
            const double x1 = line.cursorToX(from);
            const double x2 = line.cursorToX(to);
            // The second line below Qt's own, two lines' thickness apart, as on paper.
            const double y = at.y() + line.y() + line.ascent() + metrics.underlinePos() +
                             thickness + std::max(2.0, 2 * thickness);
            painter.fillRect(QRectF(at.x() + std::min(x1, x2), y, std::abs(x2 - x1), thickness),
                             inkOf(format));
        }
    }
}

}  // namespace

// Reads back what setParagraphBorders() stores: a list per side of width, kind, colour and space.
// An empty or malformed entry leaves its side without a border, and the other sides are still
// read.
ParagraphBorders paragraphBorders(const QTextBlockFormat& format) {
    ParagraphBorders borders;
    const QVariantList sides = format.property(kParagraphBordersProperty).toList();
    for (qsizetype i = 0; i < sides.size() && i < qsizetype(borders.size()); ++i) {
        const QVariantList side = sides[i].toList();
        if (side.size() != 4)
            continue;
        const int kind = side[1].toInt();
        const double width = side[0].toDouble();
        const double space = side[3].toDouble();
        // The kind is checked as a number before the cast, and this range holds only if the
        // drawable kinds lie from Single up to just before None in the enum.
        if (kind < int(BorderKind::Single) || kind >= int(BorderKind::None) || !finite(width) ||
            !finite(space) || width <= 0 || space < 0)
            continue;
        borders[size_t(i)] =
            ParagraphBorder{width, BorderKind(kind), side[2].value<QColor>(), space};
    }
    return borders;
}

// Writes an entry even for an absent side, as an empty list, so that an index still names the same
// side when read back. The whole list is also what sharesBoxWithPrevious() compares, so equal
// borders must give equal lists.
void setParagraphBorders(QTextBlockFormat& format, const ParagraphBorders& borders) {
    QVariantList sides;
    for (const std::optional<ParagraphBorder>& border : borders)
        sides.append(QVariant(
            border ? QVariantList{border->width, int(border->kind), border->color, border->space}
                   : QVariantList{}));
    format.setProperty(kParagraphBordersProperty, sides);
}

// Joins two paragraphs only if their borders on all sides and their left and right margins are
// equal; a difference in one width parts them into two boxes.
bool sharesBoxWithPrevious(const QTextBlock& block) {
    const QTextBlock previous = block.previous();
    if (!previous.isValid() || hiddenByLayout(block) || hiddenByLayout(previous))
        return false;
    const QTextBlockFormat lower = block.blockFormat();
    const QTextBlockFormat upper = previous.blockFormat();
    if (!lower.hasProperty(kParagraphBordersProperty) ||
        lower.property(kParagraphBordersProperty) != upper.property(kParagraphBordersProperty) ||
        lower.leftMargin() != upper.leftMargin() || lower.rightMargin() != upper.rightMargin())
        return false;
    // Neighbours in one frame, or one cell: a table, a text box or a cell's edge parts them.
    if (QTextCursor(block).currentFrame() != QTextCursor(previous).currentFrame())
        return false;
    // The cells of a table share one frame, so the frame test alone would join paragraphs of
    // neighbouring cells.
    QTextTable* const table = tableOf(block);
    return !table || table->cellAt(block.position()) == table->cellAt(previous.position());
}

void paintDecorations(QPainter& painter, const QTextDocument& document, const QRectF& clip) {
    QAbstractTextDocumentLayout* const layout = document.documentLayout();
    if (!layout || !clip.isValid())
        return;
    // From the paragraph above the first one shown (whose box may reach down here), or from the
    // start of the table or text box that holds it.
    QTextBlock block = document.begin();
    if (const int hit = layout->hitTest(QPointF(clip.left(), clip.top()), Qt::FuzzyHit); hit >= 0) {
        int start = hit;
        // Each turn overwrites start, so the outermost frame decides: a hit in a table inside a
        // text box starts from that text box.
        for (QTextFrame* frame = document.frameAt(hit); frame && frame != document.rootFrame();
             frame = frame->parentFrame())
            start = frame->firstPosition() - 1;
        block = document.findBlock(std::max(0, start)).previous();
        if (!block.isValid())
            block = document.begin();
    }
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    for (; block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        // Only paragraphs of the root frame may end the walk. Table cells stand side by side, so a
        // paragraph below the clip in one cell may be followed by one within it in the next.
        const bool inRoot = document.frameAt(block.position()) == document.rootFrame();
        // A view lays a long page out as it is shown: nothing below a paragraph not laid out
        // yet is laid out either.
        if (!lines || lines->lineCount() == 0) {
            if (inRoot)
                break;
            continue;
        }
        if (hiddenByLayout(block))
            continue;
        const QRectF bounds = layout->blockBoundingRect(block);
        if (inRoot && bounds.top() > clip.bottom())
            break;
        const QTextBlockFormat format = block.blockFormat();
        const QPointF at = originOf(*layout, block);
        if (format.hasProperty(kParagraphBordersProperty))
            paintBorders(painter, *layout, block, paragraphBorders(format));
        if (format.hasProperty(kTabLeadersProperty))
            paintLeaders(painter, block, at);
        // Called for each block that gets this far, since double underlines are marked on
        // fragments and not on the block's format.
        paintDoubleUnderlines(painter, block, at);
    }
    painter.restore();
}

}  // namespace rtf
