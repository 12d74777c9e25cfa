// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/livewindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <map>

#include "toolkit/accessibility.h"
#include "toolkit/units.h"

namespace toolkit {

// ---- the keyboard ----

namespace {

// The window a widget belongs to: a companion's panel is a window of its own. A dialog is one
// too, and none of the program's: what happens in it is not its parent window's.
LiveWindow* nearestLiveWindow(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* window = qobject_cast<LiveWindow*>(w))
            return window;
        if (w->isWindow() && qobject_cast<QDialog*>(w))
            return nullptr;
    }
    return nullptr;
}

bool isCloseKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_F4 &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

}  // namespace

// Brings every key press to the window of the widget that has the focus, and every press of the
// mouse too, which ends the showing of the keyboard focus.
class KeyboardRouter : public QObject {
public:
    static void ensure() {
        static KeyboardRouter* router = [] {
            auto* r = new KeyboardRouter(qApp);
            qApp->installEventFilter(r);
            connect(qApp, &QApplication::focusChanged, r, [](QWidget* old, QWidget* now) {
                for (QWidget* w : {old, now})
                    if (LiveWindow* window = nearestLiveWindow(w)) {
                        window->focusChanged();
                        // A panel's host shows no frame of its own while the panel has the focus.
                        if (auto* host = qobject_cast<LiveWindow*>(window->window());
                            host && host != window)
                            host->focusChanged();
                    }
            });
            return r;
        }();
        Q_UNUSED(router);
    }

protected:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress &&
            type != QEvent::MouseButtonDblClick)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        LiveWindow* window = nearestLiveWindow(widget);
        if (!window) {
            // Alt+F4 in a dialog closes the dialog, as its close box would, where no window
            // manager takes the key first (Wayland compositors leave it to the program).
            QWidget* dialog = widget->window();
            if (type == QEvent::KeyPress && isCloseKey(static_cast<QKeyEvent*>(event)) &&
                qobject_cast<QDialog*>(dialog) && isFirstReceiver(widget)) {
                dialog->close();
                return true;
            }
            return false;
        }
        if (type != QEvent::KeyPress) {
            // The mouse ends the showing of the focus in the whole window, its panels included.
            QWidget* top = window->window();
            if (auto* topWindow = qobject_cast<LiveWindow*>(top))
                topWindow->setKeyboardInUse(false);
            for (LiveWindow* inside : top->findChildren<LiveWindow*>())
                inside->setKeyboardInUse(false);
            return false;
        }
        if (!isFirstReceiver(widget))
            return false;
        return window->keyPressed(widget, static_cast<QKeyEvent*>(event));
    }

private:
    // A key is offered to the focus widget and then to its parents: only the first counts.
    static bool isFirstReceiver(const QWidget* widget) {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? widget == focus : widget->isWindow();
    }
};

namespace {

// The frame around the control that has the keyboard focus: blue outside, white inside, so that it
// shows on the program's pale, grey and black grounds alike. Drawn over the window, never in it.
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("focusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    static int thickness() { return 3 * std::max(1, int(std::lround(scaleFactor()))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int t = thickness();
        const int inner = t / 3;
        const QRect r = rect();
        const QRegion band = QRegion(r).subtracted(QRegion(r.adjusted(t, t, -t, -t)));
        painter.setClipRegion(band);
        painter.fillRect(r, QColor(0, 0, 255));
        painter.setClipRegion(QRegion(r.adjusted(t - inner, t - inner, inner - t, inner - t))
                                  .subtracted(QRegion(r.adjusted(t, t, -t, -t))));
        painter.fillRect(r, Qt::white);
    }
};

}  // namespace

