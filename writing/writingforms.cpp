// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/writingforms.h"

#include "app/windowregistry.h"
#include "writing/proofwritingform.h"

namespace writing {

void registerWritingForms(app::WindowRegistry& registry) {
    for (int n = 1; n <= 6; ++n)
        registry.add(std::make_unique<ProofWritingForm>(n));
}

}  // namespace writing
