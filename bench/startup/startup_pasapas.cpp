// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up, ended as soon as the main menu (or the window named) has painted.
#include "app/windowregistry.h"
#include "bench/startup/firstpaint.h"
#include "program/program.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    program::useTeacherExamples();
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    const QString menu = QString::fromUtf8(program::startWindow());
    // With a window name, that window is opened too (an example's pair, say), and the program
    // ends when the window named next (that one by default) has painted.
    const QString then = argc > 1 ? QString::fromUtf8(argv[1]) : QString();
    const QString painted = argc > 2 ? QString::fromUtf8(argv[2]) : then;
    QuitAfterFirstPaint quit(then.isEmpty() ? menu : painted);
    registry.show(menu);
    if (!then.isEmpty())
        registry.show(then);
    return application.exec();
}
