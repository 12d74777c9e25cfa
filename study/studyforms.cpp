// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/studyforms.h"

#include "app/windowregistry.h"
#include "study/studyform.h"

namespace study {

void registerStudyForms(app::WindowRegistry& registry) {
    for (const app::ExampleChain& chain : app::exampleChains()) {
        // The example's folder is named after its proof window.
        const canvas::FigureDeclaration* declaration =
            canvas::FigureDeclaration::forExample(chain[app::Activity::Writing].window.toString());
        if (declaration && declaration->study())
            registry.add(std::make_unique<StudyForm>(chain.example, *declaration));
    }
}

}  // namespace study
