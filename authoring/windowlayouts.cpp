// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/windowlayouts.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "toolkit/controls.h"
#include "toolkit/layout.h"
#include "toolkit/units.h"

namespace authoring {
namespace {

// Turns an authored example into the stored JSON of its seven windows, with the hints, the links
// and a finding for each thing that does not fit. Texts are measured first in their stored font,
// because box sizes decide the rows, the rows decide the diagram's tree, and the tree's width
// decides where the offered texts start. The diagram and the proof each number their Text5
// controls in one running sequence; answer keys, hints and links refer to those numbers, so
// indices are given before the keys are written. A layout that does not fit still yields its
// windows beside the finding.
constexpr double kTwips = toolkit::kTwipsPerDesignPixel;
// A text box's frame (two pixels in the style), its document's margin and the caret's width take
// this much of its width, and the frame and margins this much of its height, in design pixels; one
// pixel more each way for the rounding of twips to the screen.
constexpr double kBoxChromeWidth = 8;
constexpr double kBoxChromeHeight = 7;

// The look of the six: sizes on a grid of 12 twips, colours as stored.
constexpr const char* kDiagramGround = "&H00C0C0FF&";
constexpr const char* kPen = "&H0000FFFF&";
constexpr const char* kBlack = "&H00000000&";
constexpr const char* kGiven = "&H0000FF00&";
constexpr const char* kConclusion = "&H000080FF&";
constexpr const char* kOffered = "&H00E0E0E0&";
constexpr const char* kWhite = "&H00FFFFFF&";
const QString kGivenNote =
    QStringLiteral("Hypothèse : ensemble des renseignements donnés dans l'énoncé");
const QString kConclusionNote = QStringLiteral("Conclusion : ce qu'il fallait démontrer");
const QString kPropertyNote = QStringLiteral("Propriété déjà établie en cours");

constexpr double kClientWidth = 9504;
// The rightmost place where the offered texts may start, not a fixed column: layOutWindows moves
// them further left when the diagram is narrow enough.
constexpr double kSourceLeft = 6000;
constexpr double kSourceTop = 2520;
constexpr double kDiagramMessageTop = 6120;
// Both message tops serve twice: as the place of the message line and as the limit that the rows
// or boxes above it are checked against. Moving one changes which examples are reported as too
// large.
constexpr double kProofMessageTop = 6000;
constexpr double kStatementWidth = 4692;
constexpr double kArrowWidth = 132;
constexpr double kPropertyBoxWidth = 372, kPropertyBoxHeight = 252;
// From a row's bottom to the next row's top, as in the six; a tall diagram has shorter arrows.
constexpr double kArrowZone = 552;
constexpr double kShortArrowZone = 468;
constexpr double kBoxGap = 240;
// The starting limit for a diagram box. The layout loop lowers it row by row, down to 852, when a
// box would pass under the companion.
constexpr double kMaxBoxWidth = 2892;

// Rounds up to the grid of 12: 100 becomes 108, while 96 stays 96. The small subtraction keeps a
// value such as 96.0000000001, left by floating-point arithmetic, from jumping to 108. Negative
// values round toward zero, so -414 becomes -408.
double gridUp(double twips) {
    return std::ceil(twips / 12.0 - 1e-9) * 12.0;
}

// Measures texts in the stored font as the text boxes lay them out, at scales 1 and 2 (the two
// are not in proportion: glyphs are rounded to whole pixels), keeping the larger need.
class Measure {
public:
    // The font at position i is the one for scale i + 1; the loops below rely on that to turn
    // screen pixels back into design pixels.
    explicit Measure(const toolkit::StoredFont& font)
        : m_fonts{toolkit::fontAtScale(font, 1), toolkit::fontAtScale(font, 2)} {}

    // Lines of text at a box width in twips, as its document wraps them.
    int lines(const QString& stored, double boxWidth) const {
        // A text may fit on one line at one scale and wrap at the other, so the larger count is
        // kept.
        int most = 0;
        for (std::size_t i = 0; i < m_fonts.size(); ++i)
            most = std::max(most, linesAt(stored, boxWidth, i));
        return most;
    }

    // The height in twips of a box of that width holding the text.
    double height(const QString& stored, double boxWidth) const {
        // Each scale's need is brought back to design pixels before the two are compared: 3 lines
        // of 31 pixels at scale 2 count as 46.5. The frame and margins are added once, after the
        // comparison, and the sum is rounded up to the grid.
        double most = 0;
        for (std::size_t i = 0; i < m_fonts.size(); ++i) {
            const double scale = double(i + 1);
            const double lineHeight = QFontMetricsF(m_fonts[i]).height();
            const double pixels = linesAt(stored, boxWidth, i) * lineHeight / scale;
            most = std::max(most, pixels);
        }
        return gridUp((most + kBoxChromeHeight) * kTwips);
    }

