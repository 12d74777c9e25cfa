#include "diagram/diagramforms.h"

#include "app/windowregistry.h"

namespace diagram {
namespace {

// A proof diagram's place in its example: its companion figure comes back on a background click
// and goes with it; CONTINUER leads to the proof writing.
class DiagramForm : public app::Form {
public:
    explicit DiagramForm(int example)
        : Form(QStringLiteral("exemple%1sch").arg(example)),
          m_example(example),
          m_companion(QStringLiteral("figure%1sch").arg(example)) {}

    void onClick() override { show(m_companion); }
    void onUnload() override { unload(m_companion); }
    void onButtonClick(const toolkit::ControlId& id) override {
        if (id.name != QLatin1String("Command1")) return;
        if (m_example <= 4) {
            unload(m_companion);
            unload(name());
        } else {
            unload(name());
            unload(m_companion);
        }
        show(QStringLiteral("figure%1").arg(m_example));
    }

private:
    int m_example;
    QString m_companion;
};

}  // namespace

void registerDiagramForms(app::WindowRegistry& registry) {
    for (int n = 1; n <= 6; ++n) registry.add(std::make_unique<DiagramForm>(n));
}

}  // namespace diagram
