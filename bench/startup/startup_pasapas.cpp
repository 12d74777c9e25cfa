// The program's own start-up, ended as soon as the main menu has painted.
#include "app/windowregistry.h"
#include "bench/startup/firstpaint.h"
#include "program/program.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    const QString menu = QString::fromUtf8(program::startWindow());
    registry.show(menu);
    QuitAfterFirstPaint quit(registry.liveWindow(menu));
    return application.exec();
}
