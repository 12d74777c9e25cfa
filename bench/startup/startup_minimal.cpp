// SPDX-License-Identifier: GPL-3.0-or-later
// The floor: the least a Qt Widgets program does to show what the main menu shows. A maximised
// window with the same menu bar, and under it the same title picture stretched over the whole
// screen, decoded once at that size and painted without a second scaling; ended at its first
// paint.
#include <QImageReader>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "bench/startup/firstpaint.h"

namespace {

class Title : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        const QSize shown = screen()->size();
        if (m_picture.size() != shown) {
            QImageReader reader(QStringLiteral(":/content/pictures/title.jpg"));
            if (reader.size() != shown)
                reader.setScaledSize(shown);
            m_picture = reader.read();
        }
        QPainter(this).drawImage(0, 0, m_picture);
    }

private:
    QImage m_picture;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("minimal"));
    window.setWindowTitle(QStringLiteral("SOMMAIRE"));
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QMenuBar(&window);
    bar->setNativeMenuBar(false);
    bar->addAction(QStringLiteral("INTRODUCTION"));
    for (int n = 1; n <= 6; ++n) {
        QMenu* menu = bar->addMenu(QStringLiteral("EXEMPLE %1").arg(n));
        menu->addAction(n == 1 ? QStringLiteral("Etude de figures")
                               : QStringLiteral("Etudes de figures"));
        menu->addAction(QStringLiteral("Schéma de la démonstration"));
        menu->addAction(QStringLiteral("Rédaction de la démonstration"));
        menu->addAction(QStringLiteral("Mise au point"));
    }
    bar->addAction(QStringLiteral("INFORMATIONS"));
    column->setMenuBar(bar);
    column->addWidget(new Title, 1);
    // A window of no width is never exposed on the offscreen platform: it starts as large as the
    // screen, as the main menu does.
    window.resize(window.screen()->availableSize());
    QuitAfterFirstPaint quit(window.objectName());
    window.showMaximized();
    return application.exec();
}
