// SPDX-License-Identifier: GPL-3.0-or-later
// A live window: built from its layout, its controls and menus, and what its frame reports.
#include "toolkit/livewindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "toolkit/accessibility.h"
#include "toolkit/livewindowparts.h"
#include "toolkit/scaledstyle.h"
#include "toolkit/units.h"

namespace toolkit {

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

bool isFixedBox(const WindowLayout& layout) {
    return layout.style == WindowStyle::Normal && !layout.minButton && !layout.maxButton &&
           !layout.maximized;
}

namespace {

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

}  // namespace

LiveWindow::LiveWindow(const WindowLayout& layout, WindowEvents* events, Building building)
    : QWidget(nullptr, flagsFor(layout)), m_layout(layout), m_events(events), m_building(building) {
    KeyboardRouter::ensure();
    installScaledStyle();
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

    auto* column = static_cast<QVBoxLayout*>(newWindowColumn(this));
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
                // A screen reader names a menu by its window's title, which a menu never shows:
                // going from menu to menu, the pupil hears which one ("Exemple 2") with its entry.
                menu->setWindowTitle(entry.caption);
                openUnderItsTitle(menu, this);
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

    if (building == Building::AtOnce)
        finishBuilding();
}

bool LiveWindow::buildFor(std::chrono::nanoseconds budget) {
    const auto start = std::chrono::steady_clock::now();
    const auto spent = [&] { return std::chrono::steady_clock::now() - start >= budget; };
    while (m_nextControl < m_layout.controls.size()) {
        addControl(m_layout.controls[m_nextControl++]);
        if (spent())
            return false;
    }
    if (!m_built) {
        completeWindow();
        if (spent())
            return false;
    }
    // Styled ahead too: showing it has then only to lay it out and paint it.
    if (!m_polished) {
        ensurePolished();
        m_polished = true;
    }
    return true;
}

void LiveWindow::finishBuilding() {
    while (m_nextControl < m_layout.controls.size())
        addControl(m_layout.controls[m_nextControl++]);
    if (!m_built)
        completeWindow();
    if (m_building == Building::InSlices)
        for (RichTextView* page : controlsOf<RichTextView>())
            page->waitAMomentForPage();
}

void LiveWindow::completeWindow() {
    m_built = true;
    // Coloured once its controls stand: a control created on a coloured ground takes its colours
    // at once, and a text box's parts then take them again with the box's own.
    m_client->setPalette(m_clientColours);
    m_focusFrame = newFocusFrame(m_client);
    if (m_menuBar)
        buildMnemonics();
    setGeometryTwips(m_layout.geometry);
}

LiveWindow::~LiveWindow() {
    delete m_dragOutline;
    // Round a panel, the focus frame stands in its activity window, which outlives it.
    if (m_focusFrame && m_focusFrame->parentWidget() != m_client)
        delete m_focusFrame;
    // Before the menus that use it go with the window's children.
    m_menuStyle.reset();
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
            sub->setWindowTitle(entry.caption);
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
            // Built ahead, a page is read while the window waits to be shown.
            widget = new RichTextView(
                layout, m_client,
                m_building == Building::InSlices ? PageWait::None : PageWait::AMoment);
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

}  // namespace toolkit
