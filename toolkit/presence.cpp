// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/presence.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <algorithm>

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
    // another is the one they are on, and so is a control that is no box (a button, the figure),
    // until the pointer goes onto a box again.
    if (m_focusShown && m_focusCameLast)
        return focused;
    return m_hovered ? m_hovered.data() : focused;
}

void Presence::watch(QWidget* box) {
    if (!box)
        return;
    box->installEventFilter(this);
    m_watched.emplace_back(box);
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
        case QEvent::FocusOut: {
            if (m_focused == box)
                m_focused = nullptr;
            // Tab, or a letter's shortcut, took the keys on; a window or a menu that takes them
            // for a while leaves the pupil where they were.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason)
                m_focusCameLast = true;
            // Going to another box, the pupil is on no box only for as long as Qt takes to
            // give it the focus: told once, of the box.
            const QWidget* next = QApplication::focusWidget();
            if (!next || next == box || !std::ranges::count(m_watched, next))
                update();
            break;
        }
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
