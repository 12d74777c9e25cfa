// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/canvas.h"
#include "study/examples.h"
#include "study/twocirclesstudy.h"

// Example 6: on the figure of example 5, M and N are the second points of (AC) on the circle of
// centre J and of (AD) on the circle of centre I; the altitudes (AB), (CN) and (DM) of ACD seem to
// meet in one point. Drawn in twips.
namespace study {
namespace {

// The red lines run to 10000 twips from the left, or from the top when they are steep: a line
// whose ordinates there pass 30000 twips is taken as x = f(y).
constexpr double kRedLineEnd = 10000;
constexpr double kSteepBeyond = 30000;

class Example6Study : public TwoCirclesStudy {
public:
    Example6Study()
        : TwoCirclesStudy(6, 50,
                          QStringLiteral("Déplacer les points A, I ou J et observer les droites "
                                         "rouges."),
                          std::nullopt) {}

    void onMouseUp(const toolkit::MouseArgs& args) override {
        if (moveReachesObservation(args.position))
            observe(
                QStringLiteral("Il semble que les droites rouges passent par un même point. "
                               "Est-ce toujours vrai ? C'est à démontrer..."));
    }

private:
    void constructionStep(int press, Point at) override {
        switch (press) {
            case 7:
                segmentFromA(m_circles.c, QStringLiteral("C"));
                computeM();
                segmentFromA(m_m, QStringLiteral("M"));
                message(
                    QStringLiteral("L'ordinateur a dessiné le diamètre [AC] du cercle de centre I "
                                   "et le point d'intersection M de (AC) avec le cercle de centre "
                                   "J. Cliquer pour continuer. "));
                break;
            case 8:
                segmentFromA(m_circles.d, QStringLiteral("D"));
                computeN();
                segmentFromA(m_n, QStringLiteral("N"));
                message(
                    QStringLiteral("L'ordinateur a dessiné le diamètre [AD] du cercle de centre J "
                                   "et le point d'intersection N de (AD) avec le cercle de centre "
                                   "I. Cliquer pour continuer. "));
                break;
            default:
                placementStep(press, at);
                break;
        }
    }

    void redraw() override {
        drawTwoCircles();
        computeN();
        computeM();
        dot(m_n, QStringLiteral("N"));
        dot(m_m, QStringLiteral("M"));
        setDrawWidth(1);
        segment(point(A), m_n);
        segment(point(A), m_m);
        drawRedLine(point(A), m_circles.b);
        drawRedLine(m_circles.c, m_n);
        drawRedLine(m_circles.d, m_m);
    }

    // A = I or A = J leaves the point where it was.
    void computeM() {
        if (auto m = canvas::secondIntersection(point(I), point(A), point(J), m_circles.rI,
                                                m_circles.rJ))
            m_m = *m;
    }
    void computeN() {
        if (auto n = canvas::secondIntersection(point(J), point(A), point(I), m_circles.rJ,
                                                m_circles.rI))
            m_n = *n;
    }

    // The end values are kept from one use to the next: a vertical pair draws with the last
    // ordinates, and the steep test is made on them.
    void drawRedLine(Point p1, Point p2) {
        if (auto ends = canvas::lineThroughPoints(p1, p2, kRedLineEnd))
            m_across = *ends;
        const bool steep = m_across.atZero > kSteepBeyond || m_across.atZero < -kSteepBeyond ||
                           m_across.atFar > kSteepBeyond || m_across.atFar < -kSteepBeyond;
        if (steep) {
            if (auto ends = canvas::lineThroughPointsSteep(p1, p2, kRedLineEnd))
                m_down = *ends;
            setDrawWidth(1);
            segment({m_down.atZero, 0}, {m_down.atFar, kRedLineEnd}, canvas::redInk());
        } else {
            segment({0, m_across.atZero}, {kRedLineEnd, m_across.atFar}, canvas::redInk());
        }
    }

    Point m_m;
    Point m_n;
    canvas::LineEnds m_across;  // y at x = 0 and x = 10000
    canvas::LineEnds m_down;    // x at y = 0 and y = 10000, for a steep line
};

}  // namespace

std::unique_ptr<StudyForm> makeExample6Study() {
    return std::make_unique<Example6Study>();
}

}  // namespace study
