// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/canvas.h"
#include "study/examples.h"

// Example 2: ABCD and AECF are parallelograms; the red quadrilateral BEDF seems to be one too.
namespace study {
namespace {

// Builds two parallelograms on the common diagonal AC and lets the pupil move the free points to
// watch the red quadrilateral BEDF. Presses 1 to 4 place A, B, C and E, and press 5 draws the red
// sides. D and F are never placed by hand: they are computed from the free points, kept between
// presses, and computed again at each redraw. The enumerators index figure().points().
enum Free { A, B, C, E };

class Example2Study : public StudyForm {
public:
    // The 5 matches the last press that constructionStep handles, and the letters in pointNames
    // follow the order of Free; a change to one needs the other changed too.
    Example2Study()
        : StudyForm({2, StudyStart::OnLoad, 5, 4,
                     QStringLiteral("Cliquer pour placer des points A,B et C."),
                     canvas::pointNames(u"ABCE")}) {}

    void onMouseUp(const toolkit::MouseArgs& args) override {
        moveThenObserveOnTenth(
            args.position,
            QStringLiteral("Il semble que le quadrilatère rouge BEDF soit aussi un "
                           "parallélogramme. Est-ce toujours vrai? C'est à démontrer..."));
    }

private:
    void constructionStep(int press, Point at) override {
        // Taken before the switch, yet press 3 reads p[C] just after placing C. This needs
        // points() to give a view of the live points, not a copy.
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
                // D is the vertex opposite B: A(0,0), B(4,0), C(5,3) give D(1,3).
                m_d = canvas::fourthVertex(p[A], p[B], p[C]);
                dot(m_d, QStringLiteral("D"));
                setDrawWidth(1);
                segment(p[A], p[B], canvas::greenInk());
                segment(p[C], p[B], canvas::greenInk());
                segment(p[A], m_d, canvas::greenInk());
                segment(p[C], m_d, canvas::greenInk());
                message(
                    QStringLiteral("L'ordinateur a dessiné le parallélogramme ABCD. Cliquer pour "
                                   "placer un point E"));
                break;
            case 4:
                placePoint(E, at, QStringLiteral("E"));
                m_f = canvas::fourthVertex(p[A], p[E], p[C]);
                dot(m_f, QStringLiteral("F"));
                setDrawWidth(1);
                segment(p[A], p[E], canvas::blueInk());
                segment(p[E], p[C], canvas::blueInk());
                segment(p[A], m_f, canvas::blueInk());
                segment(p[C], m_f, canvas::blueInk());
                message(
                    QStringLiteral("L'ordinateur a dessiné le parallélogramme AECF. Cliquer pour "
                                   "continuer"));
                break;
            // Uses m_d from press 3 and m_f from press 4, so it relies on the presses coming in
            // order.
            case 5:
                segment(m_d, p[E], canvas::redInk());
                segment(p[B], p[E], canvas::redInk());
                segment(m_d, m_f, canvas::redInk());
                segment(p[B], m_f, canvas::redInk());
                message(
                    QStringLiteral("L'ordinateur a dessiné le quadrilatère BEDF. Déplacer les "
                                   "points A, B, C ou E et observer le quadrilatère rouge BEDF."));
                break;
        }
    }

    void redraw() override {
        const auto p = figure().points();
        // Both vertices come first, since the dots and sides below use them. Moving A or C shifts
        // both; moving B shifts only D, and moving E only F. BD and EF keep the midpoint of AC as
        // their common middle, which is why BEDF stays a parallelogram.
        m_d = canvas::fourthVertex(p[A], p[B], p[C]);
        m_f = canvas::fourthVertex(p[A], p[E], p[C]);
        setDrawWidth(4);
        dot(p[E], QStringLiteral(" E"));
        dot(p[A], QStringLiteral(" A"));
        dot(p[B], QStringLiteral(" B"));
        dot(p[C], QStringLiteral(" C"));
        dot(m_d, QStringLiteral(" D"));
        dot(m_f, QStringLiteral(" F"));
        setDrawWidth(1);
        segment(p[A], p[B], canvas::greenInk());
        segment(p[C], p[B], canvas::greenInk());
        segment(p[A], p[E], canvas::blueInk());
        segment(p[E], p[C], canvas::blueInk());
        segment(p[B], p[E], canvas::redInk());
        segment(p[A], m_d, canvas::greenInk());
        segment(p[A], m_f, canvas::blueInk());
        segment(p[C], m_d, canvas::greenInk());
        segment(m_d, p[E], canvas::redInk());
        segment(p[B], m_f, canvas::redInk());
        segment(m_d, m_f, canvas::redInk());
        segment(p[C], m_f, canvas::blueInk());
    }

    // Derived from the free points, and valid only until one of those moves; redraw brings them up
    // to date.
    Point m_d;
    Point m_f;
};

}  // namespace

std::unique_ptr<StudyForm> makeExample2Study() {
    return std::make_unique<Example2Study>();
}

}  // namespace study
