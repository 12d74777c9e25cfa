// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/figureforms.h"

#include <vector>

#include "app/catalogue.h"
#include "app/windowregistry.h"
#include "figures/companion.h"

namespace figures {

void registerFigureForms(app::WindowRegistry& registry) {
    // The companions written as units of their own, each given to the example of the catalogue
    // whose chain names its window.
    using Make = std::unique_ptr<app::Form> (*)(Activity);
    static constexpr Make figures[] = {makeFigure1, makeFigure2, makeFigure3,
                                       makeFigure4, makeFigure5, makeFigure6};
    std::vector<std::unique_ptr<app::Form>> written;
    for (Make make : figures)
        for (Activity activity : {Activity::Diagram, Activity::Writing, Activity::WrapUp})
            written.push_back(make(activity));
    for (const auto& example : app::catalogue().examples())
        for (Activity activity : {Activity::Diagram, Activity::Writing, Activity::WrapUp})
            for (std::unique_ptr<app::Form>& form : written)
                if (form && form->name() == example->chain[activity].companion)
                    registry.add(std::move(form));
}

}  // namespace figures
