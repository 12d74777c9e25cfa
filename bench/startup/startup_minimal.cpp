// SPDX-License-Identifier: GPL-3.0-or-later
// The floor: a minimal Qt Widgets window with the same menu bar and the same title picture
// stretched under it, built the same way (a plain widget with a menu bar above a client area),
// ended at its first paint.
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

#include "bench/startup/firstpaint.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("SOMMAIRE"));
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(&window);
    bar->setNativeMenuBar(false);
    bar->addAction(QStringLiteral("INTRODUCTION"));
    for (int n = 1; n <= 6; ++n) {
        QMenu* menu = bar->addMenu(QStringLiteral("EXEMPLE %1").arg(n));
        menu->addAction(QStringLiteral("Etudes de figures"));
        menu->addAction(QStringLiteral("Schéma de la démonstration"));
        menu->addAction(QStringLiteral("Rédaction de la démonstration"));
        menu->addAction(QStringLiteral("Mise au point"));
    }
    bar->addAction(QStringLiteral("INFORMATIONS"));
    column->setMenuBar(bar);
    auto* picture = new QLabel(&window);
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap(QStringLiteral(":/content/pictures/title.jpg")));
    column->addWidget(picture, 1);
    window.setObjectName(QStringLiteral("minimal"));
    QuitAfterFirstPaint quit(window.objectName());
    window.showMaximized();
    return application.exec();
}
