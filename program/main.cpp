// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "app/windowregistry.h"
#include "program/program.h"
#include "toolkit/logging.h"

int main(int argc, char* argv[]) {
    toolkit::installQtNoiseFilter();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pasapas"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.pasapas.PasAPas"));
    // The program ends when its last window is unloaded, not when Qt sees no visible window.
    QApplication::setQuitOnLastWindowClosed(false);

    app::WindowRegistry registry;
    program::registerAllForms(registry);
    QObject::connect(&registry, &app::WindowRegistry::lastWindowUnloaded, &application,
                     &QApplication::quit, Qt::QueuedConnection);
    registry.show(QString::fromUtf8(program::startWindow()));
    return application.exec();
}
