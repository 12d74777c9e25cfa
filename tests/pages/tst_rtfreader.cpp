// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QtEndian>
#include <QtTest>

#include "rtf/decorations.h"
#include "rtf/reader.h"

using namespace Qt::StringLiterals;
using rtf::readRichText;

namespace {

// The document's text, paragraphs ending in "\n"; line breaks, blanks and pictures as they are.
QString textOf(const QTextDocument& document) {
    // The raw text keeps non-breaking blanks, line separators and object replacement characters,
    // which toPlainText() would turn into something else. It also keeps U+FDD0 and U+FDD1, the
    // characters with which Qt marks the cells and the end of a table, so expected strings hold
    // them where a table stands.
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// What a piece of text looks like, in a few words: only what differs from plain text.
QString describe(const QTextCharFormat& f) {
    // The words are gathered in a fixed order: weight, slant, underline, strike, position,
    // capitals, family, size, then colours. Expected strings must follow it, since they are
    // compared whole: "\\b {\\i word}" gives "bold italic Arial 16px", never "italic bold Arial
    // 16px".
    QStringList words;
    if (f.fontWeight() == QFont::Bold)
        words << "bold";
    if (f.fontItalic())
        words << "italic";
    // A plain single underline falls in the default case, together with styles not named here, so
    // "underline" tells only that there is some line other than dotted, dashed or wavy.
    switch (f.underlineStyle()) {
        case QTextCharFormat::NoUnderline:
            break;
        case QTextCharFormat::DotLine:
            words << "dotted";
            break;
        case QTextCharFormat::DashUnderline:
            words << "dashed";
            break;
        case QTextCharFormat::WaveUnderline:
            words << "wavy";
            break;
        default:
            words << "underline";
    }
    if (f.fontStrikeOut())
        words << "strike";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        words << "super";
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        words << "sub";
    if (f.fontCapitalization() == QFont::AllUppercase)
        words << "caps";
    if (f.fontCapitalization() == QFont::SmallCaps)
        words << "smallcaps";
    // A format without any family adds no word, so a font number missing from the font table shows
    // as a bare "16px". When several families are given, only the first is described.
    if (!f.fontFamilies().toStringList().isEmpty())
        words << f.fontFamilies().toStringList().first();
    // The size is read as a pixel property and is written even when it is not set, as "0px". A
    // page that set its size in points instead would therefore fail the comparison.
    words << QStringLiteral("%1px").arg(f.intProperty(QTextFormat::FontPixelSize));
    // The presence of the brush is tested, not its colour: text without one takes the view's own
    // colour, and a black set by the reader would show here as "fg #000000".
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        words << "fg " + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        words << "bg " + f.background().color().name();
    return words.join(' ');
}

// The counterpart for paragraphs. What equals the default adds nothing, so a plain paragraph gives
// an empty string and left alignment has no word.
QString describe(const QTextBlockFormat& f) {
    QStringList words;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a == Qt::AlignHCenter)
        words << "center";
    if (a == Qt::AlignRight)
        words << "right";
    if (a == Qt::AlignJustify)
        words << "justify";
    // Zero lengths are left out. The number is written in its shortest form, so 20.0 becomes "left
    // 20", and a size that is not a whole number of pixels would show its decimals.
    auto length = [&](const char* name, double value) {
        if (value != 0)
            words << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(value);
    };
    length("left", f.leftMargin());
    length("right", f.rightMargin());
    length("indent", f.textIndent());
    length("before", f.topMargin());
    length("after", f.bottomMargin());
    // Three height types are told apart because the same number means different things: 150 is a
    // percentage for a proportional height, while 20 is pixels for a minimum or fixed one. Single
    // spacing adds no word.
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        words << QStringLiteral("line %1%").arg(f.lineHeight());
    if (f.lineHeightType() == QTextBlockFormat::MinimumHeight)
        words << QStringLiteral("line at least %1").arg(f.lineHeight());
    if (f.lineHeightType() == QTextBlockFormat::FixedHeight)
        words << QStringLiteral("line exactly %1").arg(f.lineHeight());
    // Stops are listed in the order the format holds them, with "c" after a centred one and "r"
    // after a right one. A left stop has no suffix, as in "tab 48 tab 96c tab 144r".
    for (const QTextOption::Tab& tab : f.tabPositions())
        words << QStringLiteral("tab %1%2")
                     .arg(tab.position)
                     .arg(tab.type == QTextOption::CenterTab  ? "c"
                          : tab.type == QTextOption::RightTab ? "r"
                                                              : "");
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        words << "bg " + f.background().color().name();
    return words.join(' ');
}

// The formats of the run that holds a word and of the paragraph around it, held by value, so they
// need no iterator to stay alive.
struct Found {
    QTextCharFormat chars;
    QTextBlockFormat block;
};

// The first fragment that contains the word wins. A fragment is a run of one single format, so a
// word whose format changes in the middle is split over two fragments and is not found. Test
// bodies therefore keep "word" in one format and use it once.
std::optional<Found> find(const QTextDocument& document, const QString& word) {
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(word))
                return Found{it.fragment().charFormat(), b.blockFormat()};
    return std::nullopt;
}

// The size the document asks for and the decoded pixels are kept apart, since a picture can be
// shown scaled: an image of 40 by 20 is shown at 80 by 40 when the page's scale is 2.
struct Picture {
    QSize shown;
    QImage image;
};

// Pictures come in document order, from tables too, since the walk goes over the document's blocks
// and those of cells are among them.
std::vector<Picture> picturesOf(const QTextDocument& document) {
    std::vector<Picture> pictures;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QTextImageFormat image = f.toImageFormat();
            // The format holds only a name, and the pixels come from the document's resources
            // under that name. When the document has nothing for it the image is null, which
            // pictures() checks apart from the size.
            pictures.push_back({QSize(int(image.width()), int(image.height())),
                                document.resource(QTextDocument::ImageResource, QUrl(image.name()))
                                    .value<QImage>()});
        }
    return pictures;
}

// The buffer writes straight into the byte array, so the array holds the whole encoded file once
// save() returns. The format name must be one that Qt can write.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A device-independent bitmap: a BMP file without the file's own header.
QByteArray dibOf(const QImage& image) {
    // The file header of a BMP is 14 bytes long. What follows, the bitmap's own header and its
    // pixels, is what a metafile record or a \dibitmap picture carries.
    return encoded(image, "BMP").mid(14);
}

// A Windows metafile of one record before its end, as Windows' editors write the pictures pasted
// in them: the record copies a bitmap to the page, its parameters given before the bitmap.
QByteArray metafile(quint16 function, int parameterBytes, const QByteArray& dib) {
    // A record is a size on 4 bytes, a function number on 2, then its parameters. The size counts
    // 16-bit words and includes those 6 bytes, which is why odd parameters are padded first: 4
    // bytes of parameters give 3 + 4 / 2 = 5 words, and the closing record, without any, gives 3.
    const auto record = [](quint16 f, QByteArray parameters) {
        if (parameters.size() % 2)
            parameters.append('\0');
        char head[6];
        qToLittleEndian<quint32>(quint32(3 + parameters.size() / 2), head);
        qToLittleEndian<quint16>(f, head + 4);
        return QByteArray(head, 6).append(parameters);
    };
    // The parameters before the bitmap are all zero, and only their length matters to place the
    // bitmap in the record. The second record, function 0 without parameters, is the end mark of a
    // metafile.
    const QByteArray body =
        record(function, QByteArray(parameterBytes, '\0') + dib) + record(0, QByteArray());
    // The header is 18 bytes, hence the 9 words written at offset 2. At offset 6 comes the size of
    // the whole file in words: with 4 bytes of parameters and no bitmap the body is 10 + 6 = 16
    // bytes, so (18 + 16) / 2 = 17. The fields not written stay zero.
    QByteArray header(18, '\0');
    qToLittleEndian<quint16>(1, header.data());
    qToLittleEndian<quint16>(9, header.data() + 2);
    qToLittleEndian<quint16>(0x300, header.data() + 4);
    qToLittleEndian<quint32>(quint32((18 + body.size()) / 2), header.data() + 6);
    return header + body;
}

