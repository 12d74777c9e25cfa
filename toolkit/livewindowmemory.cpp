// SPDX-License-Identifier: GPL-3.0-or-later
#include <QHideEvent>
#include <QTimer>

#include "toolkit/livewindow.h"

namespace toolkit {

// A window the pupil no longer sees gives its pictures of itself back to the system: the
// desktop's buffers (on Wayland two of the window's size, and one more under its title bar) stay
// with a hidden window until its platform window goes, which makes a maximised window that is
// kept hidden cost as much as one shown. Shown again, the window gets a new platform window.
void LiveWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window is still the pupil's; only the program hides a window.
    if (event->spontaneous() || !isWindow())
        return;
    // Once the hiding has run its course: Qt still reaches the platform window after this event.
    QTimer::singleShot(0, this, [this] {
        if (isWindow() && !isVisible() && testAttribute(Qt::WA_WState_Created))
            destroy();
    });
}

}  // namespace toolkit
