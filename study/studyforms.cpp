#include "study/studyforms.h"

#include "app/windowregistry.h"

namespace study {
namespace {

// A figure study's place in its example: REFAIRE starts it again, CONTINUER leads to the diagram.
class StudyForm : public app::Form {
public:
    explicit StudyForm(int example)
        : Form(QStringLiteral("exemple%1p").arg(example)), m_example(example) {}

    void onLoad() override {
        if (startsOnLoad()) start();
    }
    void onActivate() override {
        if (!startsOnLoad()) start();
    }
    void onButtonClick(const toolkit::ControlId& id) override {
        if (id.name == QLatin1String("Command2")) {
            // Examples 5 and 6 unload before resetting; the others reset first.
            if (startsOnLoad()) resetCounters();
            unload(name());
            if (!startsOnLoad()) resetCounters();
            show(name());
        } else if (id.name == QLatin1String("Command1")) {
            unload(name());
            show(QStringLiteral("figure%1sch").arg(m_example));
        }
    }

private:
    bool startsOnLoad() const { return m_example <= 4; }
    void start() {
        resetCounters();
        if (auto* next = button(QStringLiteral("Command1"))) next->hide();
    }
    void resetCounters() { m_clickCount = m_moveCount = m_grabbedPoint = 0; }

    int m_example;
    qint16 m_clickCount = 0;
    qint16 m_moveCount = 0;
    qint16 m_grabbedPoint = 0;
};

}  // namespace

void registerStudyForms(app::WindowRegistry& registry) {
    for (int n = 1; n <= 6; ++n) registry.add(std::make_unique<StudyForm>(n));
}

}  // namespace study