// The menu bar's own style: each entry's key underlined while the keyboard drives the menus, and
// never otherwise, so that the captions show as stored.
class MnemonicStyle : public QProxyStyle {
public:
    MnemonicStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void setKey(const QString& caption, QChar key) { m_keys[caption] = key; }
    void setShown(bool shown) { m_shown = shown; }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_UnderlineShortcut)
            return m_shown ? 1 : 0;
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item && (element == CE_MenuBarItem || element == CE_MenuItem)) {
            QStyleOptionMenuItem marked = *item;
            marked.text = withMarker(item->text);
            QProxyStyle::drawControl(element, &marked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    // The caption as the painter's mnemonic syntax has it: its own ampersands doubled, one before
    // the key.
    QString withMarker(const QString& caption) const {
        const auto it = m_keys.find(caption);
        const int at =
            it == m_keys.end() ? -1 : int(caption.indexOf(it->second, 0, Qt::CaseInsensitive));
        QString marked;
        for (int i = 0; i < caption.size(); ++i) {
            if (i == at)
                marked += QLatin1Char('&');
            marked += caption.at(i);
            if (caption.at(i) == QLatin1Char('&'))
                marked += QLatin1Char('&');
        }
        return marked;
    }

    std::map<QString, QChar> m_keys;
    bool m_shown = false;
};

// ---- ClientArea ----

ClientArea::ClientArea(WindowEvents* events, QWidget* parent) : QWidget(parent), m_events(events) {
    setObjectName(QStringLiteral("clientArea"));
    setAutoFillBackground(true);
}

void ClientArea::setSurface(QWidget* surface) {
    m_surface = surface;
    if (!surface)
        return;
    surface->setGeometry(rect());
    surface->lower();
}

void ClientArea::resizeEvent(QResizeEvent* event) {
    if (m_surface)
        m_surface->setGeometry(rect());
    QWidget::resizeEvent(event);
    Q_EMIT resized();
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (!m_events)
        return;
    m_pressedHere = true;
    m_events->mousePressed(
        {event->button(), event->modifiers(),
         QPointF(pixelsToTwips(event->position().x()), pixelsToTwips(event->position().y()))});
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_events)
        return;
    m_events->mouseReleased(
        {event->button(), event->modifiers(),
         QPointF(pixelsToTwips(event->position().x()), pixelsToTwips(event->position().y()))});
    // A click on the background is a press and a release on it, as the pupil means it.
    if (std::exchange(m_pressedHere, false) && rect().contains(event->position().toPoint()))
        m_events->backgroundClicked();
}

// ---- LiveWindow ----

