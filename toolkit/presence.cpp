// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/presence.h"

#include <QEvent>

#include "toolkit/livewindow.h"

namespace toolkit {

Presence::Presence(QWidget* window, Changed changed)
    : QObject(window), m_changed(std::move(changed)) {
    if (auto* live = qobject_cast<LiveWindow*>(window)) {
        m_focusShown = live->keyboardInUse();
        connect(live, &LiveWindow::keyboardInUseChanged, this, [this](bool inUse) {
            m_focusShown = inUse;
            update();
        });
    }
}

QWidget* Presence::current() const {
    if (m_hovered)
        return m_hovered;
    return m_focusShown ? m_focused.data() : nullptr;
}

void Presence::watch(QWidget* box) {
    if (box)
        box->installEventFilter(this);
}

bool Presence::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::Enter:
            m_hovered = box;
            update();
            break;
        case QEvent::Leave:
            if (m_hovered == box)
                m_hovered = nullptr;
            update();
            break;
        case QEvent::FocusIn:
            m_focused = box;
            update();
            break;
        case QEvent::FocusOut:
            if (m_focused == box)
                m_focused = nullptr;
            update();
            break;
        case QEvent::Hide:
            // A box that goes (a matched statement) leaves no presence behind.
            if (m_hovered == box)
                m_hovered = nullptr;
            if (m_focused == box)
                m_focused = nullptr;
            update();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void Presence::update() {
    QWidget* now = current();
    if (now == m_reported)
        return;
    m_reported = now;
    if (m_changed)
        m_changed(now);
}

}  // namespace toolkit
