// SPDX-License-Identifier: GPL-3.0-or-later
// What the six figures draw: their initial figures in every window, the moves and degenerate
// releases that their constructions must survive, and a few pixels of the grabbed windows.
#include <QScopeGuard>
#include <QTest>

#include "figureprobe.h"
#include "toolkit/units.h"

using namespace figuretest;

namespace {

constexpr int kFore = 14;  // the pen's yellow is palette colour 14

// The hint is the first text a window prints, so each of these opens an expected print list: ABC
// for figures 1 and 4, ABCE for 2, ABCD for 3 and AIJ for 5 and 6. The comparison is exact,
// accents included.
const QString kHintABC = QStringLiteral("On peut déplacer les points A, B ou C avec la souris");
const QString kHintABCE = QStringLiteral("On peut déplacer les points A, B, C ou E avec la souris");
const QString kHintABCD = QStringLiteral("On peut déplacer les points A, B, C ou D avec la souris");
const QString kHintAIJ = QStringLiteral("On peut déplacer les points A, I ou J avec la souris");

// The separator goes between copies and not after the last: " O| A" twice with "|" gives " O| A|
// O| A". Zero times gives an empty string.
QString repeated(const QString& text, int times, const QString& separator) {
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << text;
    return parts.join(separator);
}

// The order matters: figure 6 takes the first two entries with mid(0, 2) to leave out its "s"
// window, whose points start elsewhere.
QStringList windowsOf(int figure) {
    const QString base = QStringLiteral("figure%1").arg(figure);
    return {base, base + QStringLiteral("sch"), base + QStringLiteral("s")};
}

// Looking at the last letter is enough to tell the three names apart: "figure1s" matches, while
// "figure1sch" ends in h and "figure1" in a digit.
bool isWrapUp(const QString& window) {
    return window.endsWith(QLatin1Char('s'));
}

// Both lines are taken as infinite, since a crossing outside the two segments is accepted as well.
// Parallel lines give no value, which callers must test before dereferencing.
std::optional<QPointF> intersection(const QLineF& a, const QLineF& b) {
    QPointF at;
    if (a.intersects(b, &at) == QLineF::NoIntersection)
        return std::nullopt;
    return at;
}

// A pixel near `at` in the colour, within the given distance: the rasterisation of thin lines
// and wide dots may fall one pixel either side, and blend.
bool colourNear(const QImage& image, QPoint at, const QColor& expected, int reach = 2) {
    // Compares channel by channel instead of by exact value, so that a blended line still counts.
    // For yellow (255, 255, 0) a half-bright (128, 128, 0) matches, but white does not because its
    // blue is 255. A channel between 60 and 90 matches neither a lit nor an unlit one.
    auto matches = [&](QColor c) {
        auto channel = [](int got, int want) { return want > 0 ? got > 90 : got < 60; };
        return channel(c.red(), expected.red()) && channel(c.green(), expected.green()) &&
               channel(c.blue(), expected.blue());
    };
    // With the default reach this scans a 5 by 5 square centred on the point, and one matching
    // pixel is enough.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            // A point near the edge, such as one in the hint's corner, may put part of the square
            // outside the image, so the bounds are tested before the pixel is read.
            if (image.rect().contains(p) && matches(image.pixelColor(p)))
                return true;
        }
    return false;
}

}  // namespace

// Qt Test pairs a slot with the one of the same name plus _data and runs it once per row. Slots
// run in declaration order, so the test that changes the scale factor comes last.
class TestFigureGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initialFigure_data();
    void initialFigure();
    void moves_data();
    void moves();
    void pixels_data();
    void pixels();
    void atScaleTwo();
};