namespace {

Qt::WindowFlags flagsFor(const WindowLayout& layout) {
    if (layout.style == WindowStyle::Companion)
        return Qt::Tool | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (layout.controlBox) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (layout.minButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (layout.maxButton)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

// A tooltip shows just under the pointer, over the next box: a press on it is passed on to what
// lies beneath, so that a drag started at once still starts.
class TooltipsLetPressesThrough : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every event of the program passes here: its type is asked first, as naming the class
        // walks the watched object's whole class chain.
        const QEvent::Type type = event->type();
        if ((type != QEvent::Polish && type != QEvent::MouseButtonPress &&
             type != QEvent::MouseButtonDblClick) ||
            !watched->isWidgetType() || !watched->inherits("QTipLabel"))
            return QObject::eventFilter(watched, event);
        auto* tip = static_cast<QWidget*>(watched);
        if (type == QEvent::Polish && !tip->testAttribute(Qt::WA_WState_Created) &&
            !tip->windowFlags().testFlag(Qt::WindowTransparentForInput)) {
            // Where the platform honours it, presses go straight through.
            tip->setWindowFlag(Qt::WindowTransparentForInput);
        } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const auto* press = static_cast<QMouseEvent*>(event);
            tip->hide();
            QWidget* beneath = QApplication::widgetAt(press->globalPosition().toPoint());
            QWindow* window = beneath ? beneath->window()->windowHandle() : nullptr;
            if (window && beneath->window() != tip) {
                const QPointF local = window->mapFromGlobal(press->globalPosition());
                QMouseEvent again(press->type(), local, local, press->globalPosition(),
                                  press->button(), press->buttons(), press->modifiers(),
                                  press->pointingDevice());
                QCoreApplication::sendEvent(window, &again);
            }
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

constexpr Qt::WindowStates kSizedStates =
    Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;

}  // namespace

LiveWindow::LiveWindow(const WindowLayout& layout, WindowEvents* events)
    : QWidget(nullptr, flagsFor(layout)), m_layout(layout), m_events(events) {
    KeyboardRouter::ensure();
    installAccessibility();
    static const bool tooltipsInstalled =
        (qApp->installEventFilter(new TooltipsLetPressesThrough(qApp)), true);
    Q_UNUSED(tooltipsInstalled);
    setObjectName(layout.name);
    setWindowTitle(layout.caption);
    setAccessibleName(layout.caption);
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (layout.style == WindowStyle::Companion) {
        // A companion comes to the front without taking the keyboard from its activity window.
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!layout.menu.empty()) {
        m_menuBar = new QMenuBar(this);
        m_menuBar->setNativeMenuBar(false);
        // The menu bar and its menus grow with the rest of the program; at scale 1 they keep the
        // desktop's own font.
        if (scaleFactor() != 1.0) {
            QFont font = m_menuBar->font();
            if (font.pixelSize() > 0)
                font.setPixelSize(int(std::lround(font.pixelSize() * scaleFactor())));
            else
                font.setPointSizeF(font.pointSizeF() * scaleFactor());
            m_menuBar->setFont(font);
        }
        for (const MenuEntryLayout& entry : layout.menu) {
            if (entry.entries.empty()) {
                QAction* action = m_menuBar->addAction(entry.caption);
                action->setObjectName(entry.name);
                connect(action, &QAction::triggered, this, [this, entry] {
                    if (m_events)
                        m_events->menuChosen(entry);
                });
            } else {
                QMenu* menu = m_menuBar->addMenu(entry.caption);
                menu->setObjectName(entry.name);
                buildMenu(menu, entry);
            }
        }
        column->setMenuBar(m_menuBar);
    }
    m_client = new ClientArea(events, this);
    m_clientColours = m_client->palette();
    m_clientColours.setColor(QPalette::Window, layout.backColor);
    if (layout.foreColor)
        m_clientColours.setColor(QPalette::WindowText, *layout.foreColor);
    // The window's font serves its drawing and the controls that take it; a window of pictures
    // alone (the main menu) has no use for it, and finding the family is not free.
    const bool picturesOnly =
        !layout.drawing && std::all_of(layout.controls.begin(), layout.controls.end(), [](auto& c) {
            return c.kind == ControlKind::Image || c.kind == ControlKind::PictureBox ||
                   c.kind == ControlKind::Line;
        });
    if (!picturesOnly)
        m_client->setFont(screenFont(layout.font));
    column->addWidget(m_client, 1);
    connect(m_client, &ClientArea::resized, this, &LiveWindow::applyAnchors);

    for (const ControlLayout& control : layout.controls)
        addControl(control);
    // Coloured once its controls stand: a control created on a coloured ground takes its colours
    // at once, and a text box's parts then take them again with the box's own.
    m_client->setPalette(m_clientColours);
    m_focusFrame = new FocusFrame(m_client);
    if (m_menuBar)
        buildMnemonics();

    setGeometryTwips(layout.geometry);
}

LiveWindow::~LiveWindow() {
    delete m_dragOutline;
    delete m_menuStyle;
}

void LiveWindow::setEvents(WindowEvents* events) {
    m_events = events;
    m_client->setEvents(events);
}

void LiveWindow::buildMenu(QMenu* menu, const MenuEntryLayout& parent) {
    for (const MenuEntryLayout& entry : parent.entries) {
        if (!entry.entries.empty()) {
            QMenu* sub = menu->addMenu(entry.caption);
            sub->setObjectName(entry.name);
            buildMenu(sub, entry);
            continue;
        }
        QAction* action = menu->addAction(entry.caption);
        action->setObjectName(entry.name);
        connect(action, &QAction::triggered, this, [this, entry] {
            if (m_events)
                m_events->menuChosen(entry);
        });
    }
    if (scaleFactor() != 1.0)
        menu->setFont(m_menuBar->font());
}

QWidget* LiveWindow::addControl(const ControlLayout& layout) {
    QWidget* widget = nullptr;
    switch (layout.kind) {
        case ControlKind::CommandButton: {
            auto* button = new CommandButton(layout, m_client);
            const ControlId id{layout.name, layout.index};
            connect(button, &QPushButton::clicked, this, [this, id] {
                if (m_events)
                    m_events->buttonClicked(id);
            });
            widget = button;
            break;
        }
        case ControlKind::TextBox:
            widget = new TextBox(layout, this, m_client, m_clientColours);
            break;
        case ControlKind::Image:
        case ControlKind::PictureBox:
            widget = new PictureControl(layout, m_client);
            break;
        case ControlKind::Line:
            widget = new LineControl(layout, m_client);
            break;
        case ControlKind::RichTextBox:
            widget = new RichTextView(layout, m_client);
            break;
    }
    m_controls.push_back({{layout.name, layout.index}, widget});
    return widget;
}

QWidget* LiveWindow::control(const QString& name, int index) const {
    for (const Entry& entry : m_controls)
        if (entry.id.index == index && entry.id.name == name)
            return entry.widget;
    return nullptr;
}

TextBox* LiveWindow::textBox(const QString& name, int index) const {
    return qobject_cast<TextBox*>(control(name, index));
}

CommandButton* LiveWindow::button(const QString& name, int index) const {
    return qobject_cast<CommandButton*>(control(name, index));
}

ControlId LiveWindow::idOf(const QWidget* widget) const {
    for (const Entry& entry : m_controls)
        if (entry.widget == widget)
            return entry.id;
    return {};
}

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
            if (on)
                pixels = on->availableGeometry().size() -
                         QSize(0, m_menuBar ? m_menuBar->sizeHint().height() : 0);
        }
    }
    return {pixelsToTwips(pixels.width()), pixelsToTwips(pixels.height())};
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
    if (m_layout.style == WindowStyle::Normal && !m_layout.maxButton && !m_layout.maximized)
        setFixedSize(size);
    else
        resize(size);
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

