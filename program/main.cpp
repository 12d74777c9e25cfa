// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/catalogue.h"
#include "app/teacherexamples.h"
#include "app/windowregistry.h"
#include "authoring/verifier.h"
#include "program/program.h"
#include "toolkit/logging.h"

namespace {

// The author's commands: "--verifier DOSSIER" checks an example, "--dispositions DOSSIER SORTIE"
// writes its windows in the stored form. They show no window, so they need no screen.
std::optional<int> authorCommand(int argc, char* argv[]) {
    if (argc < 2)
        return std::nullopt;
    const bool verify = std::strcmp(argv[1], "--verifier") == 0;
    const bool layOut = std::strcmp(argv[1], "--dispositions") == 0;
    if (!verify && !layOut)
        return std::nullopt;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = QApplication::arguments();
    if (verify && arguments.size() == 3) {
        // The menu's examples read first, the teachers' as the program finds them, so that what
        // would leave this folder out of the menu beside them is said too: a page named like
        // one of theirs, a folder named like one of theirs.
        QStringList teachers;
        for (const app::TeacherExampleFolder& found :
             app::findTeacherExamples(app::teacherExampleRoots()).examples)
            teachers << found.folder;
        app::useTeacherExampleFolders(teachers);
        app::useRefusals(app::Refusals::Kept);
        const QString verified = QDir::cleanPath(QFileInfo(arguments[2]).absoluteFilePath());
        QStringList besides;
        for (const app::RefusedExample& refused : app::catalogue().refused())
            if (refused.forItsName &&
                QDir::cleanPath(QFileInfo(refused.folder).absoluteFilePath()) == verified)
                besides << refused.line;
        return authoring::runVerifier(arguments[2], out, besides);
    }
    if (layOut && arguments.size() == 4)
        return authoring::writeStoredForm(arguments[2], arguments[3], out);
    err << (verify ? QStringLiteral("usage : pasapas --verifier DOSSIER")
                   : QStringLiteral("usage : pasapas --dispositions DOSSIER SORTIE"))
        << '\n';
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = authorCommand(argc, argv))
        return *status;
    toolkit::installQtNoiseFilter();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pasapas"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.pasapas.PasAPas"));
    // The program ends when its last window is unloaded, not when Qt sees no visible window.
    QApplication::setQuitOnLastWindowClosed(false);

    program::useTeacherExamples();
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    QObject::connect(&registry, &app::WindowRegistry::lastWindowUnloaded, &application,
                     &QApplication::quit, Qt::QueuedConnection);
    registry.show(QString::fromUtf8(program::startWindow()));
    return application.exec();
}
