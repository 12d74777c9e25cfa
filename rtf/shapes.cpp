// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader keeps aside (a title, a shape's property, a list's text), the pictures, and
// the shapes around them: a shape shows its picture or its text at its anchor.
#include <QTextFrame>
#include <QTextImageFormat>
#include <algorithm>
#include <optional>
#include <utility>

#include "rtf/readerstate.h"

namespace rtf {
namespace {

// A kept text as one line: its blanks, tabs and line ends each one blank, none at the ends; a
// no-break space stays one.
QString oneLine(const QString& text) {
    // Only the four characters tested below count as blank, so a no-break space goes through as it
    // is. For example, a tab, a blank, "a", two line ends, "b" and a blank come out as "a b": the
    // leading ones are dropped while the result is empty, and the second line end finds a blank
    // there already.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const bool blank = c == QLatin1Char(' ') || c == QLatin1Char('\t') ||
                           c == QChar::LineSeparator || c == QLatin1Char('\n');
        if (!blank)
            out.append(c);
        else if (!out.isEmpty() && !out.endsWith(QLatin1Char(' ')))
            out.append(QLatin1Char(' '));
    }
    // The loop puts no blank after another, so at most one can stand at the end and one chop is
    // enough.
    if (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}

}  // namespace

// Turns the current group into one whose text is kept for finishCapture. The two buffers belong to
// the reader and not to the group, so a capture that begins empties whatever an earlier one left;
// only one can be gathered at a time.
void Reader::capture(Captured what) {
    Group& g = group();
    g.destination = Destination::Capture;
    g.opensDestination = true;
    g.captured = what;
    m_capturedBytes.clear();
    m_capturedText.clear();
}

// Takes the group that held the capture: its captured field says where the text goes, and its
// character state gives the font for the bytes still waiting. Those bytes are decoded onto the end
// of the text first, or the last characters would be missing.
void Reader::finishCapture(const Group& closing) {
    // For the texts before and after a list's number, the list's own font wins when it is set; the
    // group's font serves otherwise.
    const std::optional<int> font =
        closing.captured == Captured::ListBefore || closing.captured == Captured::ListAfter
            ? (m_oldList.font ? m_oldList.font : closing.chars.font)
            : closing.chars.font;
    decodeBytes(m_capturedText, font, m_capturedBytes);
    m_capturedBytes.clear();
    // Taking the text out this way leaves the buffer empty for the next capture.
    const QString text = std::exchange(m_capturedText, {});
    switch (closing.captured) {
        case Captured::Title:
            // The first title that comes out with any text stays. One of nothing but blanks leaves
            // m_title empty, so a later one may still fill it.
            if (m_title.isEmpty())
                m_title = oneLine(text);
            break;
        case Captured::PropertyName:
            // The name is kept after its own group has closed, because the value comes in a later
            // group and both shapeWord and the branch below look at the name then.
            m_propertyName = text.trimmed();
            break;
        case Captured::PropertyValue:
            // This test has to come first: within picture properties shapeWord captures no value
            // but wzDescription, so the text must describe the picture. Outside them the same name
            // describes the shape, and what is left is one of the line's properties.
            if (closing.inPictureProperties)
                m_picture.description = oneLine(text);
            else if (m_propertyName == QLatin1String("wzDescription"))
                m_shapeDescription = oneLine(text);
            else
                shapeLineProperty(text.trimmed());
            break;
        case Captured::ListBefore:
            // Kept as written, without trimming, since blanks next to a list's number are part of
            // how it looks.
            m_oldList.before = text;
            break;
        case Captured::ListAfter:
            m_oldList.after = text;
            break;
        case Captured::ListLabel:
            m_listLabel = text;
            // The label keeps the character state of its group too, so it can be shown in its own
            // format and not that of the text that follows.
            m_listLabelChars = closing.chars;
            break;
    }
}

// Puts back the state a shape starts from, so that nothing of the shape before it is left. A
// property the page never names keeps the value set here: a visible line with no colour of its
// own.
void Reader::beginShape() {
    group().isShape = true;
    m_shapeShown = false;
    m_shapeDescription.clear();
    m_shapePictures.clear();
    // Edges of zero give a width and height of zero, which beginTextBox and finishPicture both
    // read as no size given.
    std::fill(std::begin(m_shapeEdges), std::end(m_shapeEdges), 0);
    m_shapeLine = true;
    m_shapeLineColor.reset();
    // The line's width is counted in 12700ths of a point: 9525 is 0.75 points, which beginTextBox
    // turns into 0.75 * 96 / 72 = 1 pixel at a scale of 1.
    m_shapeLineWidth = 9525;
}

// Reads the value by the name last kept in m_propertyName. A value that is not a whole number
// changes nothing, so the default of beginShape stands. A lineColor of 255 has only its low byte
// set and gives pure red; 16711680, which is 0xFF0000, gives pure blue.
void Reader::shapeLineProperty(const QString& value) {
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok)
        return;
    if (m_propertyName == QLatin1String("fLine")) {
        m_shapeLine = number != 0;
    } else if (m_propertyName == QLatin1String("lineColor")) {
        // Blue, green, red from the high byte down; a colour of the scheme past them.
        if (number >= 0 && number <= 0xFFFFFF)
            m_shapeLineColor =
                QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
    } else if (m_propertyName == QLatin1String("lineWidth")) {
        // Held between nothing and 20 points. The clamp is done on the 64-bit number, before it is
        // narrowed to int.
        m_shapeLineWidth = int(std::clamp<qlonglong>(number, 0, 12700 * 20));
    }
}

