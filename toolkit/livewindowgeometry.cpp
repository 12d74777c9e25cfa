// SPDX-License-Identifier: GPL-3.0-or-later
// A live window's geometry: its controls placed and anchored, the window sized and kept in its
// stored state, a companion docked as a panel of its activity window.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "toolkit/livewindow.h"
#include "toolkit/livewindowparts.h"
#include "toolkit/units.h"

namespace toolkit {

namespace {

constexpr Qt::WindowStates kSizedStates =
    Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
// How long a compositor may take to hand the keys to a window the program asked them for.
constexpr int kActivationGraceMs = 120;

}  // namespace

void LiveWindow::setControlGeometry(QWidget* widget, const QRectF& twips) {
    if (!widget)
        return;
    dropAnchor(widget);
    widget->setGeometry(twipsToPixels(twips));
}

void LiveWindow::anchorToBottom(QWidget* control, const QRectF& twips,
                                std::optional<double> rightMargin, double bottomMargin) {
    if (!control)
        return;
    dropAnchor(control);
    m_anchors.push_back({control, twips, rightMargin, bottomMargin});
    applyAnchors();
}

void LiveWindow::fillClientArea(QWidget* control) {
    if (!control)
        return;
    dropAnchor(control);
    m_anchors.push_back({control, {}, std::nullopt, std::nullopt});
    applyAnchors();
}

void LiveWindow::dropAnchor(QWidget* control) {
    std::erase_if(m_anchors,
                  [control](const Anchor& a) { return !a.control || a.control == control; });
}

QSizeF LiveWindow::clientSizeTwips() const {
    QSize pixels = m_client->size();
    if (!isVisible() || m_client->testAttribute(Qt::WA_PendingResizeEvent)) {
        // Not laid out yet: the size the window is about to take.
        pixels = m_geometryPixels.size();
        if (m_layout.maximized && isWindow()) {
            const QScreen* on = screen();
            if (on) {
                const QSize room = on->availableGeometry().size();
                pixels = QSize(clientWidthIn(room.width()),
                               room.height() - (m_menuBar ? m_menuBar->sizeHint().height() : 0));
            }
        }
    }
    return {pixelsToTwips(pixels.width()), pixelsToTwips(pixels.height())};
}

int LiveWindow::clientWidthIn(int available) const {
    if (!isWindow() || !m_layout.maximized)
        return available;
    // A control stretched over the client area means to cover the screen.
    if (std::any_of(m_anchors.begin(), m_anchors.end(),
                    [](const Anchor& a) { return a.control && !a.bottomMargin; }))
        return available;
    const QScreen* on = screen();
    if (!on)
        return available;
    // Only where the design, grown to the screen's height, leaves room beside it: a factor
    // chosen by hand smaller than the screen's keeps the layout where it was drawn, at the left.
    const double scale = scaleFactor();
    const double byHeight = on->size().height() / double(kDesignScreenHeight);
    if (std::abs(scale - byHeight) > 1e-6 * scale)
        return available;
    return std::min(available, int(std::lround(kDesignScreenWidth * scale)));
}

void LiveWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The bands beside a client area narrower than the window take its ground.
    const QRect client = m_client->geometry();
    if (isPanel() || client.width() >= width())
        return;
    QPainter painter(this);
    const QBrush ground = m_clientColours.window();
    painter.fillRect(QRect(0, client.top(), client.left(), height() - client.top()), ground);
    painter.fillRect(QRect(client.right() + 1, client.top(), width() - client.right() - 1,
                           height() - client.top()),
                     ground);
}

namespace {

class WindowColumn : public QVBoxLayout {
public:
    explicit WindowColumn(LiveWindow* window) : QVBoxLayout(window), m_window(window) {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(0);
    }

    // The menu bar is laid out across the whole window before this, by the layout's owner.
    void setGeometry(const QRect& rect) override {
        const int width = m_window->clientWidthIn(rect.width());
        QRect middle = rect;
        if (width < rect.width()) {
            middle.setLeft(rect.left() + (rect.width() - width) / 2);
            middle.setWidth(width);
        }
        QVBoxLayout::setGeometry(middle);
    }

private:
    LiveWindow* m_window;
};

}  // namespace

QLayout* newWindowColumn(LiveWindow* window) {
    return new WindowColumn(window);
}

