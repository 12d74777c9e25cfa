// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

// Ends the program right after a window, or any widget in it, has painted for the first time:
// the moment a pupil sees it.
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
                // exit(), not quit(): quit() first asks every window to close, and the windows
                // without a close box refuse.
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            }
        }
        return false;
    }

private:
    QString m_windowName;
    bool m_done = false;
};
