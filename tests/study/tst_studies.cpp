// SPDX-License-Identifier: GPL-3.0-or-later
// Each study built press by press at chosen points: its message after every press, the exact
// numbers of what the steps compute, then the drag phase and its move-count rule.
#include "tests/support/study.h"

using namespace studytest;

namespace {

// Independent formulas for what the figures should be, written from the geometry.

// y of the perpendicular bisector of [PQ] at abscissa x.
double bisectorAt(QPointF p, QPointF q, double x) {
    // A point (x, y) is on the bisector when (x - m.x, y - m.y) is perpendicular to d, and this
    // solves that for y. It needs P and Q at different heights, or d.y() is zero. For (100, 100)
    // and (300, 200), m is (200, 150) and d is (200, 100): y is 550 at abscissa 0 and -1050 at
    // 800. Swapping P and Q changes both signs of d and gives the same line.
    const QPointF m = (p + q) / 2;
    const QPointF d = q - p;
    return m.y() - d.x() * (x - m.x()) / d.y();
}

// Zero when u and v are perpendicular. The formulas below use it to project, and the tests to
// check right angles.
double dot(QPointF u, QPointF v) {
    return u.x() * v.x() + u.y() * v.y();
}
// Zero when u and v are parallel. Applied to a line's direction and the vector from its start to a
// point, it tells whether the point lies on the line, wherever the drawn ends are.
double cross(QPointF u, QPointF v) {
    return u.x() * v.y() - u.y() * v.x();
}

// The mirror image of A in the line (IJ): the second common point of the circles through A.
QPointF mirror(QPointF a, QPointF i, QPointF j) {
    const QPointF u = j - i;
    const QPointF foot = i + u * (dot(a - i, u) / dot(u, u));
    return foot * 2 - a;
}

// The second point of the line through A of direction u on the circle of centre J through A.
QPointF secondPoint(QPointF a, QPointF u, QPointF j) {
    // The points a + t*u at the same distance from J as A satisfy t = 0, which is A itself, or t =
    // -2 * dot(a - j, u) / dot(u, u). The length of u cancels out, so a whole segment serves as
    // direction, but it must not be null. A line tangent at A gives A back.
    return a - u * (2 * dot(a - j, u) / dot(u, u));
}

// Where the lines through P ⊥ d and through Q ⊥ e meet.
QPointF meetingOfPerpendiculars(QPointF p, QPointF d, QPointF q, QPointF e) {
    // The point X sought satisfies dot(X, d) = dot(p, d) and dot(X, e) = dot(q, e), two linear
    // equations solved by determinants. det is zero when d and e are parallel, so the callers must
    // pass directions that cross. With d (1, 0) and e (0, 1) the result is (p.x, q.y).
    const double det = d.x() * e.y() - d.y() * e.x();
    const double rp = dot(p, d);
    const double rq = dot(q, e);
    return {(rp * e.y() - rq * d.y()) / det, (d.x() * rq - e.x() * rp) / det};
}

// The ends are compared in order: a segment drawn from B to A does not match one expected from A
// to B. The width is not compared, so the tests check it separately where it matters.
bool isSegment(const DrawOp& op, QPointF from, QPointF to, const QColor& color) {
    return op.kind == Kind::Line && op.color == color && near(op.from, from) && near(op.to, to);
}

// Checks a recorded line against its end points and colour, printing both when they differ.
#define CHECK_LINE(op, from, to, color)                 \
    QVERIFY2(isSegment((op), (from), (to), (color)),    \
             qPrintable(describe(op) + " instead of " + \
                        describe({Kind::Line, (from), (to), 0, (color), 1, {}})))

const QString kObservation1 = QStringLiteral(
    "Les trois médiatrices semblent passer par un même point. Est-ce toujours vrai ? C'est à "
    "démontrer...");

}  // namespace