// The format has no alpha channel, so the colour read back from a decoded picture can be compared
// directly with the one given here.
QImage filled(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A page with a font table and a colour table, around the given body.
QByteArray page(const QByteArray& body) {
    // Font 0, Arial, is the default through \deff0, and font 1 is Times New Roman. The colour
    // table opens with an empty entry, so index 0 means no colour of the page's own, 1 is red, 2
    // is blue and 3 is yellow. The body stands in the outermost group, after both tables, and must
    // balance its own braces.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset0 Times New "
           "Roman;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green255"
           "\\blue0;}" +
           body + "}";
}

QByteArray repeated(const QByteArray& piece, qsizetype times) {
    // The full size is reserved at once, as some pages repeat a piece tens of thousands of times.
    QByteArray out;
    out.reserve(piece.size() * times);
    for (qsizetype i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The page as its view and paper show it: laid out at this width, drawn by Qt, then what Qt's
// layout leaves out drawn over it.
QImage painted(QTextDocument& document, int width) {
    // The width must be set first, since the document's height, and so the image's, follows from
    // how its lines break. The decorations come last, over Qt's drawing, and get the same
    // rectangle as the contents, starting at the origin, so that both agree on where each
    // paragraph stands.
    document.setTextWidth(width);
    QImage image(document.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
    rtf::paintDecorations(painter, document, QRectF(QPointF(), document.size()));
    return image;
}

// Points outside the image count as light, so callers can scan past its edges. The threshold of
// 160 out of 255 lets a line softened by antialiasing count as dark.
bool dark(const QImage& image, int x, int y) {
    return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 160;
}

// Where a word's line stands in the document, and the line itself.
struct WordAt {
    QTextBlock block;
    // A line is a light handle into the block's layout, so it may be used only while the document
    // lives and is not laid out again.
    QTextLine line;
    QPointF origin;  // of the block's lines
    int start = 0;   // in the block
};

std::optional<WordAt> wordAt(const QTextDocument& document, const QString& word) {
    // This search ignores case and returns the first match, also inside a longer word, so the
    // words tests look for must not occur earlier in the page in any form. A null cursor means
    // there is none.
    const QTextCursor found = document.find(word);
    if (found.isNull())
        return std::nullopt;
    const QTextBlock block = found.block();
    // The cursor counts from the start of the document, whereas the block's layout counts from the
    // start of the block.
    const int start = found.selectionStart() - block.position();
    const QTextLine line = block.layout()->lineForTextPosition(start);
    // Line coordinates are relative to the block, so the block's top left corner is kept with
    // them: callers add it to get positions in the painted image.
    return WordAt{block, line, document.documentLayout()->blockBoundingRect(block).topLeft(),
                  start};
}

// The lines drawn across the column under the middle of a word, from its baseline down to the
// next paragraph's text.
int linesUnder(const QImage& image, const QTextDocument& document, const QString& word) {
    // A missing word gives -1 rather than 0, so it cannot pass for a word with nothing drawn under
    // it.
    const std::optional<WordAt> at = wordAt(document, word);
    if (!at)
        return -1;
    // The column is halfway between the cursor positions before and after the word. Only the two
    // positions are averaged; the block's left edge is added whole.
    const int x =
        int(at->origin.x() +
            (at->line.cursorToX(at->start) + at->line.cursorToX(at->start + int(word.size()))) / 2);
    // The scan starts one row under the baseline, past the feet of letters that stand on it.
    const int from = int(at->origin.y() + at->line.y() + at->line.ascent()) + 1;
    // Down to the next text, or a line below the word's own when none follows.
    int to = std::min(image.height(), from + int(at->line.height()));
    // The next paragraph that counts must have text, a block's length being 1 when it holds only
    // its end, and must start lower than the baseline. The second condition passes over a cell
    // beside the word in the same row, the first over empty paragraphs, so a rule drawn in their
    // space is still counted.
    for (QTextBlock next = at->block.next(); next.isValid(); next = next.next())
        if (const double top = document.documentLayout()->blockBoundingRect(next).top();
            next.length() > 1 && top > from) {
            to = int(top);
            break;
        }
    // Each passage from light to dark, going down, is one line, whatever its thickness: rows that
    // read light, dark, dark, light, dark count 2.
    int lines = 0;
    for (int y = from; y < to; ++y)
        lines += dark(image, x, y) && !dark(image, x, y - 1);
    return lines;
}

// The marks drawn between a paragraph's first tab and what follows it, along the baseline.
int leaderMarks(const QImage& image, const QTextDocument& document, const QString& word) {
    // As in linesUnder(), -1 stands for a word that is not in the document and differs from 0
    // marks.
    const std::optional<WordAt> at = wordAt(document, word);
    if (!at)
        return -1;
    // The tab's gap goes from the cursor position before the tab to the one after it. One pixel is
    // left out at each end, so that the edges of the neighbouring letters are not taken for marks.
    const int tab = int(at->block.text().indexOf(u'\t'));
    const int from = int(at->origin.x() + at->line.cursorToX(tab)) + 1;
    const int to = int(at->origin.x() + at->line.cursorToX(tab + 1)) - 1;
    const int baseline = int(at->origin.y() + at->line.y() + at->line.ascent());
    int marks = 0;
    bool inMark = false;
    // A column is dark when any pixel is, in a band from 0.6 of the ascent above the baseline to 2
    // rows below it. The band takes in dots on the baseline, hyphens at mid-height and a line
    // under the text. Neighbouring dark columns make one mark, so ten separate dots count 10 while
    // an unbroken line counts 1.
    for (int x = from; x < to; ++x) {
        bool column = false;
        for (int y = baseline - int(at->line.ascent() * 0.6); y <= baseline + 2; ++y)
            column = column || dark(image, x, y);
        marks += column && !inMark;
        inMark = column;
    }
    return marks;
}

}  // namespace

// Qt Test runs every private slot as a test, except that a slot ending in _data first fills the
// table for the slot of the same name, which then runs once for each row. Column names and types
// must match the QFETCH calls, and each row must give its values in the order of the columns.
// Every test hands bytes to readRichText() and looks at the resulting document and warnings, so
// tests share no state and can run alone.
class RichTextReaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void text_data();
    void text();
    void characterFormat_data();
    void characterFormat();
    void paragraphFormat_data();
    void paragraphFormat();
    void pictures_data();
    void pictures();
    void notRichText_data();
    void notRichText();
    void limits_data();
    void limits();
    void tables_data();
    void tables();
    void tableLooks();
    void fieldsAndDestinations_data();
    void fieldsAndDestinations();
    void layoutBound_data();
    void layoutBound();
    void noise_data();
    void noise();
    void readsNoOtherFile();
    void pagesFromWordProcessors_data();
    void pagesFromWordProcessors();
    void noteSeries_data();
    void noteSeries();
    void rowHeights_data();
    void rowHeights();
    void cellTextAlignment_data();
    void cellTextAlignment();
    void decorationsDrawn_data();
    void decorationsDrawn();
    void emptyParagraphBesideTable_data();
    void emptyParagraphBesideTable();
    void rightStopBeyondTheView();
    void tabStopInABox();
    void pagesMadeByTheirPrograms_data();
    void pagesMadeByTheirPrograms();
    void regressionCorpus_data();
    void regressionCorpus();
};

void RichTextReaderTest::text_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("warning");  // empty: the page is sound

    QTest::newRow("plain") << QByteArray("{\\rtf1 Bonjour}") << "Bonjour"
                           << "";
    QTest::newRow("par, line, tab")
        << QByteArray("{\\rtf1 a\\par b\\line c\\tab d}") << u"a\nb\u2028c\td"_s << "";
    QTest::newRow("escaped braces and backslash") << QByteArray("{\\rtf1 \\{a\\}\\\\}") << "{a}\\"
                                                  << "";
    QTest::newRow("line ends in the file are not text")
        << QByteArray("{\\rtf1 a\r\nb\nc\rd}") << "abcd"
        << "";
    // A single blank after a control word belongs to the word. Of the two blanks after \b0 the
    // first ends it and the second is text, which leaves exactly one between the two words.
    QTest::newRow("the blank after a control word is its end")
        << QByteArray("{\\rtf1 \\b gras\\b0  maigre}") << "gras maigre"
        << "";
    QTest::newRow("a backslash before a line end is a paragraph")
        << QByteArray("{\\rtf1 a\\\nb}") << "a\nb"
        << "";

    QTest::newRow("\\'hh in Windows-1252 by default")
        << QByteArray("{\\rtf1 \\'e9t\\'e9 \\'80\\'9c\\'85\\'ab\\'bb}") << u"été €œ…«»"_s << "";
    QTest::newRow("\\ansicpg1251")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'e0\\'f1}") << u"Пас"_s << "";
    QTest::newRow("\\ansicpg1250")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1250 \\'b9\\'9e}") << u"ąž"_s << "";
    QTest::newRow("\\mac") << QByteArray("{\\rtf1\\mac \\'8e\\'88}") << u"éà"_s << "";
    QTest::newRow("\\pc") << QByteArray("{\\rtf1\\pc \\'82\\'85}") << u"éà"_s << "";
    // Each character here is written as two \'hh escapes, 82 a0 and 82 a2. The reader has to join
    // bytes across escapes before decoding, because 82 alone is only the first half of a
    // character.
    QTest::newRow("double-byte code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2}") << u"あい"_s << "";
    // The same byte, e0, is read twice: as Cyrillic under font 1, whose \fcharset204 says so, then
    // as à under font 0, which follows the document.
    QTest::newRow("a font's character set wins over the document's")
        << QByteArray(
               "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}"
               "\\f1\\'e0\\f0\\'e0}")
        << u"аà"_s << "";
    // An unknown code page does not lose the text: e9 is still read as é, as it is by default, and
    // a warning names the page.
    QTest::newRow("unknown code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg12345 \\'e9}") << u"é"_s << "code page 12345";

    QTest::newRow("\\u and its fallback") << QByteArray("{\\rtf1 \\u8364?}") << u"€"_s << "";
    // 61505 is 0xF041, the private-use form of the font's character 0x41, which is also the letter
    // A. Both spellings must end as the same sign, U+2721. The second font is another name for the
    // same set of signs, so its bytes 34 and ac are mapped in the same way.
    QTest::newRow("Zapf Dingbats and its substitute")
        << QByteArray(
               "{\\rtf1{\\fonttbl{\\f0 Zapf Dingbats;}{\\f1 Monotype Sorts;}}{\\f0 A\\u61505?}"
               "{\\f1 \\'34\\'ac}}")
        << u"\u2721\u2721\u2714\u2460"_s << "";
    QTest::newRow("a private-use code in a symbol font not known is kept")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset2 OpenSymbol;}}{\\f0\\u61505?}}")
        << u"\uF041"_s << "";
    QTest::newRow("\\u above 32767 written negative")
        << QByteArray("{\\rtf1 \\u-30050?}") << u"語"_s << "";
    QTest::newRow("\\uc2 skips two fallback characters")
        << QByteArray("{\\rtf1\\uc2 \\u233ee!}") << u"é!"_s << "";
    QTest::newRow("\\uc0 skips none") << QByteArray("{\\rtf1\\uc0 \\u233 e}") << u"ée"_s << "";
    QTest::newRow("a \\'hh fallback counts as one")
        << QByteArray("{\\rtf1 \\u233\\'e9x}") << u"éx"_s << "";
    QTest::newRow("a control word fallback counts as one")
        << QByteArray("{\\rtf1\\uc2 \\u8212\\endash\\'96x}") << u"—x"_s << "";
    // Two items are still to be skipped when the group closes. The brace cancels them, otherwise
    // the x outside would be lost.
    QTest::newRow("a group ends the fallback")
        << QByteArray("{\\rtf1\\uc3 {\\u233}x}") << u"éx"_s << "";
    // Inside the group two characters are skipped, a and b. After it the count is back to 1, so
    // only c goes and d stays.
    QTest::newRow("\\uc holds inside its group")
        << QByteArray("{\\rtf1 {\\uc2 \\u233ab}\\u233cd}") << u"ééd"_s << "";
    QTest::newRow("surrogate pair")
        << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << u"\U0001F600"_s << "";
    QTest::newRow("lone surrogate") << QByteArray("{\\rtf1 \\u-10179?x}") << u"\uFFFDx"_s << "";
    QTest::newRow("\\u out of range")
        << QByteArray("{\\rtf1 \\u99999999999?x}") << u"\uFFFDx"_s << "";

    QTest::newRow("special characters")
        << QByteArray(
               "{\\rtf1 a\\~b\\_c\\-d\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote"
               "\\rdblquote}")
        << u"a\u00A0b\u2011c\u00ADd—–•‘’“”"_s << "";
    // Unknown words vanish with their number and the blank that ends them, and so do unknown
    // symbols such as \: and \|, while the text around them stays joined.
    QTest::newRow("unknown control words")
        << QByteArray("{\\rtf1 a\\foo b\\bar12 c\\baz-3\\:d\\|e}") << "abcde"
        << "";
    // After \* an unknown destination is skipped to its closing brace, groups inside it included.
    QTest::newRow("unknown destination after \\*")
        << QByteArray("{\\rtf1 a{\\*\\foo secret {\\b more}}b}") << "ab"
        << "";
    QTest::newRow("\\* before a destination the reader knows")
        << QByteArray("{\\rtf1 a{\\*\\shppict shown}b}") << "ashownb"
        << "";
    QTest::newRow("properties, styles, headers and footers")
        << QByteArray(
               "{\\rtf1{\\info{\\title T}{\\author X}}{\\stylesheet{\\s0 Normal;}}"
               "{\\header H}{\\footer F}{\\headerl L}{\\footerf P}body}")
        << "body"
        << "";
    QTest::newRow("font and colour tables")
        << QByteArray(
               "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
               "x}")
        << "x"
        << "";
    QTest::newRow("a field shows its result")
        << QByteArray(
               "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt lien}}"
               "{\\field{\\fldinst PAGE}{\\fldrslt 3}}}")
        << "lien3"
        << "";
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v cach\\'e9 \\u233?}b}") << "ab"
                                 << "";
    QTest::newRow("list numbers are shown")
        << QByteArray("{\\rtf1 {\\listtext 1.\\tab}item{\\*\\pn\\pnlvlbody}}") << "1.\titem"
        << "";
    // The row gives no \cellx, so there is no table to build: a cell's end then becomes a tab and
    // the row's end a paragraph.
    QTest::newRow("cells and rows outside a table: tabs and paragraphs")
        << QByteArray("{\\rtf1\\trowd a\\cell b\\cell\\row c}") << "a\tb\t\nc"
        << "";
    // The blank ends the control word and the next three bytes, an opening brace, a closing brace
    // and a backslash, are data. They must not be read as syntax: the b after them is then plain
    // text and the last brace closes the page.
    QTest::newRow("\\bin data outside a picture") << QByteArray("{\\rtf1 a\\bin3 {}\\b}") << "ab"
                                                  << "";
    // The length, 14, is given because the literal holds NUL bytes, at which the constructor
    // without a length would stop.
    QTest::newRow("blanks and NUL after the end") << QByteArray("{\\rtf1 a}\r\n\0\0 ", 14) << "a"
                                                  << "";

    // From here on the page is cut at various points. The text read so far is kept, what was left
    // half-read is dropped, and a warning tells that the page ends before its last group is
    // closed.
    QTest::newRow("ends in text") << QByteArray("{\\rtf1 abc") << "abc"
                                  << "ends before";
    QTest::newRow("ends in a control word") << QByteArray("{\\rtf1 abc\\pa") << "abc"
                                            << "ends before";
    QTest::newRow("ends after a backslash") << QByteArray("{\\rtf1 abc\\") << "abc"
                                            << "ends before";
    QTest::newRow("ends in \\'h") << QByteArray("{\\rtf1 abc\\'e") << "abc"
                                  << "ends before";
    // The character itself is complete although its fallback never comes, so it must not be held
    // back until the fallback is read.
    QTest::newRow("ends in \\u's fallback")
        << QByteArray("{\\rtf1 abc\\u233") << u"abcé"_s << "ends before";
    QTest::newRow("ends in nested groups") << QByteArray("{\\rtf1 a{\\b b{\\i c") << "abc"
                                           << "ends before";
    QTest::newRow("ends in the font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << ""
                                            << "ends before";
    // The brace after a closes the page. What follows is not shown, and since it is more than
    // blanks and NUL it is reported.
    QTest::newRow("extra closing brace") << QByteArray("{\\rtf1 a}b}") << "a"
                                         << "follows the end";
    // A \' without two hexadecimal digits is dropped without a warning. The letters zz stay as
    // text, while in the second case the 4 goes and the brace still closes the group, so the page
    // does not count as cut.
    QTest::newRow("broken \\'hh") << QByteArray("{\\rtf1 a\\'zzb\\'4}") << "azzb"
                                  << "";
    // The literal is split before b, because b is a hexadecimal digit and would otherwise be taken
    // into the \x7f escape.
    QTest::newRow("control bytes in the text") << QByteArray(
                                                      "{\\rtf1 a\x01\x02\x1f\x7f"
                                                      "b}")
                                               << "ab"
                                               << "";
    QTest::newRow("huge parameters")
        << QByteArray(
               "{\\rtf1\\fs999999999999999999999\\li-99999999999999 a\\u99999999999999999"
               " b\\uc999999999 c}")
        << u"a\uFFFDc"_s << "";
    // The count goes past the end of the page, so everything after it is taken as data, the
    // closing brace too, and the page counts as cut. A negative count, in the next row, takes
    // nothing.
    QTest::newRow("huge \\bin count") << QByteArray("{\\rtf1 a\\bin99999999999999 bcd}") << "a"
                                      << "ends before";
    QTest::newRow("negative \\bin count") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab"
                                          << "";
    QTest::newRow("control word of a thousand letters")
        << QByteArray("{\\rtf1 a\\" + QByteArray(1000, 'x') + " b}") << "ab"
        << "";
    QTest::newRow("parameter of a thousand digits")
        << QByteArray("{\\rtf1 a\\fs" + QByteArray(1000, '9') + " b}") << "ab"
        << "";
    // Text inside the groups beyond the limit is still shown, and c is too: the reader has to go
    // on matching braces past the limit, or an inner brace would end the page before c.
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 a" + QByteArray(100000, '{') + "b" +
                                                QByteArray(100000, '}') + "c}")
                                  << "abc"
                                  << "nested deeper";
    QTest::newRow("deep nesting that never closes")
        << QByteArray("{\\rtf1 a" + QByteArray(100000, '{') + "b") << "ab"
        << "nested deeper";
    // The page's own group is the first level, so kMaxRichTextDepth - 1 braces inside it reach the
    // limit exactly and give no warning.
    QTest::newRow("nesting just within the limit")
        << QByteArray("{\\rtf1 a" + QByteArray(rtf::kMaxRichTextDepth - 1, '{') + "b" +
                      QByteArray(rtf::kMaxRichTextDepth - 1, '}') + "c}")
        << "abc"
        << "";
}

