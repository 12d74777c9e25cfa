// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/twocirclesstudy.h"

namespace study {

TwoCirclesStudy::TwoCirclesStudy(int example, double tolerance, QString moveMessage,
                                 std::optional<QColor> bcdColor)
    : StudyForm({example, StudyStart::OnActivate, 8, tolerance,
                 QStringLiteral("Cliquer pour placer un point A. ")}),
      m_bcdColor(bcdColor),
      m_moveMessage(std::move(moveMessage)) {}

void TwoCirclesStudy::placementStep(int press, Point at) {
    auto& p = m_free;
    switch (press) {
        case 1:
            placePoint(p[A], at, QStringLiteral("A"));
            message(QStringLiteral("Cliquer pour placer un point I. "));
            break;
        case 2:
            placePoint(p[I], at, QStringLiteral("I"));
            m_rI = canvas::distance(p[A], p[I]);
            message(QStringLiteral("Cliquer pour continuer. "));
            break;
        case 3:
            setDrawWidth(1);
            circle(p[I], m_rI);
            message(
                QStringLiteral("L'ordinateur a dessiné le cercle qui a pour centre I et qui passe "
                               "par A. Cliquer pour placer un point J "));
            break;
        case 4:
            placePoint(p[J], at, QStringLiteral("J"));
            m_rJ = canvas::distance(p[A], p[J]);
            message(QStringLiteral("Cliquer pour continuer."));
            break;
        case 5:
            setDrawWidth(1);
            circle(p[J], m_rJ);
            message(
                QStringLiteral("L'ordinateur a dessiné le cercle qui a pour centre J et qui passe "
                               "par A. Cliquer pour continuer. "));
            break;
        case 6:
            computeDiameters();
            computeB();
            setDrawWidth(4);
            dot(m_b, QStringLiteral("B"), m_bcdColor);
            message(
                QStringLiteral("L'ordinateur a dessiné le point B, deuxième point "
                               "d'intersection des cercles. Cliquer pour continuer. "));
            break;
    }
}

void TwoCirclesStudy::dragPress(Point at) {
    message(m_moveMessage);
    StudyForm::dragPress(at);
}

bool TwoCirclesStudy::moveReachesObservation(Point at) {
    moveGrabbedPoint(at, MoveOrder::MoveThenClear);
    return moveCount() >= kMovesBeforeObservation;
}

void TwoCirclesStudy::segmentFromA(Point end, const QString& label, std::optional<QColor> color) {
    setDrawWidth(1);
    segment(m_free[A], end);
    setDrawWidth(4);
    dot(end, label, color);
}

void TwoCirclesStudy::drawTwoCircles() {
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
    dot(m_b, QStringLiteral("B"), m_bcdColor);
    dot(m_c, QStringLiteral("C"), m_bcdColor);
    dot(m_d, QStringLiteral("D"), m_bcdColor);
}

void TwoCirclesStudy::computeRadii() {
    m_rI = canvas::distance(m_free[A], m_free[I]);
    m_rJ = canvas::distance(m_free[A], m_free[J]);
}

void TwoCirclesStudy::computeDiameters() {
    m_c = canvas::symmetricPoint(m_free[A], m_free[I]);
    m_d = canvas::symmetricPoint(m_free[A], m_free[J]);
}

void TwoCirclesStudy::computeB() {
    if (auto b = canvas::footOfPerpendicular(m_free[A], m_c, m_d))
        m_b = *b;
}

}  // namespace study
