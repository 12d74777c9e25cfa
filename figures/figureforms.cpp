// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/figureforms.h"

#include "app/catalogue.h"
#include "app/windowregistry.h"
#include "figures/companion.h"

namespace figures {

void registerFigureForms(app::WindowRegistry& registry) {
    for (const auto& example : app::catalogue().examples()) {
        const canvas::FigureDeclaration* declaration =
            canvas::FigureDeclaration::read(example->folder + QStringLiteral("/figure.json"));
        if (!declaration)
            continue;
        for (Activity activity : {Activity::Diagram, Activity::Writing, Activity::WrapUp})
            if (const auto* window = declaration->companionWindow(activityKey(activity)))
                registry.add(std::make_unique<CompanionForm>(example->number, activity,
                                                             *declaration, *window));
    }
}

}  // namespace figures
