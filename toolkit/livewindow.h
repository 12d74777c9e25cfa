// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/layout.h"

namespace toolkit {

enum class DragState { Enter = 0, Leave = 1, Over = 2 };

struct MouseArgs {
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers shift;
    QPointF position;  // in the window's drawing unit (twips where the window does not draw)
};

// Sorts controls as they are read: by rows from the top, each row from the left.
void sortInReadingOrder(std::vector<QWidget*>& controls);

// What Escape does in a window that carries nothing.
enum class EscapeKey { Nothing, Closes };

struct DragArgs {
    ControlId target;  // the control under the pointer (empty name: the window's background)
    QWidget* targetWidget = nullptr;
    TextBox* source = nullptr;  // the dragged box
    QPointF position;           // twips, relative to the target control (or the client area)
    DragState state = DragState::Over;
};

// What a live window reports to the form that owns it.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void backgroundClicked() = 0;
    virtual void buttonClicked(const ControlId& button) = 0;
    virtual void mousePressed(const MouseArgs& args) = 0;
    virtual void mouseReleased(const MouseArgs& args) = 0;
    virtual void dragOver(const DragArgs& args) = 0;
    virtual void dragDropped(const DragArgs& args) = 0;
    virtual void menuChosen(const MenuEntryLayout& entry) = 0;
    virtual void closeRequested() = 0;
    virtual void platformActivated() = 0;
};

// The client area of a live window: the controls' parent, and the surface that receives presses
// on the window's background.
class ClientArea : public QWidget {
    Q_OBJECT
public:
    ClientArea(WindowEvents* events, QWidget* parent);

    // A drawing surface that covers the whole client area, under the controls.
    void setSurface(QWidget* surface);
    void setEvents(WindowEvents* events) { m_events = events; }
    QWidget* surface() const { return m_surface; }

Q_SIGNALS:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WindowEvents* m_events;
    QPointer<QWidget> m_surface;
    bool m_pressedHere = false;
};

// A window built from its stored layout. It lives from Show to Unload; everything in it (controls,
// texts, drawing) dies with it. Its handlers belong to its form, reached through WindowEvents.
class MnemonicStyle;

// How a live window is built: all at once, as it is to be shown, or ahead of its showing, its
// controls a few at a time between the pupil's keys and clicks.
enum class Building { AtOnce, InSlices };

class LiveWindow : public QWidget, private DragHost {
    Q_OBJECT
public:
    LiveWindow(const WindowLayout& layout, WindowEvents* events,
               Building building = Building::AtOnce);
    ~LiveWindow() override;

    // Built in slices: adds controls for about this long (one at least); true once the window
    // stands whole.
    bool buildFor(std::chrono::nanoseconds budget);
    // Whatever is left is built now, and a page still being read is waited for a moment, as a
    // window built at once waits for it: the window is then as if built at once.
    void finishBuilding();
    bool isBuilt() const { return m_built && (m_building == Building::AtOnce || m_polished); }

    // Where the window's events go; set once, right after construction.
    void setEvents(WindowEvents* events);

    const WindowLayout& layout() const { return m_layout; }
    const QString& name() const { return m_layout.name; }
    ClientArea* clientArea() const { return m_client; }
    QMenuBar* menuBar() const { return m_menuBar; }
    // How far apart the menu bar's entries stand: as the desktop's style has them, or close
    // together, for a bar that holds more entries than the design's screen width takes.
    enum class MenuSpacing { Style, Close };
    void setMenuSpacing(MenuSpacing spacing);

    // Controls by name and index, as the handlers address them; null when there is none.
    QWidget* control(const QString& name, int index = -1) const;
    TextBox* textBox(const QString& name, int index = -1) const;
    CommandButton* button(const QString& name, int index = -1) const;
    template <typename T>
    std::vector<T*> controlsOf() const {
        std::vector<T*> found;
        for (const auto& entry : m_controls)
            if (auto* typed = qobject_cast<T*>(entry.widget.data()))
                found.push_back(typed);
        return found;
    }