void LiveWindow::closeEvent(QCloseEvent* event) {
    // The form decides: its Unload handler runs, then the registry destroys the window.
    event->ignore();
    if (m_events && m_layout.controlBox && m_layout.style != WindowStyle::Companion)
        m_events->closeRequested();
}

void LiveWindow::changeEvent(QEvent* event) {
    // A panel hears of its host's activation too: that is not its own.
    if (isWindow()) {
        if (m_events && event->type() == QEvent::ActivationChange && isActiveWindow())
            m_events->platformActivated();
        if (event->type() == QEvent::WindowStateChange)
            keepStoredState(static_cast<QWindowStateChangeEvent*>(event)->oldState());
    }
    QWidget::changeEvent(event);
}

void LiveWindow::keepStoredState(Qt::WindowStates old) {
    const Qt::WindowStates now = windowState();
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

// A press on a panel stays in it: it is never a press on the activity window's background.
void LiveWindow::mousePressEvent(QMouseEvent* event) {
    if (isPanel())
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void LiveWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (isPanel())
        event->accept();
    else
        QWidget::mouseReleaseEvent(event);
}

void LiveWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (isPanel())
        event->accept();
    else
        QWidget::mouseDoubleClickEvent(event);
}

// ---- the automatic drag of text boxes ----

QWidget* LiveWindow::controlAt(QPoint clientPos) const {
    QWidget* w = m_client->childAt(clientPos);
    while (w && w != m_client) {
        for (const Entry& entry : m_controls)
            if (entry.widget == w)
                return w;
        w = w->parentWidget();
    }
    return nullptr;
}

DragArgs LiveWindow::dragArgsAt(QPoint globalPos, DragState state) const {
    return dragArgsOver(controlAt(m_client->mapFromGlobal(globalPos)), globalPos, state);
}

DragArgs LiveWindow::dragArgsOver(QWidget* target, QPoint globalPos, DragState state) const {
    DragArgs args;
    args.source = m_dragSource;
    args.state = state;
    // A disabled control takes no drag events: they belong to the window, as with a press.
    if (target && !target->isEnabled())
        target = nullptr;
    args.targetWidget = target;
    const QPoint local =
        target ? target->mapFromGlobal(globalPos) : m_client->mapFromGlobal(globalPos);
    args.position = QPointF(pixelsToTwips(local.x()), pixelsToTwips(local.y()));
    if (target)
        args.target = idOf(target);
    return args;
}

void LiveWindow::dragStarted(TextBox* source, QPoint globalPos) {
    if (!m_events || !source || !source->isVisible() || !source->isEnabled())
        return;
    cancelDrag();
    m_dragSource = source;
    m_dragOffset = globalPos - source->mapToGlobal(QPoint(0, 0));
    auto* outline = new QFrame(m_client);
    outline->setObjectName(QStringLiteral("dragOutline"));
    outline->setFrameShape(QFrame::Box);
    outline->setLineWidth(std::max(1, int(scaleFactor())));
    outline->setStyleSheet(
        QStringLiteral("QFrame { border: %1px dashed black; background: transparent; }")
            .arg(std::max(1, int(scaleFactor()))));
    outline->setAttribute(Qt::WA_TransparentForMouseEvents);
    outline->setGeometry(QRect(m_client->mapFromGlobal(globalPos - m_dragOffset), source->size()));
    outline->show();
    outline->raise();
    // A companion panel stays above the activity's controls, the dragged outline included.
    for (auto* panel : m_client->findChildren<LiveWindow*>(QString(), Qt::FindDirectChildrenOnly))
        panel->raise();
    m_dragOutline = outline;
    m_dragLastTarget = nullptr;
    dragMoved(globalPos);
}

