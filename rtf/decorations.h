// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRectF>
#include <QTextFormat>
#include <array>
#include <optional>

class QPainter;
class QTextBlock;
class QTextBlockFormat;
class QTextDocument;

// What a page shows that Qt's text layout does not draw: the borders of paragraphs, the second
// line under text underlined twice, and the leaders that fill a tab up to its stop. The reader
// leaves them as properties of the document's formats, which copies and pieces of the document
// keep; the page view and printing draw them over the laid-out document with paintDecorations.
namespace rtf {

enum class BorderKind { Single, Double, Dotted, Dashed, None };
enum class TabLeader { None, Dots, MiddleDots, Hyphens, Underline, ThickLine, Equals };

// A character format's: true where the text is underlined twice. Its format also asks Qt for a
// single underline, the first of the two.
inline constexpr int kDoubleUnderlineProperty = QTextFormat::UserProperty + 3;
// A block format's: the TabLeader (as an int) of each of its tabPositions(), in their order.
inline constexpr int kTabLeadersProperty = QTextFormat::UserProperty + 4;
// A block format's: its borders (paragraphBorders), its text already inside them.
inline constexpr int kParagraphBordersProperty = QTextFormat::UserProperty + 5;

// One side of a paragraph's box, in pixels of the document.
struct ParagraphBorder {
    double width = 1;
    BorderKind kind = BorderKind::Single;
    QColor color = Qt::black;
    double space = 0;  // between the line and the text
    friend bool operator==(const ParagraphBorder&, const ParagraphBorder&) = default;
};

// Top, left, bottom, right, and the line between paragraphs that share the box.
using ParagraphBorders = std::array<std::optional<ParagraphBorder>, 5>;

// The borders a block format carries; none when it has none. A paragraph that follows one with
// the same borders and margins stands in the same box, with no line between them unless the
// box has one.
ParagraphBorders paragraphBorders(const QTextBlockFormat& format);
void setParagraphBorders(QTextBlockFormat& format, const ParagraphBorders& borders);
bool sharesBoxWithPrevious(const QTextBlock& block);

// Draws, over a document laid out and drawn at the painter's origin, what its formats ask for
// and its layout leaves out, within the given rectangle of the document.
void paintDecorations(QPainter& painter, const QTextDocument& document, const QRectF& clip);

}  // namespace rtf