// Expected strings list colours in drawing order, so swapping two strokes in a figure fails here
// even when the picture looks the same. Points and lines are rounded to three decimals and
// compared through the probe's helpers.
void TestFigureGeometry::initialFigure_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prints");  // every text, in order, joined by "|"
    QTest::addColumn<QString>("dotColours");
    QTest::addColumn<QString>("lineColours");
    QTest::addColumn<LabelledPoints>("points");
    QTest::addColumn<LinesByColour>("lines");
    QTest::addColumn<QString>("circles");
    QTest::addColumn<QPointF>("linesMeet");  // where the coloured lines cross; (0, 0): not checked

    const QString bar = QStringLiteral("|");
    // Centre of the circle through A (100, 20), B (30, 130) and C (200, 140). It lies 16.598
    // across and 87.835 down from A, which gives the radius 89.390 used below.
    const QPointF o1(116.598, 107.835);
    const QString circle1 = QStringLiteral("(116.598, 107.835) r 89.390 in 12");
    for (const QString& name : windowsOf(1)) {
        // Figure 1 is drawn in whole passes, each repeating its dots, labels and yellow lines and
        // adding one green bisector. Three passes therefore give three bisectors, two give two.
        const int passes = isWrapUp(name) ? 3 : 2;
        // Each bisector is given by its heights at x = 0 and x = 400. For [AB] the midpoint is
        // (65, 75) and the slope 70/110, so the line starts at 75 - 65 * 0.636 = 33.636 and ends
        // at 288.182. The second is that of [AC], through (150, 80) with slope -100/120.
        QList<QLineF> bisectors{{0, 33.636, 400, 288.182}, {0, 205, 400, -128.333}};
        // The bisector of [BC] passes through (115, 135) with slope -17, hence the steep run from
        // 2090 down to -4710.
        if (isWrapUp(name))
            bisectors << QLineF(0, 2090, 400, -4710);
        // The circle is drawn once per pass in the wrap-up window and is absent from the other
        // two. Their meeting point stays null, which skips the crossing check at the end of the
        // test.
        QTest::newRow(qPrintable(name))
            << name << kHintABC + bar + repeated(QStringLiteral(" O| A| B| C"), passes, bar)
            << repeated(QStringLiteral("14 14 14 14"), passes, QStringLiteral(" "))
            << repeated(isWrapUp(name) ? QStringLiteral("14 14 14 10")
                                       : QStringLiteral("14 14 14 14 14 14 10"),
                        passes, QStringLiteral(" "))
            << LabelledPoints{{" O", o1}, {" A", {100, 20}}, {" B", {30, 130}}, {" C", {200, 140}}}
            << LinesByColour{{10, bisectors}}
            << (isWrapUp(name) ? repeated(circle1, 3, QStringLiteral("; ")) : QString())
            << (isWrapUp(name) ? o1 : QPointF());
    }

    // Point 0 is the middle of [AC], (150, 80), and D and F are B and E mirrored through it: D =
    // (300 - 30, 160 - 130) = (270, 30) and F = (300 - 160, 160 - 10) = (140, 150). The three
    // yellow lines [AC], [BD] and [EF] all have 0 as their middle.
    for (const QString& name : windowsOf(2))
        QTest::newRow(qPrintable(name))
            << name << kHintABCE + QStringLiteral("| E| A| B| C| 0| D| F") << "14 14 14 14 14 14 14"
            << "10 10 9 9 12 10 9 10 12 12 12 9 14 14 14"
            << LabelledPoints{{" E", {160, 10}},
                              {" 0", {150, 80}},
                              {" D", {270, 30}},
                              {" F", {140, 150}}}
            << LinesByColour{{kFore,
                              {{100, 20, 200, 140}, {30, 130, 270, 30}, {160, 10, 140, 150}}}}
            << QString() << QPointF();

    // I, J, K and L are the middles of [AB], [BC], [CD] and [DA], with C at (100, 140) and D at
    // (220, 50) here. The red lines join them into a parallelogram: IJ and LK are both (0, 60).
    for (const QString& name : windowsOf(3)) {
        const bool wrapUp = isWrapUp(name);
        LabelledPoints points{
            {" I", {65, 75}}, {" J", {65, 135}}, {" K", {160, 95}}, {" L", {160, 35}}};
        // M and N are the middles of the diagonals [BD] and [AC]. Their dots, labels and the eight
        // blue and green lines belong to the wrap-up window alone.
        if (wrapUp)
            points << Labelled{" M", {125, 90}} << Labelled{" N", {100, 80}};
        QTest::newRow(qPrintable(name))
            << name
            << kHintABCD + QStringLiteral("| D| A| B| C| I| J| K| L") +
                   (wrapUp ? QStringLiteral("| M| N") : QString())
            << QStringLiteral("14 14 14 14 14 14 14 14") +
                   (wrapUp ? QStringLiteral(" 14 14") : QString())
            << QStringLiteral("14 14 14 14 12 12 12 12 14 14") +
                   (wrapUp ? QStringLiteral(" 9 9 9 9 10 10 10 10") : QString())
            << points
            << LinesByColour{{12,
                              {{65, 75, 65, 135},
                               {65, 135, 160, 95},
                               {160, 95, 160, 35},
                               {65, 75, 160, 35}}}}
            << QString() << QPointF();
    }

    for (const QString& name : windowsOf(4)) {
        // The altitudes are drawn from y = 0 down to this height, so the taller window needs the
        // longer run. The red one moves 11/7 across per pixel down: 24.286 + 300 * 11/7 = 495.714,
        // or 967.143 at 600.
        const double y = isWrapUp(name) ? 600 : 300;
        // These are the altitudes of triangle A, B, 0. The red one passes through 0 at right
        // angles to (AB), the first green one through B and the second through A. H is where they
        // meet.
        const LinesByColour altitudes =
            isWrapUp(name) ? LinesByColour{{12, {{24.286, 0, 967.143, y}}},
                                           {10, {{186, 0, -534, y}, {91.667, 0, 341.667, y}}}}
                           : LinesByColour{{12, {{24.286, 0, 495.714, y}}},
                                           {10, {{186, 0, -174, y}, {91.667, 0, 216.667, y}}}};
        QTest::newRow(qPrintable(name))
            << name << kHintABC + QStringLiteral("| A| B| C| 0| D|H") << "14 14 14 14 14 14"
            << "14 14 14 14 14 14 12 10 10"
            << LabelledPoints{{" 0", {150, 80}}, {" D", {270, 30}}, {"H", {115.979, 58.351}}}
            << altitudes << QString() << QPointF(115.979, 58.351);
    }

    for (const QString& name : windowsOf(5))
        QTest::newRow(qPrintable(name))
            << name << kHintAIJ + QStringLiteral("|A|I|J|B|C|D") << "14 14 14 12 12 12"
            << "14 14" << LabelledPoints{{"A", {210, 60}},  {"I", {150, 100}}, {"J", {250, 100}},
                                         {"B", {210, 140}}, {"C", {90, 140}},  {"D", {290, 140}}}
            << LinesByColour{{kFore, {{210, 60, 90, 140}, {210, 60, 290, 140}}}}
            << "(150.000, 100.000) r 72.111 in 14; (250.000, 100.000) r 56.569 in 14" << QPointF();

    const QString prints6 = kHintAIJ + QStringLiteral("|A|I|J|B|C|D|N|M");
    // The red lines (AB), (CN) and (DM) are the altitudes of triangle A, C, D: N is the foot on
    // (AD) and M the foot on (AC). (CN) has slope -8/9, so it leaves x = 0 at 135 + 90 * 8/9 =
    // 215. They run to 10000, far beyond the window.
    for (const QString& name : windowsOf(6).mid(0, 2))
        QTest::newRow(qPrintable(name))
            << name << prints6 << "14 14 14 14 14 14 14 14"
            << "14 14 14 14 14 14 14 12 12 12"
            << LabelledPoints{{"A", {210, 65}},         {"C", {90, 135}},
                              {"D", {290, 155}},        {"B", {201.881, 146.188}},
                              {"N", {191.793, 44.517}}, {"M", {230.518, 53.031}}}
            << LinesByColour{{12,
                              {{216.5, 0, -783.5, 10000},
                               {0, 215, 10000, -8673.889},
                               {0, -342.143, 10000, 16800.714}}}}
            << "(150.000, 100.000) r 69.462 in 14; (250.000, 110.000) r 60.208 in 14"
            << QPointF(214.024, 24.756);
    // The same construction from lower starting points. With (AD) at slope 1, (CN) is y = 330 - x
    // and (DM) is y = 1.5x - 205, which cross at (214, 116).
    QTest::newRow("figure6s")
        << "figure6s" << prints6 << "14 14 14 14 14 14 14 14"
        << "14 14 14 14 14 14 14 12 12 12"
        << LabelledPoints{{"A", {210, 160}}, {"I", {150, 200}},        {"J", {260, 210}},
                          {"C", {90, 240}},  {"D", {310, 260}},        {"B", {201.803, 250.164}},
                          {"N", {190, 140}}, {"M", {233.077, 144.615}}}
        << LinesByColour{{12,
                          {{224.545, 0, -684.545, 10000},
                           {0, 330, 10000, -9670},
                           {0, -205, 10000, 14795}}}}
        << "(150.000, 200.000) r 72.111 in 14; (260.000, 210.000) r 70.711 in 14"
        << QPointF(214, 116);
}

