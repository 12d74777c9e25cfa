// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <functional>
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
class LiveWindow : public QWidget, private DragHost {
    Q_OBJECT
public:
    LiveWindow(const WindowLayout& layout, WindowEvents* events);
    ~LiveWindow() override;

    // Where the window's events go; set once, right after construction.
    void setEvents(WindowEvents* events);

    const WindowLayout& layout() const { return m_layout; }
    const QString& name() const { return m_layout.name; }
    ClientArea* clientArea() const { return m_client; }
    QMenuBar* menuBar() const { return m_menuBar; }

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
    void setGeometryTwips(const QRectF& twips);
    QRectF geometryTwips() const;

    // The keyboard or a test can drive the same drag as the mouse.
    void beginDrag(TextBox* source, QPoint globalPos) { dragStarted(source, globalPos); }
    void moveDrag(QPoint globalPos) { dragMoved(globalPos); }
    void endDrag(QPoint globalPos) { dragReleased(globalPos); }
    void cancelDrag();
    bool isDragging() const { return dragging(); }
    TextBox* draggedBox() const { return m_dragSource; }

    // The control under a point of the client area, as the drag sees it (visible controls only).
    QWidget* controlAt(QPoint clientPos) const;
    ControlId idOf(const QWidget* control) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Entry {
        ControlId id;
        QPointer<QWidget> widget;
    };

    void buildMenu(QMenu* menu, const MenuEntryLayout& entry);

    void dragStarted(TextBox* source, QPoint globalPos) override;
    void dragMoved(QPoint globalPos) override;
    void dragReleased(QPoint globalPos) override;
    bool dragging() const override { return m_dragSource != nullptr; }
    DragArgs dragArgsAt(QPoint globalPos, DragState state) const;

    WindowLayout m_layout;
    WindowEvents* m_events;
    QMenuBar* m_menuBar = nullptr;
    ClientArea* m_client = nullptr;
    std::vector<Entry> m_controls;
    QRectF m_geometryTwips;  // as stored, or as a handler last set it
    QRect m_geometryPixels;  // where that put the window

    QPointer<TextBox> m_dragSource;
    QPointer<QFrame> m_dragOutline;
    QPoint m_dragOffset;
    QPointer<QWidget> m_dragLastTarget;
};

}  // namespace toolkit
