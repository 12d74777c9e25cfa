// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/program.h"

#include "app/catalogue.h"
#include "app/mainmenu.h"
#include "app/teacherexamples.h"
#include "app/textpages.h"
#include "app/windowregistry.h"
#include "diagram/diagramforms.h"
#include "figures/figureforms.h"
#include "study/studyforms.h"
#include "writing/writingforms.h"

#include <cstdio>

namespace program {

// Prepares the program's content before its windows open: the teachers' folders go to the
// catalogue first, because registering the forms then walks the catalogue and a folder handed over
// later would come after that walk.
void useTeacherExamples() {
    const app::TeacherExamplesFound found = app::findTeacherExamples(app::teacherExampleRoots());
    for (const QString& line : found.skipped)
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    QStringList folders;
    for (const app::TeacherExampleFolder& example : found.examples)
        folders << example.folder;
    app::useTeacherExampleFolders(folders);
}

void registerAllForms(app::WindowRegistry& registry) {
    registry.add(std::make_unique<app::MainMenuForm>());
    registry.add(std::make_unique<app::IntroductionForm>());
    registry.add(std::make_unique<app::AboutForm>());
    // One wrap-up page per example, told apart by the example's number; the other pages of an
    // example come from the register functions below.
    for (const auto& example : app::catalogue().examples())
        registry.add(std::make_unique<app::WrapUpPageForm>(example->number));
    study::registerStudyForms(registry);
    figures::registerFigureForms(registry);
    diagram::registerDiagramForms(registry);
    writing::registerWritingForms(registry);
    registry.setForesight(app::windowsLikelyNext, app::kWindowsReadyAtMost);
}

// The name must be that of a form added by registerAllForms, as the main menu is.
const char* startWindow() {
    return app::MainMenuForm::kName;
}

}  // namespace program
