// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/canvas.h"
#include "study/examples.h"

// Example 4: in the parallelogram ABCD of centre O, H is where the perpendicular through A to
// (BD) meets the perpendicular through B to (AC); (OH) seems perpendicular to (CD).
// The window's units are square, so that what is computed perpendicular looks perpendicular.
namespace study {
namespace {

enum Free { A, B, C };

// The long lines run as x = f(y) from ordinate 0 to this one, and (CD) as y = f(x) from
// abscissa 0 to kLineCDEnd, in the window's units.
constexpr double kPerpendicularEnd = 600;
constexpr double kLineCDEnd = 1000;

class Example4Study : public StudyForm {
public:
    Example4Study()
        : StudyForm({4, StudyStart::OnLoad, 9, 4,
                     QStringLiteral("Cliquer pour placer des points A, B et C. Cliquer pour "
                                    "continuer."),
                     canvas::pointNames(u"ABC")}) {}

    void onMouseUp(const toolkit::MouseArgs& args) override {
        moveThenObserveOnTenth(
            args.position,
            QStringLiteral("Il semble que la droite rouge (OH) et la droite bleue (CD) "
                           "soient perpendiculaires. Est-ce toujours vrai? C'est à "
                           "démontrer..."));
    }

private:
    void constructionStep(int press, Point at) override {
        const auto p = figure().points();
        switch (press) {
            case 1:
                placePoint(A, at, QStringLiteral(" A"));
                break;
            case 2:
                setPoint(B, at);
                dot(p[B], QStringLiteral(" B"));
                break;
            case 3:
                setPoint(C, at);
                dot(p[C], QStringLiteral(" C"));
                break;
            case 4:
                m_o = canvas::midpoint(p[C], p[A]);
                m_d = canvas::fourthVertex(p[A], p[B], p[C]);
                dot(m_d, QStringLiteral("D"));
                setDrawWidth(1);
                segment(p[A], p[B]);
                segment(p[C], p[B]);
                segment(p[A], m_d);
                segment(p[C], m_d);
                message(
                    QStringLiteral("L'ordinateur a dessiné le parallélogramme ABCD. Cliquer pour "
                                   "continuer."));
                break;
            case 5:
                segment(p[A], p[C]);
                segment(p[B], m_d);
                setDrawWidth(4);
                dot(m_o, QStringLiteral("O"));
                message(
                    QStringLiteral("L'ordinateur a dessiné les diagonales qui se coupent en O, "
                                   "centre du parallélogramme ABCD. Cliquer pour continuer."));
                break;
            case 6:
                setDrawWidth(1);
                drawPerpendicularToBD();
                message(
                    QStringLiteral("L'ordinateur a dessiné la droite qui passe par A et qui est "
                                   "perpendiculaire à (BD). Cliquer pour continuer."));
                break;
            case 7:
                setDrawWidth(1);
                drawPerpendicularToAC();
                drawH();
                message(
                    QStringLiteral("L'ordinateur a dessiné la droite qui passe par B et qui est "
                                   "perpendiculaire à (AC) puis le point H, point d'intersection "
                                   "des deux droites vertes. Cliquer pour continuer."));
                break;
            case 8:
                setDrawWidth(1);
                drawLineOH();
                message(
                    QStringLiteral("L'ordinateur a dessiné la droite (OH). Cliquer pour "
                                   "continuer."));
                break;
            case 9:
                message(QStringLiteral("Déplacer les points A, B ou C et observer les figures"));
                break;
        }
    }

    void redraw() override {
        const auto p = figure().points();
        m_o = canvas::midpoint(p[A], p[C]);
        m_d = canvas::fourthVertex(p[A], p[B], p[C]);
        setDrawWidth(4);
        dot(p[A], QStringLiteral(" A"));
        dot(p[B], QStringLiteral(" B"));
        dot(p[C], QStringLiteral(" C"));
        dot(m_o, QStringLiteral(" O"));
        dot(m_d, QStringLiteral(" D"));
        setDrawWidth(1);
        segment(p[A], p[B]);
        segment(p[C], p[B]);
        segment(p[A], m_d);
        segment(p[A], p[C]);
        segment(p[B], m_d);
        // The side [CD] gives way to the whole line (CD).
        drawLineOH();
        drawPerpendicularToAC();
        drawPerpendicularToBD();
        if (auto cd = canvas::lineThroughPointsCD(p[C], m_d, kLineCDEnd))
            segment({0, cd->atZero}, {kLineCDEnd, cd->atFar}, canvas::blueInk());
        drawH();
    }

    // A line x = f(y) through `through`, perpendicular to `direction`; not drawn when the
    // direction is vertical.
    void drawPerpendicular(Point through, Point direction, const QColor& color) {
        if (auto ends = canvas::perpendicularThrough(through, direction, kPerpendicularEnd))
            segment({ends->atZero, 0}, {ends->atFar, kPerpendicularEnd}, color);
    }
    void drawPerpendicularToBD() {
        drawPerpendicular(point(A), m_o - point(B), canvas::greenInk());
    }
    void drawPerpendicularToAC() {
        drawPerpendicular(point(B), point(A) - m_o, canvas::greenInk());
    }
    void drawLineOH() { drawPerpendicular(m_o, point(B) - point(A), canvas::redInk()); }

    void drawH() {
        const auto p = figure().points();
        // A triangle ABO that has no circumcentre leaves the last one: H is drawn from it.
        if (auto q = canvas::circumcentre(p[A], m_o, p[B]))
            m_q = *q;
        setDrawWidth(4);
        dot(canvas::orthocentre(p[A], p[B], m_o, m_q), QStringLiteral("H"));
    }

    Point m_d;
    Point m_o;
    Point m_q;  // circumcentre of ABO
};

}  // namespace

std::unique_ptr<StudyForm> makeExample4Study() {
    return std::make_unique<Example4Study>();
}

}  // namespace study
