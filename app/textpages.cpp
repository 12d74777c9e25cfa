#include "app/textpages.h"

namespace app {

void IntroductionForm::onButtonClick(const toolkit::ControlId& button) {
    if (button.name == QLatin1String("Command1"))
        unload(name());
}

WrapUpPageForm::WrapUpPageForm(int example)
    : Form(QStringLiteral("exemple%1s").arg(example)),
      m_figure(QStringLiteral("figure%1s").arg(example)) {}

void WrapUpPageForm::onActivate() {
    show(m_figure);
}

void WrapUpPageForm::onUnload() {
    unload(m_figure);
}

}  // namespace app
