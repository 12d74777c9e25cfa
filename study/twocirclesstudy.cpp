#include "study/twocirclesstudy.h"

namespace study {

TwoCirclesStudy::TwoCirclesStudy(int example, double tolerance, QString moveMessage)
    : StudyForm({example, StudyStart::OnActivate, 8, tolerance,
                 QStringLiteral("Cliquer pour placer un point A. ")}),
      m_moveMessage(std::move(moveMessage)) {}

void TwoCirclesStudy::placementStep(int press, Point at) {
    auto& p = m_free;
    switch (press) {
        case 1:
            p[A] = at;
            setDrawWidth(4);
            dot(p[A], QStringLiteral("A"));
            message(QStringLiteral("Cliquer pour placer un point I. "));
            break;
        case 2:
            p[I] = at;
            setDrawWidth(4);
            dot(p[I], QStringLiteral("I"));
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
            p[J] = at;
            setDrawWidth(4);
            dot(p[J], QStringLiteral("J"));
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
    }
}

void TwoCirclesStudy::dragPress(Point at) {
    message(m_moveMessage);
    StudyForm::dragPress(at);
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