void Reader::beginTextBox() {
    // A text box's text stands in a frame of its own, inside its line.
    if (m_textBox || m_full || m_groups.size() < 2)
        return;
    // The paragraph around the box must be started and its waiting text written before the frame
    // goes in, or that text would land inside the box.
    beginParagraphContent();
    flushText();
    QTextFrameFormat format;
    if (m_shapeLine) {
        // From 12700ths of a point to points, then to pixels at 96 to the inch. A line of 25400 is
        // 2 points, or about 2.67 pixels at a scale of 1; a thinner line than one pixel, even one
        // of width 0, is drawn one pixel wide.
        format.setBorder(std::max(1.0, m_shapeLineWidth / 12700.0 * 96.0 / 72.0 * m_scale));
        format.setBorderBrush(m_shapeLineColor.value_or(Qt::black));
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    } else {
        format.setBorder(0);
    }
    format.setPadding(pixels(72));
    format.setTopMargin(pixels(60));
    format.setBottomMargin(pixels(60));
    // The edges must be known by now, as the frame is not resized later. A width that is not
    // positive, or that does not fit between the document's margins, is left unset and the frame
    // takes the room it has.
    const double width = pixels(m_shapeEdges[2] - m_shapeEdges[0]);
    if (width > 0 && width < m_width - 2 * m_document->documentMargin())
        format.setWidth(QTextLength(QTextLength::FixedLength, width));
    // Inserting the frame also moves the cursor into it, so the text that follows goes into the
    // box with no further step.
    m_textBox = m_cursor.insertFrame(format);
    // The number of tables open around the box. enterTableDepth adds it to the depths the box's
    // paragraphs give, and endTextBox closes tables down to it, so those around the box stay open.
    m_textBoxTables = m_tables.size();
    m_paragraphStarted = false;
}

// Does nothing when no box is open, so finishShape can call it for a shape that had no text.
// Waiting text is written and the box's own tables are closed while the cursor is still inside the
// frame.
void Reader::endTextBox() {
    if (!m_textBox)
        return;
    flushText();
    while (m_tables.size() > m_textBoxTables)
        closeTable();
    // The box's last paragraph ended with a \par, which left an empty one after it.
    QTextCursor last = m_textBox->lastCursorPosition();
    // A block of length 1 holds nothing but its own end. The box's first block is kept even when
    // empty, and an empty block in a table cell is left alone, since it is the cell's content and
    // not a leftover.
    if (last.block().length() == 1 && last.block() != m_textBox->firstCursorPosition().block() &&
        !last.currentTable())
        last.deletePreviousChar();
    // One past the frame's last position is outside it, where the text around the box continues.
    m_cursor.setPosition(m_textBox->lastPosition() + 1);
    m_textBox = nullptr;
    m_paragraphStarted = true;  // the paragraph around the box goes on
}

