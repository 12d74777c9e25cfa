// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>

#include "canvas/canvas.h"
#include "study/examples.h"

// Example 2: ABCD and AECF are parallelograms; the red quadrilateral BEDF seems to be one too.
namespace study {
namespace {

enum Free { A, B, C, E };

class Example2Study : public StudyForm {
public:
    Example2Study()
        : StudyForm({2, StudyStart::OnLoad, 5, 4,
                     QStringLiteral("Cliquer pour placer des points A,B et C.")}) {}

    void onMouseUp(const toolkit::MouseArgs& args) override {
        moveThenObserveOnTenth(
            args.position,
            QStringLiteral("Il semble que le quadrilatère rouge BEDF soit aussi un "
                           "parallélogramme. Est-ce toujours vrai? C'est à démontrer..."));
    }

private:
    void constructionStep(int press, Point at) override {
        auto& p = m_free;
        switch (press) {
            case 1:
                placePoint(p[A], at, QStringLiteral("A"));
                break;
            case 2:
                placePoint(p[B], at, QStringLiteral("B"));
                break;
            case 3:
                placePoint(p[C], at, QStringLiteral("C"));
                m_d = canvas::fourthVertex(p[A], p[B], p[C]);
                dot(m_d, QStringLiteral("D"));
                setDrawWidth(1);
                segment(p[A], p[B], canvas::qbColor(10));
                segment(p[C], p[B], canvas::qbColor(10));
                segment(p[A], m_d, canvas::qbColor(10));
                segment(p[C], m_d, canvas::qbColor(10));
                message(
                    QStringLiteral("L'ordinateur a dessiné le parallélogramme ABCD. Cliquer pour "
                                   "placer un point E"));
                break;
            case 4:
                placePoint(p[E], at, QStringLiteral("E"));
                m_f = canvas::fourthVertex(p[A], p[E], p[C]);
                dot(m_f, QStringLiteral("F"));
                setDrawWidth(1);
                segment(p[A], p[E], canvas::qbColor(9));
                segment(p[E], p[C], canvas::qbColor(9));
                segment(p[A], m_f, canvas::qbColor(9));
                segment(p[C], m_f, canvas::qbColor(9));
                message(
                    QStringLiteral("L'ordinateur a dessiné le parallélogramme AECF. Cliquer pour "
                                   "continuer"));
                break;
            case 5:
                segment(m_d, p[E], canvas::qbColor(12));
                segment(p[B], p[E], canvas::qbColor(12));
                segment(m_d, m_f, canvas::qbColor(12));
                segment(p[B], m_f, canvas::qbColor(12));
                message(
                    QStringLiteral("L'ordinateur a dessiné le quadrilatère BEDF. Déplacer les "
                                   "points A, B, C ou E et observer le quadrilatère rouge BEDF."));
                break;
        }
    }

    std::span<Point> freePoints() override { return m_free; }

    void redraw() override {
        const auto& p = m_free;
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
        segment(p[A], p[B], canvas::qbColor(10));
        segment(p[C], p[B], canvas::qbColor(10));
        segment(p[A], p[E], canvas::qbColor(9));
        segment(p[E], p[C], canvas::qbColor(9));
        segment(p[B], p[E], canvas::qbColor(12));
        segment(p[A], m_d, canvas::qbColor(10));
        segment(p[A], m_f, canvas::qbColor(9));
        segment(p[C], m_d, canvas::qbColor(10));
        segment(m_d, p[E], canvas::qbColor(12));
        segment(p[B], m_f, canvas::qbColor(12));
        segment(m_d, m_f, canvas::qbColor(12));
        segment(p[C], m_f, canvas::qbColor(9));
    }

    std::array<Point, 4> m_free{};
    Point m_d;
    Point m_f;
};

}  // namespace

std::unique_ptr<StudyForm> makeExample2Study() {
    return std::make_unique<Example2Study>();
}

}  // namespace study
