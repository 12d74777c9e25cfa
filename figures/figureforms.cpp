// SPDX-License-Identifier: GPL-3.0-or-later
#include "figures/figureforms.h"

#include "app/windowregistry.h"
#include "figures/companion.h"

namespace figures {

void registerFigureForms(app::WindowRegistry& registry) {
    using Make = std::unique_ptr<app::Form> (*)(Activity);
    static constexpr Make figures[] = {makeFigure1, makeFigure2, makeFigure3,
                                       makeFigure4, makeFigure5, makeFigure6};
    for (Make make : figures)
        for (Activity activity : {Activity::Diagram, Activity::Writing, Activity::WrapUp})
            registry.add(make(activity));
}

}  // namespace figures