void LiveWindow::dragMoved(QPoint globalPos) {
    if (m_dragSource)
        moveOver(controlAt(m_client->mapFromGlobal(globalPos)), globalPos);
}

void LiveWindow::moveOver(QWidget* over, QPoint globalPos) {
    if (m_dragOutline)
        m_dragOutline->move(m_client->mapFromGlobal(globalPos - m_dragOffset));
    DragArgs args = dragArgsOver(over, globalPos, DragState::Over);
    QWidget* target = args.targetWidget;
    if (target != m_dragLastTarget) {
        if (m_dragLastTarget) {
            DragArgs leave = args;
            leave.targetWidget = m_dragLastTarget;
            leave.target = idOf(m_dragLastTarget);
            leave.position = QPointF(pixelsToTwips(m_dragLastTarget->mapFromGlobal(globalPos).x()),
                                     pixelsToTwips(m_dragLastTarget->mapFromGlobal(globalPos).y()));
            leave.state = DragState::Leave;
            m_dragLastTarget = target;
            m_events->dragOver(leave);
            if (!m_dragSource)
                return;  // the handler ended the drag
        }
        m_dragLastTarget = target;
        args.state = DragState::Enter;
    }
    m_events->dragOver(args);
}

void LiveWindow::dragReleased(QPoint globalPos) {
    if (m_dragSource)
        releaseOver(controlAt(m_client->mapFromGlobal(globalPos)), globalPos);
}

void LiveWindow::releaseOver(QWidget* over, QPoint globalPos) {
    const DragArgs args = dragArgsOver(over, globalPos, DragState::Over);
    delete m_dragOutline;
    m_dragLastTarget = nullptr;
    // The source is kept until the drop has been delivered: the handler reads its text and Tag.
    m_events->dragDropped(args);
    m_dragSource = nullptr;
    m_carried = false;
}

void LiveWindow::cancelDrag() {
    delete m_dragOutline;
    m_carried = false;
    m_dragSource = nullptr;
    m_dragLastTarget = nullptr;
}

// ---- the keyboard's drag ----

void LiveWindow::pickUp(TextBox* source) {
    if (!source || !source->isDraggable())
        return;
    dragStarted(source, source->mapToGlobal(source->rect().center()));
    if (m_dragSource != source)
        return;
    m_carried = true;
    announce(this, QStringLiteral("pris : ") + displayText(source->text()).simplified());
}

void LiveWindow::dropOn(QWidget* target) {
    if (!isCarrying())
        return;
    const QWidget* at = target ? target : m_client;
    const QPoint globalPos = at->mapToGlobal(at->rect().center());
    const int announced = announcementCount();
    const QString nameBefore = target ? target->accessibleName() : QString();
    const QPointer<QWidget> dropped(target);
    // Dropped where it was picked up, the box has not moved: no move to report.
    if (target != m_dragLastTarget)
        moveOver(target, globalPos);
    if (m_dragSource)
        releaseOver(target, globalPos);
    // What the drop made of the box, unless the window said it already.
    if (dropped && announcementCount() == announced && dropped->accessibleName() != nameBefore)
        announce(dropped, dropped->accessibleName());
}

void LiveWindow::putBack() {
    if (!isCarrying())
        return;
    const QString text = displayText(m_dragSource->text()).simplified();
    cancelDrag();
    announce(this, QStringLiteral("reposé : ") + text);
}

QWidget* LiveWindow::controlOf(QWidget* widget) const {
    for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        if (w == m_client->surface())
            return w;
        for (const Entry& entry : m_controls)
            if (entry.widget == w)
                return w;
    }
    return nullptr;
}

QWidget* LiveWindow::focusedControl() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && nearestLiveWindow(focus) == this ? controlOf(focus) : nullptr;
}