// Goes from coarse to fine: the order of texts and colours first, then the coordinates, so that a
// missing stroke is reported as such and not as a wrong position.
void TestFigureGeometry::initialFigure() {
    QFETCH(QString, name);
    QFETCH(QString, prints);
    QFETCH(QString, dotColours);
    QFETCH(QString, lineColours);
    QFETCH(LabelledPoints, points);
    QFETCH(LinesByColour, lines);
    QFETCH(QString, circles);
    QFETCH(QPointF, linesMeet);

    Program program;
    QVERIFY(program.open(name));
    const Drawing drawing(program.surface(name));
    QCOMPARE(drawing.prints().join(QLatin1Char('|')), prints);
    QCOMPARE(drawing.dotColours(), dotColours);
    QCOMPARE(drawing.lineColours(), lineColours);
    verifyPoints(drawing, points);
    // A failed check inside a helper returns from the helper alone, so the test must ask for
    // itself whether to stop.
    if (QTest::currentTestFailed())
        return;
    verifyLines(drawing, lines);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(drawing.circleList(), circles);

    // Dots are 4 pixels wide and segments 1, whatever the figure.
    for (const canvas::DrawOp& op : drawing.ops()) {
        if (op.kind == canvas::DrawOp::Kind::PSet)
            QCOMPARE(op.width, 4);
        if (op.kind == canvas::DrawOp::Kind::Line || op.kind == canvas::DrawOp::Kind::Circle)
            QCOMPARE(op.width, 1);
    }

    // A point is null when both coordinates are 0, so a row cannot name the origin as its meeting
    // point.
    if (linesMeet.isNull())
        return;
    std::vector<QLineF> coloured = drawing.linesIn(canvas::qbColor(12));
    for (const QLineF& l : drawing.linesIn(canvas::qbColor(10)))
        coloured.push_back(l);
    // Checking each line against the next is enough to show that all pass through one point: three
    // lines need two crossings. Writing i + 1 < size keeps an empty list from wrapping around, as
    // size() - 1 would.
    for (std::size_t i = 0; i + 1 < coloured.size(); ++i) {
        const std::optional<QPointF> at = intersection(coloured[i], coloured[i + 1]);
        QVERIFY(at);
        QVERIFY2(near(*at, linesMeet), qPrintable(toString(*at)));
    }
}

