// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QTextTable>
#include <QUrl>
#include <QVariant>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "rtf/codepages.h"
#include "rtf/decorations.h"
#include "rtf/keywords.h"
#include "rtf/pictures.h"
#include "rtf/reader.h"

// The rich-text reader's state as it goes through a page, and the reader itself, whose parts
// are kept by concern in the files of rtf/ named beside its members. Only those files include
// this header.
namespace rtf {

// A page's document only ever shows what the page carries: no resource is fetched from a file or
// the network, even if a picture name happened to look like a path.
class PageDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

inline constexpr int kMaxTwips = 31680;     // 22 inches: far beyond any page
inline constexpr int kMaxHalfPoints = 288;  // 144 points: a letter still fits in a view
// The narrowest view a page is shown in, in design pixels: a wrap-up page beside its figure.
inline constexpr double kNarrowestView = 320;
inline constexpr int kMaxUnicodeSkip = 16;  // \ucN
// Short texts the reader keeps aside (a title, a shape's property, a list's bullet).
inline constexpr qsizetype kMaxCapturedChars = 4096;

enum class Destination {
    Text,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    Info,             // the document's properties: only the title is kept
    Capture,          // a short text kept aside, not shown where it stands
    Shape,            // a shape's properties: only its picture and its text show
    ShapePicture,     // the value of a shape's picture property
    TableProperties,  // a nested table's row properties, which end the row
    OldList,          // a Word 6 list definition
};

enum class Captured { Title, PropertyName, PropertyValue, ListBefore, ListAfter, ListLabel };

struct CharState {
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    bool doubleUnderline = false;  // drawn over the document (decorations.h)
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    QFont::Capitalization caps = QFont::MixedCase;
    int halfPoints = 24;
    std::optional<int> font;  // the document's default font when not set
    std::optional<int> foreground;
    std::optional<int> background;
    friend bool operator==(const CharState&, const CharState&) = default;
};

// Tables: how deep they may nest and how many columns they may have.
inline constexpr int kMaxTableDepth = 8;
inline constexpr int kMaxTableColumns = 64;

enum class Merge { None, First, Continue };

struct BorderLine {
    bool set = false;
    BorderKind kind = BorderKind::Single;
    int width = 0;  // twips; a hairline when 0
    std::optional<int> color = {};
    int space = 0;  // twips between a paragraph's border and its text
    friend bool operator==(const BorderLine&, const BorderLine&) = default;
};

// A cell as its row defines it, up to its right edge (\cellx).
struct CellDef {
    int right = 0;  // twips
    Merge horizontal = Merge::None;
    Merge vertical = Merge::None;
    std::optional<int> background;
    int shading = 0;  // hundredths of a percent of black
    QTextCharFormat::VerticalAlignment textAt = QTextCharFormat::AlignTop;
    BorderLine borders[4];          // top, left, bottom, right
    std::optional<int> padding[4];  // left, top, right, bottom, twips
};

struct RowDef {
    int left = 0;  // twips
    int gap = 0;   // half the space between cells, twips
    int height = 0;
    std::optional<int> background;  // of the cells that have none of their own
    Qt::Alignment alignment = Qt::AlignLeft;
    std::vector<CellDef> cells;
    CellDef next;                   // the cell whose edge is still to come
    BorderLine borders[6];          // top, left, bottom, right, inside horizontal, inside vertical
    std::optional<int> padding[4];  // left, top, right, bottom
};

enum class BorderTarget {
    None,
    CellTop,
    CellLeft,
    CellBottom,
    CellRight,
    RowTop,
    RowLeft,
    RowBottom,
    RowRight,
    RowInsideHorizontal,
    RowInsideVertical,
    ParagraphTop,
    ParagraphLeft,
    ParagraphBottom,
    ParagraphRight,
    ParagraphBetween,
    ParagraphBox,  // the four sides at once
};

struct TabStop {
    int twips = 0;
    QTextOption::TabType type = QTextOption::LeftTab;
    TabLeader leader = TabLeader::None;
    friend bool operator==(const TabStop&, const TabStop&) = default;
};

enum class ListKind {
    Bullet,
    Decimal,
    UpperLetter,
    LowerLetter,
    UpperRoman,
    LowerRoman,
    Symbols,  // *, †, ‡, §, then twice each: notes numbered the Chicago way
};

// The number n as a list or a series of notes of that kind shows it (lists.cpp).
QString listNumber(ListKind kind, int n);

// A list as Word 6 and 95 write it: each paragraph carries its own definition, and the reader
// writes the bullet or number that the page leaves out.
struct OldListFormat {
    ListKind kind = ListKind::Bullet;
    int level = 0;             // 0 for the body of a simple list
    bool continued = false;    // a paragraph inside an item: no bullet of its own
    bool afterParent = false;  // a number shown after its parent item's: 2.1
    int start = 1;
    std::optional<int> font;
    QString before;
    QString after;
    friend bool operator==(const OldListFormat&, const OldListFormat&) = default;
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    std::vector<TabStop> tabs;
    QTextOption::TabType nextTab = QTextOption::LeftTab;
    TabLeader nextLeader = TabLeader::None;
    BorderLine borders[5];  // top, left, bottom, right, between paragraphs alike
    std::optional<int> background;
    std::optional<OldListFormat> oldList;
    bool inTable = false;
    std::optional<int> nesting;  // \itap: how deep in tables
    friend bool operator==(const ParaState&, const ParaState&) = default;
};

// The paragraph without its borders.
inline ParaState unboxed(ParaState para) {
    for (BorderLine& line : para.borders)
        line = BorderLine{};
    return para;
}

struct Group {
    Destination destination = Destination::Text;
    CharState chars;
    ParaState para;
    int unicodeSkip = 1;
    qsizetype openedAt = 0;  // where its brace stands
    // Closing it finishes what it opened: a font table, a picture, a kept text, a list.
    bool opensDestination = false;
    Captured captured = Captured::Title;
    bool inPictureProperties = false;
    bool isShape = false;
    bool tableProperties = false;  // inside a nested table's row properties
    std::optional<size_t> note;    // the footnote it holds, by its place in the notes
};

struct FontEntry {
    QString family;
    QFont::StyleHint hint = QFont::AnyStyle;
    std::optional<int> codePage;  // the document's when not set
    SymbolSet symbols = SymbolSet::None;
    bool symbolCharset = false;  // \fcharset2: its codes are its own
};

// A footnote or an endnote, read again at the end of the page.
struct Note {
    qsizetype start = 0;
    qsizetype end = 0;
    Group around;    // what the text around it was
    int number = 0;  // in its series, from 1
    bool endnote = false;
};

// How a page numbers its footnotes or its endnotes.
struct NoteSeries {
    ListKind kind = ListKind::Decimal;
    int start = 1;
    int marks = 0;  // the marks of the text so far
};

class Reader {
public:
    Reader(QByteArrayView data, const RichTextOptions& options)
        : m_data(data),
          m_scale(options.scale > 0 ? options.scale : 1.0),
          m_width(options.width > 0 ? options.width : kNarrowestView * m_scale),
          m_progress(options.progress),
          m_pictures(m_scale) {}