bool LiveWindow::keyPressed(QWidget* receiver, QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    setKeyboardInUse(true);
    if (m_dragSource && !m_carried)
        return false;  // the mouse is dragging
    const bool plain = modifiers == Qt::NoModifier;
    if (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        QWidget* control = controlOf(receiver);
        if (isCarrying()) {
            dropOn(control == m_client->surface() ? nullptr : control);
            return true;
        }
        if (auto* box = qobject_cast<TextBox*>(control); box && box->isDraggable()) {
            pickUp(box);
            return true;
        }
        return false;
    }
    if (plain && key == Qt::Key_Escape) {
        if (isCarrying()) {
            putBack();
            return true;
        }
        if (m_escapeKey == EscapeKey::Closes) {
            close();
            return true;
        }
        return false;
    }
    if (key == Qt::Key_F4 && modifiers == Qt::AltModifier) {
        // A panel has no close box: the window it stands in closes, as its close box would.
        if (auto* top = qobject_cast<LiveWindow*>(window()))
            top->close();
        return true;
    }
    if (m_menuBar && plain && key == Qt::Key_F10) {
        openMenuBar();
        return true;
    }
    if (m_menuBar && key == Qt::Key_Alt) {
        setMnemonicsShown(true);
        return false;
    }
    if (m_menuBar && modifiers == Qt::AltModifier && event->text().size() == 1) {
        const QChar wanted = event->text().at(0).toUpper();
        for (QAction* action : m_menuBar->actions()) {
            if (action->property("mnemonic").toChar() != wanted)
                continue;
            setMnemonicsShown(true);
            if (action->menu())
                m_menuBar->setActiveAction(action);
            else
                action->trigger();
            return true;
        }
    }
    return false;
}

// ---- the keyboard focus ----

void sortInReadingOrder(std::vector<QWidget*>& controls) {
    std::stable_sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) {
        const QRect ga = a->geometry(), gb = b->geometry();
        return std::pair(ga.top(), ga.left()) < std::pair(gb.top(), gb.left());
    });
}

void LiveWindow::setKeyboardGroups(std::vector<std::vector<QWidget*>> groups) {
    m_keyboardGroups.clear();
    for (const auto& group : groups)
        m_keyboardGroups.emplace_back(group.begin(), group.end());
    if (isVisible())
        applyKeyboardOrder();
}