    // A control that the program adds to the stored ones (the record's IMPRIMER): it dies with the
    // window like them, and a button's click reaches the form like theirs.
    QWidget* addControl(const ControlLayout& layout);

    // Moves or resizes a control, in twips, as the handlers do.
    void setControlGeometry(QWidget* control, const QRectF& twips);
    QRectF controlGeometry(QWidget* control) const;

    // Window position and size in twips (client area), as handlers set them from their Load.
    // A companion's position is a screen position under the title bar of the 800 x 600 screen
    // the layouts were drawn on; once docked, it stands at that place in its host's client area.
    void setGeometryTwips(const QRectF& twips);
    QRectF geometryTwips() const;

    // Brings a minimised window back in its stored state. Where the desktop has no way back from
    // minimised (a Wayland compositor never hands it back), the window is shown anew.
    void restoreFromMinimised();
    // A window the pupil cannot do without (the main menu): where nothing could bring it back
    // once minimised, it comes back at once.
    void setKeptInSight(bool kept) { m_keptInSight = kept; }
    // Asks for the keyboard; where the desktop lets no program hand it to one of its windows
    // (a Wayland compositor without the activation protocol), the window is shown anew if it
    // has not taken the keys soon after.
    void takeKeys();
    // Brings a window already open forward with the keys, as choosing it again does. Where the
    // desktop lets no program hand the keys over, it is shown anew if the window that had them
    // soon after still has them.
    void comeForward();

    // A companion is presented as a frameless panel of its activity window's client area, raised
    // above the activity's controls: the compositor never places it and it never takes the
    // keyboard. Without an activity window open it stands alone as a frameless tool window.
    void dockInto(LiveWindow* host);
    void undock();
    bool isPanel() const { return !isWindow(); }
    // Makes room for a companion's panel that is to stand at this place (twips, as the
    // companion's setGeometryTwips has it): a page beside it ends where it starts. Made before
    // the window is shown, the page is laid out once, at that width.
    void makeRoomForPanel(const QRectF& panelTwips);

    // Keeps a control of this size (twips) at fixed distances from the client area's bottom edge,
    // and from its right edge when one is given (else at the given left edge), as the client area
    // takes its real size; placing the control again by hand ends it.
    void anchorToBottom(QWidget* control, const QRectF& twips, std::optional<double> rightMargin,
                        double bottomMargin);
    // Keeps a control over the whole client area.
    void fillClientArea(QWidget* control);
    // The client area's size in twips: its real size once laid out, else the size the window
    // will take (the screen's available area when maximised, less the bands of a wide screen).
    QSizeF clientSizeTwips() const;
    // How wide the client area stands in this much of the window's width (pixels): all of it,
    // but on a screen wider than the design's proportions, where the design fills the height of
    // a maximised window and the client area stands in the middle, bands of the window's ground
    // either side. A window whose control covers its client area (the main menu's picture)
    // covers the whole width.
    int clientWidthIn(int available) const;

    void cancelDrag();
    bool isDragging() const { return dragging(); }
    TextBox* draggedBox() const { return m_dragSource; }

    // The keyboard drives the same drag as the mouse: Space or Enter on a draggable box picks it
    // up, on any control (or the window, with none) releases it over that control's centre, with
    // the same DragOver and DragDrop events as a pointer moved there; Escape puts it back.
    void pickUp(TextBox* source);
    void dropOn(QWidget* target);
    void putBack();
    bool isCarrying() const { return m_dragSource && m_carried; }

    // The order of Tab: the groups one after the other, each in reading order (by rows, then from
    // left to right). Without groups: the draggable boxes, the buttons, the drawing surface.
    void setKeyboardGroups(std::vector<std::vector<QWidget*>> groups);
    void setEscapeKey(EscapeKey key) { m_escapeKey = key; }
    // Gives the keyboard focus to the first control of the Tab order.
    void focusFirstControl();

