// SPDX-License-Identifier: GPL-3.0-or-later
// The floor: the least a Qt Widgets program does to show what the main menu shows, pixel for
// pixel. A maximised window with the same menu bar, and under it the same title picture
// stretched over the area left below the bar: decoded once at that size where it is enlarged,
// fitted by the painter where it is made smaller, as the main menu does; ended at its first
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
        QPainter painter(this);
        const QSize shown = size();
        const QSize stored = QImageReader(kFile).size();
        if (shown.width() >= stored.width() && shown.height() >= stored.height()) {
            // Enlarged: decoded once at the size shown, then copied as it is.
            if (m_enlarged.size() != shown) {
                QImageReader reader(kFile);
                if (reader.size() != shown)
                    reader.setScaledSize(shown);
                m_enlarged = reader.read();
            }
            painter.drawImage(0, 0, m_enlarged);
        } else {
            // Narrower or lower than the picture (a screen of 800 × 600 under its menu bar):
            // fitted by the painter.
            if (m_stored.isNull())
                m_stored = QPixmap(kFile);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(rect(), m_stored);
        }
    }

private:
    static inline const QString kFile = QStringLiteral(":/content/pictures/title.jpg");
    QImage m_enlarged;
    QPixmap m_stored;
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
    // The six stored examples and the seventh, shipped in the author's form.
    for (int n = 1; n <= 7; ++n) {
        QMenu* menu = bar->addMenu(QStringLiteral("EXEMPLE %1").arg(n));
        menu->addAction(n == 1 || n == 7 ? QStringLiteral("Etude de figures")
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