// Each test builds its own Study and goes through it in order: the presses that construct the
// figure, one press that asks for moves, then drags up to and past the move that brings the
// observation. Later checks depend on the exact number of earlier presses and moves, so adding or
// removing one shifts the rest of that test.
class TestStudies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function, so each Study is created at scale factor 1.
    void init() { toolkit::setScaleFactor(1); }

    void example1() {
        Study s(1);
        QCOMPARE(s.message(), QStringLiteral("Cliquer pour placer trois points A, B, C. "
                                             "L'ordinateur dessine le triangle ABC. Cliquer pour "
                                             "continuer. "));
        QVERIFY(!s.continueShown());
        // Pixels arrive as they are.
        const QPointF a = s.click({100, 100});
        // The positions returned by the clicks, not the ones asked for, feed the expected figures.
        // Here the two are equal; in the studies with other units they can differ by the rounding
        // to a pixel.
        const QPointF b = s.click({300, 200});
        QCOMPARE(a, QPointF(100, 100));
        QCOMPARE(labels(s.drawn()), (QStringList{"A", "B"}));
        // The third point is also the press that draws the triangle; no further press is needed
        // for the sides.
        const QPointF c = s.click({150, 300});
        {
            // The three sides at once in yellow; no bisector yet, and no message.
            const auto ops = s.drawn();
            QCOMPARE(labels(ops), (QStringList{"A", "B", "C"}));
            QCOMPARE(dotLabelled(ops, "C")->width, 4);
            // The order and the direction of the sides are part of the check: the second one runs
            // from C to B.
            const auto sides = ofKind(ops, Kind::Line);
            QCOMPARE(sides.size(), std::size_t(3));
            CHECK_LINE(sides[0], a, b, pen());
            CHECK_LINE(sides[1], c, b, pen());
            CHECK_LINE(sides[2], a, c, pen());
            QCOMPARE(sides[2].width, 1);
            QVERIFY(s.message().startsWith("Cliquer pour placer trois points"));
        }

        // Presses 4 to 6: one bisector each, from abscissa 0 to 800, with its message.
        const struct {
            // The ends of the side, in the order in which the side was drawn, though bisectorAt
            // gives the same line either way.
            QPointF p1, p2;
            const char* side;
        } bisectors[] = {{a, b, "[AB]"}, {c, b, "[BC]"}, {a, c, "[CA]"}};
        for (const auto& bisector : bisectors) {
            s.click({500, 50});
            const DrawOp& last = s.drawn().back();
            // For [AB] the line runs from (0, 550) to (800, -1050), for [BC] from (0, -87.5) to
            // (800, 1112.5) and for [CA] from (0, 231.25) to (800, 31.25). Ends far outside the
            // window are expected as computed, not clipped.
            CHECK_LINE(last, QPointF(0, bisectorAt(bisector.p1, bisector.p2, 0)),
                       QPointF(800, bisectorAt(bisector.p1, bisector.p2, 800)), green());
            QCOMPARE(last.width, 1);
            QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné la médiatrice de %1. "
                                                 "Cliquer pour continuer.")
                                      .arg(QLatin1String(bisector.side)));
        }
        // The seventh press changes the message but must draw nothing, so the number of operations
        // is kept for comparison.
        const std::size_t built = s.drawn().size();
        s.click({500, 50});
        QCOMPARE(s.message(),
                 QStringLiteral("Déplacer les point A, B ou C et observer la figure."));
        QCOMPARE(s.drawn().size(), built);

        // Eleven moves of B, one of them from a press beside the figure: the last grabbed point
        // still follows the release.
        QPointF moved = b;
        // The targets go from (307, 195) to (377, 145). Each press is 3 pixels off the place where
        // B was last released, except the fifth, made at (600, 380), which relies on B still being
        // the grabbed point.
        for (int move = 1; move <= 11; ++move) {
            const QPointF to(300 + 7 * move, 200 - 5 * move);
            if (move == 5)
                s.press({600, 380});
            else
                s.press(moved + QPointF(3, -3));
            moved = s.release(to);
            // The fifth move counts like the others, although its press touched no point.
            QCOMPARE(s.form()->moveCount(), qint16(move));
            const auto ops = s.sinceCls();
            // The redraw writes the three labels three times over, each with a leading space that
            // the labels of the construction did not have.
            QCOMPARE(labels(ops),
                     (QStringList{" A", " B", " C", " A", " B", " C", " A", " B", " C"}));
            QVERIFY(near(dotLabelled(ops, " B")->from, to));
            // The redraw takes the bisectors in the order [AB], [AC], [BC], while the construction
            // drew [AC] last.
            const auto passes = linesIn(ops, green());
            QCOMPARE(passes.size(), std::size_t(3));
            CHECK_LINE(passes[0], QPointF(0, bisectorAt(a, to, 0)),
                       QPointF(800, bisectorAt(a, to, 800)), green());
            CHECK_LINE(passes[1], QPointF(0, bisectorAt(a, c, 0)),
                       QPointF(800, bisectorAt(a, c, 800)), green());
            CHECK_LINE(passes[2], QPointF(0, bisectorAt(to, c, 0)),
                       QPointF(800, bisectorAt(to, c, 800)), green());
            QVERIFY(!s.continueShown());
        }
        // The release after the eleventh move moves nothing and tells what was seen.
        const std::size_t drawn = s.drawn().size();
        // This twelfth drag starts on B, yet the figure must stay as it is: the limit of eleven
        // moves is reached, and the release brings the observation and the continue button
        // instead.
        s.drag(moved, {250, 250});
        QCOMPARE(s.drawn().size(), drawn);
        QCOMPARE(s.message(), kObservation1);
        QVERIFY(s.continueShown());
        // Nothing changes the figure any more, and the observation stays.
        s.drag({220, 330}, {260, 300});
        QCOMPARE(s.drawn().size(), drawn);
        QCOMPARE(s.message(), kObservation1);

        s.clickButton("Command1");
        // Continuing closes the study and opens the window of the next activity.
        QVERIFY(!s.registry.isOpen(s.name));
        QVERIFY(s.registry.isOpen("figure1sch"));
    }

    void example2() {
        Study s(2);
        QCOMPARE(s.message(), QStringLiteral("Cliquer pour placer des points A,B et C."));
        // A place away from the points, in the study's own units. Presses there grab nothing new,
        // so the point grabbed before follows the release.
        const QPointF aside = s.unitAt({700, 380});
        const QPointF a = s.clickPixel({132, 213});
        const QPointF b = s.clickPixel({264, 71});
        // The user scale: 12 units across and down the stored client area of 9504 x 6816 twips.
        QCOMPARE(a, QPointF(2.5, 5.625));
        // At 15 twips to a pixel, a unit is 9504 / 15 / 12 = 52.8 pixels across and 6816 / 15 / 12
        // = 37.87 down: 264 / 52.8 is 5 and 71 / 37.87 is 1.875.
        QCOMPARE(b, QPointF(5, 1.875));
        const QPointF c = s.clickPixel({528, 142});
        // In a parallelogram ABCD the diagonals share their midpoint, so A + C = B + D. With C at
        // (10, 3.75), D is (2.5 + 10 - 5, 5.625 + 3.75 - 1.875) = (7.5, 7.5). It appears on the
        // third press, along with the sides.
        const QPointF d = a + c - b;
        {
            const auto ops = s.drawn();
            QCOMPARE(labels(ops), (QStringList{"A", "B", "C", "D"}));
            QVERIFY(near(dotLabelled(ops, "D")->from, d));
            QCOMPARE(dotLabelled(ops, "D")->width, 4);
            const auto sides = linesIn(ops, green());
            QCOMPARE(sides.size(), std::size_t(4));
            CHECK_LINE(sides[0], a, b, green());
            CHECK_LINE(sides[1], c, b, green());
            CHECK_LINE(sides[2], a, d, green());
            CHECK_LINE(sides[3], c, d, green());
        }
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le parallélogramme ABCD. "
                                             "Cliquer pour placer un point E"));
        const QPointF e = s.clickPixel({300, 320});
        // The same rule for AECF: E and F are opposite corners, so E + F = A + C.
        const QPointF f = a + c - e;
        {
            const auto ops = s.drawn();
            QVERIFY(near(dotLabelled(ops, "F")->from, f));
            const auto sides = linesIn(ops, blue());
            QCOMPARE(sides.size(), std::size_t(4));
            CHECK_LINE(sides[0], a, e, blue());
            CHECK_LINE(sides[1], e, c, blue());
            CHECK_LINE(sides[2], a, f, blue());
            CHECK_LINE(sides[3], c, f, blue());
        }
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le parallélogramme AECF. "
                                             "Cliquer pour continuer"));
        s.clickPixel({700, 380});
        {
            // BEDF is a parallelogram as well, since B + D and E + F both equal A + C; this is
            // what the pupil is led to notice. The red sides come in the order DE, BE, DF, BF.
            const auto red4 = linesIn(s.drawn(), red());
            QCOMPARE(red4.size(), std::size_t(4));
            CHECK_LINE(red4[0], d, e, red());
            CHECK_LINE(red4[1], b, e, red());
            CHECK_LINE(red4[2], d, f, red());
            CHECK_LINE(red4[3], b, f, red());
        }
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le quadrilatère BEDF. "
                                             "Déplacer les points A, B, C ou E et observer le "
                                             "quadrilatère rouge BEDF."));

        // E, last in the test order, wins within 4 units: moving it changes F and BEDF only.
        const QPointF e2 = s.drag(e, e + QPointF(1, 0.5));
        // F is computed from the returned position of E, which may differ from the requested one
        // by the rounding to a pixel.
        const QPointF f2 = a + c - e2;
        {
            const auto ops = s.sinceCls();
            // The moved point is labelled first in this redraw, then the others in their usual
            // order.
            QCOMPARE(labels(ops), (QStringList{" E", " A", " B", " C", " D", " F"}));
            QVERIFY(near(dotLabelled(ops, " D")->from, d));
            QVERIFY(near(dotLabelled(ops, " F")->from, f2));
            const auto lines = ofKind(ops, Kind::Line);
            QCOMPARE(lines.size(), std::size_t(12));
            // The twelve lines of the redraw in their exact order: four green for ABCD, four blue
            // for AECF and four red for BEDF, interleaved and not grouped by colour. The order
            // matters where lines cross, as a later one covers an earlier one.
            const struct {
                QPointF from, to;
                QColor color;
            } order[] = {{a, b, green()}, {c, b, green()}, {a, e2, blue()}, {e2, c, blue()},
                         {b, e2, red()},  {a, d, green()}, {a, f2, blue()}, {c, d, green()},
                         {d, e2, red()},  {b, f2, red()},  {d, f2, red()},  {c, f2, blue()}};
            for (std::size_t i = 0; i < 12; ++i)
                CHECK_LINE(lines[i], order[i].from, order[i].to, order[i].color);
        }
        // B, pressed away from C and E: the new D follows, AECF stays.
        const QPointF b2 = s.drag(b + QPointF(-1, -0.5), b + QPointF(0.5, 0.5));
        // Points are numbered from 1 in the order A, B, C, so 2 is B. The press at (4, 1.375) is 6
        // units from C across and more than 7 from the moved E down, out of reach of both.
        QCOMPARE(s.form()->grabbedPoint(), qint16(2));
        QVERIFY(near(dotLabelled(s.sinceCls(), " D")->from, a + c - b2));
        // F depends on A, C and E, so moving B must leave it where the last move of E put it.
        QVERIFY(near(dotLabelled(s.sinceCls(), " F")->from, f2));

        // Unlimited moves; the observation comes with the tenth, once.
        for (int move = 3; move <= 9; ++move)
            s.drag(aside, b2);
        // One move of E, one of B and seven from presses aside, each of which moved B again.
        QCOMPARE(s.form()->moveCount(), qint16(9));
        QVERIFY(s.message().startsWith("L'ordinateur a dessiné le quadrilatère BEDF."));
        QVERIFY(!s.continueShown());
        s.drag(aside, b2);
        const QString observation = QStringLiteral(
            "Il semble que le quadrilatère rouge BEDF soit aussi un parallélogramme. Est-ce "
            "toujours vrai? C'est à démontrer...");
        QCOMPARE(s.message(), observation);
        QVERIFY(s.continueShown());
        // Unlike in the first study, the figure still follows after the observation: the eleventh
        // move takes B back to its first place, and the message stays.
        s.drag(aside, b);
        QCOMPARE(s.form()->moveCount(), qint16(11));
        QVERIFY(near(dotLabelled(s.sinceCls(), " B")->from, b));
        QCOMPARE(s.message(), observation);

        s.clickButton("Command1");
        QVERIFY(s.registry.isOpen("figure2sch"));
    }

    void example3() {
        Study s(3);
        QCOMPARE(s.message(), QStringLiteral("Cliquer pour placer des points A, B, C et D."));
        const QPointF aside = s.unitAt({700, 380});
        const QPointF a = s.clickPixel({100, 100});
        const QPointF b = s.clickPixel({400, 80});
        const QPointF c = s.clickPixel({440, 320});
        // Nothing is joined until the fourth point is placed.
        QCOMPARE(ofKind(s.drawn(), Kind::Line).size(), std::size_t(0));
        const QPointF d = s.clickPixel({140, 340});
        {
            const auto sides = ofKind(s.drawn(), Kind::Line);
            QCOMPARE(sides.size(), std::size_t(4));
            CHECK_LINE(sides[0], a, b, pen());
            CHECK_LINE(sides[1], c, b, pen());
            CHECK_LINE(sides[2], a, d, pen());
            CHECK_LINE(sides[3], d, c, pen());
        }
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le quadrilatère ABCD. "
                                             "Cliquer pour continuer."));
        // Presses 5 to 8 show the midpoints one at a time.
        const struct {
            // Where the midpoint must be, the label it must carry, with its leading space, and the
            // side named in the message. The entries are in the order of the presses, and the red
            // quadrilateral below reuses their positions.
            QPointF at;
            const char* label;
            const char* side;
        } midpoints[] = {{(a + b) / 2, " I", "[AB]"},
                         {(c + b) / 2, " J", "[BC]"},
                         {(c + d) / 2, " K", "[CD]"},
                         {(a + d) / 2, " L", "[DA]"}};
        for (const auto& m : midpoints) {
            s.clickPixel({470, 370});
            const auto ops = s.drawn();
            // The newest label is the last one, so this also shows that the presses reveal the
            // midpoints in the order I, J, K, L.
            QCOMPARE(labels(ops).back(), QString::fromLatin1(m.label));
            QVERIFY(near(dotLabelled(ops, m.label)->from, m.at));
            QCOMPARE(dotLabelled(ops, m.label)->width, 4);
            QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le milieu de %1. Cliquer "
                                                 "pour continuer.")
                                      .arg(QLatin1String(m.side)));
        }
        s.clickPixel({470, 370});
        {
            const auto red4 = linesIn(s.drawn(), red());
            QCOMPARE(red4.size(), std::size_t(4));
            CHECK_LINE(red4[0], midpoints[0].at, midpoints[1].at, red());
            CHECK_LINE(red4[1], midpoints[1].at, midpoints[2].at, red());
            CHECK_LINE(red4[2], midpoints[2].at, midpoints[3].at, red());
            CHECK_LINE(red4[3], midpoints[0].at, midpoints[3].at, red());
            QCOMPARE(red4[3].width, 1);
        }
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le quadrilatère IJKL. "
                                             "Cliquer pour continuer."));
        // The tenth press only changes the message; from here on presses grab points.
        s.clickPixel({470, 370});
        QCOMPARE(s.message(), QStringLiteral("Déplacer les points A, B,C ou D et observer le "
                                             "quadrilatère rouge IJKL."));

        // Moving D, last in the test order, changes K and L only.
        const QPointF d2 = s.drag(d, d + QPointF(0.5, -0.25));
        {
            const auto ops = s.sinceCls();
            // As in the second study, the moved point comes first in the redraw.
            QCOMPARE(labels(ops), (QStringList{" D", " A", " B", " C", " I", " J", " K", " L"}));
            QVERIFY(near(dotLabelled(ops, " I")->from, midpoints[0].at));
            QVERIFY(near(dotLabelled(ops, " J")->from, midpoints[1].at));
            QVERIFY(near(dotLabelled(ops, " K")->from, (c + d2) / 2));
            QVERIFY(near(dotLabelled(ops, " L")->from, (a + d2) / 2));
            const auto lines = ofKind(ops, Kind::Line);
            // The four sides come first, then the four red ones, so index 3 is the side from D to
            // C and index 6 is [KL], the red side whose two ends both moved.
            QCOMPARE(lines.size(), std::size_t(8));
            CHECK_LINE(lines[3], d2, c, pen());
            CHECK_LINE(lines[6], (c + d2) / 2, (a + d2) / 2, red());
        }
        // Presses aside keep moving D, which brings the count to nine, one short of the
        // observation.
        for (int move = 2; move <= 9; ++move)
            s.drag(aside, d);
        QVERIFY(!s.continueShown());
        s.drag(aside, d);
        const QString observation = QStringLiteral(
            "Il semble que le quadrilatère rouge IJKL soit un parallélogramme. Est-ce toujours "
            "vrai? C'est à démontrer...");
        QCOMPARE(s.message(), observation);
        QVERIFY(s.continueShown());
        s.drag(aside, d2);
        QCOMPARE(s.message(), observation);
    }

    void example4() {
        Study s(4);
        QCOMPARE(s.message(), QStringLiteral("Cliquer pour placer des points A, B et C. Cliquer "
                                             "pour continuer."));
        const QPointF aside = s.unitAt({700, 380});
        const QPointF a = s.clickPixel({132, 132});
        // Square units: 792 twips, 52.8 pixels, across and down.
        QCOMPARE(a, QPointF(2.5, 2.5));
        const QPointF b = s.clickPixel({330, 100});
        const QPointF c = s.clickPixel({396, 300});
        QCOMPARE(labels(s.drawn()), (QStringList{" A", " B", " C"}));
        const QPointF d = a + c - b;
        // O is the midpoint of both diagonals, as D was built from A + C = B + D.
        const QPointF o = (a + c) / 2;

        s.clickPixel({700, 380});
        {
            const auto ops = s.drawn();
            QCOMPARE(labels(ops).back(), QStringLiteral("D"));
            QVERIFY(near(dotLabelled(ops, "D")->from, d));
            const auto sides = ofKind(ops, Kind::Line);
            QCOMPARE(sides.size(), std::size_t(4));
            CHECK_LINE(sides[3], c, d, pen());
        }
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le parallélogramme ABCD. "
                                             "Cliquer pour continuer."));
        s.clickPixel({700, 380});
        {
            const auto ops = s.drawn();
            QVERIFY(near(dotLabelled(ops, "O")->from, o));
            const auto lines = ofKind(ops, Kind::Line);
            // Indices 0 to 3 are the sides drawn by the press before; the diagonals follow them.
            CHECK_LINE(lines[4], a, c, pen());
            CHECK_LINE(lines[5], b, d, pen());
        }
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné les diagonales qui se "
                                             "coupent en O, centre du parallélogramme ABCD. "
                                             "Cliquer pour continuer."));

        // A long line x = f(y) from ordinate 0 to 600, through `through`, perpendicular to d.
        const auto checkPerpendicular = [](const DrawOp& line, QPointF through, QPointF d,
                                           const QColor& color) {
            // A failed check returns from this lambda only: Qt Test records the failure, and the
            // calling test goes on.
            QCOMPARE(line.color, color);
            QCOMPARE(line.from.y(), 0.0);
            QCOMPARE(line.to.y(), 600.0);
            // Both ends must give a null product with d. That proves at once that the line passes
            // through the given point and that it is perpendicular to d, without recomputing its
            // equation.
            QVERIFY2(near(dot(line.from - through, d), 0, 1e-9), qPrintable(describe(line)));
            QVERIFY2(near(dot(line.to - through, d), 0, 1e-9), qPrintable(describe(line)));
        };
        s.clickPixel({700, 380});
        checkPerpendicular(s.drawn().back(), a, d - b, green());
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné la droite qui passe par A et "
                                             "qui est perpendiculaire à (BD). Cliquer pour "
                                             "continuer."));
        s.clickPixel({700, 380});
        // H is on the perpendicular to (BD) through A and on the perpendicular to (AC) through B.
        // As O is on both diagonals, these are two altitudes of the triangle OAB, so H is its
        // orthocentre.
        const QPointF h = meetingOfPerpendiculars(a, d - b, b, c - a);
        {
            const auto ops = s.drawn();
            const auto greens = linesIn(ops, green());
            QCOMPARE(greens.size(), std::size_t(2));
            checkPerpendicular(greens[1], b, c - a, green());
            QCOMPARE(labels(ops).back(), QStringLiteral("H"));
            QVERIFY2(near(dotLabelled(ops, "H")->from, h),
                     qPrintable(describe(*dotLabelled(ops, "H"))));
            QCOMPARE(dotLabelled(ops, "H")->width, 4);
        }
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné la droite qui passe par B et "
                                             "qui est perpendiculaire à (AC) puis le point H, "
                                             "point d'intersection des deux droites vertes. "
                                             "Cliquer pour continuer."));
        s.clickPixel({700, 380});
        {
            // (OH), perpendicular to (AB) through O, passes through H.
            const DrawOp& oh = s.drawn().back();
            // The third altitude of OAB passes through O and is perpendicular to (AB), so a line
            // drawn from that rule must also contain H, which the next check confirms.
            checkPerpendicular(oh, o, b - a, red());
            QVERIFY(near(cross(oh.to - oh.from, h - oh.from), 0, 1e-9));
            QCOMPARE(oh.width, 1);
        }
        QCOMPARE(s.message(),
                 QStringLiteral("L'ordinateur a dessiné la droite (OH). Cliquer pour continuer."));
        s.clickPixel({700, 380});
        QCOMPARE(s.message(),
                 QStringLiteral("Déplacer les points A, B ou C et observer les figures"));

        // After a move of C the side [CD] is the whole blue line, perpendicular to the red one.
        const QPointF c2 = s.drag(c, c + QPointF(0.4, -0.2));
        const QPointF d2 = a + c2 - b;
        const QPointF o2 = (a + c2) / 2;
        {
            const auto ops = s.sinceCls();
            // The redraw has its own label order, O before D, and H keeps no leading space.
            QCOMPARE(labels(ops), (QStringList{" A", " B", " C", " O", " D", "H"}));
            const auto yellow = linesIn(ops, pen());
            // Three sides and the two diagonals: the fourth side is no longer drawn in yellow.
            // With one red line, two green ones and the blue one, the redraw has nine lines.
            QCOMPARE(yellow.size(), std::size_t(5));
            CHECK_LINE(yellow[3], a, c2, pen());
            CHECK_LINE(yellow[4], b, d2, pen());
            const auto lines = ofKind(ops, Kind::Line);
            QCOMPARE(lines.size(), std::size_t(9));
            // The long lines come in the reverse of the order in which they were built: (OH), then
            // the perpendicular through B, then the one through A.
            checkPerpendicular(lines[5], o2, b - a, red());
            checkPerpendicular(lines[6], b, c2 - a, green());
            checkPerpendicular(lines[7], a, d2 - b, green());
            const DrawOp& cd = lines[8];
            QCOMPARE(cd.color, blue());
            // The blue line is computed by abscissa, from 0 to 1000, unlike the red and green
            // ones, which are computed by ordinate from 0 to 600.
            QCOMPARE(cd.from.x(), 0.0);
            QCOMPARE(cd.to.x(), 1000.0);
            QVERIFY(near(cross(cd.to - cd.from, c2 - cd.from), 0, 1e-9));
            QVERIFY(near(cross(cd.to - cd.from, d2 - cd.from), 0, 1e-9));
            // The result the pupil should notice: (CD) is parallel to (AB), and (OH) is
            // perpendicular to (AB).
            QVERIFY(near(dot(cd.to - cd.from, lines[5].to - lines[5].from), 0, 1e-9));
            QVERIFY(
                near(dotLabelled(ops, "H")->from, meetingOfPerpendiculars(a, d2 - b, b, c2 - a)));
        }
        for (int move = 2; move <= 9; ++move)
            s.drag(aside, c);
        QVERIFY(!s.continueShown());
        s.drag(aside, c);
        const QString observation = QStringLiteral(
            "Il semble que la droite rouge (OH) et la droite bleue (CD) soient perpendiculaires. "
            "Est-ce toujours vrai? C'est à démontrer...");
        QCOMPARE(s.message(), observation);
        QVERIFY(s.continueShown());
        // The eleventh move still redraws and counts, and the observation stays.
        s.drag(aside, c2);
        QCOMPARE(s.message(), observation);
        QCOMPARE(s.form()->moveCount(), qint16(11));
    }

    void example5() {
        Study s(5);
        const QString move = QStringLiteral(
            "Déplacer les points A, I ou J et observer les points rouges B, C et D.");
        QCOMPARE(s.message(), QStringLiteral("Cliquer pour placer un point A. "));
        const QPointF a = s.click({6.5, 7});
        QCOMPARE(s.message(), QStringLiteral("Cliquer pour placer un point I. "));
        // The click lands on a whole pixel: 4.5 cm is 170.08 pixels, so the point is at pixel 170,
        // which is 4.4979 cm. The expected figures therefore use the returned positions.
        const QPointF i = s.click({4.5, 4.5});
        // Centimetres: a pixel is 15 twips, a centimetre 1440 / 2.54 twips.
        QVERIFY(near(i.x(), std::round(4.5 * 1440 / 2.54 / 15) * 15 / (1440 / 2.54)));
        QCOMPARE(s.message(), QStringLiteral("Cliquer pour continuer. "));
        // Placing a centre draws no circle yet; the next press does, wherever it is made. The same
        // holds for J below.
        s.click({14, 10});
        {
            const DrawOp& circle = s.drawn().back();
            QCOMPARE(circle.kind, Kind::Circle);
            QVERIFY(near(circle.from, i));
            QVERIFY(near(circle.radius, std::hypot(a.x() - i.x(), a.y() - i.y())));
            QCOMPARE(circle.color, lightPen());
            QCOMPARE(circle.width, 1);
        }
        QCOMPARE(s.message(),
                 QStringLiteral("L'ordinateur a dessiné le cercle qui a pour centre I "
                                "et qui passe par A. Cliquer pour placer un point J "));
        const QPointF j = s.click({8.5, 4.8});
        QCOMPARE(s.message(), QStringLiteral("Cliquer pour continuer."));
        s.click({14, 10});
        QVERIFY(near(s.drawn().back().radius, std::hypot(a.x() - j.x(), a.y() - j.y())));
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le cercle qui a pour centre J "
                                             "et qui passe par A. Cliquer pour continuer. "));
        const QPointF b = mirror(a, i, j);
        const QPointF c = i * 2 - a;
        const QPointF d = j * 2 - a;
        s.click({14, 10});
        {
            const auto ops = s.drawn();
            // B, C and D are red from the start, while the diameters are in the light pen, so red
            // lines can be counted separately below.
            const DrawOp dotB = *dotLabelled(ops, "B");
            QVERIFY(near(dotB.from, b));
            QCOMPARE(dotB.color, red());
            QCOMPARE(dotB.width, 4);
        }
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le point B, deuxième point "
                                             "d'intersection des cercles. Cliquer pour "
                                             "continuer. "));
        s.click({14, 10});
        {
            const auto ops = s.drawn();
            CHECK_LINE(ofKind(ops, Kind::Line).back(), a, c, lightPen());
            QVERIFY(near(dotLabelled(ops, "C")->from, c));
            QCOMPARE(dotLabelled(ops, "C")->color, red());
        }
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le diamètre [AC] du cercle "
                                             "de centre I. Cliquer pour continuer. "));
        s.click({14, 10});
        {
            const auto ops = s.drawn();
            CHECK_LINE(ofKind(ops, Kind::Line).back(), a, d, lightPen());
            QVERIFY(near(dotLabelled(ops, "D")->from, d));
            // B lies on (CD).
            QVERIFY(near(cross(d - c, b - c), 0, 1e-9));
        }
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le diamètre [AD] du cercle "
                                             "de centre J. Cliquer pour continuer. "));

        // Every drag-phase press writes the "Déplacer" message, even one that hits nothing.
        s.press({14, 10});
        QCOMPARE(s.message(), move);
        // No point has been grabbed yet in this study, so zero stays. The release that follows has
        // nothing to move and is not counted, unlike a missed press made after an earlier grab.
        QCOMPARE(s.form()->grabbedPoint(), qint16(0));
        s.release({14, 9});
        QCOMPARE(s.form()->moveCount(), qint16(0));

        const QPointF j2 = s.drag(j, j + QPointF(0.3, 0.2));
        const QPointF b2 = mirror(a, i, j2);
        const QPointF d2 = j2 * 2 - a;
        {
            const auto ops = s.sinceCls();
            // The labels of this redraw have no leading space, and the moved point is not put
            // first.
            QCOMPARE(labels(ops), (QStringList{"A", "I", "J", "B", "C", "D"}));
            const auto circles = ofKind(ops, Kind::Circle);
            QCOMPARE(circles.size(), std::size_t(2));
            QVERIFY(near(circles[1].from, j2));
            QVERIFY(near(circles[1].radius, std::hypot(a.x() - j2.x(), a.y() - j2.y())));
            const auto lines = ofKind(ops, Kind::Line);
            QCOMPARE(lines.size(), std::size_t(2));
            CHECK_LINE(lines[1], a, d2, lightPen());
            QVERIFY(near(dotLabelled(ops, "B")->from, b2));
            QCOMPARE(dotLabelled(ops, "D")->color, red());
            // The red joins must wait for the tenth move; the count is checked again after the
            // ninth.
            QCOMPARE(linesIn(ops, red()).size(), std::size_t(0));
        }
        for (int n = 2; n <= 9; ++n)
            s.drag({14, 10}, j2);
        QCOMPARE(linesIn(s.sinceCls(), red()).size(), std::size_t(0));
        QVERIFY(!s.continueShown());
        // From the tenth move on, every release joins B, C and D in red and says so again.
        const QString observation = QStringLiteral(
            "Il semble que les points B, C et D soient alignés. Est-ce toujours vrai ? C'est à "
            "démontrer...");
        // Two rounds show that the end repeats: the press puts the instruction back, and the
        // release draws the joins and writes the observation again.
        for (int n = 10; n <= 11; ++n) {
            s.press({14, 10});
            QCOMPARE(s.message(), move);
            s.release(j2);
            QCOMPARE(s.message(), observation);
            QVERIFY(s.continueShown());
            const auto reds = linesIn(s.sinceCls(), red());
            QCOMPARE(reds.size(), std::size_t(3));
            CHECK_LINE(reds[0], b2, c, red());
            CHECK_LINE(reds[1], b2, d2, red());
            CHECK_LINE(reds[2], d2, c, red());
            QCOMPARE(reds[2].width, 1);
        }
    }

    void example6() {
        Study s(6);
        QCOMPARE(s.message(), QStringLiteral("Cliquer pour placer un point A. "));
        // Twips: a pixel is 15 of them. I and J almost level make (AB) steep.
        const QPointF a = s.click({3900, 4500});
        // 3900 and 4500 are 260 and 300 whole pixels, so no rounding moves the point.
        QCOMPARE(a, QPointF(3900, 4500));
        const QPointF i = s.click({3000, 2700});
        s.click({7000, 5000});
        const QPointF j = s.click({4950, 2850});
        s.click({7000, 5000});
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le cercle qui a pour centre J "
                                             "et qui passe par A. Cliquer pour continuer. "));
        // I (3000, 2700) and J (4950, 2850) give the direction (1950, 150). The foot of A is about
        // (4032, 2779), so B is about (4165, 1059), and (AB) has a slope of -13.
        const QPointF b = mirror(a, i, j);
        const QPointF c = i * 2 - a;
        const QPointF d = j * 2 - a;
        const QPointF m = secondPoint(a, c - a, j);
        const QPointF n = secondPoint(a, d - a, i);
        s.click({7000, 5000});
        {
            const auto ops = s.drawn();
            QVERIFY(near(dotLabelled(ops, "B")->from, b));
            QCOMPARE(dotLabelled(ops, "B")->color, lightPen());
        }
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le point B, deuxième point "
                                             "d'intersection des cercles. Cliquer pour "
                                             "continuer. "));
        s.click({7000, 5000});
        {
            const auto ops = s.drawn();
            QVERIFY(near(dotLabelled(ops, "C")->from, c));
            QCOMPARE(dotLabelled(ops, "C")->color, lightPen());
            QVERIFY2(near(dotLabelled(ops, "M")->from, m),
                     qPrintable(describe(*dotLabelled(ops, "M"))));
            // This press adds two lines, the diameter and then the segment from A to M, so they
            // are read from the end of the list.
            const auto lines = ofKind(ops, Kind::Line);
            CHECK_LINE(lines[lines.size() - 2], a, c, lightPen());
            CHECK_LINE(lines.back(), a, m, lightPen());
        }
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le diamètre [AC] du cercle de "
                                             "centre I et le point d'intersection M de (AC) avec "
                                             "le cercle de centre J. Cliquer pour continuer. "));
        s.click({7000, 5000});
        {
            const auto ops = s.drawn();
            QVERIFY(near(dotLabelled(ops, "D")->from, d));
            QVERIFY(near(dotLabelled(ops, "N")->from, n));
            CHECK_LINE(ofKind(ops, Kind::Line).back(), a, n, lightPen());
            // Here M comes before D and N, in the order of the presses; the redraw after a move
            // writes N before M.
            QCOMPARE(labels(ops), (QStringList{"A", "I", "J", "B", "C", "M", "D", "N"}));
        }
        QCOMPARE(s.message(), QStringLiteral("L'ordinateur a dessiné le diamètre [AD] du cercle de "
                                             "centre J et le point d'intersection N de (AD) avec "
                                             "le cercle de centre I. Cliquer pour continuer. "));
        const QString move =
            QStringLiteral("Déplacer les points A, I ou J et observer les droites rouges.");
        s.click({7000, 5000});
        QCOMPARE(s.message(), move);
        // 50 twips: 45 away grabs A.
        s.press(a + QPointF(45, -45));
        // The press is 45 twips off on each axis, which is about 64 in a straight line, so the
        // reach of 50 applies to each coordinate and not to the distance.
        QCOMPARE(s.form()->grabbedPoint(), qint16(1));
        // Releasing A where it already was still counts as the first move and redraws the figure.
        s.release(a);

        // The redraw: three red lines through the points of their pairs, steep ones by x = f(y).
        const auto checkRedLines = [](const std::vector<DrawOp>& ops,
                                      std::initializer_list<std::pair<QPointF, QPointF>> pairs) {
            const auto reds = linesIn(ops, red());
            // Must come before the loop: on a different count it leaves the lambda, so the index k
            // cannot run past the end of reds.
            QCOMPARE(reds.size(), pairs.size());
            std::size_t k = 0;
            for (const auto& [p1, p2] : pairs) {
                const DrawOp& line = reds[k++];
                // The two points of a pair need different abscissas, or the slope is not finite.
                const double slope = (p2.y() - p1.y()) / (p2.x() - p1.x());
                const double y0 = p1.y() - slope * p1.x();
                const double y10000 = p1.y() + slope * (10000 - p1.x());
                // A line is steep when its height at abscissa 0 or 10000 is beyond 30000 either
                // way. For (AB), 4500 + 13 * 3900 = 55200 is beyond it. (CN) runs from about -436
                // to 5927 and (DM) from 4200 to -800, so both are drawn by abscissa.
                const bool steep = std::abs(y0) > 30000 || std::abs(y10000) > 30000;
                if (steep) {
                    QCOMPARE(line.from.y(), 0.0);
                    QCOMPARE(line.to.y(), 10000.0);
                } else {
                    QVERIFY(near(line.from, QPointF(0, y0), 1e-9));
                    QVERIFY(near(line.to, QPointF(10000, y10000), 1e-9));
                }
                // In the steep case the checks above fix only the ordinates of the ends, so these
                // two products are what ties the line to its points.
                QVERIFY2(near(cross(line.to - line.from, p1 - line.from), 0, 1e-6),
                         qPrintable(describe(line)));
                QVERIFY2(near(cross(line.to - line.from, p2 - line.from), 0, 1e-6),
                         qPrintable(describe(line)));
            }
        };
        {
            const auto ops = s.sinceCls();
            QCOMPARE(labels(ops), (QStringList{"A", "I", "J", "B", "C", "D", "N", "M"}));
            QVERIFY(near(dotLabelled(ops, "M")->from, m));
            QVERIFY(near(dotLabelled(ops, "N")->from, n));
            // The three lines are the altitudes of the triangle ACD: B is the foot from A, and the
            // right angles at N and M come from the diameters [AC] and [AD]. That is why they meet
            // in one point.
            checkRedLines(ops, {{a, b}, {c, n}, {d, m}});
            // (AB) is steep here: it runs from the top to 10000 twips down.
            QCOMPARE(linesIn(ops, red())[0].to.y(), 10000.0);
        }
        const QPointF i2 = s.drag(i, i + QPointF(150, -300));
        const QPointF c2 = i2 * 2 - a;
        const QPointF n2 = secondPoint(a, d - a, i2);
        checkRedLines(s.sinceCls(),
                      {{a, mirror(a, i2, j)}, {c2, n2}, {d, secondPoint(a, c2 - a, j)}});

        for (int k = 3; k <= 9; ++k)
            s.drag({7000, 5000}, i2);
        QVERIFY(!s.continueShown());
        const QString observation = QStringLiteral(
            "Il semble que les droites rouges passent par un même point. Est-ce toujours vrai ? "
            "C'est à démontrer...");
        for (int k = 10; k <= 11; ++k) {
            s.press({7000, 5000});
            QCOMPARE(s.message(), move);
            s.release(i2);
            QCOMPARE(s.message(), observation);
            QVERIFY(s.continueShown());
            // Seven lines after both releases: unlike in the fifth study, the observation adds no
            // line to the figure, as the red lines are there from the first move.
            QCOMPARE(ofKind(s.sinceCls(), Kind::Line).size(), std::size_t(7));
        }
        s.clickButton("Command1");
        QVERIFY(s.registry.isOpen("figure6sch"));
    }
};

QTEST_MAIN(TestStudies)
#include "tst_studies.moc"