void Reader::shapeResult() {
    // What a shape shows to readers that do not know shapes: shown only when the shape itself
    // showed nothing.
    if (m_shapeShown) {
        // Waiting text was read before the result and still has to be shown, so it is written
        // before the group turns to skipping. m_shapeShown is set by a text box or by a picture
        // that could be decoded; after a picture that could not, the result is read as usual.
        flushText();
        group().destination = Destination::Skip;
    }
}

void Reader::shapeWord(Word word, int value) {
    Group& g = group();
    switch (word) {
        case Word::ShapeLeft:
        case Word::ShapeTop:
        case Word::ShapeRight:
        case Word::ShapeBottom:
            // The index is the word's distance from ShapeLeft, so the four words must stay
            // together in the order left, top, right, bottom: ShapeRight gives 2. Widths and
            // heights are later taken as edge 2 less edge 0 and edge 3 less edge 1.
            m_shapeEdges[int(word) - int(Word::ShapeLeft)] =
                std::clamp(value, -kMaxTwips, kMaxTwips);
            break;
        case Word::ShapePropertyName:
            m_propertyName.clear();
            capture(Captured::PropertyName);
            break;
        case Word::ShapePropertyValue:
            // The value of pib is a picture and not text. The destination set here is how
            // finishPicture learns that the picture around it belongs to a shape.
            if (m_propertyName == QLatin1String("pib") && !g.inPictureProperties) {
                g.destination = Destination::ShapePicture;
            } else if (m_propertyName == QLatin1String("wzDescription") ||
                       (!g.inPictureProperties && (m_propertyName == QLatin1String("fLine") ||
                                                   m_propertyName == QLatin1String("lineColor") ||
                                                   m_propertyName == QLatin1String("lineWidth")))) {
                // The names let through here are the ones finishCapture and shapeLineProperty can
                // use. A new property has to be added in both places, or its value is skipped here
                // or ignored there.
                capture(Captured::PropertyValue);
            } else {
                g.destination = Destination::Skip;
            }
            break;
        case Word::ShapeText:
            // The destination becomes text whether or not beginTextBox makes a frame: with a box
            // open already, the inner shape's text runs on inside that one.
            if (!g.inPictureProperties) {
                g.destination = Destination::Text;
                m_shapeShown = true;
                beginTextBox();
            }
            break;
        default:
            break;
    }
}

// Gathers what the picture's words say into m_picture, until finishPicture takes it. When several
// words name a format, the last one stands.
void Reader::pictureWord(Word word, int value) {
    PictureData& p = m_picture;
    switch (word) {
        case Word::PngBlip:
            p.format = PictureFormat::Png;
            break;
        case Word::JpegBlip:
            p.format = PictureFormat::Jpeg;
            break;
        case Word::MetafileBlip:
            p.format = PictureFormat::Metafile;
            break;
        case Word::BitmapBlip:
            p.format = PictureFormat::Bitmap;
            break;
        case Word::OtherBlip:
            p.format = PictureFormat::Other;
            break;
        case Word::PicWidthGoal:
            // Zero stands for no size given, which finishPicture tests for, so a negative value is
            // brought to zero and counts as none.
            p.widthGoal = std::clamp(value, 0, kMaxTwips);
            break;
        case Word::PicHeightGoal:
            p.heightGoal = std::clamp(value, 0, kMaxTwips);
            break;
        case Word::PicScaleX:
            // A scale of zero or less becomes 1, so the picture keeps some size.
            p.scaleX = std::clamp(value, 1, 1000);
            break;
        case Word::PicScaleY:
            p.scaleY = std::clamp(value, 1, 1000);
            break;
        default:
            break;
    }
}