void LiveWindow::applyAnchors() {
    const QSizeF client = clientSizeTwips();
    for (const Anchor& anchor : m_anchors) {
        if (!anchor.control)
            continue;
        if (!anchor.bottomMargin) {
            anchor.control->setGeometry(QRect(QPoint(0, 0), twipsToPixels(client)));
            continue;
        }
        const QSizeF size = anchor.placed.size();
        const double left = anchor.rightMargin ? client.width() - size.width() - *anchor.rightMargin
                                               : anchor.placed.left();
        const double top = client.height() - size.height() - *anchor.bottomMargin;
        anchor.control->setGeometry(twipsToPixels(QRectF(QPointF(left, top), size)));
    }
}

QRectF LiveWindow::controlGeometry(QWidget* widget) const {
    if (!widget)
        return {};
    const QRect g = widget->geometry();
    return {pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()),
            pixelsToTwips(g.height())};
}

void LiveWindow::setGeometryTwips(const QRectF& twips) {
    m_geometryTwips = twips;
    applyGeometry();
}

namespace {

// Where a panel stands in its host's client area: its stored screen position allowed for the
// title bar above that area.
QRect panelPixels(const QRectF& twips) {
    return twipsToPixels(twips.translated(0, -kDesignTitleBarTwips));
}

}  // namespace

void LiveWindow::applyGeometry() {
    if (isPanel()) {
        m_geometryPixels = panelPixels(m_geometryTwips);
        setGeometry(m_geometryPixels);
        return;
    }
    const QRect pixels = twipsToPixels(m_geometryTwips);
    move(pixels.topLeft());
    const QSize size(pixels.width(),
                     pixels.height() + (m_menuBar ? m_menuBar->sizeHint().height() : 0));
    // A window stored with neither maximise box nor maximised state keeps its size.
    if (m_layout.style == WindowStyle::Normal && !m_layout.maxButton && !m_layout.maximized) {
        setFixedSize(size);
    } else if (m_layout.maximized && m_layout.style == WindowStyle::Normal) {
        // Restored from maximised, a window takes the client area it had maximised on the
        // screen its layout was drawn for, where its controls stand (a study's instruction line
        // lies far below its stored size), as far as the screen allows beside a title bar.
        const QScreen* on = screen();
        const QSize room = on ? on->availableGeometry().size() : size;
        const QSize design = twipsToPixels(
            QSizeF(kDesignScreenWidth * kTwipsPerDesignPixel,
                   kDesignScreenHeight * kTwipsPerDesignPixel - kDesignTitleBarTwips));
        resize(size.expandedTo(
            design.boundedTo(room - QSize(0, twipsToPixels(double(kDesignTitleBarTwips))))));
        // It keeps at least its stored size, its bottom line in sight. Not on a Wayland
        // compositor: there the window draws its own frame, which a minimum as wide as the
        // screen leaves no room for once maximised (the compositor ends the program for a
        // window larger than it allowed).
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            setMinimumSize(twipsToPixels(m_layout.geometry).size().boundedTo(room));
    } else {
        resize(size);
    }
    m_geometryPixels = pixels;
}

void LiveWindow::dockInto(LiveWindow* host) {
    if (!host || host == this || parentWidget() == host->clientArea())
        return;
    setParent(host->clientArea(), Qt::Widget | Qt::FramelessWindowHint);
    applyGeometry();
    host->narrowPagesBeside(geometry());
}

void LiveWindow::makeRoomForPanel(const QRectF& panelTwips) {
    narrowPagesBeside(panelPixels(panelTwips));
}

void LiveWindow::narrowPagesBeside(const QRect& panel) {
    // A page beside the panel ends where the panel starts, its scroll bar in sight. Narrowed
    // once shown, it is laid out again at its new width.
    for (RichTextView* view : controlsOf<RichTextView>()) {
        const QRect g = view->geometry();
        if (g.intersects(panel) && g.left() < panel.left())
            view->setGeometry(QRect(g.topLeft(), QSize(panel.left() - g.left(), g.height())));
    }
}

void LiveWindow::undock() {
    if (isWindow())
        return;
    // The focus frame that stood round the panel comes back inside it.
    if (m_focusFrame && m_focusFrame->parentWidget() != m_client) {
        m_focusFrame->hide();
        m_focusFrame->setParent(m_client);
    }
    setParent(nullptr, flagsFor(m_layout));
    applyGeometry();
}

