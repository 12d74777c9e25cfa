// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/twocirclesstudy.h"

namespace study {

TwoCirclesStudy::TwoCirclesStudy(int example, double tolerance, QString moveMessage,
                                 std::optional<QColor> bcdColor)
    : StudyForm({example, StudyStart::OnActivate, 8, tolerance,
                 QStringLiteral("Cliquer pour placer un point A. "), canvas::pointNames(u"AIJ")}),
      m_bcdColor(bcdColor),
      m_moveMessage(std::move(moveMessage)) {}

// The examples call this from the default branch of their constructionStep and handle presses 7
// and 8 themselves. The presses build on one another, so their order matters; a number outside 1
// to 6 does nothing.
void TwoCirclesStudy::placementStep(int press, Point at) {
    switch (press) {
        case 1:
            placePoint(A, at, QStringLiteral("A"));
            message(QStringLiteral("Cliquer pour placer un point I. "));
            break;
        case 2:
            placePoint(I, at, QStringLiteral("I"));
            m_circles.rI = canvas::distance(point(A), point(I));
            message(QStringLiteral("Cliquer pour continuer. "));
            break;
        case 3:
            setDrawWidth(1);
            circle(point(I), m_circles.rI);
            message(
                QStringLiteral("L'ordinateur a dessiné le cercle qui a pour centre I et qui passe "
                               "par A. Cliquer pour placer un point J "));
            break;
        case 4:
            placePoint(J, at, QStringLiteral("J"));
            m_circles.rJ = canvas::distance(point(A), point(J));
            message(QStringLiteral("Cliquer pour continuer."));
            break;
        case 5:
            setDrawWidth(1);
            circle(point(J), m_circles.rJ);
            message(
                QStringLiteral("L'ordinateur a dessiné le cercle qui a pour centre J et qui passe "
                               "par A. Cliquer pour continuer. "));
            break;
        case 6:
            // C and D are computed here but not drawn: the examples read them at presses 7 and 8.
            m_circles.computeDiameters(figure());
            m_circles.computeB(figure());
            setDrawWidth(4);
            dot(m_circles.b, QStringLiteral("B"), m_bcdColor);
            message(
                QStringLiteral("L'ordinateur a dessiné le point B, deuxième point "
                               "d'intersection des cercles. Cliquer pour continuer. "));
            break;
    }
}

// The message is written at every such press, before the base class handles it and whatever it
// finds.
void TwoCirclesStudy::dragPress(Point at) {
    message(m_moveMessage);
    StudyForm::dragPress(at);
}

// The result of the move is not used, so past the limit a release that moves nothing also returns
// true. The move comes first, so that what a caller then draws lies on the updated figure.
bool TwoCirclesStudy::moveReachesObservation(Point at) {
    moveGrabbedPoint(at);
    return moveCount() >= kMovesBeforeObservation;
}

// The width is set before each part because the dot leaves it at 4; a caller drawing a thin line
// afterwards must set 1 again.
void TwoCirclesStudy::segmentFromA(Point end, const QString& label, std::optional<QColor> color) {
    setDrawWidth(1);
    segment(point(A), end);
    setDrawWidth(4);
    dot(end, label, color);
}

}  // namespace study