void RichTextReaderTest::text() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QFETCH(QString, warning);
    const rtf::RichText page = readRichText(rtf);
    QVERIFY(page.document);
    QCOMPARE(textOf(*page.document), expected);
    // A sound page must give no warning at all. For the others a part of the message is enough, so
    // that its wording can change around that part.
    if (warning.isEmpty()) {
        QCOMPARE(page.warnings, QStringList());
    } else {
        QVERIFY2(page.warnings.join('|').contains(warning), qPrintable(page.warnings.join('|')));
    }
}

// Each body is put in page(), so fonts 0 and 1 and colours 1 to 3 exist. The expected string is
// what describe() gives for the fragment holding "word", and text before it, often an x, is there
// to set a format that must then end.
void RichTextReaderTest::characterFormat_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("expected");  // of the fragment holding "word"

    // Without \fs the size is 12 points, which is 16 pixels at 96 to the inch and scale 1.
    QTest::newRow("plain: the default font at 12 points")
        << QByteArray("word") << 1.0 << "Arial 16px";
    QTest::newRow("bold") << QByteArray("\\b word") << 1.0 << "bold Arial 16px";
    QTest::newRow("\\b0 ends bold") << QByteArray("\\b x\\b0 word") << 1.0 << "Arial 16px";
    QTest::newRow("italic") << QByteArray("\\i word") << 1.0 << "italic Arial 16px";
    QTest::newRow("underline") << QByteArray("\\ul word") << 1.0 << "underline Arial 16px";
    QTest::newRow("\\ulnone ends it") << QByteArray("\\ul x\\ulnone word") << 1.0 << "Arial 16px";
    QTest::newRow("\\ul0 ends it") << QByteArray("\\ul x\\ul0 word") << 1.0 << "Arial 16px";
    QTest::newRow("dotted underline") << QByteArray("\\uld word") << 1.0 << "dotted Arial 16px";
    QTest::newRow("wavy underline") << QByteArray("\\ulwave word") << 1.0 << "wavy Arial 16px";
    QTest::newRow("strike") << QByteArray("\\strike word") << 1.0 << "strike Arial 16px";
    QTest::newRow("superscript") << QByteArray("\\super word") << 1.0 << "super Arial 16px";
    QTest::newRow("subscript") << QByteArray("\\sub word") << 1.0 << "sub Arial 16px";
    QTest::newRow("\\nosupersub") << QByteArray("\\sub x\\nosupersub word") << 1.0 << "Arial 16px";
    QTest::newRow("capitals") << QByteArray("\\caps word") << 1.0 << "caps Arial 16px";
    // \fs20 is 10 points, or 13.33 pixels, and the fragment holds the whole number 13.
    QTest::newRow("\\fs in half points") << QByteArray("\\fs20 word") << 1.0 << "Arial 13px";
    QTest::newRow("\\fs alone is 12 points")
        << QByteArray("\\fs40 x\\fs word") << 1.0 << "Arial 16px";
    // 36 half points are 18 points, so 24 pixels, and the scale of 2 makes them 48.
    QTest::newRow("scaled") << QByteArray("\\fs36 word") << 2.0 << "Arial 48px";
    QTest::newRow("font from the table")
        << QByteArray("\\f1 word") << 1.0 << "Times New Roman 16px";
    QTest::newRow("font missing from the table") << QByteArray("\\f7 word") << 1.0 << "16px";
    QTest::newRow("text colour") << QByteArray("\\cf1 word") << 1.0 << "Arial 16px fg #ff0000";
    QTest::newRow("\\cf0 is the view's own colour")
        << QByteArray("\\cf1 x\\cf0 word") << 1.0 << "Arial 16px";
    QTest::newRow("colour beyond the table") << QByteArray("\\cf9 word") << 1.0 << "Arial 16px";
    QTest::newRow("\\cb") << QByteArray("\\cb3 word") << 1.0 << "Arial 16px bg #ffff00";
    QTest::newRow("\\highlight") << QByteArray("\\highlight2 word") << 1.0
                                 << "Arial 16px bg #0000ff";
    QTest::newRow("\\highlight0 ends it")
        << QByteArray("\\highlight2 x\\highlight0 word") << 1.0 << "Arial 16px";
    // Bold, italic and colour are set inside the group only, so the closing brace must bring back
    // all three at once.
    QTest::newRow("a group restores the format")
        << QByteArray("{\\b\\i\\cf1 x}word") << 1.0 << "Arial 16px";
    QTest::newRow("a group keeps the format around it")
        << QByteArray("\\b {\\i word}") << 1.0 << "bold italic Arial 16px";
    // \plain resets the size and the font as well as the styles: the text is back to the default
    // font at 12 points, not to font 1 or 20 points.
    QTest::newRow("\\plain") << QByteArray("\\b\\i\\ul\\fs40\\f1\\cf2 x\\plain word") << 1.0
                             << "Arial 16px";
    QTest::newRow("\\pard keeps the character format")
        << QByteArray("\\b x\\par\\pard word") << 1.0 << "bold Arial 16px";
}

void RichTextReaderTest::characterFormat() {
    QFETCH(QByteArray, body);
    QFETCH(double, scale);
    QFETCH(QString, expected);
    // The leading :: is needed. The variable being declared is also called page, and its name
    // already hides the function in its own initializer.
    const rtf::RichText page = readRichText(::page(body), {.scale = scale});
    QVERIFY(page.document);
    QCOMPARE(page.warnings, QStringList());
    const auto found = find(*page.document, "word");
    QVERIFY(found);
    QCOMPARE(describe(found->chars), expected);
}

// Lengths in a page are in twips, 1440 to the inch, so at 96 pixels to the inch 15 twips make one
// pixel at scale 1. All the numbers expected below follow from this.
void RichTextReaderTest::paragraphFormat_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("expected");  // of the paragraph holding "word"

    QTest::newRow("plain") << QByteArray("word") << 1.0 << "";
    QTest::newRow("centred") << QByteArray("\\qc word") << 1.0 << "center";
    QTest::newRow("right") << QByteArray("\\qr word") << 1.0 << "right";
    QTest::newRow("justified") << QByteArray("\\qj word") << 1.0 << "justify";
    QTest::newRow("\\ql after \\qc") << QByteArray("\\qc\\ql word") << 1.0 << "";
    // 300 / 15 = 20 and 150 / 15 = 10. The first line hangs 10 pixels left of the others, and the
    // left indent itself then acts as a stop, 10 pixels from where the first line starts.
    QTest::newRow("indents in twips")
        << QByteArray("\\li300\\ri150\\fi-150 word") << 1.0 << "left 20 right 10 indent -10 tab 10";
    QTest::newRow("scaled indents")
        << QByteArray("\\li300\\fi150 word") << 2.0 << "left 40 indent 20";
    // Negative indents that would move text out of the view come out as zero, so nothing remains
    // to describe.
    QTest::newRow("text never starts left of the view")
        << QByteArray("\\li-300\\fi-300\\ri-150 word") << 1.0 << "";
    QTest::newRow("a hanging indent stays within the left indent")
        << QByteArray("\\li150\\fi-600 word") << 1.0 << "left 10 indent -10 tab 10";
    QTest::newRow("space before and after")
        << QByteArray("\\sb120\\sa240 word") << 1.0 << "before 8 after 16";
    // With \slmult1 the value counts 240ths of a line: 360 / 240 = 150%. Without it the value is a
    // length, 300 / 15 = 20 pixels, at least that when positive and exactly that when negative.
    QTest::newRow("line spacing as a multiple")
        << QByteArray("\\sl360\\slmult1 word") << 1.0 << "line 150%";
    QTest::newRow("at least") << QByteArray("\\sl300 word") << 1.0 << "line at least 20";
    QTest::newRow("exactly") << QByteArray("\\sl-300 word") << 1.0 << "line exactly 20";
    QTest::newRow("tab stops") << QByteArray("\\tx720\\tqc\\tx1440\\tqr\\tx2160 word") << 1.0
                               << "tab 48 tab 96c tab 144r";
    // The page counts stops from the edge, the format from the start of the first line, here 48 +
    // 24 = 72 pixels. The stop at 1440 twips is 96 pixels from the edge, so 24 from the text.
    // Those at 360 and 720 twips, 24 and 48 pixels, lie before the text and are dropped.
    QTest::newRow("tab stops count from the edge, not from the indented first line")
        << QByteArray("\\li720\\fi360\\tx360\\tx1440\\tx720 word") << 1.0
        << "left 48 indent 24 tab 24";
    QTest::newRow("a hanging indent is a tab stop")
        << QByteArray("\\li720\\fi-360 word") << 1.0 << "left 48 indent -24 tab 24";
    // The first line starts at 48 - 24 = 24 pixels, so the stops at 48 and 96 become 24 and 72.
    // The page's own stop falls on the one that the hanging indent gives, and it appears only
    // once.
    QTest::newRow("a hanging indent with its own tab stop")
        << QByteArray("\\li720\\fi-360\\tx720\\tx1440 word") << 1.0
        << "left 48 indent -24 tab 24 tab 72";
    QTest::newRow("paragraph background") << QByteArray("\\cbpat2 word") << 1.0 << "bg #0000ff";
    QTest::newRow("properties carry to the next paragraph")
        << QByteArray("\\qc\\li300 x\\par word") << 1.0 << "center left 20";
    QTest::newRow("\\pard resets them")
        << QByteArray("\\qc\\li300\\tx720 x\\par\\pard word") << 1.0 << "";
    QTest::newRow("the last paragraph needs no \\par")
        << QByteArray("x\\par\\qr word") << 1.0 << "right";
}