    RichText read();

private:
    enum class Continuation { Ends, Continues };

    Group& group() { return m_groups.back(); }
    void warn(const QString& warning) {
        if (!m_warnings.contains(warning))
            m_warnings << warning;
    }

    // The page's structure (rtfreader.cpp): groups, control words sent where they belong,
    // plain bytes. parse reads until the group that holds the given number of groups around
    // it closes.
    bool parse(size_t baseDepth);
    void openGroup();
    void closeGroup();
    void readControl();
    bool consumeSkippedFallback();
    void controlWord(std::string_view name, std::optional<qint64> parameter);
    void skipBinary(qint64 count, bool keep);
    void textBytes();
    void textByte(char byte);
    // Plain bytes of the run's text, and whether its code page reads each byte alone.
    void runBytes(QByteArrayView bytes);
    bool readsBytesAlone();

    // The words of the text (rtftextwords.cpp).
    void textWord(Word word, std::optional<qint64> parameter, int value, bool on);

    // The text as it enters the document (rtfparagraphs.cpp): runs of one format, decoded from
    // their code page, in paragraphs that a long one continues.
    void textChar(char16_t unit);
    void appendChar(QString& out, char16_t unit, std::optional<int> font);
    void beginRun();
    void decodeBytes(QString& out, std::optional<int> font, QByteArrayView bytes);
    void flushBytes();
    void flushText();
    void keepVisible(QTextCharFormat& format) const;
    qsizetype breakAt(qsizetype from) const;
    void endParagraph();
    void newBlock(const Group& g, Continuation continuation = Continuation::Ends);
    // The paragraph that ends shares the box of the one before it: one line around both.
    void joinBox();
    // An empty paragraph just after a table: Qt lays it out inside the table, with no height.
    void keepHeightAfterTable();