    // The pupil is using the keyboard here: the focus is shown. A press of the mouse ends it.
    bool keyboardInUse() const { return m_keyboardInUse; }
    void setKeyboardInUse(bool inUse);
    // The control that has the keyboard focus (a box, a button, the surface); null otherwise.
    QWidget* focusedControl() const;
    // Handles the program's own keys for the widget that has the focus; true when used.
    bool keyPressed(QWidget* receiver, QKeyEvent* event);

    // The control under a point of the client area, as the drag sees it (visible controls only).
    QWidget* controlAt(QPoint clientPos) const;
    ControlId idOf(const QWidget* control) const;

Q_SIGNALS:
    // The keyboard focus moved onto another control of this window, or left them (null).
    void focusedControlChanged(QWidget* control);
    // The focus began or stopped being shown (keyboardInUse()).
    void keyboardInUseChanged(bool inUse);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        ControlId id;
        QPointer<QWidget> widget;
    };
    struct Anchor {
        QPointer<QWidget> control;
        QRectF placed;                       // twips, where the control stood when anchored
        std::optional<double> rightMargin;   // none: the control keeps its left edge
        std::optional<double> bottomMargin;  // none: the control fills the client area
    };

    void completeWindow();
    void applyGeometry();
    void narrowPagesBeside(const QRect& panel);
    void keepStoredState(Qt::WindowStates old);
    void watchMinimising();
    void minimised();
    void showAnew();
    void applyAnchors();
    void dropAnchor(QWidget* control);

    void buildMenu(QMenu* menu, const MenuEntryLayout& entry);

    void dragStarted(TextBox* source, QPoint globalPos) override;
    void dragMoved(QPoint globalPos) override;
    void dragReleased(QPoint globalPos) override;
    bool dragging() const override { return m_dragSource != nullptr; }
    DragArgs dragArgsAt(QPoint globalPos, DragState state) const;
    DragArgs dragArgsOver(QWidget* target, QPoint globalPos, DragState state) const;
    void moveOver(QWidget* target, QPoint globalPos);
    void releaseOver(QWidget* target, QPoint globalPos);

    friend class KeyboardRouter;
    void applyKeyboardOrder();
    // Where Tab goes in this window, in order: its own controls, then, when asked, its
    // companions' panels.
    enum class TabStops { OwnControls, WithPanels };
    std::vector<QWidget*> tabStops(TabStops which);
    void focusChanged();
    void showToolTipOf(QWidget* control);
    void markCarried(TextBox* source);
    QWidget* controlOf(QWidget* widget) const;
    void buildMnemonics();
    void openMenuBar();
    bool menuKeyPressed(QMenu* menu, QKeyEvent* event);
    void setMnemonicsShown(bool shown);

    WindowLayout m_layout;
    WindowEvents* m_events;
    QMenuBar* m_menuBar = nullptr;
    ClientArea* m_client = nullptr;
    QPalette m_clientColours;  // the window's ground and ink, which its text boxes take as theirs
    std::vector<Entry> m_controls;
    std::size_t m_nextControl = 0;  // the next stored control to build
    Building m_building;
    bool m_built = false;
    bool m_polished = false;
    QRectF m_geometryTwips;  // as stored, or as a handler last set it
    QRect m_geometryPixels;  // where that put the window (a panel: in its host's client area)
    std::vector<Anchor> m_anchors;

    QPointer<TextBox> m_dragSource;
    QPointer<QFrame> m_dragOutline;
    QPoint m_dragOffset;
    QPointer<QWidget> m_dragLastTarget;
    bool m_carried = false;  // picked up with the keyboard

    std::vector<std::vector<QPointer<QWidget>>> m_keyboardGroups;
    bool m_keptInSight = false;
    bool m_minimisedForever = false;  // minimised where nothing hands it back
    QPointer<QWindow> m_watchedHandle;
    EscapeKey m_escapeKey = EscapeKey::Nothing;
    bool m_keyboardInUse = false;
    QPointer<QWidget> m_focusFrame;
    QPointer<QWidget> m_lastFocused;
    bool m_toolTipShown = false;  // by the keys, for the control that has the focus
    std::unique_ptr<MnemonicStyle> m_menuStyle;
};

}  // namespace toolkit