void RichTextReaderTest::paragraphFormat() {
    QFETCH(QByteArray, body);
    QFETCH(double, scale);
    QFETCH(QString, expected);
    const rtf::RichText page = readRichText(::page(body), {.scale = scale});
    QVERIFY(page.document);
    QCOMPARE(page.warnings, QStringList());
    const auto found = find(*page.document, "word");
    QVERIFY(found);
    QCOMPARE(describe(found->block), expected);
}

void RichTextReaderTest::pictures_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QList<QSize>>("shown");
    QTest::addColumn<QColor>("color");  // of the first picture
    QTest::addColumn<QString>("warning");

    const QByteArray png = encoded(filled(40, 20, Qt::red), "PNG").toHex();
    const QByteArray jpeg = encoded(filled(40, 20, Qt::blue), "JPEG").toHex();
    // The picture has 40 by 20 pixels and states the same size, so at scale 1 it shows as it is.
    // The rows reuse the group inside other destinations to tell where pictures are shown or
    // skipped.
    const QByteArray group = "{\\pict\\pngblip\\picw40\\pich20 " + png + "}";
    // Every body stands between an a and a b. pictures() removes the picture's character and
    // checks that "ab" remains, so a picture that swallows or adds text is noticed, also when the
    // picture itself is refused.
    auto rtf = [](const QByteArray& body) -> QByteArray { return "{\\rtf1 a" + body + "b}"; };

    QTest::newRow("PNG at its own size")
        << rtf(group) << 1.0 << QList<QSize>{{40, 20}} << QColor(Qt::red) << "";
    QTest::newRow("PNG, scaled with the page")
        << rtf(group) << 2.0 << QList<QSize>{{80, 40}} << QColor(Qt::red) << "";
    QTest::newRow("JPEG") << rtf("{\\pict\\jpegblip " + jpeg + "}") << 1.0 << QList<QSize>{{40, 20}}
                          << QColor(Qt::blue) << "";
    // The wanted size wins over the picture's own: 300 / 15 = 20 and 150 / 15 = 10.
    QTest::newRow("wanted size in twips")
        << rtf("{\\pict\\pngblip\\picwgoal300\\pichgoal150 " + png + "}") << 1.0
        << QList<QSize>{{20, 10}} << QColor(Qt::red) << "";
    QTest::newRow("percent scaling")
        << rtf("{\\pict\\pngblip\\picscalex50\\picscaley200 " + png + "}") << 1.0
        << QList<QSize>{{20, 40}} << QColor(Qt::red) << "";
    // The data is cut after 31 digits, an odd number, so one byte has its first digit before the
    // line end and its second after it. The reader has to keep the half byte across the break.
    QTest::newRow("hex data split over lines, in capitals")
        << rtf("{\\pict\\pngblip\r\n" + png.left(31).toUpper() + "\r\n" + png.mid(31) + "}") << 1.0
        << QList<QSize>{{40, 20}} << QColor(Qt::red) << "";
    // The bytes are raw and may hold braces or backslashes, so their number must be exact: it is
    // counted on the decoded bytes, half as many as the hexadecimal digits.
    QTest::newRow("\\bin data") << rtf("{\\pict\\pngblip\\bin" +
                                       QByteArray::number(QByteArray::fromHex(png).size()) + " " +
                                       QByteArray::fromHex(png) + "}")
                                << 1.0 << QList<QSize>{{40, 20}} << QColor(Qt::red) << "";
    // The same picture is given twice, and only the one in \shppict may show. Reading the fallback
    // too would add a warning or a second picture.
    QTest::newRow("a word processor's picture and its fallback")
        << rtf("{\\*\\shppict" + group + "}{\\nonshppict{\\pict\\wmetafile8 0100}}") << 1.0
        << QList<QSize>{{40, 20}} << QColor(Qt::red) << "";
    // The shape's edges give the size, (1500 - 0) / 15 = 100 by (750 - 0) / 15 = 50, in place of
    // the picture's own 40 by 20.
    QTest::newRow("a shape's picture at the shape's size")
        << rtf("{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1500\\shpbottom750{\\sp{\\sn "
               "pib}{\\sv " +
               group + "}}}}")
        << 1.0 << QList<QSize>{{100, 50}} << QColor(Qt::red) << "";
    // The photo is wider than kMaxPictureSide, yet it is accepted because the page wants it at
    // 1500 by 750 twips, 100 by 50 pixels. Compare the last row, a PNG just one pixel over the
    // limit that states no wanted size and is refused.
    QTest::newRow("a photo larger than pictures may be, decoded at its shown size")
        << rtf("{\\pict\\jpegblip\\picwgoal1500\\pichgoal750 " +
               encoded(filled(rtf::kMaxPictureSide + 200, 2100, Qt::blue), "JPEG").toHex() + "}")
        << 1.0 << QList<QSize>{{100, 50}} << QColor(Qt::blue) << "";
    QTest::newRow("hidden") << rtf("{\\v" + group + "}") << 1.0 << QList<QSize>{} << QColor() << "";
    QTest::newRow("inside a skipped destination")
        << rtf("{\\*\\foo" + group + "}{\\header" + group + "}") << 1.0 << QList<QSize>{}
        << QColor() << "";
    QTest::newRow("two pictures") << rtf(group + "{\\pict\\jpegblip " + jpeg + "}") << 1.0
                                  << QList<QSize>{{40, 20}, {40, 20}} << QColor(Qt::red) << "";
    const QByteArray dib = dibOf(filled(40, 20, Qt::red));
    // The bitmap starts after 22 bytes of parameters, and the reader has to find it there. The
    // shown size comes from the wanted 900 by 450 twips, 60 by 30 pixels, and not from \picw and
    // \pich.
    QTest::newRow("a bitmap in a metafile, as WordPad writes it")
        << rtf("{\\pict\\wmetafile8\\picw1058\\pich529\\picwgoal900\\pichgoal450 " +
               metafile(0x0F43, 22, dib).toHex() + "}")
        << 1.0 << QList<QSize>{{60, 30}} << QColor(Qt::red) << "";
    // Another function number, with 20 bytes before the bitmap. No wanted size is given, so the
    // bitmap's own 40 by 20 is used.
    QTest::newRow("a bitmap in a metafile, stretched")
        << rtf("{\\pict\\wmetafile8 " + metafile(0x0B41, 20, dib).toHex() + "}") << 1.0
        << QList<QSize>{{40, 20}} << QColor(Qt::red) << "";
    QTest::newRow("a device-independent bitmap")
        << rtf("{\\pict\\dibitmap0 " + dib.toHex() + "}") << 1.0 << QList<QSize>{{40, 20}}
        << QColor(Qt::red) << "";
    // The record carries no bitmap, so there is no picture to take out. The picture is left out
    // with a warning and the text around it stays.
    QTest::newRow("a metafile that only draws")
        << rtf("{\\pict\\wmetafile8 " + metafile(0x0213, 4, QByteArray()).toHex() + "}") << 1.0
        << QList<QSize>{} << QColor() << "other than PNG";
    // 200 hexadecimal digits are the first 100 bytes, less than the metafile's own header and
    // record say they hold, so the bitmap cannot be taken from them.
    QTest::newRow("a metafile cut short")
        << rtf("{\\pict\\wmetafile8 " + metafile(0x0F43, 22, dib).toHex().left(200) + "}") << 1.0
        << QList<QSize>{} << QColor() << "other than PNG";
    QTest::newRow("other format") << rtf("{\\pict\\emfblip 0100090000}") << 1.0 << QList<QSize>{}
                                  << QColor() << "other than PNG";
    // The data is a sound PNG, but the group does not name the format, and the reader goes by the
    // control word and not by the bytes.
    QTest::newRow("no format") << rtf("{\\pict " + png + "}") << 1.0 << QList<QSize>{} << QColor()
                               << "other than PNG";
    // The eight bytes of a PNG's signature followed by two zero bytes: the start is right and
    // there is nothing to decode.
    QTest::newRow("broken data") << rtf("{\\pict\\pngblip 89504e470d0a1a0a0000}") << 1.0
                                 << QList<QSize>{} << QColor() << "could not be decoded";
    QTest::newRow("cut short") << rtf("{\\pict\\pngblip " + png.left(png.size() / 2) + "}") << 1.0
                               << QList<QSize>{} << QColor() << "could not be decoded";
    QTest::newRow("too large")
        << rtf("{\\pict\\pngblip " +
               encoded(filled(rtf::kMaxPictureSide + 1, 2, Qt::red), "PNG").toHex() + "}")
        << 1.0 << QList<QSize>{} << QColor() << "larger than";
}

void RichTextReaderTest::pictures() {
    QFETCH(QByteArray, rtf);
    QFETCH(double, scale);
    QFETCH(QList<QSize>, shown);
    QFETCH(QColor, color);
    QFETCH(QString, warning);
    const rtf::RichText page = readRichText(rtf, {.scale = scale});
    QVERIFY(page.document);
    const std::vector<Picture> pictures = picturesOf(*page.document);
    // The counts are compared first, and a failure leaves the test, so the loop below cannot index
    // past the end of the expected sizes.
    QCOMPARE(qsizetype(pictures.size()), shown.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        QCOMPARE(pictures[i].shown, shown[qsizetype(i)]);
        QVERIFY(!pictures[i].image.isNull());
    }
    if (!pictures.empty()) {
        // One pixel at the centre tells which picture it is. JPEG does not keep colours exactly,
        // hence a tolerance of 8 on red and on blue, the two colours the pictures are made of.
        const QColor seen =
            pictures.front().image.pixelColor(pictures.front().image.rect().center());
        QVERIFY2(qAbs(seen.red() - color.red()) < 8 && qAbs(seen.blue() - color.blue()) < 8,
                 qPrintable(seen.name()));
    }
    // The text around a picture is kept, the picture standing where it was.
    QCOMPARE(textOf(*page.document).remove(QChar::ObjectReplacementCharacter),
             QStringLiteral("ab"));
    if (warning.isEmpty()) {
        QCOMPARE(page.warnings, QStringList());
    } else {
        QVERIFY2(page.warnings.join('|').contains(warning), qPrintable(page.warnings.join('|')));
    }
}

// Data that does not open with {\rtf gives no document at all, unlike a damaged page, which keeps
// what could be read. A warning must still say why.
void RichTextReaderTest::notRichText_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("Bonjour");
    QTest::newRow("a brace but no rtf") << QByteArray("{\\b gras}");
    QTest::newRow("HTML") << QByteArray("<html><body>x</body></html>");
    QTest::newRow("a picture") << encoded(filled(4, 4, Qt::red), "PNG");
}

void RichTextReaderTest::notRichText() {
    QFETCH(QByteArray, data);
    const rtf::RichText page = readRichText(data);
    QVERIFY(!page.document);
    QVERIFY(!page.warnings.isEmpty());
}

// The column of paragraphs holds -1 where the number of blocks is not checked. Characters are
// counted without paragraph ends, so a block that the reader splits does not change them.
void RichTextReaderTest::limits_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<qsizetype>("characters");  // without paragraph ends
    QTest::addColumn<QString>("warning");

    const qsizetype max = rtf::kMaxRichTextBytes;
    // The skipped destination alone is as long as the limit, so the page is cut inside it: the a
    // before it was read and the b after it never is.
    QTest::newRow("over-long page: read up to the limit")
        << "{\\rtf1 a{\\*\\unknown " + QByteArray(max, 'a') + "}b}" << -1 << qsizetype(1)
        << "longer than";
    // Each paragraph holds one letter, so blocks and characters are both equal to the limit. The
    // message spells the limit out, so this row changes with kMaxRichTextParagraphs.
    QTest::newRow("too many paragraphs: ends at the last one")
        << "{\\rtf1 " + repeated("a\\par ", rtf::kMaxRichTextParagraphs + 10) + "}"
        << rtf::kMaxRichTextParagraphs << qsizetype(rtf::kMaxRichTextParagraphs)
        << "first 20000 paragraphs";
    // One paragraph of 25000 letters becomes 3 blocks, with every letter kept and without a
    // warning.
    QTest::newRow("a very long paragraph is continued, whole")
        << "{\\rtf1 " + QByteArray(25000, 'a') + "}" << 3 << qsizetype(25000) << "";
    QTest::newRow("many format changes")
        << "{\\rtf1 " + repeated("\\b a\\b0 b", 50000) + "}" << -1 << qsizetype(100000) << "";
}

