// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace toolkit {

class LiveWindow;

// Which of a window's boxes the pupil is on: the one the keys reached last while the window shows
// its focus (none when they went on to a control that is no box), or the one under the pointer,
// whichever came last (once the mouse is used, a focus left on a box no longer puts the pupil
// there). Told on every change, with null when the pupil is
// on none; it lives as a child of the window whose boxes it watches.
class Presence : public QObject {
    Q_OBJECT
public:
    using Changed = std::function<void(QWidget* box)>;
    Presence(QWidget* window, Changed changed);

    void watch(QWidget* box);
    QWidget* current() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    Changed m_changed;
    std::vector<QPointer<QWidget>> m_watched;
    QPointer<QWidget> m_hovered;
    QPointer<QWidget> m_focused;
    QPointer<QWidget> m_reported;
    // The keys went to a box, or on from one, after the pointer went onto a box.
    bool m_focusCameLast = false;
    // Whether the window shows its focus, as it last said: kept here, since the window's boxes
    // are hidden while the window itself is being destroyed, when it can no longer be asked.
    bool m_focusShown = true;
};

}  // namespace toolkit