QRectF LiveWindow::geometryTwips() const {
    if (isPanel()) {
        const QRect g = geometry();
        QRectF twips(pixelsToTwips(g.x()), pixelsToTwips(g.y()) + kDesignTitleBarTwips,
                     pixelsToTwips(g.width()), pixelsToTwips(g.height()));
        if (g.topLeft() == m_geometryPixels.topLeft())
            twips.moveTopLeft(m_geometryTwips.topLeft());
        if (g.size() == m_geometryPixels.size())
            twips.setSize(m_geometryTwips.size());
        return twips;
    }
    // The top-level's own size, not the client area's: that one is laid out only once shown.
    const QRect g = geometry();
    const int menuHeight = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    const QSize client(g.width(), g.height() - menuHeight);
    QRectF twips(pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(client.width()),
                 pixelsToTwips(client.height()));
    if (g.topLeft() == m_geometryPixels.topLeft())
        twips.moveTopLeft(m_geometryTwips.topLeft());
    if (client == m_geometryPixels.size())
        twips.setSize(m_geometryTwips.size());
    return twips;
}

namespace {

// Minimised is one way on a Wayland compositor: the program cannot ask for the window back.
bool minimisedIsForever() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

void LiveWindow::restoreFromMinimised() {
    if (!isWindow() || !(isMinimized() || m_minimisedForever))
        return;
    if (minimisedIsForever()) {
        m_minimisedForever = false;
        hide();
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    if (m_layout.maximized)
        showMaximized();
    else
        showNormal();
}

void LiveWindow::watchMinimising() {
    QWindow* handle = windowHandle();
    if (!handle || handle == m_watchedHandle)
        return;
    m_watchedHandle = handle;
    // A title bar the program draws itself (on a compositor that draws none) minimises the
    // window behind the widget's back: the window hears of it only here, and the compositor's
    // next word says the window is merely no longer maximised, though it stays out of sight.
    connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state == Qt::WindowMinimized)
            minimised();
    });
}

void LiveWindow::minimised() {
    if (minimisedIsForever())
        m_minimisedForever = true;
    // The main menu, where nothing could hand it back, and a box without a minimise box (a
    // title bar drawn by the program offers one whatever the window asks) come back at once.
    if ((m_keptInSight && minimisedIsForever()) || isFixedBox(m_layout)) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                restoreFromMinimised();
        });
    }
}

void LiveWindow::takeKeys() {
    if (!isWindow() || !isVisible())
        return;
    activateWindow();
    // A compositor that lets no program hand the keys to its own window (no activation
    // protocol) gives them to a window as it maps, and otherwise only once a closing window has
    // faded out, a second later: a window that has not taken them by now is shown anew. Its X
    // window manager says the keys are there at once, and hands them only after that fade.
    const bool focusSaysTrue = !x11KeysWaitForFade();
    if (!minimisedIsForever() && focusSaysTrue)
        return;
    QTimer::singleShot(kActivationGraceMs, this, [this, focusSaysTrue] {
        if (!isVisible() || (focusSaysTrue && (isActiveWindow() || QApplication::activeWindow())))
            return;
        // A window shown since has the keys by its own showing.
        const QWidgetList tops = QApplication::topLevelWidgets();
        if (std::any_of(tops.begin(), tops.end(), [this](const QWidget* w) {
                return w != this && w->isVisible() && qobject_cast<const LiveWindow*>(w);
            }))
            return;
        showAnew();
    });
}

void LiveWindow::comeForward() {
    if (!isWindow() || !isVisible())
        return;
    activateWindow();
    // An X window manager, weston's included, hands them over when asked.
    if (!minimisedIsForever())
        return;
    const QPointer<QWidget> before = QApplication::activeWindow();
    QTimer::singleShot(kActivationGraceMs, this, [this, before] {
        // Another window that took the keys since was the pupil's doing.
        if (isVisible() && !isActiveWindow() && QApplication::activeWindow() == before)
            showAnew();
    });
}

void LiveWindow::showAnew() {
    // A compositor hands the keys to a window as it maps.
    hide();
    if (m_layout.maximized)
        showMaximized();
    else
        show();
}

void LiveWindow::keepStoredState(Qt::WindowStates old) {
    const Qt::WindowStates now = windowState();
    if ((now & Qt::WindowMinimized) && !(old & Qt::WindowMinimized))
        minimised();
    // A window that cannot be moved stays maximised: a restore would leave it half-sized, its
    // bottom controls out of sight.
    if (m_layout.maximized && !m_layout.moveable && (old & Qt::WindowMaximized) &&
        !(now & kSizedStates)) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !(windowState() & kSizedStates))
                showMaximized();
        });
    }
    // Nor does a window without a maximise box grow to the screen.
    if (!m_layout.maximized && !m_layout.maxButton && m_layout.style == WindowStyle::Normal &&
        (now & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                showNormal();
        });
    }
}

}  // namespace toolkit