void RichTextReaderTest::limits() {
    QFETCH(QByteArray, rtf);
    QFETCH(int, paragraphs);
    QFETCH(qsizetype, characters);
    QFETCH(QString, warning);
    const rtf::RichText page = readRichText(rtf);
    QVERIFY(page.document);
    if (paragraphs >= 0)
        QCOMPARE(page.document->blockCount(), paragraphs);
    QCOMPARE(textOf(*page.document).remove(QLatin1Char('\n')).size(), characters);
    if (warning.isEmpty()) {
        QCOMPARE(page.warnings, QStringList());
    } else {
        QVERIFY2(page.warnings.join('|').contains(warning), qPrintable(page.warnings.join('|')));
    }
}

namespace {

// A table in a few words: its rows split by " / ", cells by " | ", each cell's text and, when
// it spans more than one row or column, "[rows×columns]"; a cell merged into another is left out.
QString describeTable(QTextTable* table) {
    // The grid is walked by position rather than by cell, since rows can have different numbers of
    // cells once some are merged.
    QStringList rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // For a position covered by a merged cell, cellAt() gives the cell that covers it,
            // whose own row and column are those of its first position. Skipping where they differ
            // lists each cell once: with "A[1×2] | B" the position at column 1 is passed over.
            if (cell.row() != r || cell.column() != c)
                continue;
            // The selection runs from the cell's first to its last position, so it takes in all
            // its paragraphs. Their separators become "/", and a nested table inside shows as its
            // boundary characters around the text of its cells.
            QTextCursor text(table->document());
            text.setPosition(cell.firstPosition());
            text.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
            QString shown = text.selectedText();
            shown.replace(QChar::ParagraphSeparator, QLatin1Char('/'));
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                shown += QStringLiteral("[%1×%2]").arg(cell.rowSpan()).arg(cell.columnSpan());
            cells << shown;
        }
        rows << cells.join(" | ");
    }
    return rows.join(" / ");
}

std::vector<QTextTable*> tablesOf(QTextDocument& document) {
    std::vector<QTextTable*> tables;
    // currentTable() gives the innermost table around a block, so a nested table is found through
    // its own blocks and listed as a table of its own. Each is added when its first block is met,
    // once only. The pointers belong to the document and must not outlive it.
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        if (auto* table = QTextCursor(b).currentTable())
            if (std::find(tables.begin(), tables.end(), table) == tables.end())
                tables.push_back(table);
    return tables;
}

}  // namespace

void RichTextReaderTest::tables_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("tables");  // each described, in the order they start
    QTest::addColumn<QString>("after");       // the text of the last paragraph, out of tables

    // A row's definition comes before its cells: \cellx gives the right edge of each cell, so here
    // are two columns of 2000 twips each.
    const QByteArray row2 = "\\trowd\\cellx2000\\cellx4000 ";
    QTest::newRow("two rows of two cells") << row2 + "\\pard\\intbl A\\cell B\\cell\\row " + row2 +
                                                  "\\pard\\intbl C\\cell D\\cell\\row\\pard Fin."
                                           << QStringList{"A | B / C | D"} << "Fin.";
    QTest::newRow("paragraphs in a cell")
        << row2 + "\\pard\\intbl A\\par A2\\cell B\\cell\\row\\pard Fin." << QStringList{"A/A2 | B"}
        << "Fin.";
    // \clmgf starts a merged cell and \clmrg continues it. The continued cell still has its own
    // empty \cell in the text, which must be consumed, or B would land in the wrong column.
    QTest::newRow("cells merged across")
        << QByteArray(
               "\\trowd\\clmgf\\cellx2000\\clmrg\\cellx4000\\cellx6000\\pard\\intbl A\\cell\\cell "
               "B\\cell\\row\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl 1\\cell 2\\cell "
               "3\\cell\\row\\pard Fin.")
        << QStringList{"A[1×2] | B / 1 | 2 | 3"} << "Fin.";
    QTest::newRow("cells merged down")
        << QByteArray(
               "\\trowd\\clvmgf\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row"
               "\\trowd\\clvmrg\\cellx2000\\cellx4000\\pard\\intbl\\cell C\\cell\\row\\pard Fin.")
        << QStringList{"A[2×1] | B / C"} << "Fin.";
    // Each row repeats \clvmrg for the same column, so the span must grow row by row, and stop at
    // the fourth row, which does not have it.
    QTest::newRow("cells merged down over three rows")
        << QByteArray(
               "\\trowd\\clvmgf\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row"
               "\\trowd\\clvmrg\\cellx2000\\cellx4000\\pard\\intbl\\cell C\\cell\\row"
               "\\trowd\\clvmrg\\cellx2000\\cellx4000\\pard\\intbl\\cell D\\cell\\row"
               "\\trowd\\cellx2000\\cellx4000\\pard\\intbl E\\cell F\\cell\\row\\pard Fin.")
        << QStringList{"A[3×1] | B / C / D / E | F"} << "Fin.";
    // Columns come from the edges of all rows together: 2000, 4000 and 6000. The second row's
    // first cell ends at 4000, so it covers two of them, and C ends at 6000 in the third.
    QTest::newRow("a wide cell spans the columns it covers")
        << QByteArray(
               "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl 1\\cell 2\\cell 3\\cell\\row"
               "\\trowd\\cellx4000\\cellx6000\\pard\\intbl AB\\cell C\\cell\\row\\pard Fin.")
        << QStringList{"1 | 2 | 3 / AB[1×2] | C"} << "Fin.";
    // The nested row's definition follows its cells, so the reader has to hold x and y until
    // \nestrow. The \nonesttables group is a fallback for readers without nested tables and must
    // add no paragraph. The outer table comes first in the list, and its second cell shows the
    // nested one between boundary characters.
    QTest::newRow("a table nested in a cell, its properties after its cells")
        << QByteArray(
               "\\trowd\\cellx4000\\cellx8000\\pard\\intbl A\\cell\\pard\\intbl\\itap2 x\\nestcell "
               "y\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\cellx4000\\nestrow}"
               "{\\nonesttables\\par}\\pard\\intbl\\cell\\row\\pard Fin.")
        << QStringList{"A | \uFDD0x\uFDD0y\uFDD1", "x | y"} << "Fin.";
    QTest::newRow("text among a nested table's properties is shown")
        << QByteArray(
               "\\trowd\\cellx4000\\pard\\intbl\\itap2 x\\nestcell{\\*\\nesttableprops\\trowd"
               "\\cellx2000 Jean Dupont\\nestrow}\\pard\\intbl\\cell\\row\\pard Fin.")
        << QStringList{"\uFDD0x Jean Dupont\uFDD1", "x Jean Dupont[1×2]"} << "Fin.";
    // The second cell has no \cell and the row no \row, yet both cells are kept. The paragraph
    // after the table is empty.
    QTest::newRow("a page ending inside a row keeps what it has")
        << row2 + "\\pard\\intbl A\\cell B" << QStringList{"A | B"} << "";
}

void RichTextReaderTest::tables() {
    QFETCH(QByteArray, body);
    QFETCH(QStringList, tables);
    QFETCH(QString, after);
    const rtf::RichText page = readRichText(::page(body));
    QVERIFY(page.document);
    QStringList found;
    for (QTextTable* table : tablesOf(*page.document))
        found << describeTable(table);
    QCOMPARE(found, tables);
    // The text after the table must have left it: a missing reset would put "Fin." in the last
    // cell, where this block would have a current table.
    const QTextBlock last = page.document->lastBlock();
    QVERIFY(!QTextCursor(last).currentTable());
    QCOMPARE(last.text(), after);
}

void RichTextReaderTest::tableLooks() {
    // A shaded header cell with white text and a rule under it, a plain cell whose white text
    // would vanish, columns as wide as the page says, padding from the gap between cells.
    const QByteArray rtf =
        "{\\rtf1{\\colortbl;\\red255\\green255\\blue255;\\red0\\green0\\blue128;}"
        "\\trowd\\trgaph108\\clcbpat2\\clbrdrb\\brdrs\\brdrw30\\cellx3000\\cellx4500"
        "\\pard\\intbl{\\cf1 Titre}\\cell{\\cf1 Perdu}\\cell\\row"
        "\\trowd\\trcbpat2\\clcbpat1\\cellx3000\\cellx4500\\pard\\intbl a\\cell b\\cell\\row\\pard "
        "Fin.}";
    const rtf::RichText page = readRichText(rtf);
    QVERIFY(page.document);
    const std::vector<QTextTable*> tables = tablesOf(*page.document);
    QCOMPARE(tables.size(), size_t(1));
    QTextTable* table = tables.front();
    const QTextTableCellFormat header = table->cellAt(0, 0).format().toTableCellFormat();
    QCOMPARE(header.background().color(), QColor(0, 0, 128));
    // \brdrw30 is 30 twips, so 2 pixels. The padding, from \trgaph108, is 108 / 15 = 7.2 pixels.
    QCOMPARE(header.bottomBorder(), 2.0);
    QCOMPARE(header.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    QCOMPARE(header.leftPadding(), 108 / 15.0);
    // A row shaded as a whole, as a Mac's editor shades it, shades the cells without their own.
    QCOMPARE(table->cellAt(1, 0).format().background().color(), QColor(Qt::white));
    QCOMPARE(table->cellAt(1, 1).format().background().color(), QColor(0, 0, 128));
    // A cursor reports the format of the character before it, so it is placed one past the cell's
    // first position in order to read the first letter.
    const auto charsIn = [&](int column) {
        QTextCursor at(page.document.get());
        at.setPosition(table->cellAt(0, column).firstPosition() + 1);
        return at.charFormat();
    };
    QCOMPARE(charsIn(0).foreground().color(), QColor(Qt::white));
    // The second cell has no shading, and white text on it could not be read. The reader drops
    // that colour, so the view's own is used, while the same white is kept on the dark header
    // cell.
    QVERIFY(!charsIn(1).hasProperty(QTextFormat::ForegroundBrush));
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    // \cellx gives edges and not widths: the first column is 3000 / 15 = 200 pixels and the second
    // (4500 - 3000) / 15 = 100.
    QCOMPARE(widths[0], QTextLength(QTextLength::FixedLength, 200));
    QCOMPARE(widths[1], QTextLength(QTextLength::FixedLength, 100));
}

void RichTextReaderTest::fieldsAndDestinations_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a link's text, its result written with a star")
        << QByteArray(
               "Voir {\\field{\\*\\fldinst HYPERLINK \"https://exemple.fr\"}{\\*\\fldrslt le "
               "site de la classe}} pour la suite.")
        << "Voir le site de la classe pour la suite.";
    QTest::newRow("a link's text, its result without a star")
        << QByteArray("Voir {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt le site}}.")
        << "Voir le site.";
    // The group holds a file name, its size and a line end, and after it comes a mark, \'ac. None
    // of these may show, and the words on both sides must keep their single blank between them.
    QTest::newRow("a picture kept beside the page, and its mark")
        << QByteArray(
               "Avant {{\\NeXTGraphic triangle.png \\width4000 \\height3000\n}\\'ac}apr\\'e8s.")
        << "Avant après.";
    // These destinations are normally written after \*, which alone would have them skipped.
    // Without the star the reader has to know each by name, or "Microsoft Word 11;" would show in
    // the text.
    for (const char* word :
         {"generator", "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl"})
        QTest::addRow("\\%s without its star", word)
            << QByteArray("{\\") + word + " Microsoft Word 11;}Texte."
            << "Texte.";
}

void RichTextReaderTest::fieldsAndDestinations() {
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    const rtf::RichText page = readRichText(::page(body));
    QVERIFY(page.document);
    QCOMPARE(textOf(*page.document), expected);
}

