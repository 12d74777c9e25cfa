// SPDX-License-Identifier: GPL-3.0-or-later
// Degenerate figures: a construction that divides by zero keeps its last value (fields of the
// form, which outlive REFAIRE), or its line is not drawn; nothing stops the step or the redraw.
#include "tests/support/study.h"

using namespace studytest;

Q_DECLARE_METATYPE(std::vector<QPoint>)

namespace {

// Places points at design pixels, pressing aside for the steps in between; `points` holds one
// pixel per press, or kEmptyPixel.
std::vector<QPointF> pressAll(Study& s, const std::vector<QPoint>& pixels) {
    std::vector<QPointF> arrived;
    for (QPoint p : pixels)
        arrived.push_back(s.clickPixel(p));
    return arrived;
}

// A move that leaves the figure as it is: press on the point, release on the same pixel.
void moveInPlace(Study& s, QPoint pixel) {
    s.pressPixel(pixel);
    s.releasePixel(pixel);
}

}  // namespace

class TestStudyFailures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { toolkit::setScaleFactor(1); }

    // Two points on one horizontal have no bisector y = f(x): the line is drawn with the last
    // ordinates computed in this window, 0 before any.
    void example1KeepsTheLastBisector() {
        Study s(1);
        pressAll(s, {{100, 100}, {300, 100}, {200, 300}, kEmptyPixel});
        const DrawOp first = s.drawn().back();
        QCOMPARE(first.from, QPointF(0, 0));
        QCOMPARE(first.to, QPointF(800, 0));
        QCOMPARE(first.color, green());
        // The rest of the construction goes on.
        pressAll(s, {kEmptyPixel, kEmptyPixel});
        const DrawOp lastComputed = s.drawn().back();
        QVERIFY(lastComputed.from.y() != 0);

        // The ordinates outlive REFAIRE.
        s.clickButton("Command2");
        pressAll(s, {{120, 150}, {320, 150}, {200, 330}, kEmptyPixel});
        QCOMPARE(s.drawn().back().from, lastComputed.from);
        QCOMPARE(s.drawn().back().to, lastComputed.to);

        // In the redraw, the pass of [AB] takes the ordinates of the bisector drawn before it.
        pressAll(s, {kEmptyPixel, kEmptyPixel});
        const DrawOp sixth = s.drawn().back();  // [CA]
        pressAll(s, {kEmptyPixel});
        moveInPlace(s, {200, 330});
        const auto passes = linesIn(s.sinceCls(), green());
        QCOMPARE(passes.size(), std::size_t(3));
        QCOMPARE(passes[0].from, sixth.from);
        QCOMPARE(passes[0].to, sixth.to);
        QCOMPARE(passes[1].to, sixth.to);
        moveInPlace(s, {200, 330});
        const auto again = linesIn(s.sinceCls(), green());
        QCOMPARE(again[0].from, passes[2].from);  // (B, C) of the redraw before
    }

    void example4SkipsLinesAndKeepsQ_data() {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<QPoint>("c");
        QTest::addColumn<int>("greensBuilt");  // after press 7
        QTest::addColumn<int>("redsBuilt");    // after press 8
        QTest::addColumn<int>("greensRedrawn");
        QTest::addColumn<int>("redsRedrawn");
        QTest::addColumn<int>("bluesRedrawn");
        QTest::addColumn<bool>("hFromOldQ");
        QTest::newRow("general") << QPoint(140, 120) << QPoint(300, 100) << QPoint(380, 260) << 2
                                 << 1 << 2 << 1 << 1 << false;
        // (OH) ⊥ (AB) and (CD), parallel to (AB), are both vertical; with these abscissae
        // (2.5 and 7.5 units) D comes out exactly above C.
        QTest::newRow("A above B") << QPoint(132, 120) << QPoint(132, 300) << QPoint(396, 260) << 2
                                   << 0 << 2 << 0 << 0 << false;
        // O shares the abscissa of A: no perpendicular to (AC) through B.
        QTest::newRow("A above C") << QPoint(140, 120) << QPoint(300, 100) << QPoint(140, 300) << 1
                                   << 1 << 1 << 1 << 1 << false;
        QTest::newRow("O above B") << QPoint(132, 120) << QPoint(264, 100) << QPoint(396, 260) << 1
                                   << 1 << 1 << 1 << 1 << false;
        // Triangle ABO with A level with B has no circumcentre by the formula.
        QTest::newRow("A level with B") << QPoint(140, 120) << QPoint(300, 120) << QPoint(380, 260)
                                        << 2 << 1 << 2 << 1 << 1 << true;
        QTest::newRow("A level with C") << QPoint(140, 120) << QPoint(300, 60) << QPoint(380, 120)
                                        << 2 << 1 << 2 << 1 << 1 << true;
    }
    void example4SkipsLinesAndKeepsQ() {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        QFETCH(QPoint, c);
        QFETCH(int, greensBuilt);
        QFETCH(int, redsBuilt);
        QFETCH(int, greensRedrawn);
        QFETCH(int, redsRedrawn);
        QFETCH(int, bluesRedrawn);
        QFETCH(bool, hFromOldQ);
        Study s(4);
        const auto p = pressAll(s, {a, b, c, kEmptyPixel, kEmptyPixel, kEmptyPixel, kEmptyPixel});
        const QPointF o = (p[0] + p[2]) / 2;
        QCOMPARE(int(linesIn(s.drawn(), green()).size()), greensBuilt);
        // Never computed since the program started: Q is (0, 0).
        const QPointF oldQ(0, 0);
        const QPointF h = dotLabelled(s.drawn(), "H")->from;
        if (hFromOldQ)
            QVERIFY(near(h, o + p[0] + p[1] - oldQ * 2, 1e-12));
        pressAll(s, {kEmptyPixel, kEmptyPixel});
        QCOMPARE(int(linesIn(s.drawn(), red()).size()), redsBuilt);

        moveInPlace(s, c);
        const auto ops = s.sinceCls();
        QCOMPARE(int(linesIn(ops, green()).size()), greensRedrawn);
        QCOMPARE(int(linesIn(ops, red()).size()), redsRedrawn);
        QCOMPARE(int(linesIn(ops, blue()).size()), bluesRedrawn);
        // Every dot is still drawn, H included.
        QCOMPARE(labels(ops), (QStringList{" A", " B", " C", " O", " D", "H"}));
        if (hFromOldQ)
            QVERIFY(near(dotLabelled(ops, "H")->from, h, 1e-12));
    }

    // I = J: one circle twice, no second intersection; B stays where it was.
    void example5KeepsBWhenTheCentresMeet() {
        Study s(5);
        pressAll(s, {{260, 300}, {200, 180}, kEmptyPixel, {200, 180}, kEmptyPixel, kEmptyPixel});
        const DrawOp never = *dotLabelled(s.drawn(), "B");
        QCOMPARE(never.from, QPointF(0, 0));
        QCOMPARE(never.color, red());
        // The construction goes on: C and D, one and the same point.
        pressAll(s, {kEmptyPixel, kEmptyPixel});
        QCOMPARE(labels(s.drawn()), (QStringList{"A", "I", "J", "B", "C", "D"}));

        // B computed once, then REFAIRE and I = J again: B keeps that value.
        s.clickButton("Command2");
        pressAll(s, {{260, 300}, {200, 180}, kEmptyPixel, {330, 190}, kEmptyPixel, kEmptyPixel});
        const QPointF b = dotLabelled(s.drawn(), "B")->from;
        QVERIFY(b != QPointF(0, 0));
        s.clickButton("Command2");
        pressAll(s, {{250, 310},
                     {210, 170},
                     kEmptyPixel,
                     {210, 170},
                     kEmptyPixel,
                     kEmptyPixel,
                     kEmptyPixel,
                     kEmptyPixel});
        QCOMPARE(dotLabelled(s.drawn(), "B")->from, b);
        moveInPlace(s, {210, 170});
        QCOMPARE(dotLabelled(s.sinceCls(), "B")->from, b);
    }

    void example6KeepsItsPoints_data() {
        QTest::addColumn<std::vector<QPoint>>("placed");  // A, I, J
        QTest::addColumn<QString>("kept");
        QTest::newRow("I = J: B") << std::vector<QPoint>{{260, 300}, {200, 180}, {200, 180}} << "B";
        QTest::newRow("A = I: M") << std::vector<QPoint>{{260, 300}, {260, 300}, {330, 190}} << "M";
        QTest::newRow("A = J: N") << std::vector<QPoint>{{260, 300}, {200, 180}, {260, 300}} << "N";
    }
    void example6KeepsItsPoints() {
        QFETCH(std::vector<QPoint>, placed);
        QFETCH(QString, kept);
        Study s(6);
        pressAll(s, {placed[0], placed[1], kEmptyPixel, placed[2], kEmptyPixel, kEmptyPixel,
                     kEmptyPixel, kEmptyPixel});
        QCOMPARE(labels(s.drawn()), (QStringList{"A", "I", "J", "B", "C", "M", "D", "N"}));
        QCOMPARE(dotLabelled(s.drawn(), kept)->from, QPointF(0, 0));
        moveInPlace(s, placed[2]);
        const auto ops = s.sinceCls();
        QCOMPARE(dotLabelled(ops, kept)->from, QPointF(0, 0));
        // The three red lines are drawn, whatever they are made of.
        QCOMPARE(linesIn(ops, red()).size(), std::size_t(3));
    }

    // A vertical pair has no y = f(x): its red line takes the ordinates of the routine's previous
    // use, and the steep test is made on them.
    void example6VerticalPairTakesThePreviousOrdinates() {
        Study s(6);
        // I and J level: B right under A, (AB) vertical.
        pressAll(s, {{260, 300},
                     {200, 180},
                     kEmptyPixel,
                     {330, 180},
                     kEmptyPixel,
                     kEmptyPixel,
                     kEmptyPixel,
                     kEmptyPixel});
        QCOMPARE(dotLabelled(s.drawn(), "B")->from.x(), dotLabelled(s.drawn(), "A")->from.x());
        moveInPlace(s, {330, 180});
        const auto first = linesIn(s.sinceCls(), red());
        QCOMPARE(first.size(), std::size_t(3));
        // Nothing before: 0 and 0, not steep.
        QCOMPARE(first[0].from, QPointF(0, 0));
        QCOMPARE(first[0].to, QPointF(10000, 0));
        // (DM) is not steep here; the next (AB) draws with its ordinates.
        QCOMPARE(first[2].from.x(), 0.0);
        moveInPlace(s, {330, 180});
        const auto second = linesIn(s.sinceCls(), red());
        QCOMPARE(second[0].from, first[2].from);
        QCOMPARE(second[0].to, first[2].to);
    }
};

QTEST_MAIN(TestStudyFailures)
#include "tst_studyfailures.moc"
