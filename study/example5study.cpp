#include "canvas/canvas.h"
#include "study/examples.h"
#include "study/twocirclesstudy.h"

// Example 5: B, second intersection of two circles through A, and the points C and D
// diametrically opposite A seem to be aligned. Drawn in centimetres.
namespace study {
namespace {

constexpr qint16 kMovesBeforeObservation = 10;

class Example5Study : public TwoCirclesStudy {
public:
    Example5Study()
        : TwoCirclesStudy(5, 0.2,
                          QStringLiteral("Déplacer les points A, I ou J et observer les points "
                                         "rouges B, C et D.")) {}

    void onMouseUp(const toolkit::MouseArgs& args) override {
        moveGrabbedPoint(args.position, MoveOrder::MoveThenClear);
        // From the tenth move on, every release joins B, C, D in red and says so again.
        if (moveCount() >= kMovesBeforeObservation) {
            setDrawWidth(1);
            segment(m_b, m_c, canvas::qbColor(12));
            segment(m_b, m_d, canvas::qbColor(12));
            segment(m_d, m_c, canvas::qbColor(12));
            message(
                QStringLiteral("Il semble que les points B, C et D soient alignés. Est-ce "
                               "toujours vrai ? C'est à démontrer..."));
            showContinue();
        }
    }

private:
    void constructionStep(int press, Point at) override {
        const auto& p = m_free;
        switch (press) {
            case 6:
                computeDiameters();
                computeB();
                setDrawWidth(4);
                dot(m_b, QStringLiteral("B"), canvas::qbColor(12));
                message(
                    QStringLiteral("L'ordinateur a dessiné le point B, deuxième point "
                                   "d'intersection des cercles. Cliquer pour continuer. "));
                break;
            case 7:
                setDrawWidth(1);
                segment(p[A], m_c);
                setDrawWidth(4);
                dot(m_c, QStringLiteral("C"), canvas::qbColor(12));
                message(
                    QStringLiteral("L'ordinateur a dessiné le diamètre [AC] du cercle de centre "
                                   "I. Cliquer pour continuer. "));
                break;
            case 8:
                setDrawWidth(1);
                segment(p[A], m_d);
                setDrawWidth(4);
                dot(m_d, QStringLiteral("D"), canvas::qbColor(12));
                message(
                    QStringLiteral("L'ordinateur a dessiné le diamètre [AD] du cercle de centre "
                                   "J. Cliquer pour continuer. "));
                break;
            default:
                placementStep(press, at);
                break;
        }
    }

    void redraw() override {
        const auto& p = m_free;
        setDrawWidth(4);
        dot(p[A], QStringLiteral("A"));
        dot(p[I], QStringLiteral("I"));
        dot(p[J], QStringLiteral("J"));
        computeRadii();
        setDrawWidth(1);
        circle(p[I], m_rI);
        circle(p[J], m_rJ);
        computeDiameters();
        segment(p[A], m_c);
        segment(p[A], m_d);
        computeB();
        setDrawWidth(4);
        dot(m_b, QStringLiteral("B"), canvas::qbColor(12));
        dot(m_c, QStringLiteral("C"), canvas::qbColor(12));
        dot(m_d, QStringLiteral("D"), canvas::qbColor(12));
    }
};

}  // namespace

std::unique_ptr<StudyForm> makeExample5Study() {
    return std::make_unique<Example5Study>();
}

}  // namespace study
