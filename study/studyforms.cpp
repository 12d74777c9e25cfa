// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/studyforms.h"

#include "app/catalogue.h"
#include "app/windowregistry.h"
#include "study/examples.h"

namespace study {

void registerStudyForms(app::WindowRegistry& registry) {
    // The studies written as units of their own, each given to the example of the catalogue
    // whose chain names its window.
    std::unique_ptr<StudyForm> written[] = {makeExample1Study(), makeExample2Study(),
                                            makeExample3Study(), makeExample4Study(),
                                            makeExample5Study(), makeExample6Study()};
    for (const auto& example : app::catalogue().examples())
        for (std::unique_ptr<StudyForm>& form : written)
            if (form && form->name() == example->chain[app::Activity::Study].window)
                registry.add(std::move(form));
}

}  // namespace study