// A move is a press position followed by a release position. The rows put points where a division
// or a direction vanishes, and the expected values include those left over from the drawing before
// the move.
void TestFigureGeometry::moves_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Moves>("moves");
    QTest::addColumn<LabelledPoints>("points");
    QTest::addColumn<LinesByColour>("lines");

    // Figure 1: O keeps its last position; a level pair draws the previous pass's line again.
    QTest::newRow("figure1: A level with B")
        << "figure1" << Moves{{{100, 20}, {60, 130}}}
        << LabelledPoints{{" O", {116.598, 107.835}}, {" A", {60, 130}}}
        << LinesByColour{{10, {{0, 205, 400, -128.333}, {0, 1955, 400, -3645}}}};
    // The level pair A, B comes first and repeats the last line of the initial drawing, that of
    // [BC]. The next pass draws the new [AC], through (130, 135) with slope -14, and the third
    // gives [BC] again because neither B nor C moved.
    QTest::newRow("figure1s: A level with B")
        << "figure1s" << Moves{{{100, 20}, {60, 130}}} << LabelledPoints{{" O", {116.598, 107.835}}}
        << LinesByColour{
               {10, {{0, 2090, 400, -4710}, {0, 1955, 400, -3645}, {0, 2090, 400, -4710}}}};
    // (65, 75) is the middle of [AB], so the three points are aligned and no circle passes through
    // them.
    QTest::newRow("figure1sch: C on (AB)")
        << "figure1sch" << Moves{{{200, 140}, {65, 75}}}
        << LabelledPoints{{" O", {116.598, 107.835}}, {" C", {65, 75}}} << LinesByColour{};

    QTest::newRow("figure2s: E on B")
        << "figure2s" << Moves{{{160, 10}, {30, 130}}}
        << LabelledPoints{{" D", {270, 30}}, {" F", {270, 30}}} << LinesByColour{};
    // B lands on point 0 itself, so its mirror image D falls there too and the parallelogram is
    // flat.
    QTest::newRow("figure2: B on (AC)")
        << "figure2" << Moves{{{30, 130}, {150, 80}}}
        << LabelledPoints{{" 0", {150, 80}}, {" D", {150, 80}}} << LinesByColour{};

    QTest::newRow("figure3s: D on B")
        << "figure3s" << Moves{{{220, 50}, {30, 130}}}
        << LabelledPoints{{" I", {65, 75}}, {" J", {65, 135}}, {" K", {65, 135}},
                          {" L", {65, 75}}, {" M", {30, 130}}, {" N", {100, 80}}}
        << LinesByColour{};

    // Figure 4: a line whose denominator is 0 is not drawn; Ω keeps its value.
    QTest::newRow("figure4: B below A")
        << "figure4" << Moves{{{30, 130}, {100, 130}}} << LabelledPoints{{"H", {160, 80}}}
        << LinesByColour{{12, {}}};
    // (AB) is level, so the red altitude through 0 is the vertical x = 150. H keeps its earlier x,
    // 115.979, and takes its y from the altitude through B: 20 - (115.979 - 30) / 1.2 = -51.649.
    QTest::newRow("figure4sch: B level with A")
        << "figure4sch" << Moves{{{30, 130}, {30, 20}}} << LabelledPoints{{"H", {115.979, -51.649}}}
        << LinesByColour{{12, {{150, 0, 150, 300}}},
                         {10, {{54, 0, -306, 300}, {110, 0, -40, 300}}}};
    QTest::newRow("figure4s: B level with A")
        << "figure4s" << Moves{{{30, 130}, {30, 20}}} << LabelledPoints{{"H", {115.979, -51.649}}}
        << LinesByColour{{12, {{150, 0, 150, 600}}}};

    // Figures 5 and 6: B keeps its value when I = J, N and M theirs when their radius is 0.
    QTest::newRow("figure5: I on J")
        << "figure5" << Moves{{{150, 100}, {250, 100}}}
        << LabelledPoints{{"B", {210, 140}}, {"C", {290, 140}}} << LinesByColour{};
    QTest::newRow("figure5sch: A on I")
        << "figure5sch" << Moves{{{210, 60}, {150, 100}}}
        << LabelledPoints{{"B", {150, 100}}, {"C", {150, 100}}, {"D", {350, 100}}}
        << LinesByColour{};
    QTest::newRow("figure6: J level with I") << "figure6" << Moves{{{250, 110}, {250, 100}}}
                                             << LabelledPoints{{"B", {210, 135}},
                                                               {"C", {90, 135}},
                                                               {"D", {290, 135}},
                                                               {"N", {176.726, 35.885}},
                                                               {"M", {239.223, 47.953}}}
                                             << LinesByColour{{12,
                                                               {{210, 0, 210, 10000},
                                                                {0, 237.857, 10000, -11190.714},
                                                                {0, -362.143, 10000, 16780.714}}}};
    // (AD) is level, which makes (CN) the vertical x = 90 and puts N straight below C, at A's
    // height.
    QTest::newRow("figure6: A level with J")
        << "figure6" << Moves{{{210, 65}, {210, 110}}} << LabelledPoints{{"N", {90, 110}}}
        << LinesByColour{
               {12, {{221, 0, -779, 10000}, {90, 0, 90, 10000}, {308.333, 0, -1358.333, 10000}}}};
    QTest::newRow("figure6sch: I on J")
        << "figure6sch" << Moves{{{150, 100}, {250, 110}}}
        << LabelledPoints{{"B", {201.881, 146.188}}} << LinesByColour{};
    // With A on J, D falls there as well and (AD) has no direction, so N stays where the initial
    // drawing put it. The next row does the same to C, (AC) and M.
    QTest::newRow("figure6: A on J")
        << "figure6" << Moves{{{210, 65}, {250, 110}}}
        << LabelledPoints{{"N", {191.793, 44.517}}, {"D", {250, 110}}} << LinesByColour{};
    QTest::newRow("figure6: A on I")
        << "figure6" << Moves{{{210, 65}, {150, 100}}}
        << LabelledPoints{{"M", {230.518, 53.031}}, {"C", {150, 100}}} << LinesByColour{};
}

