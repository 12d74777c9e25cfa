// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <array>
#include <cmath>
#include <functional>
#include <tuple>

#include "app/catalogue.h"
#include "canvas/declaredfigure.h"
#include "canvas/degenerate.h"

using namespace Qt::StringLiterals;

using canvas::Check;
using canvas::Frame;
using canvas::Point;

namespace {

// A companion figure of 308 x 160 pixels, drawn in pixels.
const Frame kCompanion{1, QRectF(0, 0, 308, 160)};
// The study of example 5, drawn in centimetres on a screen of 800 x 600.
const Frame kCentimetres{2.54 / 96, QRectF(0, 0, 21.16, 15.87)};

using Points = std::vector<Point>;
using Checker = std::function<Check(const Points&, const Frame&)>;

// The situations as the example's figure declares them, for its study or its first companion.
Checker figureCheck(int example, bool study) {
    // Through the catalogue, which compiles an example written in the author's form.
    const app::Example* declared = app::catalogue().example(example);
    // An empty Checker stands for a figure that cannot be found or read. The tests verify it
    // before calling, since calling an empty std::function throws.
    if (!declared)
        return {};
    const auto* declaration =
        canvas::FigureDeclaration::read(declared->folder + QStringLiteral("/figure.json"));
    if (!declaration)
        return {};
    // Picks the window whose situations are checked. The same points can be sound in a companion
    // and degenerate in the study, because the two do not draw the same lines.
    const canvas::Drawing& drawing =
        study ? declaration->study()->draw : declaration->companionWindow(u"diagram"_s)->draw;
    // The lambda outlives this function, so it relies on the declaration staying alive after the
    // call. Capturing drawing by reference binds to the Drawing itself, not to the local name.
    // FigureValues is built anew for each check, so no values are carried over from one call to
    // the next.
    return [declaration, &drawing](const Points& p, const Frame& f) {
        return canvas::FigureValues(*declaration).check(p, drawing, f);
    };
}

// What is true of a figure where its points are, found here by plain geometry and not by the
// program's constructions: the quadrilaterals with no area, the objects that are not defined,
// the ones that the figure draws from a value computed for an earlier position (a computation
// whose line would be vertical, y = f(x), has nothing to divide by).
struct Truth {
    // Names of objects spelled as the figure declares them, since these lists are compared as text
    // with those of a Check.
    QStringList flat, undefined, old;
};

// The shoelace formula: the cross products of successive corners add up to twice the signed area,
// and abs() drops the orientation. The corners must be given in order around the outline. For (0,
// 0), (2, 0), (2, 1), (0, 1) the sum is 0 + 2 + 2 + 0 = 4, hence an area of 2.
double area(std::initializer_list<Point> corners) {
    const std::vector<Point> p(corners);
    double twice = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        // The modulo closes the outline by joining the last corner to the first.
        const Point a = p[k], b = p[(k + 1) % p.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2;
}

// The unit is that of the points, so this is a pixel for the companions but would be a centimetre
// for a study drawn in centimetres. A NaN coordinate makes the comparison false.
bool same(Point p, Point q) {
    return std::hypot(p.x() - q.x(), p.y() - q.y()) < 1;  // within a pixel
}

// The orthogonal projection of p on the line (qr).
Point projection(Point p, Point q, Point r) {
    const Point d = r - q;
    // t is the position of the foot along (qr), 0 at q and 1 at r. For p = (1, 2), q = (-1, 0), r
    // = (3, 0) it is 8 / 16 = 0.5, which gives (1, 0). The points q and r must differ, or this
    // divides zero by zero.
    const double t = ((p - q).x() * d.x() + (p - q).y() * d.y()) / (d.x() * d.x() + d.y() * d.y());
    return q + d * t;
}

// The companions of the diagrams, except where a row says "study".
Truth truthOf(int example, const Points& p) {
    Truth t;
    switch (example) {
        case 1: {
            const Point a = p[0], b = p[1], c = p[2];
            // O is where the bisectors of [AB] and [AC] meet: lost when one is vertical. The
            // bisector of [AB], drawn first, then takes the line of the figure before.
            if (a.y() == b.y() || a.y() == c.y())
                t.old << u"O"_s << u"[OA]"_s << u"[OB]"_s << u"[OC]"_s;
            // With A and B both at y = 20 the list therefore has five names. With A and C level
            // instead, the bisector of [AB] is still computed and only the four names that depend
            // on O are old.
            if (a.y() == b.y())
                t.old << u"droite verte"_s;
            break;
        }
        case 2: {
            const Point a = p[0], b = p[1], c = p[2], e = p[3];
            // D and F are the images of B and E through the middle of [AC], so the parallelograms
            // ABCD and AECF share that diagonal and BEDF has the same centre.
            const Point d = a + c - b, f = a + c - e;
            // Less than one square pixel counts as flat. With A on C, ABCD and AECF are both flat
            // while BEDF keeps its area, so the three tests are independent and not an else chain.
            if (area({a, b, c, d}) < 1)
                t.flat << u"ABCD"_s;
            if (area({a, e, c, f}) < 1)
                t.flat << u"AECF"_s;
            if (area({b, e, d, f}) < 1)
                t.flat << u"BEDF"_s;
            break;
        }
        case 3: {
            // The midpoints of the sides. IJ is half of AC and JK half of BD, so IJKL loses its
            // area when the diagonals are parallel or when one of them shrinks to a point, but not
            // merely because A is on B.
            const Point i = (p[0] + p[1]) / 2, j = (p[1] + p[2]) / 2, k = (p[2] + p[3]) / 2,
                        l = (p[3] + p[0]) / 2;
            if (area({i, j, k, l}) < 1)
                t.flat << u"IJKL"_s;
            break;
        }
        case 4: {
            const Point a = p[0], b = p[1], c = p[2], o = (a + c) / 2;
            // H is found from the bisectors of [AB] and [AO].
            if (a.y() == b.y() || a.y() == o.y())
                t.old << u"H"_s;
            // H = A + B + O - 2 Q, Q the centre of the circle through A, B, O; in a rhombus the
            // altitudes meet at O itself.
            const Point ab = b - a, ao = o - a;
            // Four times the signed area of the triangle ABO. It is zero when A, B and O are
            // aligned, and the division for q then has no finite result, so rows given to this
            // case must avoid that.
            const double det = 2 * (ab.x() * ao.y() - ab.y() * ao.x());
            const double nb = ab.x() * ab.x() + ab.y() * ab.y(),
                         no = ao.x() * ao.x() + ao.y() * ao.y();
            const Point q = a + Point(ao.y() * nb - ab.y() * no, ab.x() * no - ao.x() * nb) / det;
            const Point h = a + b + o - 2 * q;
            // An H left over from an earlier position is not judged here. In the rhombus (70, 70),
            // (90, 110), (130, 90), O is (100, 80), q comes out as (80, 90), and h = (260 - 160,
            // 260 - 180) = (100, 80), which is O, so (OH) has no direction.
            if (!t.old.contains(u"H"_s) && same(h, o))
                t.undefined << u"(OH)"_s;
            // (OH) is perpendicular to (AB), hence horizontal here, and the figure does not draw
            // it. The name can then be listed twice, which the comparison tolerates by removing
            // duplicates.
            if (a.x() == b.x())
                t.undefined << u"(OH)"_s;
            break;
        }
        case 5:
        case 6: {
            const Point a = p[0], i = p[1], j = p[2];
            const Point c = 2 * i - a, d = 2 * j - a;
            if (i == j) {
                t.old << u"B"_s;
                if (example == 6)
                    t.old << u"(AB)"_s;
                break;
            }
            const Point b = projection(a, c, d);
            // [AC] is a diameter, so the angle at B is a right angle as long as B and C are
            // distinct. With A (210, 60), I (150, 60) and J (150, 100), C is (90, 60) and (CD) is
            // the vertical x = 90, so B falls exactly on C.
            if (example == 5 && same(b, c))
                t.undefined << u"angle ABC"_s;
            // N and M are the second points of (AD) and (AC) on the other circle.
            const Point n = projection(i, a, d) * 2 - a, m = projection(j, a, c) * 2 - a;
            // The tangent case. With A (200, 100), I (150, 100) and J (250, 100), C is (100, 100)
            // and D (300, 100); B lands on A, N on C and M on D. Each of the three lines then has
            // two equal points and no direction.
            if (example == 6 && same(a, b) && same(n, c) && same(m, d))
                t.undefined << u"(AB)"_s << u"(CN)"_s << u"(DM)"_s;
            break;
        }
    }
    // An example without a case above, such as 7, comes out with three empty lists.
    return t;
}

}  // namespace

// Makes the types usable as table columns. The macro specialises a Qt template, so it has to stand
// at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(Frame)

class TestDegenerate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each figure's placements, one per kind of trouble it can get into, and a sound one.
    void placements_data() {
        // The points must come in the order in which the example declares them, as noted above
        // each group of rows. Coordinates are in the unit of the row's frame.
        QTest::addColumn<int>("example");
        QTest::addColumn<bool>("study");
        QTest::addColumn<Points>("points");
        QTest::addColumn<Frame>("frame");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("sentence");
        // The first word of situation is the name to match; the letters after it tell the reader
        // which points are concerned. The sentences hold accented letters, hence the conversion
        // from UTF-8.
        const auto row = [](const char* name, int example, bool study, Points points,
                            const Frame& frame, const char* situation, const char* sentence) {
            QTest::newRow(name) << example << study << points << frame
                                << QString::fromUtf8(situation) << QString::fromUtf8(sentence);
        };
        const auto& c = kCompanion;
        // Example 1: A, B, C.
        row("1 sound", 1, false, {{100, 20}, {30, 130}, {200, 140}}, c, "sound", "");
        row("1 A within a pixel of B", 1, false, {{100, 20}, {100.5, 20.3}, {200, 140}}, c,
            "coincident A B",
            "A et B sont au même endroit : il n'y a plus de triangle, et le segment [AB] n'a plus "
            "de médiatrice.");
        row("1 aligned", 1, false, {{20, 20}, {120, 70}, {220, 120}}, c, "aligned",
            "A, B et C sont alignés : il n'y a plus de triangle, les médiatrices sont parallèles.");
        row("1 A level with B", 1, false, {{100, 20}, {30, 20}, {200, 140}}, c, "horizontal A B",
            "[AB] est horizontal : sa médiatrice et O ne se calculent plus ; une droite verte, O, "
            "[OA], [OB] et [OC] restent à leur ancienne place.");
        row("1 B level with C, no bisector of [BC] drawn", 1, false,
            {{100, 20}, {30, 130}, {200, 130}}, c, "sound", "");
        // The same points as the row before, now in the study. The study draws the bisector of
        // [BC], so what was sound for the companion is a trouble here.
        row("1 study: B level with C", 1, true, {{100, 20}, {30, 130}, {200, 130}}, c,
            "horizontal B C",
            "[BC] est horizontal : sa médiatrice serait verticale, l'ordinateur ne sait pas la "
            "tracer et redessine la précédente à sa place.");
        row("1 C far outside", 1, false, {{100, 20}, {30, 130}, {200, 400}}, c, "pointOutside C",
            "Le point C est sorti de la fenêtre : la figure continue là où on ne la voit plus.");
        // The points are inside the window and nearly, but not exactly, aligned. Their bisectors
        // meet at about (-1073, 3802), far from the 308 x 160 frame.
        row("1 bisectors meet outside", 1, false, {{20, 20}, {150, 60}, {280, 105}}, c,
            "centreOutside",
            "Les médiatrices se coupent hors de la fenêtre : on ne voit plus leur point commun.");
        // Example 2: A, B, C, E.
        row("2 sound", 2, false, {{100, 20}, {30, 130}, {200, 140}, {160, 10}}, c, "sound", "");
        row("2 B on E", 2, false, {{100, 20}, {30, 130}, {200, 140}, {30.4, 130}}, c,
            "coincident B E",
            "B et E sont au même endroit : BEDF est aplati, ABCD et AECF restent des "
            "parallélogrammes.");
        row("2 A, B, C aligned", 2, false, {{20, 20}, {60, 60}, {100, 100}, {160, 10}}, c,
            "flatABCD",
            "A, B et C sont alignés : le parallélogramme ABCD est aplati sur une droite.");
        row("2 E on [AC]", 2, false, {{100, 20}, {30, 130}, {200, 140}, {150, 80}}, c, "flatAECF",
            "A, E et C sont alignés : le parallélogramme AECF est aplati sur une droite.");
        // O is the middle of [AC], (150, 80). E sits on D = A + C - B = (270, 30), which also puts
        // F on B, so BEDF is reduced to a segment.
        row("2 B, E, O aligned", 2, false, {{100, 20}, {30, 130}, {200, 140}, {270, 30}}, c,
            "flatBEDF",
            "B, E, D et F sont alignés : le quadrilatère BEDF est aplati sur une droite.");
        // D is not among the points given but derived from them: (200 + 250 - 30, 20 + 140 - 130)
        // = (420, 30), past the right edge at 308.
        row("2 D far outside", 2, false, {{200, 20}, {30, 130}, {250, 140}, {160, 10}}, c,
            "pointOutside D",
            "Le point D est sorti de la fenêtre : la figure continue là où on ne la voit plus.");
        // Example 3: A, B, C, D.
        row("3 sound", 3, false, {{100, 20}, {30, 130}, {100, 140}, {220, 50}}, c, "sound", "");
        row("3 A on C", 3, false, {{100, 20}, {30, 130}, {100.2, 20.5}, {220, 50}}, c, "opposite",
            "A et C sont au même endroit : I et J sont confondus, K et L aussi ; IJKL est aplati.");
        // (AC) and (BD) are both vertical, at x = 100 and x = 30. The four points are distinct and
        // no three are aligned, which separates this case from the ones around it.
        row("3 diagonals parallel", 3, false, {{100, 20}, {30, 130}, {100, 140}, {30, 10}}, c,
            "flatIJKL",
            "Les diagonales (AC) et (BD) sont parallèles : le parallélogramme IJKL est aplati sur "
            "une droite.");
        row("3 A, B, C aligned", 3, false, {{20, 20}, {60, 60}, {100, 100}, {220, 50}}, c,
            "aligned A B C",
            "A, B et C sont alignés : ABCD n'est plus un vrai quadrilatère, mais IJKL reste un "
            "parallélogramme.");
        row("3 D far outside", 3, false, {{100, 20}, {30, 130}, {100, 140}, {400, 50}}, c,
            "pointOutside D",
            "Le point D est sorti de la fenêtre : la figure continue là où on ne la voit plus.");
        // Example 4: A, B, C.
        row("4 sound", 4, false, {{100, 20}, {30, 130}, {200, 140}}, c, "sound", "");
        row("4 B on A", 4, false, {{100, 20}, {100.3, 20.4}, {200, 140}}, c, "coincident A B",
            "A et B sont au même endroit : il n'y a plus de parallélogramme ABCD, ni de triangle "
            "ABO.");
        row("4 aligned", 4, false, {{20, 20}, {60, 60}, {100, 100}}, c, "aligned",
            "A, B et C sont alignés : ABCD est aplati, il n'y a plus de triangle ABO et ses "
            "hauteurs sont parallèles.");
        row("4 (AB) vertical", 4, false, {{100, 20}, {100, 130}, {200, 140}}, c, "verticalAB",
            "(AB) est verticale : la perpendiculaire à (AB) serait horizontale, l'ordinateur ne "
            "trace pas (OH).");
        // The same points as the row above. The study also draws (CD), parallel to (AB), so it has
        // a situation of its own with a sentence naming both lines.
        row("4 study: (AB) vertical", 4, true, {{100, 20}, {100, 130}, {200, 140}}, c,
            "verticalABCD",
            "(AB) et (CD) sont verticales : l'ordinateur ne trace ni (CD) ni (OH), qui serait "
            "horizontale.");
        row("4 (AC) vertical", 4, false, {{100, 20}, {30, 130}, {100, 140}}, c, "verticalAC",
            "(AC) est verticale : la perpendiculaire menée par B serait horizontale, l'ordinateur "
            "ne la trace pas.");
        // D is not given: the centre O is (150, 80), and B has the same abscissa, 150, so (BD) is
        // vertical.
        row("4 (BD) vertical", 4, false, {{100, 20}, {150, 150}, {200, 140}}, c, "verticalBD",
            "(BD) est verticale : la perpendiculaire menée par A serait horizontale, l'ordinateur "
            "ne la trace pas.");
        row("4 A level with B", 4, false, {{100, 20}, {30, 20}, {200, 140}}, c, "sameHeight A B",
            "A et B sont à la même hauteur : H ne se calcule plus, le point H dessiné vient d'un "
            "ancien calcul.");
        // A, B and C are inside the window, but the altitudes of ABO meet at about (181, -76),
        // above it.
        row("4 H far outside", 4, false, {{60, 30}, {120, 40}, {250, 130}}, c, "outsideH",
            "H est sorti de la fenêtre : les hauteurs du triangle ABO se coupent loin de lui.");
        // Examples 5 and 6: A, I, J. Two circles through A never lie apart.
        row("5 sound", 5, false, {{210, 60}, {150, 100}, {250, 100}}, c, "sound", "");
        row("5 I on J", 5, false, {{210, 60}, {150, 100}, {150.5, 100}}, c, "sameCircle",
            "I et J sont au même endroit : un seul cercle, pas de second point commun ; le point B "
            "reste à son ancienne place.");
        row("5 A on I", 5, false, {{150.3, 100.2}, {150, 100}, {250, 100}}, c, "noRadius I M",
            "A et I sont au même endroit : le cercle de centre I n'a plus de rayon, ce n'est plus "
            "qu'un point.");
        row("5 tangent", 5, false, {{200, 100}, {150, 100}, {250, 100}}, c, "tangent",
            "A, I et J sont alignés : les deux cercles se touchent seulement en A, et B est "
            "confondu avec A.");
        // C = 2I - A = (200 - 210, 240 - 60) = (-10, 180), outside the frame on both axes although
        // the given points are inside.
        row("5 C far outside", 5, false, {{210, 60}, {100, 120}, {250, 100}}, c, "pointOutside C",
            "Le point C est sorti de la fenêtre : la figure continue là où on ne la voit plus.");
        // A pixel is 2.54 / 96, about 0.0265 cm, so the gap of 0.01 cm is about 0.4 pixel. A
        // threshold of 1 applied to the raw coordinates would also swallow the next row.
        row("5 study in centimetres: A within a pixel of I", 5, true, {{5, 5}, {5.01, 5}, {8, 6}},
            kCentimetres, "noRadius I M",
            "A et I sont au même endroit : le cercle de centre I n'a plus de rayon, ce n'est plus "
            "qu'un point.");
        row("5 study in centimetres: a pixel and a half apart", 5, true,
            {{5, 5}, {5.04, 5}, {5, 8}}, kCentimetres, "rightAngleGone",
            "B et C sont au même endroit : l'angle ABC n'existe plus.");
        row("6 sound", 6, false, {{210, 65}, {150, 100}, {250, 110}}, c, "sound", "");
        row("6 A on J", 6, false, {{250.2, 100.3}, {150, 100}, {250, 100}}, c, "noRadius J N",
            "A et J sont au même endroit : le cercle de centre J n'a plus de rayon, et le point N "
            "reste à sa dernière place.");
        row("6 tangent", 6, false, {{200, 100}, {150, 100}, {250, 100}}, c, "tangent",
            "A, I et J sont alignés : B, N et M sont en A, C et D ; les droites rouges (AB), (CN) "
            "et (DM) ne sont plus définies.");
        // The red lines are the altitudes of the triangle ACD. C (269, 147) and D (35, 95) are
        // inside the window, but the altitudes meet at about (192, -4), just above the top edge.
        row("6 altitudes meet outside", 6, false, {{187, 17}, {228, 82}, {111, 56}}, c,
            "altitudesOutside",
            "Les droites rouges se coupent hors de la fenêtre : on ne voit plus leur point "
            "commun.");
        // Example 7 (written in the author's form): A, B, P; C is P's projection on the
        // perpendicular to (AB) at A.
        row("7 sound", 7, false, {{109, 114}, {200, 114}, {139, 47}}, c, "sound", "");
        row("7 A within a pixel of B", 7, false, {{109, 114}, {109.4, 114.2}, {139, 47}}, c,
            "situation1",
            "A et B sont confondus : il n'y a plus de droite (AB), ni de perpendiculaire à (AB) "
            "en A, ni de triangle.");
        row("7 P on (AB)", 7, false, {{109, 114}, {200, 114}, {150, 114}}, c, "situation2",
            "P est sur la droite (AB) : C est en A, le triangle ABC est aplati et n'a plus "
            "d'angle droit.");
        // P is already on the perpendicular at A, so C coincides with P at (109, 40). The triangle
        // ABC keeps its area, and the check must stay silent.
        row("7 P above A: a right triangle still", 7, false, {{109, 114}, {200, 114}, {109, 40}}, c,
            "sound", "");
    }
    void sentencesTellTheTruth_data();
    void sentencesTellTheTruth();
    void placements() {
        QFETCH(int, example);
        QFETCH(bool, study);
        QFETCH(Points, points);
        QFETCH(Frame, frame);
        QFETCH(QString, situation);
        QFETCH(QString, sentence);
        const Checker check = figureCheck(example, study);
        // Without this check an unreadable figure would end in an exception instead of a message
        // naming the cause.
        QVERIFY2(check, "the example's figure cannot be read");
        const Check found = check(points, frame);
        // The situation by its name; the names it found show in the sentence.
        QCOMPARE(found ? found->situation : u"sound"_s, situation.section(u' ', 0, 0));
        // A sound figure has no sentence to compare, and found must not be dereferenced below.
        if (!found)
            return;
        const std::optional<QString> said = canvas::explanation(*found);
        QVERIFY2(said, "no sentence is declared for this situation");
        QCOMPARE(*said, sentence);
    }
};

