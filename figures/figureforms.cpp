// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/figureforms.h"

#include "app/windowregistry.h"
#include "figures/companion.h"

namespace figures {

void registerFigureForms(app::WindowRegistry& registry) {
    for (const app::ExampleChain& chain : app::exampleChains()) {
        // The example's folder is named after its proof window.
        const canvas::FigureDeclaration* declaration =
            canvas::FigureDeclaration::forExample(chain[Activity::Writing].window.toString());
        if (!declaration)
            continue;
        for (Activity activity : {Activity::Diagram, Activity::Writing, Activity::WrapUp})
            if (const auto* window = declaration->companionWindow(activityKey(activity)))
                registry.add(std::make_unique<CompanionForm>(chain.example, activity, *declaration,
                                                             *window));
    }
}

}  // namespace figures