void Reader::finishPicture(bool hidden) {
    // Taken out before any of the returns below, so that a picture that is not shown leaves
    // neither its data nor its description to the next one.
    PictureData picture = std::exchange(m_picture, {});
    // The picture's own group must still be the last in m_groups: the one before it is the group
    // around, so at least two are needed.
    if (hidden || m_full || m_groups.size() < 2)
        return;
    // The picture shows in the text of the group around it, or at the anchor of its shape; a
    // picture inside a destination that is not text (a skipped one) was never reached.
    const Group& around = m_groups[m_groups.size() - 2];
    const bool inShape = around.destination == Destination::ShapePicture;
    if ((around.destination != Destination::Text && !inShape) || around.chars.hidden)
        return;
    // A shape's picture is shown at the shape's size, when its picture says none of its own.
    const int shapeWidth = m_shapeEdges[2] - m_shapeEdges[0];
    const int shapeHeight = m_shapeEdges[3] - m_shapeEdges[1];
    // The shape's size is used only when both goals are missing. Edges of 1000 and 4000 twips give
    // a width of 3000; edges that are equal or the wrong way round give no size.
    if (inShape && picture.widthGoal == 0 && picture.heightGoal == 0 && shapeWidth > 0 &&
        shapeHeight > 0) {
        // Each edge may be as far out as kMaxTwips on either side, so their difference can be
        // twice that and needs its own limit.
        picture.widthGoal = std::min(shapeWidth, kMaxTwips);
        picture.heightGoal = std::min(shapeHeight, kMaxTwips);
    }
    // A picture that gives no image changes nothing in the document, and m_shapeShown stays as it
    // was, so the shape's result can still be shown in its place.
    std::optional<DecodedPicture> decoded = m_pictures.decode(picture, m_warnings);
    if (!decoded)
        return;
    beginParagraphContent();
    flushText();
    // The image in the text refers to its data by this name alone. The counter keeps the names
    // apart; a name used twice would replace the first picture's data.
    const QUrl name(QStringLiteral("rtfpicture:%1").arg(++m_pictureCount));
    m_document->addResource(QTextDocument::ImageResource, name, decoded->image);
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(decoded->shown.width());
    format.setHeight(decoded->shown.height());
    format.setProperty(kPageWidthProperty, double(decoded->shown.width()));
    format.setProperty(kPageHeightProperty, double(decoded->shown.height()));
    if (!picture.description.isEmpty())
        format.setProperty(QTextFormat::ImageAltText, picture.description);
    // The position is noted before the image goes in, so it is the place where the image's one
    // character will start. finishShape looks there for it.
    if (inShape) {
        m_shapeShown = true;
        m_shapePictures.push_back(m_cursor.position());
    }
    m_cursor.insertImage(format);
    addHeight(decoded->shown.height());
    // The image counts as one character and one run of its paragraph, and it ends any run of
    // blanks.
    ++m_paragraphChars;
    ++m_paragraphRuns;
    m_endsWithBlank = false;
}

void Reader::finishShape() {
    endTextBox();
    // A shape's description may come after its picture.
    if (!m_shapeDescription.isEmpty()) {
        for (const int position : m_shapePictures) {
            QTextCursor at(m_document.get());
            at.setPosition(position);
            // The selection covers the image's one character. A cursor reports the format of the
            // character before its position, so it has to stand after the image to read it, and
            // the anchor stays behind so that setCharFormat reaches that character.
            at.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            QTextCharFormat format = at.charFormat();
            // A picture that came with a description of its own keeps it; the shape's fills in
            // only where there is none.
            if (!format.isImageFormat() || format.hasProperty(QTextFormat::ImageAltText))
                continue;
            format.setProperty(QTextFormat::ImageAltText, m_shapeDescription);
            at.setCharFormat(format);
        }
    }
    m_shapePictures.clear();
    m_shapeDescription.clear();
}

}  // namespace rtf