// No situation or sentence is expected here: truthOf() works out the lists from the points. The
// rows must be degenerate for the diagram companion, because the test fails when the check finds
// nothing. They must also stay within examples 1 to 6, the ones truthOf() knows.
void TestDegenerate::sentencesTellTheTruth_data() {
    QTest::addColumn<int>("example");
    QTest::addColumn<Points>("points");
    const auto row = [](const char* name, int example, Points points) {
        QTest::newRow(name) << example << points;
    };
    row("1 [AB] horizontal", 1, {{100, 20}, {30, 20}, {200, 140}});
    row("1 [AC] horizontal", 1, {{100, 20}, {30, 130}, {200, 20}});
    const Points abce{{100, 20}, {30, 130}, {200, 140}, {160, 10}};
    // The six pairs among A, B, C and E, as indices into abce. The first point of a pair is moved
    // exactly onto the second.
    for (auto [name, moved, onto] : {std::tuple{"2 A on B", 0, 1}, std::tuple{"2 A on C", 0, 2},
                                     std::tuple{"2 A on E", 0, 3}, std::tuple{"2 B on C", 1, 2},
                                     std::tuple{"2 B on E", 1, 3}, std::tuple{"2 C on E", 2, 3}}) {
        // A fresh copy for each pair, so that one displacement does not carry over into the next
        // row.
        Points p = abce;
        p[std::size_t(moved)] = p[std::size_t(onto)];
        row(name, 2, p);
    }
    row("3 D on B", 3, {{100, 20}, {30, 130}, {100, 140}, {30, 130}});
    row("3 C on A", 3, {{100, 20}, {30, 130}, {100, 20}, {220, 50}});
    // Expected to leave the three lists empty: the diagonals (0, 120) and (120, 30) are not
    // parallel, so IJKL keeps an area of 3600. The check must still report a situation.
    row("3 B on A", 3, {{100, 20}, {100, 20}, {100, 140}, {220, 50}});
    row("4 B level with A", 4, {{100, 20}, {30, 20}, {200, 140}});
    row("4 a rhombus", 4, {{70, 70}, {90, 110}, {130, 90}});
    row("4 (AB) vertical", 4, {{100, 20}, {100, 130}, {200, 140}});
    row("5 J on I", 5, {{210, 60}, {150, 100}, {150, 100}});
    row("5 B on C", 5, {{210, 60}, {150, 60}, {150, 100}});
    row("6 J on I", 6, {{210, 65}, {150, 100}, {150, 100}});
    row("6 tangent circles", 6, {{200, 100}, {150, 100}, {250, 100}});
}