// The column cut tells whether the page must be ended early. The other pages are heavy or awkward
// too but must come through without that warning, so the bound cannot be met by cutting
// everything.
void RichTextReaderTest::layoutBound_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("cut");  // the page ends early, and says so

    // Pages that froze a view in its layout for seconds to minutes.
    const QByteArray big = "{\\rtf1{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs270793 ";
    QTest::newRow("letters without a blank at the largest size")
        << big + QByteArray(60000, 'a') + "}" << true;
    QTest::newRow("words at the largest size") << big + repeated("mot ", 2000) + "}" << false;
    QTest::newRow("a page of ordinary text")
        << "{\\rtf1 " + repeated("Un mot. ", 50000) + "}" << false;
    // A column a twip wide beside three of words, where two letters make a line.
    const QByteArray words = repeated("mot ", 100) + "\\cell ";
    QTest::newRow("letters without a blank in a narrow cell")
        << "{\\rtf1\\trowd\\cellx3000\\cellx6000\\cellx9000\\cellx9001\\pard\\intbl " + words +
               words + words + QByteArray(8000, 'a') + "\\cell\\row}"
        << false;
}

void RichTextReaderTest::layoutBound() {
    QFETCH(QByteArray, rtf);
    QFETCH(bool, cut);
    // The reader is told the same width as the document is then laid out at. Its estimate of the
    // page's height holds only for that width, so the two must stay equal.
    constexpr double kWidth = 310;
    const rtf::RichText page = readRichText(rtf, {.scale = 1, .width = kWidth});
    QVERIFY(page.document);
    QCOMPARE(page.warnings.join('|').contains("laid out taller"), cut);
    // Its paragraphs stay short enough for the view to lay each out within a frame, and the
    // whole page within its bound.
    page.document->setTextWidth(kWidth);
    // No block may reach 13000 pixels, which is what obliges the reader to split a long paragraph
    // set in a large size or a narrow cell.
    for (QTextBlock b = page.document->begin(); b.isValid(); b = b.next())
        QVERIFY(page.document->documentLayout()->blockBoundingRect(b).height() < 13000);
    // The reader limits an estimated height and Qt the real one, so the laid out page may go over
    // the bound by up to half.
    QVERIFY(page.document->size().height() < 1.5 * rtf::kMaxLaidOutHeight);
}

void RichTextReaderTest::noise_data() {
    QTest::addColumn<QByteArray>("rtf");
    // Random bytes after a sound opening, with the braces that would end the page early taken
    // out in some rows, so that the noise is read all the way.
    for (quint32 seed : {1u, 2u, 3u}) {
        // The seeds are fixed, so each run reads the same bytes and a failing row can be repeated.
        QRandomGenerator random(seed);
        QByteArray bytes(256 * 1024, '\0');
        // The generator fills 32-bit numbers, so the number of elements is the number of bytes
        // divided by 4: 256 * 1024 / 4 = 65536.
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        QByteArray closed = bytes;
        // Each closing brace becomes an opening one, which keeps the length and makes the groups
        // only go deeper, so these rows also pass the nesting limit.
        closed.replace('}', '{');
        QTest::addRow("random bytes %u", seed) << "{\\rtf1 " + bytes;
        QTest::addRow("random bytes without closing braces %u", seed) << "{\\rtf1 " + closed;
    }
    // Noise made of the reader's own vocabulary.
    const QByteArray words[] = {"{",     "}",     "\\par ",    "\\u-3",      "\\uc9 ",     "\\'",
                                "\\'e9", "\\b",   "\\fs",      "\\pict",     "\\pngblip ", "\\bin",
                                "9",     "\\*",   "\\fonttbl", "\\colortbl", ";",          "\\f",
                                "\\cf",  "\\li-", "x",         "\\",         "\\~"};
    QRandomGenerator random(7);
    QByteArray vocabulary = "{\\rtf1 ";
    while (vocabulary.size() < 256 * 1024)
        vocabulary += words[random.bounded(int(std::size(words)))];
    vocabulary.replace('}', '{');
    QTest::newRow("control words at random") << vocabulary;
    // The signature makes the data pass for a PNG, and the rest is valid hexadecimal, so the noise
    // reaches the picture decoder instead of stopping at the reader's syntax.
    QTest::newRow("picture data at random")
        << "{\\rtf1 {\\pict\\pngblip 89504e470d0a1a0a" + vocabulary.toHex() + "}}";
}

// Noise has no expected text. The test asks only that the reading ends, gives a document and stays
// within the limit on paragraphs.
void RichTextReaderTest::noise() {
    QFETCH(QByteArray, rtf);
    const rtf::RichText page = readRichText(rtf);
    QVERIFY(page.document);
    QVERIFY(page.document->blockCount() <= rtf::kMaxRichTextParagraphs);
}

void RichTextReaderTest::readsNoOtherFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("figure.png");
    // The picture really exists at that path, so a reader that followed the field would find it
    // and show it. With a missing file the test would pass for the wrong reason.
    QVERIFY(filled(10, 10, Qt::green).save(path));
    // The field's result is empty, so nothing of it shows, and the object's result gives the x.
    // The four backslashes in the source are two in the page, an escaped backslash before the d.
    const QByteArray rtf = "{\\rtf1 {\\field{\\*\\fldinst INCLUDEPICTURE \"" + path.toUtf8() +
                           "\" \\\\d}{\\fldrslt}}{\\object\\objlink{\\*\\objdata 01}{\\result "
                           "x}}}";
    const rtf::RichText page = readRichText(rtf);
    QVERIFY(page.document);
    QCOMPARE(picturesOf(*page.document).size(), size_t(0));
    QCOMPARE(textOf(*page.document), QStringLiteral("x"));
    // Even asked by name, the document does not fetch a file.
    QVERIFY(
        page.document->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(path)).isNull());
    // A relative name must fail too, as the name could otherwise be looked up beside the document
    // or in the current folder.
    QVERIFY(page.document->resource(QTextDocument::ImageResource, QUrl("figure.png")).isNull());
}

// Here the pages are files, named without their folder and extension. Expected texts hold U+FFFC
// where a picture stands and U+FDD0 and U+FDD1 around cells and text boxes, which the document
// keeps as tables or frames.
void RichTextReaderTest::pagesFromWordProcessors_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("descriptions");  // one per picture, empty when it has none

    const QString o = QString(QChar::ObjectReplacementCharacter);
    QTest::newRow("TextEdit: a Western font in a Chinese page")
        << "codepage-fcharset0-in-chinese-page" << u"© 2024 中文"_s << "" << QStringList();
    QTest::newRow("Word on Japanese Windows")
        << "codepage-japanese-word" << u"“cité” café あ\n"_s << "" << QStringList();
    QTest::newRow("RichEdit: \\ansicpg1200 with its text in \\u")
        << "codepage-unicode-1200" << u"été é\n"_s << "" << QStringList();
    QTest::newRow("Mac Roman") << "codepage-mac-roman" << u"éà “”"_s << "" << QStringList();
    QTest::newRow("Mac Japanese") << "codepage-mac-japanese" << u"あい© fin"_s << ""
                                  << QStringList();
    QTest::newRow("nested table, its fallback left out")
        << "nested-table" << u"\uFDD0A \uFDD0Deep A\uFDD0Deep B\uFDD1\uFDD1after\n"_s << ""
        << QStringList();
    QTest::newRow("a floating picture at its anchor, its description after it")
        << "shape-picture" << u"avant "_s + o + u" après\n"_s << ""
        << QStringList{"Un rectangle rouge"};
    QTest::newRow("a shape without picture: its result shows")
        << "shape-picture-fallback" << u"a"_s + o + u"b\n"_s << "" << QStringList{""};
    QTest::newRow("shapes: the picture, not the fill nor the result")
        << "shape-two-pictures" << o + o + u"fin\n"_s << "" << QStringList{"", ""};
    QTest::newRow("a text box, once, in its frame")
        << "shape-text-box" << u"\uFDD0Dans la boîte\uFDD1fin\n"_s << "" << QStringList();
    QTest::newRow("a picture's description") << "picture-description" << o + u"\n"_s << ""
                                             << QStringList{u"Triangle ABC et ses médiatrices"_s};
    QTest::newRow("Word 6 bullets")
        << "old-list-bullets" << u"•\tun\n•\tdeux\nfin\n"_s << "" << QStringList();
    QTest::newRow("Word 6 numbers")
        << "old-list-numbers" << u"1.\tun\n2.\tdeux\nsuite\n3.\ttrois\ntexte\n(i)\ta\nC.\tb\n"_s
        << "" << QStringList();
    QTest::newRow("Word 6 list that writes its own bullet")
        << "old-list-with-its-text" << u"•\tun\n"_s << "" << QStringList();
    // Three sources of numbers meet in one list, and the count must run on across the items whose
    // number the page writes itself, neither starting again nor showing a number twice.
    QTest::newRow("Word 6 numbers, some written by the page")
        << "old-list-numbers-after-its-text" << u"1.\tun\n2.\tdeux\n3.\ttrois\n4.\tquatre\n"_s << ""
        << QStringList();
    QTest::newRow("Symbol and Wingdings")
        << "symbol-fonts" << u"αβγΔΓ π, •, ▪✓➢, μ\n"_s << "" << QStringList();
    QTest::newRow("footnotes at the end, headers left out")
        << "footnotes" << u"Premier1 et second2.\nFin.\n\n1 Une note.\n2 Deuxième note."_s << ""
        << QStringList();
    QTest::newRow("the page's title")
        << "title" << u"Texte\n"_s << "La page du titre" << QStringList();
}

void RichTextReaderTest::pagesFromWordProcessors() {
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(QString, title);
    QFETCH(QStringList, descriptions);
    // The macro must be a string literal, since it is joined with the rest of the path when the
    // test is compiled.
    QFile source(QStringLiteral(PASAPAS_READER_CASES "/%1.rtf").arg(file));
    QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
    const rtf::RichText page = readRichText(source.readAll());
    QVERIFY(page.document);
    QCOMPARE(page.warnings, QStringList());
    QCOMPARE(textOf(*page.document), expected);
    QCOMPARE(page.document->metaInformation(QTextDocument::DocumentTitle), title);
    QStringList found;
    // Every picture adds an entry, an empty one when it has no description, so comparing the lists
    // also checks the number of pictures and which description belongs to which.
    for (QTextBlock b = page.document->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                found << it.fragment().charFormat().stringProperty(QTextFormat::ImageAltText);
    QCOMPARE(found, descriptions);
    QCOMPARE(int(picturesOf(*page.document).size()), int(descriptions.size()));
}

// Footnotes and endnotes each in their own series, numbered as the page says, the footnotes
// first.
void RichTextReaderTest::noteSeries_data() {
    QTest::addColumn<QByteArray>("numbering");
    QTest::addColumn<QString>("expected");
    // The page has a footnote F1, an endnote E1 and a footnote F2, in this order. The marks in the
    // text are therefore 1, 1 and 2, and the notes at the end are grouped by series, not by place.
    QTest::newRow("arabic figures, each series from 1")
        << QByteArray() << u"a1 b1 c2.\n\n1F1\n2F2\n\n1E1"_s;
    // \ftnstart3 with letters starts at c, so the footnotes are c and d, while the endnotes count
    // on their own and start at i.
    QTest::newRow("roman endnotes, lettered footnotes from 3")
        << QByteArray("\\aftnnrlc\\ftnnalc\\ftnstart3") << u"ac bi cd.\n\ncF1\ndF2\n\niE1"_s;
    QTest::newRow("symbols") << QByteArray("\\ftnnchi\\aftnnruc\\aftnstart4")
                             << u"a* bIV c\u2020.\n\n*F1\n\u2020F2\n\nIVE1"_s;
    // With \fet1 both kinds share one series: the numbers run 1, 2, 3 in the order of the text,
    // and the notes are listed in that order too.
    QTest::newRow("endnotes only") << QByteArray("\\fet1") << u"a1 b2 c3.\n\n1F1\n2E1\n3F2"_s;
}

void RichTextReaderTest::noteSeries() {
    QFETCH(QByteArray, numbering);
    QFETCH(QString, expected);
    const QByteArray rtf = "{\\rtf1\\ansi" + numbering +
                           " a{\\chftn}{\\footnote{\\chftn}F1} b{\\chftn}{\\footnote\\ftnalt "
                           "{\\chftn}E1} c{\\chftn}{\\*\\footnote {\\chftn}F2}.}";
    const rtf::RichText page = readRichText(rtf);
    QVERIFY(page.document);
    QCOMPARE(textOf(*page.document), expected);
    // The paragraph that opens a series carries the property of a horizontal rule. With \fet1
    // there is a single series and so one rule, otherwise two.
    int rules = 0;
    for (QTextBlock b = page.document->begin(); b.isValid(); b = b.next())
        rules += b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    QCOMPARE(rules, numbering.contains("fet1") ? 1 : 2);
}

// A row is as tall as the page asks when its text is shorter, and as its text otherwise.
void RichTextReaderTest::rowHeights_data() {
    QTest::addColumn<QByteArray>("height");
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("most");
    // 850 / 15 is about 56.7 pixels, with 3 more allowed for what the layout adds between rows.
    // The negative value means an exact height and must give the same result here, as the text is
    // shorter.
    QTest::newRow("at least 1.5 cm") << QByteArray("\\trrh850") << 850 / 15.0 << 850 / 15.0 + 3;
    QTest::newRow("exactly 1.5 cm") << QByteArray("\\trrh-850") << 850 / 15.0 << 850 / 15.0 + 3;
    QTest::newRow("less than its text") << QByteArray("\\trrh100") << 12.0 << 30.0;
    QTest::newRow("as its text") << QByteArray() << 12.0 << 30.0;
}

void RichTextReaderTest::rowHeights() {
    QFETCH(QByteArray, height);
    QFETCH(double, least);
    QFETCH(double, most);
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times;}}\\trowd" + height +
                           "\\clpadt57\\clpadft3\\cellx2000\\pard\\intbl Haute\\cell\\row"
                           "\\trowd\\cellx2000\\pard\\intbl basse\\cell\\row\\pard Fin.}";
    const rtf::RichText page = readRichText(rtf);
    QVERIFY(page.document);
    page.document->setTextWidth(400);
    // The search takes the first match, so the two words must be found in the first and the second
    // row and nowhere before.
    const auto top = [&](const QString& text) {
        const QTextBlock block = page.document->find(text).block();
        return page.document->documentLayout()->blockBoundingRect(block).top();
    };
    // The first row's text stands under a top padding of 57 twips, 3.8 pixels, which the second
    // row does not have. Adding it to the distance between the two texts gives the distance
    // between the tops of the rows.
    const double row = top(u"basse"_s) - top(u"Haute"_s) + 57 / 15.0;
    QVERIFY2(row >= least && row <= most, qPrintable(QString::number(row)));
}

