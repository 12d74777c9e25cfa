// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/writingforms.h"

#include "app/catalogue.h"
#include "app/windowregistry.h"
#include "writing/proofwritingform.h"

namespace writing {

// Makes one form per catalogue example, built from the example's number, and hands it to the
// registry as a unique_ptr.
void registerWritingForms(app::WindowRegistry& registry) {
    for (const auto& example : app::catalogue().examples())
        registry.add(std::make_unique<ProofWritingForm>(example->number));
}

}  // namespace writing
