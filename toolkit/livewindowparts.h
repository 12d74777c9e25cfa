// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>
#include <QObject>
#include <QProxyStyle>
#include <QWidget>
#include <map>
#include <optional>

#include "toolkit/layout.h"

// What the parts of a live window share, kept by concern in the livewindow*.cpp files: the
// window and its controls (livewindow.cpp), its geometry and docking, the drag of its boxes, the
// keyboard's order and focus, the menu's keys. Only those files include this header.
namespace toolkit {

class LiveWindow;

// The window a widget belongs to: a companion's panel is a window of its own. A dialog is one
// too, and none of the program's: what happens in it is not its parent window's.
LiveWindow* nearestLiveWindow(QWidget* widget);

// The frame flags a stored window asks for, alone or undocked.
Qt::WindowFlags flagsFor(const WindowLayout& layout);
// A window stored at its own size with neither minimise nor maximise box (the about box): it
// never leaves that state.
bool isFixedBox(const WindowLayout& layout);

// Where the X server has a top-level's client area on the screen, on X11: a window manager may
// tell Qt another place (weston's, off by its frame's shadow). None elsewhere.
std::optional<QPoint> x11ScreenPosition(const QWidget* window);
// Whether the X window manager hands the keys to the window left only once a closed window has
// faded out, though the X server's focus is already there.
bool x11KeysWaitForFade();

// A menu of the window's menu bar opens under its title on the screen, wherever the window
// manager told Qt the window stands.
void openUnderItsTitle(QMenu* menu, QWidget* window);

// Brings every key press to the window of the widget that has the focus, and every press of the
// mouse too, which ends the showing of the keyboard focus.
class KeyboardRouter : public QObject {
public:
    static void ensure();

protected:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A live window's column: its menu bar across the top and, under it, the client area, as wide as
// the window lets it stand (LiveWindow::clientWidthIn), in the middle.
QLayout* newWindowColumn(LiveWindow* window);

// The frame around the control that has the keyboard focus, hidden until a control has it.
QWidget* newFocusFrame(QWidget* parent);

// The menu bar's own style: each entry's key underlined while the keyboard drives the menus, and
// never otherwise, so that the captions show as stored.
class MnemonicStyle : public QProxyStyle {
public:
    MnemonicStyle();

    void setKey(const QString& caption, QChar key) { m_keys[caption] = key; }
    void setShown(bool shown) { m_shown = shown; }
    void setCloseEntries(bool close) { m_closeEntries = close; }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;

private:
    QString withMarker(const QString& caption) const;

    std::map<QString, QChar> m_keys;
    bool m_shown = false;
    bool m_closeEntries = false;
};

}  // namespace toolkit
