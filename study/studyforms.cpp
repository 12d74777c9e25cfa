// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/studyforms.h"

#include "app/catalogue.h"
#include "app/windowregistry.h"
#include "study/studyform.h"

namespace study {

void registerStudyForms(app::WindowRegistry& registry) {
    for (const auto& example : app::catalogue().examples()) {
        const canvas::FigureDeclaration* declaration =
            canvas::FigureDeclaration::read(example->folder + QStringLiteral("/figure.json"));
        if (declaration && declaration->study())
            registry.add(std::make_unique<StudyForm>(example->number, *declaration));
    }
}

}  // namespace study