void TestFigureGeometry::moves() {
    QFETCH(QString, name);
    QFETCH(Moves, moves);
    QFETCH(LabelledPoints, points);
    QFETCH(LinesByColour, lines);

    Program program;
    QVERIFY(program.open(name));
    program.play(name, moves);
    const Drawing drawing(program.surface(name));
    verifyPoints(drawing, points);
    if (QTest::currentTestFailed())
        return;
    verifyLines(drawing, lines);
}

// Positions are pixels of the grabbed window and follow from the geometry: at x = 100 the bisector
// of [AB] is at 33.636 + 63.636 = 97.27, hence (100, 97). Segments are probed at or near their
// middle, away from the dots at their ends.
void TestFigureGeometry::pixels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Moves>("moves");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("colour");  // palette index; 0: nothing drawn here

    const Moves none;
    QTest::newRow("figure1: bisector of [AB]") << "figure1" << none << QPoint(100, 97) << 10;
    QTest::newRow("figure1: bisector of [AC]") << "figure1" << none << QPoint(100, 122) << 10;
    QTest::newRow("figure1s: bisector of [BC]") << "figure1s" << none << QPoint(117, 100) << 10;
    QTest::newRow("figure1s: circle") << "figure1s" << none << QPoint(206, 108) << 12;
    QTest::newRow("figure1: hint") << "figure1" << none << QPoint(8, 6) << kFore;
    QTest::newRow("figure1: hint after a move")
        << "figure1" << Moves{{{30, 130}, {40, 130}}} << QPoint(8, 6) << kFore;
    // Unlike figure1 in the row above, the wrap-up window does not print its hint again when it
    // redraws.
    QTest::newRow("figure1s: no hint after a move")
        << "figure1s" << Moves{{{30, 130}, {40, 130}}} << QPoint(8, 6) << 0;
    QTest::newRow("figure2: [EC]") << "figure2" << none << QPoint(180, 75) << 9;
    QTest::newRow("figure2: [BE]") << "figure2sch" << none << QPoint(95, 70) << 12;
    QTest::newRow("figure3: [IJ]") << "figure3" << none << QPoint(65, 105) << 12;
    QTest::newRow("figure3s: [ML]") << "figure3s" << none << QPoint(142, 62) << 10;
    QTest::newRow("figure3sch: no [ML]") << "figure3sch" << none << QPoint(142, 62) << 0;
    QTest::newRow("figure4: through A") << "figure4" << none << QPoint(133, 100) << 10;
    // At y = 400 this probes the part of the altitude below 300, where the shorter windows end
    // theirs.
    QTest::newRow("figure4s: through A, low") << "figure4s" << none << QPoint(258, 400) << 10;
    QTest::newRow("figure5: dot C") << "figure5" << none << QPoint(89, 139) << 12;
    QTest::newRow("figure6: (CN)") << "figure6" << none << QPoint(150, 82) << 12;
    QTest::newRow("figure6s: red lines meet") << "figure6s" << none << QPoint(214, 116) << 12;
}