void LiveWindow::applyKeyboardOrder() {
    std::vector<std::vector<QWidget*>> groups;
    if (m_keyboardGroups.empty()) {
        std::vector<QWidget*> boxes, others;
        for (const Entry& entry : m_controls) {
            QWidget* w = entry.widget;
            if (!w || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            auto* box = qobject_cast<TextBox*>(w);
            (box && box->isDraggable() ? boxes : others).push_back(w);
        }
        groups = {boxes, others};
    } else {
        for (const auto& group : m_keyboardGroups) {
            std::vector<QWidget*>& g = groups.emplace_back();
            for (QWidget* w : group)
                if (w)
                    g.push_back(w);
        }
    }
    if (QWidget* surface = m_client->surface())
        groups.push_back({surface});
    QWidget* previous = m_client;
    for (std::vector<QWidget*>& group : groups) {
        sortInReadingOrder(group);
        for (QWidget* w : group) {
            QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
}

void LiveWindow::focusFirstControl() {
    const std::vector<QWidget*> stops = tabStops(false);
    (stops.empty() ? m_client : stops.front())->setFocus(Qt::TabFocusReason);
}

void LiveWindow::setKeyboardInUse(bool inUse) {
    if (m_keyboardInUse == inUse)
        return;
    m_keyboardInUse = inUse;
    if (!inUse)
        setMnemonicsShown(false);
    focusChanged();
}

void LiveWindow::focusChanged() {
    QWidget* control = focusedControl();
    if (m_focusFrame) {
        if (control && m_keyboardInUse && isActiveWindow()) {
            const int t = FocusFrame::thickness();
            m_focusFrame->setGeometry(
                control->geometry().adjusted(-t, -t, t, t).intersected(m_client->rect()));
            m_focusFrame->show();
            m_focusFrame->raise();
        } else {
            m_focusFrame->hide();
        }
    }
    if (control != m_lastFocused) {
        m_lastFocused = control;
        Q_EMIT focusedControlChanged(control);
    }
}

std::vector<QWidget*> LiveWindow::tabStops(bool withPanels) {
    applyKeyboardOrder();
    std::vector<QWidget*> stops;
    for (QWidget* w = m_client->nextInFocusChain(); w != m_client; w = w->nextInFocusChain()) {
        if (nearestLiveWindow(w) == this && w->isVisibleTo(this) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            stops.push_back(w);
    }
    if (!withPanels)
        return stops;
    // The companions standing in the window come after its own controls, as they stand to
    // their right.
    for (auto* panel : m_client->findChildren<LiveWindow*>(QString(), Qt::FindDirectChildrenOnly))
        if (panel->isVisibleTo(this)) {
            const std::vector<QWidget*> more = panel->tabStops(false);
            stops.insert(stops.end(), more.begin(), more.end());
        }
    return stops;
}

bool LiveWindow::focusNextPrevChild(bool next) {
    // Tab goes through the whole window, its companion's panel after its own controls.
    if (auto* host = isPanel() ? nearestLiveWindow(parentWidget()) : nullptr)
        return host->focusNextPrevChild(next);
    const std::vector<QWidget*> stops = tabStops(true);
    if (stops.empty())
        return false;
    const auto at = std::find(stops.begin(), stops.end(), QApplication::focusWidget());
    std::size_t index = 0;
    if (at == stops.end())
        index = next ? 0 : stops.size() - 1;
    else if (next)
        index = (std::size_t(at - stops.begin()) + 1) % stops.size();
    else
        index = (std::size_t(at - stops.begin()) + stops.size() - 1) % stops.size();
    // The window Tab lands in shows its focus frame, a companion's panel as much as this window.
    if (LiveWindow* to = nearestLiveWindow(stops[index]))
        to->setKeyboardInUse(true);
    stops[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void LiveWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    applyKeyboardOrder();
    // A companion's panel never takes the keyboard from its activity window by being shown.
    if (isPanel())
        return;
    // Nothing has the focus until the pupil presses Tab: the first press reaches the first
    // control, and no control looks chosen when the window opens.
    if (!focusWidget())
        m_client->setFocus(Qt::OtherFocusReason);
}

// ---- the menu's keys ----

void LiveWindow::buildMnemonics() {
    m_menuStyle = new MnemonicStyle;
    m_menuBar->setStyle(m_menuStyle);
    const std::function<void(const QList<QAction*>&, const std::vector<MenuEntryLayout>&)> mark =
        [&](const QList<QAction*>& actions, const std::vector<MenuEntryLayout>& entries) {
            for (int i = 0; i < actions.size() && i < int(entries.size()); ++i) {
                const MenuEntryLayout& entry = entries[std::size_t(i)];
                actions[i]->setProperty("mnemonic", entry.mnemonic);
                if (!entry.mnemonic.isNull())
                    m_menuStyle->setKey(entry.caption, entry.mnemonic);
                if (QMenu* menu = actions[i]->menu()) {
                    menu->setStyle(m_menuStyle);
                    menu->installEventFilter(this);
                    connect(menu, &QMenu::aboutToHide, this, [this] { setMnemonicsShown(false); });
                    mark(menu->actions(), entry.entries);
                }
            }
        };
    mark(m_menuBar->actions(), m_layout.menu);
}

void LiveWindow::setMnemonicsShown(bool shown) {
    if (!m_menuStyle)
        return;
    m_menuStyle->setShown(shown);
    m_menuBar->update();
    for (QMenu* menu : m_menuBar->findChildren<QMenu*>())
        if (menu->isVisible())
            menu->update();
}

void LiveWindow::openMenuBar() {
    if (m_menuBar->actions().isEmpty())
        return;
    setMnemonicsShown(true);
    // The bar takes the keys: the arrows go along it, Down or Enter opens an entry.
    m_menuBar->setFocus(Qt::ShortcutFocusReason);
    m_menuBar->setActiveAction(m_menuBar->actions().first());
}

bool LiveWindow::menuKeyPressed(QMenu* menu, QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::ShiftModifier;
    if (event->text().size() != 1 || (modifiers != Qt::NoModifier && modifiers != Qt::AltModifier))
        return false;
    const QChar wanted = event->text().at(0).toUpper();
    for (QAction* action : menu->actions()) {
        if (action->property("mnemonic").toChar() != wanted || !action->isEnabled())
            continue;
        // Chosen as Return chooses the highlighted entry, so that the menus close as they should.
        menu->setActiveAction(action);
        QKeyEvent choose(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &choose);
        return true;
    }
    return false;
}

bool LiveWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        if (auto* menu = qobject_cast<QMenu*>(watched))
            return menuKeyPressed(menu, static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

}  // namespace toolkit
