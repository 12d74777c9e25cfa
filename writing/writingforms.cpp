#include "writing/writingforms.h"

#include "app/windowregistry.h"

namespace writing {
namespace {

// A proof-writing window's place in its example: its companion figure comes back on a background
// click and goes with it; CONTINUER leads to the wrap-up page.
class WritingForm : public app::Form {
public:
    explicit WritingForm(int example)
        : Form(QStringLiteral("exemple%1").arg(example)),
          m_example(example),
          m_companion(QStringLiteral("figure%1").arg(example)) {}

    void onActivate() override {
        if (auto* next = button(QStringLiteral("Command1"))) next->hide();
    }
    void onClick() override { show(m_companion); }
    void onUnload() override { unload(m_companion); }
    void onButtonClick(const toolkit::ControlId& id) override {
        if (id.name != QLatin1String("Command1")) return;
        unload(name());
        unload(m_companion);
        show(QStringLiteral("exemple%1s").arg(m_example));
    }

private:
    int m_example;
    QString m_companion;
};

}  // namespace

void registerWritingForms(app::WindowRegistry& registry) {
    for (int n = 1; n <= 6; ++n) registry.add(std::make_unique<WritingForm>(n));
}

}  // namespace writing
