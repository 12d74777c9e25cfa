// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/figureforms.h"

#include "app/catalogue.h"
#include "app/windowregistry.h"
#include "figures/companion.h"

namespace figures {

void registerFigureForms(app::WindowRegistry& registry) {
    // Each companion is made, and its figure's declaration read, when its window is first asked
    // for: reading the six declarations would weigh on start-up.
    for (const auto& example : app::catalogue().examples()) {
        const int number = example->number;
        const QString file = example->folder + QStringLiteral("/figure.json");
        for (Activity activity : {Activity::Diagram, Activity::Writing, Activity::WrapUp})
            registry.add(
                example->chain[activity].companion.toString(),
                [number, activity, file]() -> std::unique_ptr<app::Form> {
                    const canvas::FigureDeclaration* declaration =
                        canvas::FigureDeclaration::read(file);
                    const auto* window =
                        declaration ? declaration->companionWindow(activityKey(activity)) : nullptr;
                    if (!window)
                        return nullptr;
                    return std::make_unique<CompanionForm>(number, activity, *declaration, *window);
                });
    }
}

}  // namespace figures
