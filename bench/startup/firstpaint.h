// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QCryptographicHash>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include <unistd.h>

// Ends the program right after a window, or any widget in it, has painted for the first time:
// the moment a pupil sees it. With PASAPAS_PROBE_SHOWS set, it first prints the size and a digest
// of what the window shows (and saves it, given a .png file name), so that two probes can be
// checked to show the same pixels.
class QuitAfterFirstPaint : public QObject {
public:
    // Installed before the window is shown: a window can paint while it is being shown.
    explicit QuitAfterFirstPaint(QString windowName) : m_windowName(std::move(windowName)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_done) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window()->objectName() == m_windowName) {
                m_done = true;
                QWidget* window = widget->window();
                // Once that paint is done, the process ends on the spot: tearing the windows
                // down is not part of what the pupil waits for, and would weigh each probe by
                // how much it built rather than by how soon it showed it.
                QTimer::singleShot(0, qApp, [window] {
                    if (qEnvironmentVariableIsSet("PASAPAS_PROBE_SHOWS"))
                        printShown(window);
                    std::fflush(nullptr);
                    _exit(0);
                });
            }
        }
        return false;
    }

private:
    static void printShown(QWidget* window) {
        const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCryptographicHash digest(QCryptographicHash::Sha256);
        for (int y = 0; y < shown.height(); ++y)
            digest.addData(QByteArrayView(reinterpret_cast<const char*>(shown.constScanLine(y)),
                                          shown.width() * 4));
        // A file name keeps the picture too, to look at a difference.
        if (const QString file = qEnvironmentVariable("PASAPAS_PROBE_SHOWS");
            file.endsWith(u".png"))
            shown.save(file);
        std::printf("%dx%d %s\n", shown.width(), shown.height(),
                    digest.result().toHex().constData());
        std::fflush(stdout);
    }

    QString m_windowName;
    bool m_done = false;
};
