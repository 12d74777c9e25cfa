// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/canvas.h"
#include "study/examples.h"
#include "study/twocirclesstudy.h"

// Example 5: B, second intersection of two circles through A, and the points C and D
// diametrically opposite A seem to be aligned. Drawn in centimetres.
namespace study {
namespace {

class Example5Study : public TwoCirclesStudy {
public:
    Example5Study()
        : TwoCirclesStudy(5, 0.2,
                          QStringLiteral("Déplacer les points A, I ou J et observer les points "
                                         "rouges B, C et D."),
                          canvas::redInk()) {}

    void onMouseUp(const toolkit::MouseArgs& args) override {
        // From the tenth move on, every release joins B, C, D in red and says so again.
        if (moveReachesObservation(args.position)) {
            setDrawWidth(1);
            segment(m_circles.b, m_circles.c, canvas::redInk());
            segment(m_circles.b, m_circles.d, canvas::redInk());
            segment(m_circles.d, m_circles.c, canvas::redInk());
            observe(
                QStringLiteral("Il semble que les points B, C et D soient alignés. Est-ce "
                               "toujours vrai ? C'est à démontrer..."));
        }
    }

private:
    void constructionStep(int press, Point at) override {
        switch (press) {
            case 7:
                segmentFromA(m_circles.c, QStringLiteral("C"), m_bcdColor);
                message(
                    QStringLiteral("L'ordinateur a dessiné le diamètre [AC] du cercle de centre "
                                   "I. Cliquer pour continuer. "));
                break;
            case 8:
                segmentFromA(m_circles.d, QStringLiteral("D"), m_bcdColor);
                message(
                    QStringLiteral("L'ordinateur a dessiné le diamètre [AD] du cercle de centre "
                                   "J. Cliquer pour continuer. "));
                break;
            default:
                placementStep(press, at);
                break;
        }
    }

    void redraw() override { drawTwoCircles(); }
};

}  // namespace

std::unique_ptr<StudyForm> makeExample5Study() {
    return std::make_unique<Example5Study>();
}

}  // namespace study