// Borders, double underlines and tab leaders, which Qt's layout does not draw, drawn over it.
void RichTextReaderTest::decorationsDrawn_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("lines");   // drawn under the word, down to the next paragraph
    QTest::addColumn<int>("leader");  // marks between the paragraph's tab and what follows

    QTest::newRow("underlined once")
        << QByteArray("{\\ul mot} suite\\par\\pard fin") << "mot" << 1 << 0;
    // The second line stands below the line's descent, as on paper: an empty line under it.
    QTest::newRow("underlined twice")
        << QByteArray("{\\uldb mot} suite\\par\\par\\pard fin") << "mot" << 2 << 0;
    // The double underline belongs to "un" alone. The column under "mot" must be empty, which
    // shows that the second line stops with its run.
    QTest::newRow("underlined twice, then not at all")
        << QByteArray("{\\uldb un \\ulnone mot} suite\\par\\pard fin") << "mot" << 0 << 0;
    QTest::newRow("a rule under a title")
        << QByteArray("\\brdrb\\brdrs\\brdrw30\\brsp40 Titre\\par\\pard fin") << "Titre" << 1 << 0;
    QTest::newRow("a double rule")
        << QByteArray("\\brdrb\\brdrdb\\brdrw15 Titre\\par\\pard fin") << "Titre" << 2 << 0;
    // Paragraphs that follow each other with the same borders make one box, so the bottom line is
    // drawn only under the last. This row and the next look at the same page from its two
    // paragraphs.
    QTest::newRow("two paragraphs in one box: no line between them")
        << QByteArray("\\box\\brdrs\\brsp20 un\\par deux\\par\\pard fin") << "un" << 0 << 0;
    QTest::newRow("the box closes under its last paragraph")
        << QByteArray("\\box\\brdrs\\brsp20 un\\par deux\\par\\pard fin") << "deux" << 1 << 0;
    QTest::newRow("a box with a line between its paragraphs")
        << QByteArray("\\box\\brdrs\\brdrbtw\\brdrs un\\par deux\\par\\pard fin") << "un" << 1 << 0;
    QTest::newRow("a rule under the page's last paragraph")
        << QByteArray("fin\\par\\brdrb\\brdrs\\brsp20 Titre\\par") << "Titre" << 1 << 0;
    QTest::newRow("each cell its own box")
        << QByteArray(
               "\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\brdrb\\brdrs\\brdrw20 gauche"
               "\\cell droite\\cell\\row\\pard fin")
        << "gauche" << 1 << 0;
    QTest::newRow("dotted leader to a stop")
        << QByteArray("\\tldot\\tx4000 Chapitre\\tab 3\\par\\pard fin") << "Chapitre" << 0 << 10;
    QTest::newRow("hyphens to a right stop")
        << QByteArray("\\tqr\\tlhyph\\tx4000 Chapitre\\tab 3\\par\\pard fin") << "Chapitre" << 0
        << 10;
    // The leader is an unbroken line, which leaderMarks() counts as one mark, whereas dots and
    // hyphens must give at least ten.
    QTest::newRow("a line to a stop")
        << QByteArray("\\tlul\\tx4000 Chapitre\\tab 3\\par\\pard fin") << "Chapitre" << 0 << 1;
    QTest::newRow("no leader") << QByteArray("\\tx4000 Chapitre\\tab 3\\par\\pard fin")
                               << "Chapitre" << 0 << 0;
    // The tab stops at 2500 twips, before the stop that has the leader, so nothing may be drawn: a
    // leader goes with the stop that the tab reaches.
    QTest::newRow("a leader on another stop than the one reached")
        << QByteArray("\\tx2500\\tldot\\tx4000 Chapitre\\tab 3\\par\\pard fin") << "Chapitre" << 0
        << 0;
}

void RichTextReaderTest::decorationsDrawn() {
    QFETCH(QByteArray, body);
    QFETCH(QString, word);
    QFETCH(int, lines);
    QFETCH(int, leader);
    const rtf::RichText page = readRichText(::page(body));
    QVERIFY(page.document);
    // 400 pixels leave room for the farthest stop of the rows, 4000 / 15 = 267 pixels, so no line
    // is broken by the view's width.
    const QImage image = painted(*page.document, 400);
    QCOMPARE(linesUnder(image, *page.document, word), lines);
    const int marks = leaderMarks(image, *page.document, word);
    // No leader must mean no mark at all, while the number of dots or hyphens depends on the font,
    // so for these the expected value is only a minimum.
    if (leader == 0)
        QCOMPARE(marks, leader);
    else
        QVERIFY2(marks >= leader, qPrintable(QString::number(marks)));
}

// An empty paragraph beside a table is as tall as it is elsewhere, though Qt lays out those
// just before and after a table inside it.
void RichTextReaderTest::emptyParagraphBesideTable_data() {
    QTest::addColumn<QByteArray>("empty");  // the page with an empty paragraph where %1 stands
    const QByteArray table = "\\trowd\\cellx2000\\pard\\intbl ";
    QTest::newRow("between two tables")
        << table + "A\\cell\\row\\pard%1" + table + "B\\cell\\row\\pard Fin.";
    QTest::newRow("after a table") << table + "A\\cell\\row\\pard%1 B\\par Fin.";
    QTest::newRow("before a table") << "A\\par%1" + table + "B\\cell\\row\\pard Fin.";
    QTest::newRow("after a table in a cell") << QByteArray(
        "\\trowd\\cellx4000\\pard\\intbl\\itap2 A\\nestcell{\\*\\nesttableprops"
        "\\trowd\\cellx2000\\nestrow}\\pard\\intbl\\itap1%1 B\\cell\\row\\pard Fin.");
}

void RichTextReaderTest::emptyParagraphBesideTable() {
    QFETCH(QByteArray, empty);
    // Lays the page out with the given text in place of %1 and measures from the paragraph A to
    // the paragraph B. The replacement works on a copy, as the same page is needed twice. Without
    // a document it returns -1, which the check that the first distance is positive refuses.
    const auto gap = [&](const QByteArray& between) {
        const rtf::RichText page = readRichText(::page(QByteArray(empty).replace("%1", between)));
        if (!page.document)
            return -1.0;
        page.document->setTextWidth(400);
        const auto top = [&](const QString& text) {
            return page.document->documentLayout()
                ->blockBoundingRect(page.document->find(text).block())
                .top();
        };
        return top(u"B"_s) - top(u"A"_s);
    };
    // The two distances differ only by the empty paragraph, so borders, paddings and the table's
    // own height cancel out in the subtraction.
    const double without = gap("");
    const double with = gap("\\par");
    QVERIFY(without > 0);
    // One line of the default size, 12 points.
    QVERIFY2(with - without >= 16 && with - without <= 24,
             qPrintable(QStringLiteral("%1 against %2").arg(with).arg(without)));
}

// A page number at a right stop of an A4 page's width stays on its line in a narrower view, at
// its right edge.
void RichTextReaderTest::rightStopBeyondTheView() {
    constexpr double kView = 340;
    // The stop is at 9062 / 15 = 604 pixels, far beyond a view of 340. The reader learns the width
    // here and has to bring the stop within it.
    const rtf::RichText page =
        readRichText(::page("\\tqr\\tldot\\tx9062 Chapitre\\tab 12\\par\\pard fin"),
                     {.scale = 1, .width = kView});
    QVERIFY(page.document);
    // Less the view's frame and a scroll bar.
    page.document->setTextWidth(kView - 20);
    const QTextBlock line = page.document->begin();
    // Asking for the rectangle makes the document lay the block out, as it does so only when
    // needed. The lines read below would otherwise not exist yet.
    QVERIFY(page.document->documentLayout()->blockBoundingRect(line).isValid());
    QCOMPARE(line.layout()->lineCount(), 1);
    // The position after the last character is the right end of the page number. It must lie
    // within the laid out width of 320 pixels and no more than 40 short of it.
    const double end = line.layout()->lineAt(0).cursorToX(int(line.text().size()));
    QVERIFY2(end > kView - 60 && end <= kView - 20, qPrintable(QString::number(end)));
}

// A cell's text stands at its top, middle or bottom, beside a taller cell.
void RichTextReaderTest::cellTextAlignment_data() {
    QTest::addColumn<QByteArray>("alignment");
    // The cell beside has three lines and this one a single line, so two lines are free: the
    // middle leaves one above the text and the bottom two.
    QTest::addColumn<double>("lines");  // below the taller cell's first line
    QTest::newRow("top") << QByteArray("\\clvertalt") << 0.0;
    QTest::newRow("as the page says nothing") << QByteArray() << 0.0;
    QTest::newRow("middle") << QByteArray("\\clvertalc") << 1.0;
    QTest::newRow("bottom") << QByteArray("\\clvertalb") << 2.0;
}

void RichTextReaderTest::cellTextAlignment() {
    QFETCH(QByteArray, alignment);
    QFETCH(double, lines);
    const rtf::RichText page = readRichText(::page(
        "\\trowd\\cellx2000" + alignment +
        "\\cellx4000\\pard\\intbl un\\par deux\\par trois\\cell court\\cell\\row\\pard Fin."));
    QVERIFY(page.document);
    page.document->setTextWidth(400);
    const auto top = [&](const QString& text) {
        return page.document->documentLayout()
            ->blockBoundingRect(page.document->find(text).block())
            .top();
    };
    // The height of a line is measured on the page itself, from the first to the second line of
    // the taller cell, so the test does not depend on the font installed.
    const double line = top(u"deux"_s) - top(u"un"_s);
    QVERIFY(line > 10);
    QVERIFY2(qAbs(top(u"court"_s) - top(u"un"_s) - lines * line) <= 2,
             qPrintable(QString::number(top(u"court"_s) - top(u"un"_s))));
}

