// SPDX-License-Identifier: GPL-3.0-or-later
// Tables: rows as the page defines them (\trowd … \cellx), cells filled as the page goes, and at
// each row's end its columns, merges, borders, shading and padding; tables nested in cells.
#include <QTextTable>
#include <algorithm>
#include <utility>

#include <QFontMetricsF>
#include <QTextBlock>

#include "rtf/readerstate.h"

namespace rtf {
namespace {

// Boundaries closer than this, in twips, are the same column's edge.
constexpr int kEdgeTolerance = 20;

// Single leaves the switch and takes the solid style at the end.
QTextFrameFormat::BorderStyle borderStyle(BorderKind kind) {
    switch (kind) {
        case BorderKind::Double:
            return QTextFrameFormat::BorderStyle_Double;
        case BorderKind::Dotted:
            return QTextFrameFormat::BorderStyle_Dotted;
        case BorderKind::Dashed:
            return QTextFrameFormat::BorderStyle_Dashed;
        case BorderKind::None:
            return QTextFrameFormat::BorderStyle_None;
        case BorderKind::Single:
            break;
    }
    return QTextFrameFormat::BorderStyle_Solid;
}

// Merges the cells of a rectangle of the table, unless one of them is merged already: a page's
// merges may cross or nest, and Qt corrupts its memory merging over a merged cell, even one
// wholly inside the rectangle (the fuzzer found both).
void mergeWhole(QTextTable& table, int row, int column, int rows, int columns) {
    // A rectangle that reaches outside the table is refused whole, not cut to fit: columns 1 to 3
    // of a table with three columns give 1 + 3 = 4, and nothing is merged.
    if (row < 0 || column < 0 || rows < 1 || columns < 1 || row + rows > table.rows() ||
        column + columns > table.columns())
        return;
    // The whole rectangle is looked at before anything changes. A cell that is part of a merge
    // reports a span above 1 from any of its places, so one such place is enough to refuse.
    for (int r = row; r < row + rows; ++r)
        for (int c = column; c < column + columns; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (!cell.isValid() || cell.rowSpan() != 1 || cell.columnSpan() != 1)
                return;
        }
    table.mergeCells(row, column, rows, columns);
}

}  // namespace

// Being in a table means a depth of at least 1, and the nesting can raise it: in a table with no
// nesting given is 1, with a nesting of 3 it is 3. With neither, the depth is 0, outside any
// table.
int Reader::paragraphDepth(const ParaState& para) const {
    return std::clamp(std::max(para.inTable ? 1 : 0, para.nesting.value_or(0)), 0, kMaxTableDepth);
}

// Definitions are kept by table depth, the outermost at 1, so m_tables.size() is the index for the
// innermost open table. The reference points into a vector that may grow here: it must not be held
// across a call for a greater depth. tableWord may hold it, since the group, and so the depth,
// stays the same while it runs.
RowDef& Reader::rowDefinition() {
    // The row properties of a nested table come in their own destination, after its cells.
    const Group& g = group();
    // Nested properties belong to depth 2 at least, even if the paragraph says less. Outside that
    // destination the words define the outermost row, however deep the paragraph is.
    const int depth = g.tableProperties ? std::max(2, paragraphDepth(g.para)) : 1;
    if (int(m_rowDefs.size()) <= depth)
        m_rowDefs.resize(size_t(depth) + 1);
    return m_rowDefs[size_t(depth)];
}

// Gives the border lines the next style, width, colour and space words change. Places that are not
// used are null, so callers test each one; a box fills four, the other targets one, and no target
// none, which makes those words do nothing.
std::array<BorderLine*, 4> Reader::bordersBeingDefined() {
    RowDef& def = rowDefinition();
    BorderLine* paragraph = group().para.borders;
    switch (m_borderTarget) {
        case BorderTarget::None:
            return {};
        case BorderTarget::CellTop:
        case BorderTarget::CellLeft:
        case BorderTarget::CellBottom:
        case BorderTarget::CellRight:
            // Cell borders are stored as top, left, bottom, right, the order of the targets. Row
            // borders below use the same order, then 4 for inside horizontal and 5 for inside
            // vertical; finishRow reads them by these numbers.
            return {&def.next.borders[int(m_borderTarget) - int(BorderTarget::CellTop)]};
        case BorderTarget::RowTop:
        case BorderTarget::RowLeft:
        case BorderTarget::RowBottom:
        case BorderTarget::RowRight:
        case BorderTarget::RowInsideHorizontal:
        case BorderTarget::RowInsideVertical:
            return {&def.borders[int(m_borderTarget) - int(BorderTarget::RowTop)]};
        case BorderTarget::ParagraphTop:
        case BorderTarget::ParagraphLeft:
        case BorderTarget::ParagraphBottom:
        case BorderTarget::ParagraphRight:
        case BorderTarget::ParagraphBetween:
            return {&paragraph[int(m_borderTarget) - int(BorderTarget::ParagraphTop)]};
        case BorderTarget::ParagraphBox:
            return {&paragraph[0], &paragraph[1], &paragraph[2], &paragraph[3]};
    }
    return {};
}

// Fills the row definition as its words come. The words for a cell gather in def.next, since they
// stand before the \cellx that closes the cell; only then does it join def.cells.
void Reader::tableWord(Word word, int value) {
    RowDef& def = rowDefinition();
    // The limit is for words that give a length. Colours, shading and border details use the value
    // as it came, with their own limits where they have them.
    const int twips = std::clamp(value, -kMaxTwips, kMaxTwips);
    switch (word) {
        case Word::RowDefaults:
            // Starts the row afresh. Without this word the definition of the row before at this
            // depth still holds, so rows of the same layout need not repeat it.
            def = RowDef{};
            m_borderTarget = BorderTarget::None;
            break;
        case Word::CellRight:
            // Cells past the limit are dropped, but next is cleared all the same, so their
            // properties do not pass to a later cell.
            if (def.cells.size() < size_t(kMaxTableColumns)) {
                // Right edges are made to grow by at least one twip, so no cell has a width of
                // zero or less. After an edge of 2000, one given as 1500 becomes 2001; a first
                // cell ends at least one twip past the row's left.
                def.next.right =
                    std::max(twips, def.cells.empty() ? def.left + 1 : def.cells.back().right + 1);
                def.cells.push_back(def.next);
            }
            def.next = CellDef{};
            m_borderTarget = BorderTarget::None;
            break;
        case Word::RowLeft:
            def.left = twips;
            break;
        case Word::RowGap:
            def.gap = std::max(0, twips);
            break;
        case Word::RowHeight:
            // The sign is kept, and finishRow takes the size without it. Zero asks for no height.
            def.height = twips;
            break;
        case Word::RowBackground:
            def.background = value;
            break;
        case Word::RowCenter:
            def.alignment = Qt::AlignHCenter;
            break;
        case Word::RowRightAlign:
            def.alignment = Qt::AlignRight;
            break;
        case Word::RowPaddingLeft:
        case Word::RowPaddingTop:
        case Word::RowPaddingRight:
        case Word::RowPaddingBottom:
            // Padding is stored as left, top, right, bottom, which is not the order of the
            // borders. A padding of 0 counts as given, and keeps finishRow from using its
            // fallback.
            def.padding[int(word) - int(Word::RowPaddingLeft)] = std::max(0, twips);
            break;
        case Word::CellPaddingLeft:
        case Word::CellPaddingTop:
        case Word::CellPaddingRight:
        case Word::CellPaddingBottom:
            def.next.padding[int(word) - int(Word::CellPaddingLeft)] = std::max(0, twips);
            break;
        case Word::CellMergeFirst:
            def.next.horizontal = Merge::First;
            break;
        case Word::CellMergeNext:
            def.next.horizontal = Merge::Continue;
            break;
        case Word::CellVerticalMergeFirst:
            def.next.vertical = Merge::First;
            break;
        case Word::CellVerticalMergeNext:
            def.next.vertical = Merge::Continue;
            break;
        case Word::CellBackground:
            def.next.background = value;
            break;
        case Word::CellShading:
            // In hundredths of a percent, so 10000 is full shading, which cellBackground turns
            // into black.
            def.next.shading = std::clamp(value, 0, 10000);
            break;
        case Word::CellTop:
            def.next.textAt = QTextCharFormat::AlignTop;
            break;
        case Word::CellMiddle:
            def.next.textAt = QTextCharFormat::AlignMiddle;
            break;
        case Word::CellBottom:
            def.next.textAt = QTextCharFormat::AlignBottom;
            break;
        case Word::CellBorderTop:
        case Word::CellBorderLeft:
        case Word::CellBorderBottom:
        case Word::CellBorderRight:
            // The target is found by the word's distance from the first of its group, so the words
            // and the targets must stand in the same order. The row and paragraph borders below
            // rely on the same thing.
            m_borderTarget =
                BorderTarget(int(BorderTarget::CellTop) + int(word) - int(Word::CellBorderTop));
            // Naming a border starts it anew and marks it as set, before any style or width
            // follows. The mark matters even alone: finishRow then takes this line and not the
            // row's.
            for (BorderLine* line : bordersBeingDefined())
                if (line)
                    *line = BorderLine{.set = true};
            break;
        case Word::RowBorderTop:
        case Word::RowBorderLeft:
        case Word::RowBorderBottom:
        case Word::RowBorderRight:
        case Word::RowBorderHorizontal:
        case Word::RowBorderVertical:
            m_borderTarget =
                BorderTarget(int(BorderTarget::RowTop) + int(word) - int(Word::RowBorderTop));
            for (BorderLine* line : bordersBeingDefined())
                if (line)
                    *line = BorderLine{.set = true};
            break;
        case Word::ParagraphBorderTop:
        case Word::ParagraphBorderLeft:
        case Word::ParagraphBorderBottom:
        case Word::ParagraphBorderRight:
        case Word::ParagraphBorderBetween:
        case Word::ParagraphBox:
            // A box comes after the line between paragraphs in both orders, and starts the four
            // outer sides together without touching that line.
            m_borderTarget = BorderTarget(int(BorderTarget::ParagraphTop) + int(word) -
                                          int(Word::ParagraphBorderTop));
            for (BorderLine* line : bordersBeingDefined())
                if (line)
                    *line = BorderLine{.set = true};
            break;
        case Word::BorderSingle:
        case Word::BorderDouble:
        case Word::BorderDotted:
        case Word::BorderDashed:
        case Word::BorderNone:
            // The style goes to the border named last, and so do the width, colour and space
            // below. RowDefaults and CellRight clear the target, so a stray style after them
            // changes no line.
            for (BorderLine* line : bordersBeingDefined())
                if (line)
                    line->kind = word == Word::BorderDouble   ? BorderKind::Double
                                 : word == Word::BorderDotted ? BorderKind::Dotted
                                 : word == Word::BorderDashed ? BorderKind::Dashed
                                 : word == Word::BorderNone   ? BorderKind::None
                                                              : BorderKind::Single;
            break;
        case Word::BorderWidth:
            // A width of 0 is kept as it is; for cell borders finishRow puts its default width in
            // its place.
            for (BorderLine* line : bordersBeingDefined())
                if (line)
                    line->width = std::clamp(value, 0, 255);
            break;
        case Word::BorderColor:
            for (BorderLine* line : bordersBeingDefined())
                if (line)
                    line->color = value;
            break;
        case Word::BorderSpace:
            for (BorderLine* line : bordersBeingDefined())
                if (line)
                    line->space = std::clamp(value, 0, 1440);
            break;
        default:
            break;
    }
}

// Brings the open tables to the depth of what comes next: deeper ones are closed from the inside
// out, missing ones are opened, and a cell or row that has ended gives way to the next. Depth 0
// closes them all, unless a text box is open: within a box that stands in one table, a depth of 1
// means 2.
void Reader::enterTableDepth(int depth) {
    // A text box's paragraphs count their tables from the box.
    if (m_textBox)
        depth = std::min(kMaxTableDepth, depth + int(m_textBoxTables));
    while (int(m_tables.size()) > depth)
        closeTable();
    // A row or cell that ended is followed by the next, where what comes (a nested table too)
    // goes.
    const auto enterNext = [this] {
        // The row's end is tested first, because the last cell of an ended row is marked as ended
        // too. The other way round, the next text would go into a further cell of the old row and
        // could add a column.
        OpenTable& open = m_tables.back();
        if (open.rowEnded)
            newRow();
        else if (open.cellEnded)
            moveToCell(open, open.cell + 1);
    };
    while (int(m_tables.size()) < depth && !m_full) {
        // A nested table belongs in the cell that comes next, so the table around it must move on
        // before the new one is put at the cursor.
        if (!m_tables.empty())
            enterNext();
        openTable();
    }
    if (!m_tables.empty())
        enterNext();
}

// Opens a table one level below the innermost, with one row. Its definition may not be known yet,
// as for nested tables: it then gets a single column and an empty grid, moveToCell adds columns as
// cells come, and finishRow fills the grid.
void Reader::openTable() {
    const size_t level = m_tables.size() + 1;
    const RowDef def = level < m_rowDefs.size() ? m_rowDefs[level] : RowDef{};
    QTextTableFormat format;
    // The table itself has no border, spacing or padding; finishRow gives these to the cells.
    // Collapsing makes neighbours share one line.
    format.setBorderCollapse(true);
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setAlignment(def.alignment);
    // The indent has a meaning only for a table that stands at the left; a centred or right one is
    // placed by its alignment.
    if (def.left > 0 && def.alignment == Qt::AlignLeft)
        format.setLeftMargin(pixels(def.left));
    OpenTable open;
    for (const CellDef& cell : def.cells)
        open.grid.push_back(cell.right);
    // Qt makes no table without a column, so there is one even when the grid is empty.
    const int columns = std::max<int>(1, int(open.grid.size()));
    open.table = m_cursor.insertTable(1, columns, format);
    // One entry for each column. Wherever a column is appended later, an entry is added with it,
    // so the two stay in step.
    open.mergingDown.assign(size_t(columns), {});
    m_tables.push_back(std::move(open));
    ++m_paragraphs;
    // The table must be in m_tables before this call, which works out its level from its place in
    // that vector.
    moveToCell(m_tables.back(), 0);
}

// Finishes the innermost table and puts the cursor after it. The text is written first, while the
// cursor is still in its cell, and the row is finished before the merges, because finishing it may
// make them longer.
void Reader::closeTable() {
    flushText();
    OpenTable& open = m_tables.back();
    // The page may leave a row without its end. It still gets its borders, shading and widths, by
    // whatever definition its depth has.
    if (!open.rowEnded)
        finishRow(open, m_tables.size() < m_rowDefs.size() ? m_rowDefs[m_tables.size()] : RowDef{});
    // A merge that reaches the last row has no later cell to end it, so it is carried out here.
    for (int column = 0; column < int(open.mergingDown.size()); ++column)
        endMergeDown(open, column);
    // Removed with its row's end, a row that never came leaves no empty row behind.
    m_cursor = open.table->lastCursorPosition();
    // From the last cell the next block is the one after the table, where the text around it goes
    // on.
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_lastTable = open.table;
    m_tables.pop_back();
}

// Adds a row to the innermost table and enters its first cell. It is called when something comes
// to stand in the row, not when the one before ends.
void Reader::newRow() {
    OpenTable& open = m_tables.back();
    open.table->appendRows(1);
    ++open.row;
    open.cell = 0;
    open.rowEnded = false;
    open.cellEnded = false;
    // Each cell holds at least one paragraph, so a new row counts as many as the table has
    // columns, even if they stay empty. This way a page of wide empty rows reaches the limit too;
    // m_full then stops enterTableDepth from opening further tables.
    m_paragraphs += open.table->columns();
    if (m_paragraphs >= kMaxRichTextParagraphs)
        m_full = true;
    moveToCell(open, 0);
}

// For a grid of 2000 and 5000, a cell whose left edge is 2000 passes over the first, as 2000 is
// not above 2020, and stands in column 1. One that starts at 5000 gets 2, one past the grid:
// moveToCell adds that column, while finishRow holds it to those there are.
int Reader::columnOfCell(OpenTable& open, int cell) {
    // The cells of a row stand on the table's columns by their edges: a wide cell spans
    // several, and a row reaching beyond the others adds a column.
    const size_t level = size_t(&open - m_tables.data()) + 1;
    const RowDef* def = level < m_rowDefs.size() ? &m_rowDefs[level] : nullptr;
    // Without a definition for this cell, or without a grid, there are no edges to go by, and the
    // cell stands in the column of its own number.
    if (!def || cell >= int(def->cells.size()) || open.grid.empty())
        return std::min(cell, kMaxTableColumns - 1);
    const int left = cell == 0 ? def->left : def->cells[size_t(cell - 1)].right;
    for (size_t i = 0; i < open.grid.size(); ++i)
        if (open.grid[i] > left + kEdgeTolerance)
            return int(i);
    return int(open.grid.size());
}

// Makes a cell of the current row the place where text goes. Its number counts the cells the page
// has given, while open.column is where it stands in the table; the two differ once an earlier
// cell spans several columns.
void Reader::moveToCell(OpenTable& open, int cell) {
    open.cell = cell;
    open.cellEnded = false;
    int column = columnOfCell(open, cell);
    // Columns are added until the cell has one or the table is at its limit. Past the limit,
    // further cells share the last column.
    while (column >= open.table->columns() && open.table->columns() < kMaxTableColumns) {
        open.table->appendColumns(1);
        open.mergingDown.push_back({});
    }
    column = std::min(column, open.table->columns() - 1);
    open.column = column;
    m_cursor = open.table->cellAt(open.row, column).firstCursorPosition();
    // A cell begins a paragraph of its own, so nothing counted for the one before may carry over.
    m_paragraphStarted = false;
    m_paragraphChars = 0;
    m_paragraphHeight = 0;
    m_paragraphRuns = 0;
    m_endsWithBlank = false;
    m_continuing = false;
    const size_t level = size_t(&open - m_tables.data()) + 1;
    // The cell's own background comes first and the row's after it, as in finishRow. When the
    // definition comes after the cells, there is none to find yet and it stays unset.
    m_cellBackground.reset();
    if (level < m_rowDefs.size() && cell < int(m_rowDefs[level].cells.size()))
        m_cellBackground = cellBackground(m_rowDefs[level].cells[size_t(cell)]);
    if (!m_cellBackground && level < m_rowDefs.size())
        m_cellBackground = color(m_rowDefs[level].background);
}

// A colour wins over shading. Shading alone gives a grey: 2500 takes 255 * 2500 / 10000 = 63 away
// and leaves 192. Nothing is returned when the cell has neither, so that callers can turn to the
// row.
std::optional<QColor> Reader::cellBackground(const CellDef& cell) const {
    if (auto c = color(cell.background))
        return c;
    if (cell.shading > 0) {
        const int grey = 255 - 255 * cell.shading / 10000;
        return QColor(grey, grey, grey);
    }
    return std::nullopt;
}

void Reader::endCell(int depth) {
    if (m_tables.empty() && paragraphDepth(group().para) == 0) {
        // A cell of a paragraph that is in no table: its text keeps its place, the cells apart.
        textChar(u'\t');
        return;
    }
    flushText();
    // This also makes empty cells: when two cell ends follow each other, the call moves on to the
    // next cell, which is then ended with nothing in it. A first cell without text gets its table
    // here.
    enterTableDepth(std::max(1, depth));
    if (m_tables.empty() || m_full)
        return;
    // The cell's last paragraph ends with it.
    m_cursor.setBlockFormat(shownBlockFormat(group().para, Continuation::Ends));
    endListItem(group().para);
    // The bottom border of the cell's last paragraph needs room below the text. The room is kept
    // by column until finishRow adds it to the cell's bottom padding.
    if (const auto bottom = paragraphBorders(m_cursor.blockFormat())[2]) {
        OpenTable& open = m_tables.back();
        // The list only grows, with new places at 0, so the room noted for other columns of this
        // row is kept.
        open.borderRoom.resize(std::max(open.borderRoom.size(), size_t(open.column) + 1));
        open.borderRoom[size_t(open.column)] = bottom->width + bottom->space;
    }
    // The next cell is entered with what it holds: the row's last one leaves no column behind.
    m_tables.back().cellEnded = true;
    m_paragraphStarted = false;
}

// Ends the row of the table at this depth, after closing those nested in it. With no table open it
// ends a paragraph; with fewer open than the depth asks for, or with the row ended already, it
// adds nothing.
void Reader::endRow(int depth) {
    if (m_tables.empty()) {
        endParagraph();
        return;
    }
    flushText();
    if (int(m_tables.size()) < depth)
        return;
    while (int(m_tables.size()) > depth)
        closeTable();
    OpenTable& open = m_tables.back();
    if (open.rowEnded)
        return;
    const size_t level = m_tables.size();
    finishRow(open, level < m_rowDefs.size() ? m_rowDefs[level] : RowDef{});
    // Only a mark: the next row is made by enterTableDepth when something follows, so the last row
    // leaves no empty one after it.
    open.rowEnded = true;
    m_cursor = open.table->lastCursorPosition();
    m_paragraphStarted = false;
}

// Gives the row its look once its cells are filled, by the definition in force at the row's end.
// The order matters: columns first, then each cell's format, and the merges last, because the
// text's height is measured on the cells as they were filled.
void Reader::finishRow(OpenTable& open, const RowDef& def) {
    QTextTable* table = open.table;
    if (open.grid.empty() && !def.cells.empty()) {
        // The row's properties came after its cells (as nested tables write them).
        for (const CellDef& cell : def.cells)
            open.grid.push_back(cell.right);
        // The table was opened with a single column, so the ones its cells did not add by
        // themselves are added now.
        while (table->columns() < int(open.grid.size()) && table->columns() < kMaxTableColumns) {
            table->appendColumns(1);
            open.mergingDown.push_back({});
        }
    }
    // Done once for a table, by the first row that finishes with a grid. Later rows are fitted to
    // that grid and do not change the widths.
    if (!open.widthsSet && !open.grid.empty()) {
        // A table wider than the view (as wide as an A4 page) takes the view's width, its
        // columns in their proportions; a narrower one keeps its size.
        QTextTableFormat format = table->format();
        const double total = pixels(std::max(1, open.grid.back() - def.left));
        // What the view leaves for the table: its width less the document's margins, the table's
        // indent, and the table's own border and margin on both sides.
        const double room = m_width - 2 * m_document->documentMargin() -
                            pixels(std::max(0, def.left)) - 2 * (format.border() + format.margin());
        const bool shrunk = total > room;
        QList<QTextLength> widths;
        int left = def.left;
        // The grid holds right edges, so a column's width is the distance from the edge before it.
        // With the left at 0, edges of 2000 and 6000 give 2000 and 4000, or about 33 and 67
        // percent when the table is shrunk.
        for (const int right : open.grid) {
            const double width = pixels(std::max(1, right - left));
            widths << (shrunk ? QTextLength(QTextLength::PercentageLength, width / total * 100)
                              : QTextLength(QTextLength::FixedLength, width));
            left = right;
        }
        // The list is brought to one entry for each column: those the grid does not know share
        // what is left, and entries past the column limit are cut.
        while (widths.size() < table->columns())
            widths << QTextLength(QTextLength::VariableLength, 0);
        widths.resize(table->columns());
        if (shrunk)
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setColumnWidthConstraints(widths);
        table->setFormat(format);
        open.widthsSet = true;
    }
    const int row = open.row;
    int firstOfMerge = -1;  // the column where a horizontal merge began
    for (size_t i = 0; i < def.cells.size(); ++i) {
        const CellDef& cell = def.cells[i];
        // A cell reaches up to the column where the next one starts. With a grid of 1000, 2000 and
        // 3000 and a row with edges at 2000 and 3000, the first cell stands in column 0, the
        // second in column 2, and so the first spans 2. The last cell takes the rest of the table.
        const int column = std::min(columnOfCell(open, int(i)), table->columns() - 1);
        const int end = i + 1 < def.cells.size()
                            ? std::min(columnOfCell(open, int(i + 1)), table->columns())
                            : table->columns();
        // Two cells whose edges lie within the tolerance can fall on the same column; the span is
        // then held at 1.
        const int span = std::max(1, end - column);
        QTextTableCell tableCell = table->cellAt(row, column);
        QTextTableCellFormat format = tableCell.format().toTableCellFormat();
        if (auto c = cellBackground(cell))
            format.setBackground(*c);
        else if (auto r = color(def.background))
            format.setBackground(*r);
        if (cell.textAt != QTextCharFormat::AlignTop)
            format.setVerticalAlignment(cell.textAt);
        const BorderLine* lines[4] = {&cell.borders[0], &cell.borders[1], &cell.borders[2],
                                      &cell.borders[3]};
        // Where a cell says nothing of a side, the row's outer or inner border stands.
        const BorderLine& top = lines[0]->set ? *lines[0]
                                : row == 0    ? def.borders[0]
                                              : def.borders[4];
        // Only the first column touches the table's left edge; further in, the row's inside
        // vertical line is used.
        const BorderLine& left = lines[1]->set ? *lines[1]
                                 : column == 0 ? def.borders[1]
                                               : def.borders[5];
        const BorderLine& bottom = lines[2]->set ? *lines[2] : def.borders[2];
        // The span counts here: a cell that starts further in but reaches the last column has the
        // table's outer edge at its right.
        const BorderLine& right = lines[3]->set                       ? *lines[3]
                                  : column + span >= table->columns() ? def.borders[3]
                                                                      : def.borders[5];
        // One function serves the four sides, given the setters of each. A line without a width
        // gets 15 twips, three quarters of a point, and one without a known colour is black.
        const auto applyBorder = [&](const BorderLine& line, auto setWidth, auto setStyle,
                                     auto setBrush) {
            // A side set to no border ends here and draws nothing. As it is marked as set, it has
            // already been chosen over the row's line, so a cell can switch that line off.
            if (!line.set || line.kind == BorderKind::None)
                return;
            (format.*setWidth)(std::max(1.0, pixels(line.width == 0 ? 15 : line.width)));
            (format.*setStyle)(borderStyle(line.kind));
            (format.*setBrush)(color(line.color).value_or(Qt::black));
        };
        applyBorder(top, &QTextTableCellFormat::setTopBorder,
                    &QTextTableCellFormat::setTopBorderStyle,
                    &QTextTableCellFormat::setTopBorderBrush);
        applyBorder(left, &QTextTableCellFormat::setLeftBorder,
                    &QTextTableCellFormat::setLeftBorderStyle,
                    &QTextTableCellFormat::setLeftBorderBrush);
        applyBorder(bottom, &QTextTableCellFormat::setBottomBorder,
                    &QTextTableCellFormat::setBottomBorderStyle,
                    &QTextTableCellFormat::setBottomBorderBrush);
        applyBorder(right, &QTextTableCellFormat::setRightBorder,
                    &QTextTableCellFormat::setRightBorderStyle,
                    &QTextTableCellFormat::setRightBorderBrush);
        // Padding: the cell's own, else the row's, else half the gap between cells.
        const auto padding = [&](int side, int fallback) {
            return pixels(cell.padding[side].value_or(def.padding[side].value_or(fallback)));
        };
        // The sides are numbered left, top, right, bottom, as tableWord stores them. The gap
        // serves only for left and right; top and bottom fall back to 0.
        format.setLeftPadding(padding(0, def.gap));
        format.setTopPadding(padding(1, 0));
        format.setRightPadding(padding(2, def.gap));
        format.setBottomPadding(padding(3, 0));
        // The room is set back to 0 as it is used, so the cell below in the same column does not
        // get it again.
        if (size_t(column) < open.borderRoom.size())
            format.setBottomPadding(format.bottomPadding() +
                                    std::exchange(open.borderRoom[size_t(column)], 0));
        // Qt draws a cell's border half over its text: the text keeps clear of the line.
        format.setTopPadding(std::max(format.topPadding(), format.topBorder() / 2));
        format.setBottomPadding(std::max(format.bottomPadding(), format.bottomBorder() / 2));
        // The view knows no row height: a row the page makes taller than its text (\trrh, at
        // least or exactly that height) is given it by its cells' bottom padding, which makes
        // up what their lines leave of it.
        if (def.height != 0 && cell.vertical == Merge::None) {
            const double missing = pixels(std::abs(def.height)) - format.topPadding() -
                                   format.bottomPadding() - textHeight(table, tableCell);
            if (missing > 0)
                format.setBottomPadding(format.bottomPadding() + missing);
        }
        tableCell.setFormat(format);

        if (cell.horizontal == Merge::First || cell.horizontal == Merge::None)
            firstOfMerge = column;
        if (cell.horizontal == Merge::Continue && firstOfMerge >= 0)
            mergeWhole(*table, row, firstOfMerge, 1, column + span - firstOfMerge);
        else if (span > 1)
            mergeWhole(*table, row, column, 1, span);
        // Merged down once the merge ends, in one rectangle: the merge of each row's cell into
        // the one above would be a merge over a merged cell, which is left out.
        if (size_t(column) < open.mergingDown.size()) {
            OpenTable::MergeDown& down = open.mergingDown[size_t(column)];
            // Here the merge only gets longer. A cell marked First in row 1 and continued in rows
            // 2 and 3 leaves first at 1 and last at 3; the next cell of that column that does not
            // continue it ends it. A cell that continues where no merge is running stands alone.
            if (cell.vertical == Merge::Continue && down.first >= 0) {
                down.last = row;
                down.span = span;
            } else {
                endMergeDown(open, column);
                if (cell.vertical == Merge::First)
                    down = {row, row, span};
            }
        }
    }
}

// Carries out the downward merge waiting in a column and clears it, so a second call does nothing.
// Rows 1 to 3 make a rectangle of 3 - 1 + 1 = 3 rows; a merge that was begun but never continued
// has first equal to last and merges nothing.
void Reader::endMergeDown(OpenTable& open, int column) {
    OpenTable::MergeDown& down = open.mergingDown[size_t(column)];
    if (down.first >= 0 && down.last > down.first)
        mergeWhole(*open.table, down.first, column, down.last - down.first + 1, down.span);
    down = {};
}

double Reader::textHeight(QTextTable* table, const QTextTableCell& cell) const {
    // Each paragraph a line high: a row whose text wraps is taller than asked anyway. A table
    // inside the cell counts as its own paragraphs would.
    double height = 0;
    // A cell's paragraphs follow one another in the document, so the walk starts at the block of
    // its first position and stops past its last.
    for (QTextBlock b = m_document->findBlock(cell.firstPosition());
         b.isValid() && b.position() <= cell.lastPosition(); b = b.next()) {
        if (table->cellAt(b.position()) != cell && !QTextCursor(b).currentTable())
            continue;
        const QTextBlockFormat block = b.blockFormat();
        // An empty paragraph has no fragment to ask, so the block's own character format gives its
        // font; otherwise the first fragment's font stands for the whole line.
        QTextCharFormat chars = b.charFormat();
        if (b.begin() != b.end())
            chars = b.begin().fragment().charFormat();
        height += block.topMargin() + block.bottomMargin() + QFontMetricsF(chars.font()).height();
    }
    return height;
}

// Closes from the innermost out, as closeTable removes the last one each time. Rows still open
// when this is called are finished on the way.
void Reader::closeAllTables() {
    while (!m_tables.empty())
        closeTable();
}

}  // namespace rtf