// Each situation's sentence tells what is flat, undefined or drawn from an old value, as found
// by plain geometry, and names each of them.
void TestDegenerate::sentencesTellTheTruth() {
    QFETCH(int, example);
    QFETCH(Points, points);
    const Checker check = figureCheck(example, false);
    QVERIFY(check);
    // The frame of the companions, to match the false passed to figureCheck() and the pixel
    // thresholds in truthOf().
    const Check found = check(points, kCompanion);
    QVERIFY2(found, "the figure says nothing");
    const Truth truth = truthOf(example, points);
    // Makes the comparison independent of order and of repeats, since the figure and truthOf()
    // need not list the names in the same sequence.
    const auto sorted = [](QStringList l) {
        l.removeDuplicates();
        l.sort();
        return l;
    };
    QCOMPARE(sorted(found->flat), sorted(truth.flat));
    QCOMPARE(sorted(found->undefined), sorted(truth.undefined));
    QCOMPARE(sorted(found->old), sorted(truth.old));
    // A situation without a sentence becomes an empty string, which contains none of the names, so
    // the loop below fails on the first one listed.
    const QString said = canvas::explanation(*found).value_or(QString());
    // The comparisons above established that these lists are true; this loop checks that the
    // reader is told. The search is for the exact text, brackets included, so "[OA]" must appear
    // as such in the sentence.
    for (const QString& name : found->flat + found->undefined + found->old)
        QVERIFY2(said.contains(name), qPrintable(said + " does not name " + name));
}

QTEST_MAIN(TestDegenerate)
#include "tst_degeneratechecks.moc"