    // The narrowest box, up to `widest`, that holds the text in as few lines as at `widest`.
    double width(const QString& stored, double widest) const {
        double longest = 0;
        for (std::size_t i = 0; i < m_fonts.size(); ++i) {
            const QFontMetricsF metrics(m_fonts[i]);
            for (const QString& line : toolkit::displayText(stored).split(QLatin1Char('\n')))
                longest = std::max(longest, metrics.horizontalAdvance(line) / double(i + 1));
        }
        // The longest line's advance is only a first guess, since wrapping works on whole pixels
        // and may still break the line. The box therefore grows by 12 twips until the text stays
        // on one line at both scales, or until `widest` is passed. A text with a line break inside
        // it can't succeed here and goes on to the search below.
        double oneLine = std::max(gridUp((longest + kBoxChromeWidth) * kTwips), 372.0);
        while (oneLine <= widest && lines(stored, oneLine) > 1)
            oneLine += 12;
        if (oneLine <= widest)
            return oneLine;
        // For a text that needs several lines, the box is narrowed from `widest` in steps of 120
        // for as long as the line count holds, and never to less than 852. From 2892 that allows
        // at most 17 steps, which end exactly at 852. A `widest` below 972 is returned unchanged.
        const int atWidest = lines(stored, widest);
        double w = widest;
        while (w - 120 >= 852 && lines(stored, w - 120) == atWidest)
            w -= 120;
        return w;
    }

private:
    int linesAt(const QString& stored, double boxWidth, std::size_t font) const {
        const double scale = double(font + 1);
        // The box's width on that screen, in whole pixels, less its frame and margins.
        const double available = std::floor(boxWidth / kTwips * scale) - kBoxChromeWidth * scale;
        // Each paragraph is laid out by itself and the wrapped lines are added up, because
        // QTextLayout treats its text as a single paragraph.
        int count = 0;
        QString shown = toolkit::displayText(stored);
        // One final line break would otherwise split off an empty last paragraph and make the box
        // a line too tall.
        if (shown.endsWith(QLatin1Char('\n')))
            shown.chop(1);
        for (const QString& paragraph : shown.split(QLatin1Char('\n'))) {
            QTextLayout layout(paragraph, m_fonts[font]);
            QTextOption option;
            // A word longer than the box is broken inside rather than left to overflow, so very
            // narrow boxes still give a finite, larger line count.
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            while (true) {
                QTextLine line = layout.createLine();
                if (!line.isValid())
                    break;
                // A box narrower than its own frame and margins would give a zero or negative
                // width; one pixel keeps the layout defined.
                line.setLineWidth(std::max(1.0, available));
                ++count;
            }
            layout.endLayout();
        }
        return std::max(1, count);
    }

