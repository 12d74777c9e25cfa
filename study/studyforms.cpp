// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/studyforms.h"

#include "app/catalogue.h"
#include "app/windowregistry.h"
#include "study/studyform.h"

namespace study {

void registerStudyForms(app::WindowRegistry& registry) {
    // Each study is made, and its figure's declaration read, when its window is first asked for:
    // reading the six declarations would weigh on start-up.
    for (const auto& example : app::catalogue().examples()) {
        const int number = example->number;
        const QString file = example->folder + QStringLiteral("/figure.json");
        registry.add(example->chain[app::Activity::Study].window.toString(),
                     [number, file]() -> std::unique_ptr<app::Form> {
                         const canvas::FigureDeclaration* declaration =
                             canvas::FigureDeclaration::read(file);
                         if (!declaration || !declaration->study())
                             return nullptr;
                         return std::make_unique<StudyForm>(number, *declaration);
                     });
    }
}

}  // namespace study
