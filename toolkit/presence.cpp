// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/presence.h"

#include <QEvent>
#include <QFocusEvent>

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
    QWidget* focused = m_focusShown ? m_focused.data() : nullptr;
    // The pupil is where they went last: a box reached by the keys while the pointer rests on
    // another is the one they are on, until the pointer goes onto a box again.
    if (focused && m_focusCameLast)
        return focused;
    return m_hovered ? m_hovered.data() : focused;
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
            m_focusCameLast = false;
            update();
            break;
        case QEvent::Leave:
            if (m_hovered == box)
                m_hovered = nullptr;
            update();
            break;
        case QEvent::FocusIn:
            m_focused = box;
            m_focusCameLast = static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason;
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