void TestFigureGeometry::pixels() {
    QFETCH(QString, name);
    QFETCH(Moves, moves);
    QFETCH(QPoint, at);
    QFETCH(int, colour);

    Program program;
    QVERIFY(program.open(name));
    program.play(name, moves);
    // A fixed format without alpha makes the channel comparison independent of the platform's
    // pixmap format.
    const QImage image =
        program.window(name)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (colour == 0) {
        // Looking for black would prove nothing, as the background is black. Absence is shown by
        // finding neither white nor one of the four drawing colours in the square.
        QVERIFY(!colourNear(image, at, QColor(255, 255, 255)));  // nothing lit
        for (int i : {9, 10, 12, kFore})
            QVERIFY(!colourNear(image, at, canvas::qbColor(i)));
    } else {
        QVERIFY(colourNear(image, at, canvas::qbColor(colour)));
    }
}

// On a larger screen the window and its drawing grow, while the figure keeps its pixel numbers.
void TestFigureGeometry::atScaleTwo() {
    // The factor must be set before the window is built, and it outlives this test unless it is
    // reset.
    toolkit::setScaleFactor(2);
    // A failed check returns early, so the reset hangs on scope exit. Being declared before the
    // program, the guard runs after the program and its windows are gone.
    auto restore = qScopeGuard([] { toolkit::resetScaleFactor(); });
    Program program;
    const QString name = QStringLiteral("figure1");
    QVERIFY(program.open(name));
    // 4632 by 2412 twips at 15 twips a pixel is 308.8 by 160.8, doubled and rounded to 618 by 322.
    QCOMPARE(program.window(name)->clientArea()->size(), QSize(618, 322));
    const QImage image =
        program.window(name)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(colourNear(image, QPoint(200, 195), canvas::qbColor(10)));  // bisector of [AB]

    // 4 design pixels from A misses it, 3.5 grabs it.
    program.play(name, {{{208, 40}, {180, 80}}});
    // A is at (200, 40) on this screen, so the press was 8 screen pixels off. This miss has to
    // come before the hit: once a point has been grabbed, a press on nothing moves that point.
    verifyPoints(Drawing(program.surface(name)), {{" A", {100, 20}}});
    program.play(name, {{{207, 47}, {181, 81}}});
    // Presses are given in screen pixels and points read in design pixels: a release at (181, 81)
    // puts A at (90.5, 40.5), with the halves kept.
    verifyPoints(Drawing(program.surface(name)), {{" A", {90.5, 40.5}}});
}

// Supplies main() with a QApplication, which the windows need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestFigureGeometry)
#include "tst_figuregeometry.moc"
