// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/studyforms.h"

#include "app/windowregistry.h"
#include "study/examples.h"

namespace study {

void registerStudyForms(app::WindowRegistry& registry) {
    registry.add(makeExample1Study());
    registry.add(makeExample2Study());
    registry.add(makeExample3Study());
    registry.add(makeExample4Study());
    registry.add(makeExample5Study());
    registry.add(makeExample6Study());
}

}  // namespace study