    // The tables of fonts and colours, and the formats they give (rtfformats.cpp).
    void fontTableWord(Word word, int value);
    void finishFont();
    void finishColor();
    const FontEntry* fontOf(std::optional<int> font) const;
    int codePageOf(std::optional<int> font) const;
    SymbolSet symbolsOf(std::optional<int> font) const;
    std::optional<QColor> color(std::optional<int> index) const;
    QTextCharFormat charFormat(const CharState& chars) const;
    QTextBlockFormat blockFormat(const ParaState& para) const;
    QTextBlockFormat shownBlockFormat(const ParaState& para, Continuation continuation) const;

    // Kept texts, pictures and the shapes around them (rtfshapes.cpp).
    void capture(Captured what);
    void finishCapture(const Group& closing);
    void beginShape();
    void shapeResult();
    void shapeWord(Word word, int value);
    void pictureWord(Word word, int value);
    void finishPicture(bool hidden);
    void finishShape();
    void shapeLineProperty(const QString& value);
    void beginTextBox();
    void endTextBox();

    // Word 6 lists (rtflists.cpp).
    void oldListWord(Word word, int value);
    void beginListLabel();
    bool listLabelWord(Word word) const;
    void beginParagraphContent();
    QString numberItem(const OldListFormat& list);  // the item's number as shown
    void countWrittenItem(const ParaState& para);
    void endListItem(const ParaState& para);

    // Tables (tables.cpp).
    struct OpenTable {
        QTextTable* table = nullptr;
        int row = 0;
        int cell = 0;            // the cell of the row being filled, as the row counts them
        int column = 0;          // where it stands in the table
        bool cellEnded = false;  // the next cell is entered with what it holds
        bool rowEnded = false;
        bool widthsSet = false;
        std::vector<int> grid;  // the columns' right edges, twips
        // By column: the cells merged down so far, merged once the merge ends.
        struct MergeDown {
            int first = -1;  // row
            int last = -1;
            int span = 1;  // columns
        };
        std::vector<MergeDown> mergingDown;
        // By column: the room the bottom border of the cell's last paragraph takes, which Qt
        // does not keep in a cell.
        std::vector<double> borderRoom;
    };
    int paragraphDepth(const ParaState& para) const;
    RowDef& rowDefinition();
    // The lines the border words that follow describe: a side, or a paragraph's four (\box).
    std::array<BorderLine*, 4> bordersBeingDefined();
    void tableWord(Word word, int value);
    void enterTableDepth(int depth);
    void openTable();
    void closeTable();
    void closeAllTables();
    void newRow();
    int columnOfCell(OpenTable& open, int cell);
    void moveToCell(OpenTable& open, int cell);
    std::optional<QColor> cellBackground(const CellDef& cell) const;
    void endCell(int depth);
    void endRow(int depth);
    void finishRow(OpenTable& open, const RowDef& def);
    void endMergeDown(OpenTable& open, int column);
    double textHeight(QTextTable* table, const QTextTableCell& cell) const;

    // Footnotes (rtfnotes.cpp).
    void beginNote();
    void noteMark();
    void noteWord(Word word, int value);
    bool endnoteAhead(qsizetype from, bool fromMark) const;
    QString noteNumber(bool endnote, int number) const;
    void readNotes();
    void readNoteSeries(bool endnotes);

    double pixels(double twips) const { return twips / 15.0 * m_scale; }
    // The bound on the page's laid-out height (rtfparagraphs.cpp): how many of these
    // characters still fit, and what they, a paragraph or a picture, add to it.
    qsizetype charsThatFit(qsizetype count, const CharState& chars) const;
    void addHeight(double pixels);
    double charHeight(const CharState& chars) const;
    double charWidth(const CharState& chars) const;
    // The width the text being read wraps at, in screen pixels, and the height a letter of it
    // adds to its paragraph.
    double wrapWidth() const;
    double charLineHeight(const CharState& chars) const;
    // Tells how far reading has gone; false when it is to stop.
    bool reportProgress();

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    double m_scale;
    double m_width;
    std::function<bool(double)> m_progress;
    qsizetype m_nextReport = 0;
    bool m_stopped = false;
    double m_height = 0;  // the page's laid-out height, as far as it can be told while reading
    QStringList m_warnings;

