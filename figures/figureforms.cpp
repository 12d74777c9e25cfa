#include "figures/figureforms.h"

#include "app/windowregistry.h"

namespace figures {
namespace {

enum class Activity { Diagram, Writing, WrapUp };

// Left edge, in twips, of each companion over the right-hand part of its activity window.
int companionLeft(Activity activity, int example) {
    static constexpr int diagram[] = {4800, 4800, 5550, 5100, 4800, 4800};
    static constexpr int writing[] = {4800, 4800, 5000, 5045, 4800, 4800};
    static constexpr int wrapUp[] = {5200, 5200, 5200, 5200, 4800, 5200};
    const int i = example - 1;
    switch (activity) {
    case Activity::Diagram: return diagram[i];
    case Activity::Writing: return writing[i];
    case Activity::WrapUp: return wrapUp[i];
    }
    return 0;
}

QString suffix(Activity activity) {
    switch (activity) {
    case Activity::Diagram: return QStringLiteral("sch");
    case Activity::Writing: return {};
    case Activity::WrapUp: return QStringLiteral("s");
    }
    return {};
}

// A companion window's place in the chain: its Load brings up its activity window and places
// itself; the wrap-up companion's CONTINUER closes the pair.
class CompanionForm : public app::Form {
public:
    CompanionForm(Activity activity, int example)
        : Form(QStringLiteral("figure%1").arg(example) + suffix(activity)),
          m_activity(activity),
          m_example(example),
          m_activityWindow(QStringLiteral("exemple%1").arg(example) + suffix(activity)) {}

    QString activityWindow() const override { return m_activityWindow; }

    void onLoad() override {
        if (m_activity == Activity::WrapUp) {
            if (m_example == 2) show(m_activityWindow);
            place();
            if (m_example == 6) show(m_activityWindow);
            return;
        }
        show(m_activityWindow);
        place();
    }

    void onButtonClick(const toolkit::ControlId& id) override {
        if (m_activity != Activity::WrapUp || id.name != QLatin1String("Command1")) return;
        if (m_example == 2) {
            unload(m_activityWindow);
            unload(name());
        } else {
            unload(name());
            unload(m_activityWindow);
        }
    }

private:
    void place() {
        QRectF g = window()->geometryTwips();
        g.moveTopLeft({double(companionLeft(m_activity, m_example)), 300});
        window()->setGeometryTwips(g);
    }

    Activity m_activity;
    int m_example;
    QString m_activityWindow;
};

}  // namespace

void registerFigureForms(app::WindowRegistry& registry) {
    for (int n = 1; n <= 6; ++n)
        for (Activity a : {Activity::Diagram, Activity::Writing, Activity::WrapUp})
            registry.add(std::make_unique<CompanionForm>(a, n));
}

}  // namespace figures
