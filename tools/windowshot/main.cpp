// SPDX-License-Identifier: GPL-3.0-or-later
// Shows one window of the program, as the menu or the chain would, and saves a picture of it and
// of its companion: a way to look at a window without a screen.
//   pasapas_windowshot WINDOW OUT.png [SCALE]
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "app/windowregistry.h"
#include "program/program.h"
#include "toolkit/units.h"

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WINDOW OUT.png [SCALE]\n", argv[0]);
        return 2;
    }
    if (argc > 3)
        qputenv("PASAPAS_SCALE", argv[3]);
    QApplication application(argc, argv);
    app::WindowRegistry registry;
    program::registerAllForms(registry);
    registry.show(QString::fromUtf8(argv[1]));
    QTimer::singleShot(100, [&] {
        // Every open window, painted where it stands on the screen, bottom first.
        QImage screen(QGuiApplication::primaryScreen()->size(), QImage::Format_RGB32);
        screen.fill(Qt::darkGray);
        QPainter painter(&screen);
        QStringList order = registry.openWindows();
        std::stable_sort(order.begin(), order.end(), [&](const QString& a, const QString& b) {
            return (registry.liveWindow(a)->layout().style == toolkit::WindowStyle::Companion) <
                   (registry.liveWindow(b)->layout().style == toolkit::WindowStyle::Companion);
        });
        for (const QString& name : order) {
            QWidget* w = registry.liveWindow(name);
            painter.drawPixmap(w->geometry().topLeft(), w->grab());
        }
        painter.end();
        screen.save(QString::fromUtf8(argv[2]));
        QCoreApplication::exit(0);
    });
    return application.exec();
}
