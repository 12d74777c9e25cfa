// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/canvas.h"
#include "study/examples.h"

// Example 1: the pupil places A, B, C; the three perpendicular bisectors of the triangle seem to
// meet in one point. Drawn in pixels.
namespace study {
namespace {

enum Free { A, B, C };

constexpr qint16 kMovesAllowed = 11;
// The bisectors run from abscissa 0 to this one, whatever the window's width.
constexpr double kBisectorEnd = 800;

class Example1Study : public StudyForm {
public:
    Example1Study()
        : StudyForm({1, StudyStart::OnLoad, 7, 4,
                     QStringLiteral("Cliquer pour placer trois points A, B, C. L'ordinateur "
                                    "dessine le triangle ABC. Cliquer pour continuer. "),
                     canvas::pointNames(u"ABC")}) {}

    void onMouseUp(const toolkit::MouseArgs& args) override {
        // Eleven moves; the release after them shows the observation instead of moving.
        if (moveCount() < kMovesAllowed && moveGrabbedPoint(args.position))
            return;
        if (moveCount() >= kMovesAllowed)
            observe(
                QStringLiteral("Les trois médiatrices semblent passer par un même point. "
                               "Est-ce toujours vrai ? C'est à démontrer..."));
    }

private:
    void constructionStep(int press, Point at) override {
        const auto p = figure().points();
        switch (press) {
            case 1:
                placePoint(A, at, QStringLiteral("A"));
                break;
            case 2:
                setPoint(B, at);
                dot(p[B], QStringLiteral("B"));
                break;
            case 3:
                setPoint(C, at);
                dot(p[C], QStringLiteral("C"));
                setDrawWidth(1);
                drawSides();
                break;
            case 4:
                drawBisector(p[A], p[B]);
                message(
                    QStringLiteral("L'ordinateur a dessiné la médiatrice de [AB]. Cliquer pour "
                                   "continuer."));
                break;
            case 5:
                drawBisector(p[C], p[B]);
                message(
                    QStringLiteral("L'ordinateur a dessiné la médiatrice de [BC]. Cliquer pour "
                                   "continuer."));
                break;
            case 6:
                drawBisector(p[A], p[C]);
                message(
                    QStringLiteral("L'ordinateur a dessiné la médiatrice de [CA]. Cliquer pour "
                                   "continuer."));
                break;
            case 7:
                message(QStringLiteral("Déplacer les point A, B ou C et observer la figure."));
                break;
        }
    }

    void redraw() override {
        // One pass per bisector; the triangle is drawn again each time on the same pixels.
        const auto p = figure().points();
        for (auto [p1, p2] : {std::pair{A, B}, std::pair{A, C}, std::pair{B, C}}) {
            setDrawWidth(4);
            dot(p[A], QStringLiteral(" A"));
            dot(p[B], QStringLiteral(" B"));
            dot(p[C], QStringLiteral(" C"));
            setDrawWidth(1);
            drawSides();
            drawBisector(p[p1], p[p2]);
        }
    }

    void drawSides() {
        const auto p = figure().points();
        segment(p[A], p[B]);
        segment(p[C], p[B]);
        segment(p[A], p[C]);
    }

    void drawBisector(Point p1, Point p2) {
        // Two points on one horizontal give no y = f(x): the last ordinates are drawn again.
        if (auto ends = canvas::perpendicularBisector(p1, p2, kBisectorEnd))
            m_bisector = *ends;
        setDrawWidth(1);
        segment({0, m_bisector.atZero}, {kBisectorEnd, m_bisector.atFar}, canvas::greenInk());
    }

    // The ordinates of the last bisector drawn: they outlive REFAIRE.
    canvas::LineEnds m_bisector;
};

}  // namespace

std::unique_ptr<StudyForm> makeExample1Study() {
    return std::make_unique<Example1Study>();
}

}  // namespace study