    std::array<QFont, 2> m_fonts;
};

// Used to measure the boxes whose JSON names no font. A font added to textBox's output would have
// to be matched here, or the computed sizes would no longer belong to the text shown.
const toolkit::StoredFont kBoxFont{};
// Must stay equal to the font written out in messageLine and in the study's message, since the
// study's message height is computed from it.
const toolkit::StoredFont kMessageFont{QStringLiteral("MS Sans Serif"), 9.6};

// The frame shared by the study, the diagram, the proof and the final page. The study replaces its
// fixed position by inserting "moveable" again, which overwrites the value set here.
QJsonObject window(const QString& name, const QString& caption, double width, double height) {
    return {{"name", name},       {"caption", caption}, {"left", 48},        {"top", 336},
            {"width", width},     {"height", height},   {"maximized", true}, {"moveable", false},
            {"controlBox", true}, {"minButton", true},  {"maxButton", true}};
}

QJsonObject companion(const QString& name, const QString& caption, double width, double height,
                      bool moveable) {
    return {{"name", name},
            {"caption", caption},
            {"left", 0},
            {"top", 84},
            {"width", width},
            {"height", height},
            {"backColor", kBlack},
            {"foreColor", kPen},
            {"maximized", false},
            {"moveable", moveable},
            {"style", "companion"},
            {"controlBox", false},
            {"minButton", false},
            {"maxButton", false},
            {"showInTaskbar", false},
            {"drawing", QJsonObject{{"scaleMode", 3}, {"autoRedraw", true}, {"fillColor", kPen}}}};
}

QJsonObject button(const QString& name, const QString& caption, QRectF at) {
    return {{"kind", "CommandButton"}, {"name", name},        {"left", at.left()},
            {"top", at.top()},         {"width", at.width()}, {"height", at.height()},
            {"caption", caption}};
}

// A negative index means a control that stands alone: no "index" key is written. Members of a
// control array such as Text5 pass their number, from 0 upward.
QJsonObject textBox(const QString& name, int index, QRectF at, const QString& text) {
    QJsonObject box{{"kind", "TextBox"}, {"name", name},        {"left", at.left()},
                    {"top", at.top()},   {"width", at.width()}, {"height", at.height()},
                    {"text", text}};
    if (index >= 0)
        box.insert(QStringLiteral("index"), index);
    return box;
}

// A caption is stored as a disabled text box, so it has the same frame and text handling as the
// other boxes.
QJsonObject label(const QString& name, QRectF at, const QString& text) {
    QJsonObject box = textBox(name, -1, at, text);
    box.insert(QStringLiteral("enabled"), false);
    return box;
}

// The text is left empty here, as the line receives its messages while the window is in use. Both
// callers put it at the bottom of a window whose ground it shares.
QJsonObject messageLine(QRectF at, const char* ground, const char* ink) {
    QJsonObject box = textBox(QStringLiteral("Text1"), -1, at, QString());
    box.insert(QStringLiteral("enabled"), false);
    box.insert(QStringLiteral("border"), false);
    box.insert(QStringLiteral("multiLine"), true);
    box.insert(QStringLiteral("backColor"), ground);
    box.insert(QStringLiteral("foreColor"), ink);
    box.insert(QStringLiteral("font"), QJsonObject{{"name", "MS Sans Serif"}, {"size", 9.6}});
    return box;
}

// A fixed order that is not the author's: the pupil finds the texts shuffled, and the same way at
// every run.
quint32 scramble(const QString& text) {
    // This is the FNV-1a scheme applied to whole UTF-16 units instead of bytes, with the
    // multiplication wrapping at 32 bits. It depends on the text alone, so changing a text may
    // move it among the others, and changing these numbers reorders every example.
    quint32 h = 2166136261u;
    for (const QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

template <typename T>
std::vector<T> shuffled(std::vector<T> items, const std::function<QString(const T&)>& textOf) {
    // The original order is kept in `items`, as it is needed afterwards to tell whether sorting
    // changed anything. Entries with equal hashes, equal texts among them, stay in the order they
    // came in.
    std::vector<T> result = items;
    std::stable_sort(result.begin(), result.end(), [&](const T& a, const T& b) {
        return scramble(textOf(a)) < scramble(textOf(b));
    });
    if (result.size() > 1) {
        // Sorting by hash may happen to give back the author's order, which for the proof would be
        // the answer itself. In that case the first entry goes to the end: A, B, C becomes B, C,
        // A. Lists of none or one are left as they are.
        bool same = true;
        for (std::size_t i = 0; i < result.size(); ++i)
            same = same && textOf(result[i]) == textOf(items[i]);
        if (same)
            std::rotate(result.begin(), result.begin() + 1, result.end());
    }
    return result;
}

// One appearance of a box in the diagram's drawing. A given is written where it serves, and a
// result used again further down is written again there, so that every arrow joins two rows that
// follow each other: the drawing is a tree whose root is the conclusion.
struct Occurrence {
    // Points into the example's own boxes, so an occurrence must not outlive the example it was
    // made from.
    const DiagramBox* box = nullptr;
    bool restated = false;      // written again: not a box to fill
    // Indices rather than pointers, because the vector that holds the occurrences is still growing
    // while they are recorded.
    std::vector<int> premises;  // occurrences in the row above
    int row = 0;
    double width = 0, height = 0;
    QRectF rect;
    int index = -1;  // in the Text5 array
};

// Row 0 is the conclusion's and numbers grow upward on the page. With no conclusion both members
// stay empty, and the layout must cope with zero rows.
struct DiagramDrawing {
    std::vector<Occurrence> occurrences;  // the conclusion first
    int rows = 0;
};

// Walks the `from` names outward from the conclusion. Say C comes from A and B, and A also comes
// from B: B is first placed in row 1 beside A, then appears again in row 2 above A, marked
// restated. If several boxes are of the conclusion kind, the last one is the root.
DiagramDrawing drawingOf(const AuthoredExample& example) {
    DiagramDrawing drawing;
    const DiagramBox* conclusion = nullptr;
    for (const DiagramBox& b : example.diagram.boxes)
        if (b.kind == BoxKind::Conclusion)
            conclusion = &b;
    if (!conclusion)
        return drawing;
    // Breadth first from the conclusion: a result sits in the lowest row where it is used.
    QSet<QString> placed{conclusion->name};
    Occurrence root;
    root.box = conclusion;
    drawing.occurrences.push_back(root);
    // The vector serves as its own queue: entries added below are visited later by the same loop.
    // The limit of 256 is tested between boxes, so the premises of one box are added together even
    // if they pass it.
    for (std::size_t at = 0; at < drawing.occurrences.size() && drawing.occurrences.size() < 256;
         ++at) {
        // A copy, not a reference: the push_back below may move the vector's storage while
        // `current` is still being read.
        const Occurrence current = drawing.occurrences[at];
        // Neither a given nor a restated result is followed further. A result is thus expanded
        // only at its first appearance, which also ends the walk when boxes refer to each other in
        // a circle.
        if (current.restated || current.box->kind == BoxKind::Given)
            continue;
        for (const QString& name : current.box->from) {
            const DiagramBox* premise = example.box(name);
            if (!premise)
                continue;
            Occurrence o;
            o.box = premise;
            o.row = current.row + 1;
            // Givens are exempt, so each use of a given is an ordinary box of its own. The test
            // must come before the insertion on the next line, or every result would count as
            // restated at its first appearance.
            o.restated = premise->kind != BoxKind::Given && placed.contains(name);
            placed.insert(name);
            drawing.occurrences[at].premises.push_back(int(drawing.occurrences.size()));
            drawing.occurrences.push_back(o);
        }
    }
    for (const Occurrence& o : drawing.occurrences)
        drawing.rows = std::max(drawing.rows, o.row + 1);
    return drawing;
}

struct Laid {
    QJsonArray controls;
    // The next free index of each control array. Text5 is shared by the diagram's boxes and the
    // offered texts, so both must draw from the same counter. Lines are numbered from 1, the
    // others from 0.
    int text5 = 0, text6 = 0, pictures = 0, lines = 1;
};

}  // namespace

// The seven names are given by position and must follow the order of the fields of WindowNames.
// From "exemple3" come "exemple3p", "exemple3sch", "exemple3", "exemple3s", "figure3sch",
// "figure3" and "figure3s". Any other id keeps its full text after "figure-".
WindowNames windowNames(const QString& id) {
    const QString figure = id.startsWith(QLatin1String("exemple"))
                               ? QStringLiteral("figure") + id.mid(7)
                               : QStringLiteral("figure-") + id;
    return {id + QLatin1Char('p'),    id + QStringLiteral("sch"),     id,
            id + QLatin1Char('s'),    figure + QStringLiteral("sch"), figure,
            figure + QLatin1Char('s')};
}

// The width and height repeat those given to the diagram's companion in layOutWindows. If they
// drift apart, the test that keeps boxes clear of the companion works on the wrong rectangle.
QRectF companionArea() {
    return {kCompanionLeft, kCompanionTop - toolkit::kDesignTitleBarTwips, 4632, 2412};
}

AuthoredWindows layOutWindows(const AuthoredExample& example) {
    AuthoredWindows result;
    const WindowNames names = windowNames(example.id);
    const Measure boxes(kBoxFont);
    const Measure messages(kMessageFont);
    const SourceFile& file = example.source;
    // Adds a finding at a path of the source file and lets the layout go on, so one run can report
    // several things that do not fit.
    const auto tooLarge = [&](const QString& path, const QString& what) {
        result.findings.push_back(file.at(path, what));
    };
    // The figure takes the last word of the menu entry: "Exemple 3" gives "Figure 3".
    const QString figureCaption =
        example.menu.isEmpty()
            ? QStringLiteral("Figure")
            : QStringLiteral("Figure ") + example.menu.section(QLatin1Char(' '), -1);

    // The study: the pupil's clicks draw, the message line says what was drawn.
    {
        QJsonObject w = window(names.study, example.menu, 3744, 2496);
        w.insert(QStringLiteral("moveable"), true);
        w.insert(QStringLiteral("backColor"), kBlack);
        w.insert(QStringLiteral("foreColor"), kPen);
        w.insert(QStringLiteral("drawing"), QJsonObject{{"scaleMode", 3}, {"autoRedraw", false}});
        // One message line serves every text of the study, so it is made as tall as the longest
        // needs, and 732 at least. The bottom stays at 6972 and the line grows upward: a need of
        // 1200 puts its top at 5772. The texts are measured at 8292, the width the box is given
        // below.
        double tallest = 732;
        QStringList said{example.study.start, example.study.observation};
        for (const StudyStep& s : example.study.steps)
            said.append(s.says);
        for (const QString& s : said)
            tallest = std::max(tallest, messages.height(s, 8292));
        const double bottom = 6972;
        if (tallest > 2400)
            tooLarge(example.study.written.path,
                     QStringLiteral("un message de l'étude est trop long pour sa ligne"));
        QJsonObject message =
            textBox(QStringLiteral("Text1"), -1, {0, bottom - tallest, 8292, tallest}, QString());
        message.insert(QStringLiteral("multiLine"), true);
        message.insert(QStringLiteral("backColor"), kBlack);
        message.insert(QStringLiteral("foreColor"), kPen);
        message.insert(QStringLiteral("font"),
                       QJsonObject{{"name", "MS Sans Serif"}, {"size", 9.6}});
        w.insert(QStringLiteral("controls"),
                 QJsonArray{button(QStringLiteral("Command2"), QStringLiteral("REFAIRE"),
                                   {0, 0, 1092, 372}),
                            button(QStringLiteral("Command1"), QStringLiteral("CONTINUER"),
                                   {0, 360, 1092, 372}),
                            message});
        result.windows.push_back(w);
    }

    // Computed once for both windows that show the statement, as the titles and rows beneath it
    // are placed from this height.
    const double statementHeight =
        std::max(492.0, boxes.height(example.statement, kStatementWidth));
    const auto statementBox = [&]() {
        QJsonObject s = label(QStringLiteral("Text2"), {0, 480, kStatementWidth, statementHeight},
                              example.statement);
        s.insert(QStringLiteral("multiLine"), true);
        return s;
    };
    QJsonArray hints;
    QJsonArray diagramLinks{QJsonObject{
        {"control", "Text2"}, {"lights", QJsonArray::fromStringList(example.statementShows)}}};

    // The diagram: the tree of boxes on the left, the texts offered on the right under the
    // companion, the message line at the bottom.
    {
        QJsonObject w =
            window(names.diagram, example.menu + QStringLiteral(" : schéma de la démonstration"),
                   kClientWidth, 6816);
        w.insert(QStringLiteral("backColor"), kDiagramGround);
        w.insert(QStringLiteral("foreColor"), kPen);
        Laid laid;
        laid.controls.append(
            button(QStringLiteral("Command1"), QStringLiteral("CONTINUER"), {0, 0, 1212, 492}));
        laid.controls.append(
            label(QStringLiteral("Text3"), {1800, 0, 852, 372}, QStringLiteral("ENONCE")));
        laid.controls.append(statementBox());
        // A statement of the least height, 492, leaves 348 before the title, which then stands at
        // 1320. A taller one leaves 240, to save room for the diagram.
        const double titleTop = 480 + statementHeight + (statementHeight > 492 ? 240 : 348);
        laid.controls.append(label(QStringLiteral("Text4"), {960, titleTop, 2772, 288},
                                   QStringLiteral("SCHEMA DE LA DEMONSTRATION")));

        DiagramDrawing drawing = drawingOf(example);
        // The tree's structure is fixed from here on; the loop below changes only sizes and
        // places. Nothing may be added to this vector any more, as `under` points into it.
        auto& occ = drawing.occurrences;
        // A row that would pass under the companion is laid out again with narrower boxes.
        std::vector<double> rowMax(std::size_t(drawing.rows), kMaxBoxWidth);
        double diagramBottom = 0, diagramWidth = 0, arrowZone = kArrowZone;
        // Each pass lays out the whole diagram afresh. Only rowMax carries over: narrower boxes
        // wrap into more lines, which changes row heights and so the place of every row below.
        for (int attempt = 0;; ++attempt) {
            // Sizes: a box to fill takes the size of the text that goes in it.
            std::vector<double> rowHeight(std::size_t(drawing.rows), 288);
            for (Occurrence& o : occ) {
                // Slots are measured with their real text too, although they will show a question
                // mark, so the right text fits when it is put there.
                o.width = boxes.width(o.box->text, rowMax[std::size_t(o.row)]);
                o.height = std::max(288.0, boxes.height(o.box->text, o.width));
                rowHeight[std::size_t(o.row)] = std::max(rowHeight[std::size_t(o.row)], o.height);
            }
            // Rows from the top: the conclusion's row is the lowest.
            double gap = 672;
            double height = 0;
            for (const double h : rowHeight)
                height += h;
            // The height left between the title and the message line, with 120 kept free. With the
            // title at 1320 that is 6120 - 120 - 1320 - 288 = 4392. Arrows are shortened first if
            // the rows need it, then the gap under the title shrinks from 672 to no less than 120:
            // rows and arrows of 4000 leave a gap of 392.
            const double room = kDiagramMessageTop - 120 - titleTop - 288;
            const double arrows = double(std::max(0, drawing.rows - 1));
            arrowZone = height + arrows * kArrowZone + 120 <= room ? kArrowZone : kShortArrowZone;
            height += arrowZone * arrows;
            if (gap + height > room)
                gap = std::max(120.0, room - height);
            std::vector<double> rowTop(std::size_t(drawing.rows), 0);
            double y = titleTop + 288 + gap;
            for (int r = drawing.rows - 1; r >= 0; --r) {
                rowTop[std::size_t(r)] = y;
                y += rowHeight[std::size_t(r)] + arrowZone;
            }
            // The loop adds an arrow zone after the conclusion's row as well, where no arrow
            // follows, so it is taken off again.
            diagramBottom = y - arrowZone;
            // Premises side by side over their consumer, each as close to the one before as their
            // rows allow (a box only keeps clear of the boxes of its own row), the consumer centred
            // under them. Positions within a premise's frame, then shifted into place.
            using Contour = std::map<int, std::pair<double, double>>;
            // The left edge of each box within the frame of its own subtree, not in the window.
            // `place` later adds up the frames to get window positions.
            std::vector<double> boxLeft(occ.size(), 0);
            // For each box, where the frames of its premises start within its own frame, in the
            // same order as `premises`. The two lists must keep the same length, since they are
            // read with one index.
            std::vector<std::vector<double>> frameOffsets(occ.size());
            // Returns the leftmost and rightmost edge of a subtree in each row it occupies.
            // Premises are handled before their consumer, since centring needs their final
            // offsets. Every returned frame starts at 0, which the caller relies on when it sets
            // the next subtree beside it.
            std::function<Contour(int)> contour = [&](int at) {
                Occurrence& o = occ[std::size_t(at)];
                Contour shape;
                for (const int p : o.premises) {
                    Contour c = contour(p);
                    double shift = 0;
                    if (!shape.empty()) {
                        // The shift is the smallest that clears every row the two subtrees share.
                        // It may be negative: with a first premise 600 wide and a second that
                        // starts at 1200 in its own frame, it is 600 + 240 - 1200 = -360. The
                        // second's upper rows then reach out above the first.
                        shift = -1e9;
                        for (const auto& [row, extent] : c)
                            if (const auto it = shape.find(row); it != shape.end())
                                shift = std::max(shift, it->second.second + kBoxGap - extent.first);
                        if (shift == -1e9)
                            shift = shape.begin()->second.second + kBoxGap;
                    }
                    shift = gridUp(shift);
                    frameOffsets[std::size_t(at)].push_back(shift);
                    for (const auto& [row, extent] : c) {
                        const std::pair<double, double> moved{extent.first + shift,
                                                              extent.second + shift};
                        auto [it, fresh] = shape.emplace(row, moved);
                        if (!fresh)
                            it->second = {std::min(it->second.first, moved.first),
                                          std::max(it->second.second, moved.second)};
                    }
                }
                // A box without premises starts at 0. Otherwise it is centred between its first
                // and last premises; those in the middle have no influence.
                double left = 0;
                if (!o.premises.empty()) {
                    const auto centreOf = [&](std::size_t i) {
                        const int p = o.premises[i];
                        return frameOffsets[std::size_t(at)][i] + boxLeft[std::size_t(p)] +
                               occ[std::size_t(p)].width / 2;
                    };
                    left =
                        gridUp((centreOf(0) + centreOf(o.premises.size() - 1)) / 2 - o.width / 2);
                }
                boxLeft[std::size_t(at)] = left;
                auto [it, fresh] = shape.emplace(o.row, std::pair{left, left + o.width});
                if (!fresh)
                    it->second = {std::min(it->second.first, left),
                                  std::max(it->second.second, left + o.width)};
                // The frame starts at its leftmost box.
                double least = 1e9;
                for (const auto& [row, extent] : shape)
                    least = std::min(least, extent.first);
                // A consumer wider than its premises, or a negative shift, leaves something left
                // of 0. With one premise 372 wide over a box of 1200, the box lands at 186 - 600 =
                // -414, rounded to -408; taking that away puts the box at 0 and its premise at
                // 408. Box, offsets and contour must move together, or the parent would place this
                // subtree wrongly.
                if (least != 0) {
                    boxLeft[std::size_t(at)] -= least;
                    for (double& f : frameOffsets[std::size_t(at)])
                        f -= least;
                    for (auto& [row, extent] : shape)
                        extent = {extent.first - least, extent.second - least};
                }
                return shape;
            };
            diagramWidth = 0;
            const Occurrence* under = nullptr;
            if (!occ.empty()) {
                const Contour whole = contour(0);
                for (const auto& [row, extent] : whole)
                    diagramWidth = std::max(diagramWidth, extent.second);
                // Goes down the same tree, turning positions within frames into window positions.
                // Boxes take the full height of their row, so their tops and bottoms line up and
                // the arrows between two rows have equal length.
                std::function<void(int, double)> place = [&](int at, double origin) {
                    Occurrence& o = occ[std::size_t(at)];
                    o.rect = {origin + boxLeft[std::size_t(at)], rowTop[std::size_t(o.row)],
                              o.width, rowHeight[std::size_t(o.row)]};
                    for (std::size_t i = 0; i < o.premises.size(); ++i)
                        place(o.premises[i], origin + frameOffsets[std::size_t(at)][i]);
                };
                place(0, 0);
                // Occurrences are in breadth-first order, so the box found is in the lowest row
                // that conflicts. The companion's area is widened by 60 at the left and the
                // bottom, to leave a visible space.
                for (const Occurrence& o : occ)
                    if (!under && o.rect.intersects(companionArea().adjusted(-60, 0, 0, 60)))
                        under = &o;
            }
            if (!under)
                break;
            // Gives up after nine layouts, or when the row is already at its narrowest. The last
            // layout is kept and used as it stands, with a finding.
            if (attempt == 8 || rowMax[std::size_t(under->row)] <= 852) {
                tooLarge(QStringLiteral("/schema"),
                         QStringLiteral("le haut du schéma passe sous la figure : des textes plus "
                                        "courts, ou moins de cases côte à côte"));
                break;
            }
            // The new limit holds for the whole row and starts from the width of the box in the
            // way, so that box must shrink. One of 2892 is limited to 2292, then 1692, 1092 and
            // 852.
            rowMax[std::size_t(under->row)] = std::max(852.0, under->width - 600);
        }
        // The offered texts start 360 to the right of the diagram, on the grid, within the two
        // bounds: a diagram 5200 wide asks for 5568. A diagram wider than 5640 would need a start
        // beyond kSourceLeft, which is what the check below reports.
        const double sourceLeft =
            std::clamp(gridUp(diagramWidth + 360), kCompanionLeft, kSourceLeft);
        const double sourceWidth = kClientWidth - 12 - sourceLeft;
        if (diagramWidth > kSourceLeft - 360)
            tooLarge(QStringLiteral("/schema"),
                     QStringLiteral("le schéma est trop large pour la fenêtre : moins de cases "
                                    "côte à côte, ou des textes plus courts"));
        if (diagramBottom > kDiagramMessageTop - 60)
            tooLarge(
                QStringLiteral("/schema"),
                QStringLiteral("le schéma est trop haut pour la fenêtre : il a trop de lignes"));

        // Boxes in reading order take their indices, then the offered texts.
        std::vector<int> reading(occ.size());
        std::iota(reading.begin(), reading.end(), 0);
        // Tops within a row come from the same rowTop entry and are therefore exactly equal, so
        // comparing them directly is sound. The indices then run from the top row to the
        // conclusion, left to right in each row.
        std::stable_sort(reading.begin(), reading.end(), [&](int a, int b) {
            const QRectF& ra = occ[std::size_t(a)].rect;
            const QRectF& rb = occ[std::size_t(b)].rect;
            return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
        });
        for (const int at : reading)
            occ[std::size_t(at)].index = laid.text5++;

        // What is offered: the texts of the boxes to fill, the decoys and the properties.
        struct Source {
            QString text;
            QString note;
            QStringList shows;
            double width = 0, height = 0;
            bool property = false;
            int index = -1;
        };
        std::vector<Source> statements;
        // A restated result offers no second copy of its text, since only its first appearance is
        // a slot. The decoys join before the shuffle, or they would all stand at the end.
        for (const Occurrence& o : occ)
            if (o.box->toFill && !o.restated)
                statements.push_back({o.box->text, {}, o.box->shows});
        for (const Offered& d : example.diagram.decoys)
            statements.push_back({d.text, {}, d.shows});
        statements = shuffled<Source>(statements, [](const Source& s) { return s.text; });
        std::vector<Source> properties;
        for (const Property& p : example.diagram.properties)
            properties.push_back(
                {p.text, p.note.isEmpty() ? kPropertyNote : p.note, p.shows, 0, 0, true});
        properties = shuffled<Source>(properties, [](const Source& s) { return s.text; });
        double sx = sourceLeft, sy = kSourceTop, rowBottom = kSourceTop;
        std::vector<Source> sources;
        for (Source s : statements) {
            s.width = boxes.width(s.text, sourceWidth);
            s.height = std::max(288.0, boxes.height(s.text, s.width));
            sources.push_back(s);
        }
        // Properties take the full width of the column. Each therefore gets a line to itself,
        // below the statements, as the wrapping test can't leave it beside another box.
        for (Source s : properties) {
            s.width = sourceWidth;
            s.height = boxes.height(s.text, s.width);
            sources.push_back(s);
        }
        QJsonArray sourceControls;
        double sourcesBottom = kSourceTop;
        for (Source& s : sources) {
            // Statements flow from left to right, 120 apart, and wrap when the next would pass the
            // column's edge. In a column of 3492, boxes of 1500 start at 0 and 1620; a third would
            // end at 4740 and goes to a new line, 96 below the lowest box so far. The extra 1
            // absorbs rounding.
            if (sx + s.width > sourceLeft + sourceWidth + 1) {
                sx = sourceLeft;
                sy = rowBottom + 96;
            }
            const QRectF at(sx, sy, s.width, s.height);
            rowBottom = std::max(rowBottom, at.bottom());
            sx += s.width + 120;
            s.index = laid.text5++;
            QJsonObject box = textBox(QStringLiteral("Text5"), s.index, at, s.text);
            box.insert(QStringLiteral("multiLine"), true);
            box.insert(QStringLiteral("dragMode"), 1);
            box.insert(QStringLiteral("backColor"), kOffered);
            if (!s.note.isEmpty())
                box.insert(QStringLiteral("toolTip"), s.note);
            sourceControls.append(box);
            diagramLinks.append(QJsonObject{{"control", "Text5"},
                                            {"index", s.index},
                                            {"lights", QJsonArray::fromStringList(s.shows)}});
            sourcesBottom = std::max(sourcesBottom, at.bottom());
        }
        if (sourcesBottom > kDiagramMessageTop - 60)
            tooLarge(
                QStringLiteral("/schema"),
                QStringLiteral("trop de textes proposés : ils ne tiennent pas sous la figure"));
        // After the shuffle a source no longer tells which box it came from, so it is found by its
        // text. The `property` flag keeps a statement and a property with the same wording apart.
        // The result is -1 when nothing matches.
        const auto sourceIndex = [&](const QString& text, bool property) {
            for (const Source& s : sources)
                if (s.text == text && s.property == property)
                    return s.index;
            return -1;
        };

        QJsonArray statementKey, propertyKey;
        for (const int at : reading) {
            const Occurrence& o = occ[std::size_t(at)];
            // A slot keeps the default colour even if it is the conclusion: the coloured grounds
            // and their notes belong to boxes whose text is shown.
            const bool slot = o.box->toFill && !o.restated;
            QJsonObject box = textBox(QStringLiteral("Text5"), o.index, o.rect,
                                      slot ? QStringLiteral("?\r\n") : o.box->text);
            box.insert(QStringLiteral("multiLine"), true);
            box.insert(QStringLiteral("dragMode"), 1);
            if (slot) {
                box.insert(QStringLiteral("accessibleName"), QStringLiteral("case à compléter"));
                statementKey.append(
                    QJsonObject{{"slot", o.index}, {"source", sourceIndex(o.box->text, false)}});
                if (!o.box->hint.isEmpty())
                    hints.append(QJsonObject{
                        {"control", "Text5"}, {"index", o.index}, {"hint", o.box->hint}});
            } else if (o.box->kind == BoxKind::Given) {
                box.insert(QStringLiteral("backColor"), kGiven);
                box.insert(QStringLiteral("toolTip"), kGivenNote);
            } else if (o.box->kind == BoxKind::Conclusion) {
                box.insert(QStringLiteral("backColor"), kConclusion);
                box.insert(QStringLiteral("toolTip"), kConclusionNote);
            }
            laid.controls.append(box);
            // A slot gets no link of its own: what its text lights up is linked to the offered
            // source instead.
            if (!slot)
                diagramLinks.append(
                    QJsonObject{{"control", "Text5"},
                                {"index", o.index},
                                {"lights", QJsonArray::fromStringList(o.box->shows)}});
        }
        // Arrows, bars and property boxes between each box and its premises.
        for (const int at : reading) {
            const Occurrence& o = occ[std::size_t(at)];
            if (o.premises.empty())
                continue;
            const double centre = o.rect.center().x();
            // The arrow starts 72 below the row above and ends 108 above its box, whichever zone
            // was chosen. With 552 it is 372 high and with 468 it is 288, so shortening the zone
            // shortens only the arrow.
            const double arrowTop = o.rect.top() - (arrowZone - 72);
            const double arrowHeight = arrowZone - 180;
            // Several premises are joined by a bar from the centre of the first to the centre of
            // the last, at the height where the arrow begins. A single premise needs none, as its
            // consumer is centred under it to within the grid.
            if (o.premises.size() > 1) {
                const double from = occ[std::size_t(o.premises.front())].rect.center().x();
                const double to = occ[std::size_t(o.premises.back())].rect.center().x();
                laid.controls.append(QJsonObject{{"kind", "Line"},
                                                 {"name", "Line1"},
                                                 {"index", laid.lines++},
                                                 {"x1", std::round(from)},
                                                 {"y1", arrowTop},
                                                 {"x2", std::round(to)},
                                                 {"y2", arrowTop},
                                                 {"lineWidth", 3}});
            }
            const double arrowLeft = std::round(centre - kArrowWidth / 2);
            laid.controls.append(QJsonObject{{"kind", "PictureBox"},
                                             {"name", "Picture1"},
                                             {"index", laid.pictures++},
                                             {"left", arrowLeft},
                                             {"top", arrowTop},
                                             {"width", kArrowWidth},
                                             {"height", arrowHeight},
                                             {"border", false},
                                             {"backColor", kDiagramGround},
                                             {"picture", "arrow.jpg"},
                                             {"stretch", true}});
            // A small slot is set beside the arrow, centred on its height: 60 below its top for a
            // long arrow, 18 for a short one. It is numbered in Text6, apart from the statement
            // slots, and its key entry also carries the property's label.
            if (const Property* p = example.property(o.box->property)) {
                const int index = laid.text6++;
                QJsonObject box = textBox(
                    QStringLiteral("Text6"), index,
                    {arrowLeft + 120, arrowTop + std::round((arrowHeight - kPropertyBoxHeight) / 2),
                     kPropertyBoxWidth, kPropertyBoxHeight},
                    QStringLiteral("?"));
                box.insert(QStringLiteral("border"), false);
                box.insert(QStringLiteral("dragMode"), 1);
                box.insert(QStringLiteral("backColor"), kDiagramGround);
                box.insert(QStringLiteral("accessibleName"), QStringLiteral("case de propriété"));
                laid.controls.append(box);
                propertyKey.append(QJsonObject{
                    {"slot", index}, {"source", sourceIndex(p->text, true)}, {"label", p->label}});
                if (!o.box->propertyHint.isEmpty())
                    hints.append(QJsonObject{
                        {"control", "Text6"}, {"index", index}, {"hint", o.box->propertyHint}});
            }
        }
        for (const QJsonValue& s : sourceControls)
            laid.controls.append(s);
        laid.controls.append(
            messageLine({0, kDiagramMessageTop, 8172, 732}, kDiagramGround, kBlack));
        w.insert(QStringLiteral("controls"), laid.controls);
        w.insert(QStringLiteral("answerKey"), QJsonObject{{"sources", "Text5"},
                                                          {"statements", statementKey},
                                                          {"properties", propertyKey}});
        result.windows.push_back(w);
        result.hints = QJsonObject{{"window", names.diagram}, {"hints", hints}};
    }

    // The proof: its lines on the left, its sentences shuffled on the right, row by row.
    QJsonArray proofLinks{QJsonObject{
        {"control", "Text2"}, {"lights", QJsonArray::fromStringList(example.statementShows)}}};
    {
        QJsonObject w =
            window(names.proof, example.menu + QStringLiteral(" : rédaction de la démonstration"),
                   kClientWidth, 6816);
        w.insert(QStringLiteral("backColor"), kDiagramGround);
        w.insert(QStringLiteral("foreColor"), kPen);
        QJsonArray controls{
            button(QStringLiteral("Command2"), QStringLiteral("VERIFIER"), {0, 0, 852, 492}),
            button(QStringLiteral("Command1"), QStringLiteral("CONTINUER"), {840, 0, 1092, 492}),
            label(QStringLiteral("Text3"), {3840, 0, 852, 372}, QStringLiteral("ENONCE")),
            statementBox()};
        // Keeps each sentence together with its place in the proof while they are shuffled, so the
        // key can be built from positions afterwards.
        struct Sentence {
            QString text, note;
            QStringList shows;
            int line = -1;  // its place in the proof; -1 for a decoy
        };
        std::vector<Sentence> sentences;
        for (const ProofStep& s : example.proof.steps) {
            // The size of the list before the insertion is the sentence's own line number. A step
            // with a reason fills two lines, the reason first; a step without one fills a single
            // line.
            if (!s.because.isEmpty())
                sentences.push_back({s.because, {}, s.becauseShows, int(sentences.size())});
            sentences.push_back({s.sentence, s.note, s.shows, int(sentences.size())});
        }
        // Must be read before the decoys are added: it is the number of slots on the left, while
        // `rows` below counts all the sentences on the right.
        const int lines = int(sentences.size());
        for (const Offered& d : example.proof.decoys)
            sentences.push_back({d.text, {}, d.shows, -1});
        sentences = shuffled<Sentence>(sentences, [](const Sentence& s) { return s.text; });
        const int rows = int(sentences.size());
        // The uniform height is that of the tallest sentence, decoys included, as they share the
        // rows. From a first row at 2640, seven rows of 492 advance by 480 each and reach 6000,
        // within the limit of 6012; an eighth makes every row take its own height.
        double tallest = 492;
        for (const Sentence& s : sentences)
            tallest = std::max(tallest, boxes.height(s.text, kStatementWidth));
        const double titleTop = std::max(2160.0, 480 + statementHeight + 240);
        const double firstRow = std::max(titleTop + 480, 2640.0);
        // Rows of one height, as the six have them, or each as tall as its own sentence if the
        // proof is too long for that.
        std::vector<double> rowHeights(std::size_t(rows), tallest);
        // Rows overlap by their borders, as in the six.
        if (firstRow + (tallest - 12) * rows > kProofMessageTop + 12)
            for (int r = 0; r < rows; ++r)
                rowHeights[std::size_t(r)] =
                    std::max(492.0, boxes.height(sentences[std::size_t(r)].text, kStatementWidth));
        controls.append(label(QStringLiteral("Text4"), {1440, titleTop, 1572, 372},
                              QStringLiteral("DEMONSTRATION")));
        double y = firstRow;
        QJsonArray key;
        // Indexed by line of the proof and filled as the shuffled rows are placed. Every line has
        // exactly one sentence, so no -1 remains when the key is written.
        std::vector<int> sourceOfLine(std::size_t(lines), -1);
        for (int r = 0; r < rows; ++r) {
            const double h = rowHeights[std::size_t(r)];
            // Slots fill the upper rows only. When there are decoys, the last rows have a sentence
            // on the right and nothing on the left.
            if (r < lines) {
                QJsonObject slot =
                    textBox(QStringLiteral("Text5"), r, {0, y, kStatementWidth, h}, QString());
                slot.remove(QStringLiteral("text"));
                slot.insert(QStringLiteral("multiLine"), true);
                slot.insert(QStringLiteral("dragMode"), 1);
                slot.insert(QStringLiteral("backColor"), kWhite);
                slot.insert(QStringLiteral("accessibleName"),
                            QStringLiteral("ligne %1 de la démonstration").arg(r + 1));
                controls.append(slot);
            }
            const Sentence& s = sentences[std::size_t(r)];
            // Sources follow the slots in the same array. With 3 lines, the sentence in the first
            // row has index 3; if it belongs to the proof's last line, the key pairs slot 2 with
            // source 3. As this goes by position, two sentences with the same wording keep
            // separate sources.
            const int index = lines + r;
            QJsonObject source =
                textBox(QStringLiteral("Text5"), index, {4800, y, kStatementWidth, h}, s.text);
            source.insert(QStringLiteral("multiLine"), true);
            source.insert(QStringLiteral("dragMode"), 1);
            source.insert(QStringLiteral("backColor"), kOffered);
            source.insert(QStringLiteral("tag"), QString::number(index));
            if (!s.note.isEmpty())
                source.insert(QStringLiteral("toolTip"), s.note);
            controls.append(source);
            if (s.line >= 0)
                sourceOfLine[std::size_t(s.line)] = index;
            proofLinks.append(QJsonObject{{"control", "Text5"},
                                          {"index", index},
                                          {"lights", QJsonArray::fromStringList(s.shows)}});
            // The 12 taken off is the overlap of two borders. It is also taken after the last row,
            // so `y` ends 12 above that row's bottom, which the check below has to allow for.
            y += h - 12;
        }
        if (y > kProofMessageTop + 12)
            tooLarge(QStringLiteral("/demonstration"),
                     QStringLiteral("la démonstration a trop de lignes pour la fenêtre"));
        for (int l = 0; l < lines; ++l)
            key.append(QJsonObject{{"slot", l}, {"source", sourceOfLine[std::size_t(l)]}});
        controls.append(messageLine({0, kProofMessageTop, 7572, 852}, kDiagramGround, kBlack));
        w.insert(QStringLiteral("controls"), controls);
        w.insert(QStringLiteral("proof"),
                 QJsonObject{{"slots", QJsonObject{{"array", "Text5"}, {"count", lines}}},
                             {"sourceArray", "Text5"},
                             {"answerKey", key}});
        result.windows.push_back(w);
    }

    // The wrap-up page and the companions, at the sizes of the six.
    {
        QJsonObject w = window(names.page, example.menu + QStringLiteral(" : fin"), 12000, 7536);
        w.insert(QStringLiteral("backColor"), kBlack);
        w.insert(QStringLiteral("foreColor"), kPen);
        w.insert(QStringLiteral("controls"), QJsonArray{QJsonObject{{"kind", "RichTextBox"},
                                                                    {"name", "RichTextBox1"},
                                                                    {"left", 0},
                                                                    {"top", 0},
                                                                    {"width", 4932},
                                                                    {"height", 7092},
                                                                    {"fileName", example.page}}});
        result.windows.push_back(w);
        // The companions of the diagram and the proof hold no controls. The page's is taller and
        // carries the CONTINUER button, as the page itself has only its text box.
        QJsonObject diagramFigure = companion(names.diagramFigure, figureCaption, 4632, 2412, true);
        diagramFigure.insert(QStringLiteral("controls"), QJsonArray());
        QJsonObject proofFigure = companion(names.proofFigure, figureCaption, 4632, 2412, false);
        proofFigure.insert(QStringLiteral("controls"), QJsonArray());
        QJsonObject pageFigure = companion(names.pageFigure, figureCaption, 4236, 6924, true);
        pageFigure.insert(QStringLiteral("controls"),
                          QJsonArray{button(QStringLiteral("Command1"), QStringLiteral("CONTINUER"),
                                            {3000, 6480, 1212, 372})});
        result.windows.push_back(diagramFigure);
        result.windows.push_back(proofFigure);
        result.windows.push_back(pageFigure);
    }
    // Written last, when both lists of links are complete. Each begins with the statement in
    // Text2, followed by the window's Text5 entries, whose indices have a meaning only within that
    // window.
    result.links = QJsonObject{
        {"windows", QJsonArray{QJsonObject{{"window", names.diagram}, {"texts", diagramLinks}},
                               QJsonObject{{"window", names.proof}, {"texts", proofLinks}}}}};
    return result;
}

}  // namespace authoring