// A paragraph's stops stay where the page puts them when the paragraph is boxed, its text
// inside the border.
void RichTextReaderTest::tabStopInABox() {
    // Gives the place of the b after the tab, counted from the edge of the document. The block's
    // left edge is added because a box moves the text inwards, and the position in the line alone
    // would hide that shift or show it twice.
    const auto afterTab = [](const QByteArray& box) {
        const rtf::RichText page = readRichText(::page(box + "\\tx2000 a\\tab b\\par\\pard fin"));
        if (!page.document)
            return -1.0;
        page.document->setTextWidth(400);
        const QTextBlock line = page.document->begin();
        const QRectF at = page.document->documentLayout()->blockBoundingRect(line);
        return at.left() + line.layout()->lineAt(0).cursorToX(int(line.text().indexOf(u'b')));
    };
    // The stop is at 2000 / 15 = 133.3 pixels. The paragraph without a box is checked on its own
    // first, so that two equal but wrong places cannot pass.
    const double plain = afterTab(QByteArray());
    QVERIFY(plain > 2000 / 15.0);
    // The places are compared as whole pixels, since the box's spacing is converted from twips and
    // can leave small fractions.
    QCOMPARE(std::lround(afterTab("\\box\\brdrs\\brsp100")), std::lround(plain));
}

// Pages that pandoc, LibreOffice and AbiWord wrote (their sources are in cases/sources), and
// pages written word for word as Word, WordPad and TextEdit write them: the paragraphs each must
// show, in their order, whole, as the program that wrote it shows them.
void RichTextReaderTest::pagesMadeByTheirPrograms_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<int>("tables");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("rules");  // above the notes: one for each series
    // What Qt's layout does not draw: paragraphs in a box or over a rule, runs underlined
    // twice, paragraphs with a tab and leaders.
    QTest::addColumn<QList<int>>("decorations");

    const QString o = QString(QChar::ObjectReplacementCharacter);
    // Three programs saved the same lesson, so its parts are shared and only what each writes
    // differently is given in its row. The 1 at the end of "longueur1" is the footnote's mark.
    const QStringList lessonLists = {
        u"Définitions"_s,
        u"Un triangle isocèle a deux côtés de même longueur1. Voir le site de la classe pour la suite."_s,
        u"Propriétés"_s};
    const QStringList items = {u"1.\tLes angles à la base sont égaux."_s,
                               u"2.\tLa médiane issue du sommet principal est aussi :"_s,
                               u"a.\tla hauteur ;"_s,
                               u"b.\tla bissectrice."_s,
                               u"3.\tL’axe de symétrie passe par le sommet principal."_s,
                               u"•\tUn triangle équilatéral est isocèle."_s,
                               u"•\tRemarque : la réciproque est fausse."_s};
    const QStringList table = {u"Tableau des cas"_s, u"Triangle"_s,          u"Côtés égaux"_s,
                               u"Angles égaux"_s,    u"rectangle isocèle"_s, u"2 (45°)"_s};
    const QString note = u"Le mot vient du grec isoskelês, « aux jambes égales »."_s;
    // LibreOffice writes its numbers after a blank.
    QStringList spaced;
    // Only the numbered items get the blank in front, and those that start with a bullet stay as
    // they are.
    for (const QString& item : items)
        spaced << (item.startsWith(u'•') ? item : u' ' + item);

    QTest::newRow("pandoc: lists, a table, a picture, a footnote")
        << "pandoc-lesson" << lessonLists + items + table + QStringList{o, u"1\u00A0"_s + note} << 1
        << 1 << 1 << QList<int>{0, 0, 0};
    QTest::newRow("LibreOffice: headings of its outline, lists, a table, a picture, a footnote")
        << "libreoffice-lesson"
        << lessonLists + spaced + table + QStringList{o, u"Le triangle ABC"_s, u"1\t"_s + note} << 1
        << 1 << 1 << QList<int>{0, 0, 0};
    QTest::newRow("AbiWord: numbers its lists leave to their definition")
        << "abiword-lesson"
        << lessonLists + items + table + QStringList{o, u"Le triangle ABC"_s, u"1 "_s + note} << 1
        << 1 << 1 << QList<int>{0, 0, 0};
    // The last mark, "ii2", is an endnote mark followed directly by a footnote mark. Each series
    // has its own rule, hence 2, with the footnotes listed before the endnotes.
    QTest::newRow("LibreOffice: endnotes numbered apart, in small roman figures")
        << "libreoffice-notes-frames"
        << QStringList{u"Un angle droit mesure 90°1. Un angle plat mesure 180°i, et le tour 360°ii2."_s,
                       u"Propriété : la somme des angles d'un triangle vaut 180°."_s,
                       u"Chapitre 1\t3"_s, u"Haute"_s, u"ligne"_s, u"basse"_s,
                       u"Dans le cadre de texte."_s,
                       u"1Le degré est la 360e partie du tour."_s, u"2Un tour complet."_s,
                       u"iDeux angles droits."_s, u"iiQuatre angles droits."_s}
        << 1 << 0 << 2 << QList<int>{1, 1, 2};
    QTest::newRow("Word: its header left out, a list, a shaded table, a picture, a footnote")
        << "word-lesson"
        << QStringList{u"Le triangle isocèle"_s,
                       u"Définition\t1"_s,
                       u"Un triangle isocèle a deux côtés de même longueur1. Son sommet principal "
                       u"est commun aux deux côtés égaux : voir le cours."_s,
                       u"•\tLes angles à la base sont égaux."_s,
                       u"•\tLa médiane issue du sommet principal est aussi une hauteur."_s,
                       u"Triangle"_s,
                       u"Côtés égaux"_s,
                       u"isocèle"_s,
                       u"2"_s,
                       o,
                       u"1 Du grec isoskelês."_s}
        << 1 << 1 << 1 << QList<int>{1, 1, 1};
    QTest::newRow("WordPad: Word 6 lists, a link, a picture in a metafile")
        << "wordpad-lesson"
        << QStringList{u"Le triangle isocèle"_s,
                       u"Un triangle isocèle a deux côtés de même longueur."_s,
                       u"•\tLes angles à la base sont égaux."_s,
                       u"•\tLa médiane issue du sommet est aussi une hauteur."_s,
                       u"1.\tOn trace la hauteur."_s,
                       u"2.\tOn compare les deux triangles."_s,
                       u"Souligné, souligné deux fois, le cours."_s,
                       o,
                       u"Fin de la leçon."_s}
        << 0 << 1 << 0 << QList<int>{0, 1, 0};
    QTest::newRow("TextEdit: paragraphs ended by a backslash, lists, symbols, a table")
        << "textedit-lesson"
        << QStringList{u"Le triangle isocèle"_s,
                       u"Un triangle isocèle a deux côtés de même longueur : voir le cours."_s,
                       u"\t1.\tLes angles à la base sont égaux."_s,
                       u"\t2.\tLa médiane issue du sommet principal est aussi une hauteur."_s,
                       u"\t•\tUn triangle équilatéral est isocèle."_s,
                       u"À retenir : ∆ABC, ∠B = ∠C."_s,
                       u"Triangle"_s,
                       u"Côtés égaux"_s,
                       u"isocèle"_s,
                       u"2"_s,
                       u"Fin de la leçon."_s}
        << 1 << 0 << 0 << QList<int>{0, 0, 0};
    // Both series use arabic figures here, so "22" at the end of the first paragraph is twice the
    // mark 2, once for each series, and the notes read 1, 2 and then 1, 2 again.
    QTest::newRow("AbiWord: endnotes numbered apart, after the footnotes")
        << "abiword-notes-frames"
        << QStringList{u"Un angle droit mesure 90°1. Un angle plat mesure 180°1, et le tour 360°22."_s,
                       u"Haute"_s, u"Dans le cadre de texte."_s,
                       u"1Le degré est la 360e partie du tour."_s, u"2Un tour complet."_s,
                       u"1Deux angles droits."_s, u"2Quatre angles droits."_s}
        << 1 << 0 << 2 << QList<int>{0, 0, 2};
}

void RichTextReaderTest::pagesMadeByTheirPrograms() {
    QFETCH(QString, file);
    QFETCH(QStringList, paragraphs);
    QFETCH(int, tables);
    QFETCH(int, pictures);
    QFETCH(int, rules);
    QFETCH(QList<int>, decorations);
    QFile source(QStringLiteral(PASAPAS_READER_CASES "/%1.rtf").arg(file));
    QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
    // The page is read at scale 1 for a view 340 pixels wide, the same width that the check on
    // table columns uses at the end.
    const rtf::RichText page = readRichText(source.readAll(), {1.0, 340, {}});
    QVERIFY(page.document);
    QCOMPARE(page.warnings, QStringList());
    QStringList shown;
    // A set, because each table is met once for every block in it. A nested table counts apart
    // from the one around it.
    QSet<QTextTable*> tablesShown;
    int rulesShown = 0;
    QList<int> decorationsShown{0, 0, 0};
    for (QTextBlock b = page.document->begin(); b.isValid(); b = b.next()) {
        shown << b.text();
        decorationsShown[0] += b.blockFormat().hasProperty(rtf::kParagraphBordersProperty);
        // Runs are counted rather than paragraphs, and a run is split where its format changes, so
        // a double underline that turns bold halfway would count as 2.
        for (auto it = b.begin(); !it.atEnd(); ++it)
            decorationsShown[1] +=
                it.fragment().charFormat().boolProperty(rtf::kDoubleUnderlineProperty);
        // A paragraph can have a stop with a leader and no tab that reaches it, and nothing would
        // be drawn. It counts only when its text also holds a tab.
        decorationsShown[2] +=
            b.blockFormat().hasProperty(rtf::kTabLeadersProperty) && b.text().contains(u'\t');
        if (QTextTable* table = QTextCursor(b).currentTable())
            tablesShown.insert(table);
        rulesShown += b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    }
    // Each search starts after the paragraph found before, which checks the order and makes
    // repeated paragraphs need as many occurrences. Other paragraphs may stand in between, such as
    // empty ones, but a listed one must match a block whole.
    qsizetype next = 0;
    for (const QString& paragraph : paragraphs) {
        const qsizetype at = shown.indexOf(paragraph, next);
        QVERIFY2(at >= 0, qPrintable(u"not shown in its place: "_s + paragraph + u"\nshown: "_s +
                                     shown.sliced(next).join(u" | "_s)));
        next = at + 1;
    }
    QCOMPARE(int(tablesShown.size()), tables);
    QCOMPARE(int(picturesOf(*page.document).size()), pictures);
    QCOMPARE(rulesShown, rules);
    QCOMPARE(decorationsShown, decorations);
    // A table wider than the view takes the view's width.
    for (QTextTable* table : std::as_const(tablesShown))
        for (const QTextLength& width : table->format().columnWidthConstraints())
            QVERIFY(width.type() != QTextLength::FixedLength || width.rawValue() < 340);
}

// Every page the fuzzer ever found a fault with, and every case above, read again: the reader
// gives a document within its limits.
void RichTextReaderTest::regressionCorpus_data() {
    QTest::addColumn<QString>("path");
    // Only the files directly in the two folders are listed, not those in folders inside them.
    // Rows carry the file's name, so a failure tells which page to open.
    for (const char* folder : {PASAPAS_READER_CASES, PASAPAS_FUZZ_CORPUS})
        for (const QFileInfo& file : QDir(QString::fromUtf8(folder)).entryInfoList(QDir::Files))
            QTest::newRow(qPrintable(file.fileName())) << file.filePath();
}

void RichTextReaderTest::regressionCorpus() {
    QFETCH(QString, path);
    QFile source(path);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const rtf::RichText page = readRichText(source.readAll());
    // Some of these files may not be rich text at all, so having no document is accepted as long
    // as a warning explains it. Reading the raw text at the end goes through the whole document
    // once.
    if (page.document) {
        QVERIFY(page.document->blockCount() <= rtf::kMaxRichTextParagraphs);
        (void)page.document->toRawText();
    } else {
        QVERIFY(!page.warnings.isEmpty());
    }
}

// The macro makes the main function with the application object that fonts and text layouts need.
// The class is declared in a source file and not in a header, so the output of moc has to be
// included after it.
QTEST_MAIN(RichTextReaderTest)
#include "tst_rtfreader.moc"
