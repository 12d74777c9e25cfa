// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/record.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <map>
#include <memory>
#include <vector>

namespace record {
namespace {

// The longest name kept in a file name, in characters: a file system refuses names beyond
// 255 bytes, and the rest of the name needs its share.
constexpr qsizetype kLongestName = 80;

QString stamp(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd-HHmm"));
}

// What a file name may hold on every file system a pupil may save to (the strictest is that of
// USB keys): no separators, none of : * ? " < > |, no control characters.
QString fileNamePart(const QString& text) {
    QString part;
    for (const QChar c : text.trimmed().left(kLongestName)) {
        static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
        part += (c.unicode() < 0x20 || c == QChar(0x7f) || kRefused.contains(c)) ? QChar(u'-') : c;
    }
    // A name may not end with a dot or a blank either.
    while (part.endsWith(u'.') || part.endsWith(u' '))
        part.chop(1);
    return part;
}

// ---- the page ----

enum class Weight { Normal, Bold };

// Lengths on the page are in millimetres; the device counts in its own dots.
class Sheet {
public:
    Sheet(QPainter& painter, double dotsPerInch, double textScale)
        : m_painter(painter), m_dots(dotsPerInch / 25.4), m_textScale(textScale) {}

    double dots(double millimetres) const { return millimetres * m_dots; }
    QRectF area(double left, double top, double width, double height) const {
        return {dots(left), dots(top), dots(width), dots(height)};
    }
    QFont font(double points, Weight weight = Weight::Normal) const {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(points * m_textScale);
        f.setBold(weight == Weight::Bold);
        return f;
    }
    // The height in millimetres that a paragraph takes in this width, drawn when asked.
    double paragraph(double left, double top, double width, const QString& text, const QFont& f,
                     bool draw, int flags = Qt::AlignLeft) {
        m_painter.setFont(f);
        const QRectF box = area(left, top, width, 1000);
        const int options = flags | Qt::TextWordWrap | Qt::AlignTop;
        const QRectF used = m_painter.boundingRect(box, options, text);
        if (draw)
            m_painter.drawText(box, options, text);
        return used.height() / m_dots;
    }
    QPainter& painter() { return m_painter; }

private:
    QPainter& m_painter;
    double m_dots;
    double m_textScale;
};

constexpr double kWidth = 180;   // 210 mm less two margins of 15 mm
constexpr double kHeight = 267;  // 297 mm less two margins of 15 mm
constexpr double kLineIndent = 8;
constexpr double kSmallestFigure = 55;
constexpr double kLargestFigure = 110;

const QColor kHeadingColour(31, 79, 160);
const QColor kRuleColour(150, 150, 150);

void rule(Sheet& sheet, double top) {
    QPainter& p = sheet.painter();
    p.setPen(QPen(kRuleColour, sheet.dots(0.3)));
    p.drawLine(QPointF(0, sheet.dots(top)), QPointF(sheet.dots(kWidth), sheet.dots(top)));
}

// A drawing scaled to fit its box, centred, inside a thin frame.
void paintDrawing(Sheet& sheet, const QRectF& box, const Drawing& drawing) {
    QPainter& p = sheet.painter();
    p.save();
    p.setPen(QPen(kRuleColour, sheet.dots(0.3)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    if (drawing.paint && drawing.size.width() > 0 && drawing.size.height() > 0) {
        const QRectF inner =
            box.adjusted(sheet.dots(1), sheet.dots(1), -sheet.dots(1), -sheet.dots(1));
        const double scale =
            std::min(inner.width() / drawing.size.width(), inner.height() / drawing.size.height());
        const QSizeF shown = drawing.size * scale;
        p.setClipRect(inner);
        p.translate(inner.left() + (inner.width() - shown.width()) / 2,
                    inner.top() + (inner.height() - shown.height()) / 2);
        p.scale(scale, scale);
        p.setClipRect(QRectF(QPointF(0, 0), drawing.size), Qt::IntersectClip);
        drawing.paint(p);
    }
    p.restore();
}

// The font made smaller, when it must, for the longest word of the text to fit the width: a long
// name without spaces cannot be wrapped, and would run past the page's edge.
QFont fittedFont(Sheet& sheet, QFont font, const QString& text, double width) {
    const QFontMetricsF metrics(font, sheet.painter().device());
    double longest = 0;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        longest = std::max(longest, metrics.horizontalAdvance(word));
    const double room = sheet.dots(width) * 0.98;
    if (longest > room)
        font.setPointSizeF(font.pointSizeF() * room / longest);
    return font;
}

// Lays the text out from the top; returns where it ends, in millimetres.
double paintText(Sheet& sheet, const Record& record, bool draw) {
    QPainter& p = sheet.painter();
    double y = 0;
    p.setPen(QColor(90, 90, 90));
    sheet.paragraph(0, y, kWidth, QStringLiteral("Pas à pas"), sheet.font(9), draw);
    y += sheet.paragraph(0, y, kWidth, dateText(record.made), sheet.font(9), draw, Qt::AlignRight);
    y += 2;
    p.setPen(Qt::black);
    y += sheet.paragraph(0, y, kWidth, record.example.title, sheet.font(16, Weight::Bold), draw);
    y += 2;
    const QString name = QStringLiteral("Nom : ") + record.pupil;
    const QFont nameFont = fittedFont(sheet, sheet.font(11), name, kWidth);
    const double nameHeight = sheet.paragraph(0, y, kWidth, name, nameFont, draw);
    if (draw && record.pupil.trimmed().isEmpty()) {
        // A line to write the name on by hand.
        p.setFont(nameFont);
        const double after = QFontMetricsF(p.font(), p.device()).horizontalAdvance(name);
        p.setPen(QPen(kRuleColour, sheet.dots(0.3)));
        p.drawLine(QPointF(after + sheet.dots(1), sheet.dots(y + nameHeight - 1)),
                   QPointF(sheet.dots(90), sheet.dots(y + nameHeight - 1)));
        p.setPen(Qt::black);
    }
    y += nameHeight + 2;
    if (draw)
        rule(sheet, y);
    y += 3;

    p.setPen(kHeadingColour);
    y += sheet.paragraph(0, y, kWidth, QStringLiteral("ÉNONCÉ"), sheet.font(10, Weight::Bold),
                         draw) +
         1;
    p.setPen(Qt::black);
    y += sheet.paragraph(0, y, kWidth, paperText(record.statement), sheet.font(10.5), draw) + 3;

    p.setPen(kHeadingColour);
    y += sheet.paragraph(0, y, kWidth, QStringLiteral("DÉMONSTRATION"),
                         sheet.font(10, Weight::Bold), draw) +
         1;
    p.setPen(Qt::black);
    for (qsizetype i = 0; i < record.proofLines.size(); ++i) {
        sheet.paragraph(0, y, kLineIndent, QString::number(i + 1) + u'.', sheet.font(10.5), draw);
        y += sheet.paragraph(kLineIndent, y, kWidth - kLineIndent, paperText(record.proofLines[i]),
                             sheet.font(10.5), draw) +
             1;
    }
    y += 2;
    const QString result = QStringLiteral("Note : ") + markText(record.mark) +
                           QStringLiteral(", en ") + verificationsText(record.verifications);
    y += sheet.paragraph(0, y, kWidth, result, sheet.font(12, Weight::Bold), draw) + 2;
    if (draw)
        rule(sheet, y);
    return y + 3;
}

constexpr double kHeadingHeight = 6;
constexpr double kDrawingGap = 4;
// The diagram's texts were set for the screen at 9.6 points over its 633 pixels: at 140 mm wide
// or more they read at 8 points or more.
constexpr double kNarrowestDiagram = 140;

// The height of a drawing's box at this width, in the drawing's own proportions.
double boxHeight(const Drawing& drawing, double width) {
    const QSizeF size = drawing.size;
    if (size.width() <= 0 || size.height() <= 0)
        return width / 2;
    return width * size.height() / size.width() + 2;
}

// The room a completed diagram takes under the figure, in millimetres, at its narrowest.
double diagramRoom(const Record& record) {
    if (!record.diagram)
        return 0;
    return kHeadingHeight + boxHeight(*record.diagram, kNarrowestDiagram) + kDrawingGap;
}

void heading(Sheet& sheet, double top, const QString& text) {
    sheet.painter().setPen(kHeadingColour);
    sheet.paragraph(0, top, kWidth, text, sheet.font(10, Weight::Bold), true);
}

// The figure over the page's width, then the diagram under it as wide as the page lets it be.
void paintDrawings(Sheet& sheet, const Record& record, double top) {
    const double room = kHeight - top;
    double diagramWidth = kWidth;
    double diagramHeight = 0;
    if (record.diagram) {
        const double figureNeeds =
            record.figure ? kHeadingHeight + kSmallestFigure + kDrawingGap : 0;
        const double spare = room - figureNeeds - kHeadingHeight;
        diagramHeight = boxHeight(*record.diagram, kWidth);
        if (diagramHeight > spare) {
            diagramWidth = std::clamp(kWidth * spare / diagramHeight, kNarrowestDiagram, kWidth);
            diagramHeight = boxHeight(*record.diagram, diagramWidth);
        }
    }
    double y = top;
    if (record.figure) {
        const double left =
            room - (record.diagram ? kHeadingHeight + diagramHeight + kDrawingGap : 0);
        const double height =
            std::min({kLargestFigure, left - kHeadingHeight, boxHeight(*record.figure, kWidth)});
        heading(sheet, y, QStringLiteral("FIGURE"));
        paintDrawing(sheet, sheet.area(0, y + kHeadingHeight, kWidth, height), *record.figure);
        y += kHeadingHeight + height + kDrawingGap;
    }
    if (record.diagram) {
        heading(sheet, y, QStringLiteral("SCHÉMA DE LA DÉMONSTRATION"));
        paintDrawing(sheet, sheet.area(0, y + kHeadingHeight, diagramWidth, diagramHeight),
                     *record.diagram);
    }
}

}  // namespace

Drawing pictureDrawing(QSizeF size, std::vector<PlacedPicture> pieces) {
    auto kept = std::make_shared<const std::vector<PlacedPicture>>(std::move(pieces));
    return {size, [kept](QPainter& painter) {
                for (const PlacedPicture& piece : *kept) {
                    painter.save();
                    painter.translate(piece.at);
                    // A picture plays itself at the resolution of the device it is played on,
                    // and the painter is already scaled to its place on the page.
                    painter.scale(
                        double(piece.picture.logicalDpiX()) / painter.device()->logicalDpiX(),
                        double(piece.picture.logicalDpiY()) / painter.device()->logicalDpiY());
                    painter.drawPicture(0, 0, piece.picture);
                    painter.restore();
                }
            }};
}

QString markText(int mark) {
    return QStringLiteral("%1 sur 20").arg(mark);
}

QString verificationsText(int count) {
    return count == 1 ? QStringLiteral("1 vérification")
                      : QStringLiteral("%1 vérifications").arg(count);
}

QString dateText(const QDateTime& when) {
    return QLocale(QLocale::French, QLocale::France)
        .toString(when, QStringLiteral("d MMMM yyyy 'à' HH:mm"));
}

QString paperText(const QString& stored) {
    QString text = stored;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
    return text.replace(kBlanks, QStringLiteral(" ")).trimmed();
}

QString recordFileName(const QString& exampleId, const QString& pupil, const QDateTime& when) {
    const QString name = fileNamePart(pupil);
    return QStringLiteral("pasapas-%1-").arg(fileNamePart(exampleId)) +
           (name.isEmpty() ? QString() : name + u'-') + stamp(when) + QStringLiteral(".pdf");
}

QString pageFileName(const QString& exampleId, const QDateTime& when) {
    return QStringLiteral("pasapas-%1-mise-au-point-").arg(fileNamePart(exampleId)) + stamp(when) +
           QStringLiteral(".pdf");
}

QPageLayout a4Layout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

void setUpA4(QPagedPaintDevice& device) {
    device.setPageLayout(a4Layout());
}

void paintRecord(QPagedPaintDevice& device, const Record& record) {
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    const double dpi = device.logicalDpiY();
    // The text takes what it needs; a long proof makes it smaller rather than the figure tiny.
    double textScale = 1.0;
    double textEnd = 0;
    for (;;) {
        Sheet measure(painter, dpi, textScale);
        textEnd = paintText(measure, record, false);
        if (kHeight - textEnd >= kSmallestFigure + kHeadingHeight + diagramRoom(record) ||
            textScale <= 0.6)
            break;
        textScale -= 0.05;
    }
    Sheet sheet(painter, dpi, textScale);
    paintText(sheet, record, true);
    paintDrawings(sheet, record, textEnd);
}

}  // namespace record
