// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <array>
#include <functional>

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
    const auto* declaration = canvas::FigureDeclaration::read(
        QStringLiteral(PASAPAS_EXAMPLES "/exemple%1/figure.json").arg(example));
    if (!declaration)
        return {};
    const canvas::Drawing& drawing =
        study ? declaration->study()->draw : declaration->companionWindow(u"diagram"_s)->draw;
    return [declaration, &drawing](const Points& p, const Frame& f) {
        return canvas::FigureValues(*declaration).check(p, drawing, f);
    };
}

}  // namespace

Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(Frame)

class TestDegenerate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each figure's placements, one per kind of trouble it can get into, and a sound one.
    void placements_data() {
        QTest::addColumn<int>("example");
        QTest::addColumn<bool>("study");
        QTest::addColumn<Points>("points");
        QTest::addColumn<Frame>("frame");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("sentence");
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
            "[AB] est horizontal : sa médiatrice serait verticale, l'ordinateur ne sait pas la "
            "tracer et garde l'ancienne.");
        row("1 B level with C, no bisector of [BC] drawn", 1, false,
            {{100, 20}, {30, 130}, {200, 130}}, c, "sound", "");
        row("1 study: B level with C", 1, true, {{100, 20}, {30, 130}, {200, 130}}, c,
            "horizontal B C",
            "[BC] est horizontal : sa médiatrice serait verticale, l'ordinateur ne sait pas la "
            "tracer et garde l'ancienne.");
        row("1 C far outside", 1, false, {{100, 20}, {30, 130}, {200, 400}}, c, "pointOutside C",
            "Le point C est sorti de la fenêtre : la figure continue là où on ne la voit plus.");
        row("1 bisectors meet outside", 1, false, {{20, 20}, {150, 60}, {280, 105}}, c,
            "centreOutside",
            "Les médiatrices se coupent hors de la fenêtre : on ne voit plus leur point commun.");
        // Example 2: A, B, C, E.
        row("2 sound", 2, false, {{100, 20}, {30, 130}, {200, 140}, {160, 10}}, c, "sound", "");
        row("2 B on E", 2, false, {{100, 20}, {30, 130}, {200, 140}, {30.4, 130}}, c,
            "coincident B E",
            "B et E sont au même endroit : un côté a disparu, les parallélogrammes sont aplatis.");
        row("2 A, B, C aligned", 2, false, {{20, 20}, {60, 60}, {100, 100}, {160, 10}}, c,
            "flatABCD",
            "A, B et C sont alignés : le parallélogramme ABCD est aplati sur une droite.");
        row("2 E on [AC]", 2, false, {{100, 20}, {30, 130}, {200, 140}, {150, 80}}, c, "flatAECF",
            "A, E et C sont alignés : le parallélogramme AECF est aplati sur une droite.");
        row("2 B, E, O aligned", 2, false, {{100, 20}, {30, 130}, {200, 140}, {270, 30}}, c,
            "flatBEDF",
            "B, E, D et F sont alignés : le quadrilatère BEDF est aplati sur une droite.");
        row("2 D far outside", 2, false, {{200, 20}, {30, 130}, {250, 140}, {160, 10}}, c,
            "pointOutside D",
            "Le point D est sorti de la fenêtre : la figure continue là où on ne la voit plus.");
        // Example 3: A, B, C, D.
        row("3 sound", 3, false, {{100, 20}, {30, 130}, {100, 140}, {220, 50}}, c, "sound", "");
        row("3 A on C", 3, false, {{100, 20}, {30, 130}, {100.2, 20.5}, {220, 50}}, c,
            "coincident A C",
            "A et C sont au même endroit : ABCD n'a plus quatre sommets, mais IJKL reste un "
            "parallélogramme.");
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
        row("4 study: (AB) vertical", 4, true, {{100, 20}, {100, 130}, {200, 140}}, c,
            "verticalABCD",
            "(AB) et (CD) sont verticales : l'ordinateur ne trace ni (CD) ni (OH), qui serait "
            "horizontale.");
        row("4 (AC) vertical", 4, false, {{100, 20}, {30, 130}, {100, 140}}, c, "verticalAC",
            "(AC) est verticale : la perpendiculaire menée par B serait horizontale, l'ordinateur "
            "ne la trace pas.");
        row("4 (BD) vertical", 4, false, {{100, 20}, {150, 150}, {200, 140}}, c, "verticalBD",
            "(BD) est verticale : la perpendiculaire menée par A serait horizontale, l'ordinateur "
            "ne la trace pas.");
        row("4 A level with B", 4, false, {{100, 20}, {30, 20}, {200, 140}}, c, "sameHeight A B",
            "A et B sont à la même hauteur : l'ordinateur ne sait plus calculer H et le laisse à "
            "sa dernière place.");
        row("4 H far outside", 4, false, {{60, 30}, {120, 40}, {250, 130}}, c, "outsideH",
            "H est sorti de la fenêtre : les hauteurs du triangle ABO se coupent loin de lui.");
        // Examples 5 and 6: A, I, J. Two circles through A never lie apart.
        row("5 sound", 5, false, {{210, 60}, {150, 100}, {250, 100}}, c, "sound", "");
        row("5 I on J", 5, false, {{210, 60}, {150, 100}, {150.5, 100}}, c, "sameCircle",
            "I et J sont au même endroit : les deux cercles n'en font plus qu'un, le point B "
            "n'existe pas et reste à sa dernière place.");
        row("5 A on I", 5, false, {{150.3, 100.2}, {150, 100}, {250, 100}}, c, "noRadius I M",
            "A et I sont au même endroit : le cercle de centre I n'a plus de rayon, ce n'est plus "
            "qu'un point.");
        row("5 tangent", 5, false, {{200, 100}, {150, 100}, {250, 100}}, c, "tangent",
            "A, I et J sont alignés : les deux cercles se touchent seulement en A, et B est "
            "confondu avec A.");
        row("5 C far outside", 5, false, {{210, 60}, {100, 120}, {250, 100}}, c, "pointOutside C",
            "Le point C est sorti de la fenêtre : la figure continue là où on ne la voit plus.");
        row("5 study in centimetres: A within a pixel of I", 5, true, {{5, 5}, {5.01, 5}, {8, 6}},
            kCentimetres, "noRadius I M",
            "A et I sont au même endroit : le cercle de centre I n'a plus de rayon, ce n'est plus "
            "qu'un point.");
        row("5 study in centimetres: a pixel and a half apart", 5, true,
            {{5, 5}, {5.04, 5}, {5, 8}}, kCentimetres, "sound", "");
        row("6 sound", 6, false, {{210, 65}, {150, 100}, {250, 110}}, c, "sound", "");
        row("6 A on J", 6, false, {{250.2, 100.3}, {150, 100}, {250, 100}}, c, "noRadius J N",
            "A et J sont au même endroit : le cercle de centre J n'a plus de rayon, et le point N "
            "reste à sa dernière place.");
        row("6 tangent", 6, false, {{200, 100}, {150, 100}, {250, 100}}, c, "tangent",
            "A, I et J sont alignés : les deux cercles se touchent seulement en A, B est confondu "
            "avec A et la droite (AB) n'existe plus.");
        row("6 altitudes meet outside", 6, false, {{187, 17}, {228, 82}, {111, 56}}, c,
            "altitudesOutside",
            "Les droites rouges se coupent hors de la fenêtre : on ne voit plus leur point "
            "commun.");
    }
    void placements() {
        QFETCH(int, example);
        QFETCH(bool, study);
        QFETCH(Points, points);
        QFETCH(Frame, frame);
        QFETCH(QString, situation);
        QFETCH(QString, sentence);
        const Checker check = figureCheck(example, study);
        QVERIFY2(check, "the example's figure cannot be read");
        const Check found = check(points, frame);
        // The situation by its name; the names it found show in the sentence.
        QCOMPARE(found ? found->situation : u"sound"_s, situation.section(u' ', 0, 0));
        if (!found)
            return;
        const std::optional<QString> said = canvas::explanation(*found);
        QVERIFY2(said, "no sentence is declared for this situation");
        QCOMPARE(*said, sentence);
    }
};

QTEST_GUILESS_MAIN(TestDegenerate)
#include "tst_degeneratechecks.moc"