    std::vector<Group> m_groups;
    int m_overflow = 0;        // groups opened beyond the depth limit: their format is not kept
    int m_overflowSkip = 0;    // the level beyond the limit from which everything is left out
    int m_fallbackLeft = 0;    // characters still to skip after \uN
    bool m_ignorable = false;  // the last control was \*

    int m_codePage = 1252;
    int m_defaultFont = 0;
    std::map<int, FontEntry> m_fonts;
    std::optional<int> m_fontNumber;
    FontEntry m_font;
    QByteArray m_fontName;
    std::vector<std::optional<QColor>> m_colors;
    std::optional<int> m_red, m_green, m_blue;
    PictureData m_picture;
    PictureDecoder m_pictures;
    int m_pictureCount = 0;

    QString m_title;
    QByteArray m_capturedBytes;
    QString m_capturedText;
    QString m_propertyName;
    bool m_shapeShown = false;
    QString m_shapeDescription;
    std::vector<int> m_shapePictures;  // where the current shape's pictures stand
    int m_shapeEdges[4] = {};          // left, top, right, bottom, twips
    // The line around a shape: drawn around its text, in a frame of its own.
    bool m_shapeLine = true;
    std::optional<QColor> m_shapeLineColor;
    int m_shapeLineWidth = 9525;  // English metric units: 0.75 point
    QTextFrame* m_textBox = nullptr;
    size_t m_textBoxTables = 0;  // the tables the box stands in

    OldListFormat m_oldList;
    bool m_listTextSeen = false;  // the paragraph shows the number the page wrote for it
    // The number or bullet the page wrote before the paragraph, not shown yet, in its format.
    std::optional<QString> m_listLabel;
    CharState m_listLabelChars;
    struct ListItem {
        ListKind kind = ListKind::Decimal;
        int number = 0;
        QString shown;  // as written before the item: "2."
    };
    // The last item of each level (0 for a simple list's body, then 1 to 9), while the list
    // goes on.
    std::optional<ListItem> m_listLevels[10];

    std::vector<OpenTable> m_tables;
    QPointer<QTextTable> m_lastTable;  // the last one closed
    std::vector<RowDef> m_rowDefs;     // by depth, from 1
    BorderTarget m_borderTarget = BorderTarget::None;
    std::optional<QColor> m_cellBackground;  // of the cell being filled

    std::vector<Note> m_notes;
    NoteSeries m_footnotes;
    NoteSeries m_endnotes;
    bool m_onlyEndnotes = false;
    std::optional<size_t> m_readingNote;

    std::unique_ptr<PageDocument> m_document;
    QTextCursor m_cursor;
    int m_paragraphs = 1;
    int m_paragraphChars = 0;
    double m_paragraphHeight = 0;  // as far as it can be told while reading
    int m_paragraphRuns = 0;
    bool m_paragraphStarted = false;  // something of the paragraph is shown
    bool m_itemNumbered = false;      // the paragraph has a number of its own
    bool m_continuing = false;        // the paragraph continues the one before
    bool m_endsWithBlank = false;
    bool m_full = false;  // the page has its last paragraph: reading stops
    CharState m_runChars;
    QByteArray m_runBytes;  // bytes still to decode in the run's code page
    QString m_runText;
    std::optional<char16_t> m_highSurrogate;
    std::optional<bool> m_runBytesAlone;  // readsBytesAlone, known until the run or fonts change
    CodePageDecoder m_decoder;
    // The formats made so far, by the characters' state they stand for: a page uses a few
    // again and again, and each made anew costs more than the text it is given to. Emptied
    // when the fonts or colours they are made from change.
    mutable std::vector<std::pair<CharState, QTextCharFormat>> m_charFormats;
    // Likewise the last paragraph's format: a page's paragraphs mostly follow one another alike.
    mutable std::optional<std::pair<ParaState, QTextBlockFormat>> m_lastBlockFormat;
};

}  // namespace rtf
