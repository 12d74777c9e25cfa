// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/canvas.h"
#include "study/examples.h"

// Example 3: the midpoints I, J, K, L of the sides of ABCD seem to form a parallelogram.
namespace study {
namespace {

// Joins the midpoints of a quadrilateral's sides and lets the pupil move its corners to watch the
// red figure IJKL. Presses 1 to 4 place the corners, 5 to 8 show one midpoint each, 9 joins them
// and 10 only gives the instruction. The midpoints are stored in the form, so drawing reads them
// and never computes them; computeMidpoints has to run first. The enumerators index
// figure().points().
enum Free { A, B, C, D };

class Example3Study : public StudyForm {
public:
    // The 10 matches the last press handled in constructionStep, and the letters ABCD follow the
    // order of Free.
    Example3Study()
        : StudyForm({3, StudyStart::OnLoad, 10, 4,
                     QStringLiteral("Cliquer pour placer des points A, B, C et D."),
                     canvas::pointNames(u"ABCD")}) {}

    void onMouseUp(const toolkit::MouseArgs& args) override {
        moveThenObserveOnTenth(
            args.position,
            QStringLiteral("Il semble que le quadrilatère rouge IJKL soit un "
                           "parallélogramme. Est-ce toujours vrai? C'est à démontrer..."));
    }

private:
    void constructionStep(int press, Point at) override {
        const auto p = figure().points();
        switch (press) {
            case 1:
                placePoint(A, at, QStringLiteral("A"));
                break;
            case 2:
                placePoint(B, at, QStringLiteral("B"));
                break;
            case 3:
                placePoint(C, at, QStringLiteral("C"));
                break;
            case 4:
                // The last corner and the four sides come in the same press, as the sides need all
                // four points.
                placePoint(D, at, QStringLiteral("D"));
                setDrawWidth(1);
                drawQuadrilateral();
                message(
                    QStringLiteral("L'ordinateur a dessiné le quadrilatère ABCD. Cliquer pour "
                                   "continuer."));
                break;
            case 5:
                // All four midpoints now; the next presses show the values computed here.
                computeMidpoints();
                setDrawWidth(4);
                dot(m_i, QStringLiteral(" I"));
                message(
                    QStringLiteral("L'ordinateur a dessiné le milieu de [AB]. Cliquer pour "
                                   "continuer."));
                break;
            // Presses 6 to 8 set no draw width: they count on the 4 set by press 5 still being in
            // force. Press 9 goes back to 1 for the sides.
            case 6:
                dot(m_j, QStringLiteral(" J"));
                message(
                    QStringLiteral("L'ordinateur a dessiné le milieu de [BC]. Cliquer pour "
                                   "continuer."));
                break;
            case 7:
                dot(m_k, QStringLiteral(" K"));
                message(
                    QStringLiteral("L'ordinateur a dessiné le milieu de [CD]. Cliquer pour "
                                   "continuer."));
                break;
            case 8:
                dot(m_l, QStringLiteral(" L"));
                message(
                    QStringLiteral("L'ordinateur a dessiné le milieu de [DA]. Cliquer pour "
                                   "continuer."));
                break;
            case 9:
                setDrawWidth(1);
                drawMidpointQuadrilateral();
                message(
                    QStringLiteral("L'ordinateur a dessiné le quadrilatère IJKL. Cliquer pour "
                                   "continuer."));
                break;
            case 10:
                message(
                    QStringLiteral("Déplacer les points A, B,C ou D et observer le quadrilatère "
                                   "rouge IJKL."));
                break;
        }
    }

    void redraw() override {
        const auto p = figure().points();
        // A moved corner changes the two midpoints on its sides, so all four are refreshed before
        // anything is drawn.
        computeMidpoints();
        setDrawWidth(4);
        dot(p[D], QStringLiteral(" D"));
        dot(p[A], QStringLiteral(" A"));
        dot(p[B], QStringLiteral(" B"));
        dot(p[C], QStringLiteral(" C"));
        dot(m_i, QStringLiteral(" I"));
        dot(m_j, QStringLiteral(" J"));
        dot(m_k, QStringLiteral(" K"));
        dot(m_l, QStringLiteral(" L"));
        setDrawWidth(1);
        drawQuadrilateral();
        drawMidpointQuadrilateral();
    }

    // With A(0,0), B(4,0), C(6,4), D(0,6) this gives I(2,0), J(5,2), K(3,5), L(0,3). IJ and LK are
    // both (3,2), half of the diagonal AC, which is why the red figure is a parallelogram.
    void computeMidpoints() {
        const auto p = figure().points();
        m_i = canvas::midpoint(p[A], p[B]);
        m_j = canvas::midpoint(p[C], p[B]);
        m_k = canvas::midpoint(p[C], p[D]);
        m_l = canvas::midpoint(p[A], p[D]);
    }

    // Joins the corners in the order they were placed, so the sides may cross if the pupil places
    // them that way.
    void drawQuadrilateral() {
        const auto p = figure().points();
        segment(p[A], p[B]);
        segment(p[C], p[B]);
        segment(p[A], p[D]);
        segment(p[D], p[C]);
    }

    // Draws from the stored midpoints, which must be current when it is called.
    void drawMidpointQuadrilateral() {
        segment(m_i, m_j, canvas::redInk());
        segment(m_j, m_k, canvas::redInk());
        segment(m_k, m_l, canvas::redInk());
        segment(m_i, m_l, canvas::redInk());
    }

    // Midpoints of AB, BC, CD and DA in that order, so neighbouring fields are neighbouring
    // corners of the red figure.
    Point m_i;
    Point m_j;
    Point m_k;
    Point m_l;
};

}  // namespace

// The class is local to this file, so callers get it only as a StudyForm that they own.
std::unique_ptr<StudyForm> makeExample3Study() {
    return std::make_unique<Example3Study>();
}

}  // namespace study
