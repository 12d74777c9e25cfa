// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <map>

namespace canvas {

class Canvas;

// The keyboard's way into a figure: a cross drawn over it, on an overlay, that the arrows move by
// one design pixel (ten with Shift). Enter clicks where it stands; Space presses there and,
// pressed again, releases, so that a free point is grabbed and carried as with the mouse; a free
// point's letter puts the cross on it. Presses and releases go through the surface's own entry,
// so they reach the same handlers as the mouse. It also keeps the figure's accessible name (where
// the cross stands) and description (what the figure shows) up to date.
class KeyboardCursor : public QObject {
    Q_OBJECT
public:
    explicit KeyboardCursor(Canvas* surface);

    // Where the cross stands, in the drawing unit.
    QPointF position() const;
    bool isShown() const { return m_shown; }
    bool isHolding() const { return m_holding; }

    static constexpr const char* kOverlay = "keyboardCursor";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    void setShown(bool shown);
    void moveTo(QPointF widgetPixels);
    void redrawCross();
    void describe();
    QString whereItStands() const;
    // What a press (or, with a point held, the release) would do wrong here: a new point on
    // another, or on the line through two of them.
    QString whatAPressWouldMake(const std::map<QString, QPointF>& points, double tolerance) const;

    QPointer<Canvas> m_surface;
    QPointF m_at;  // widget pixels
    bool m_placed = false;
    bool m_shown = false;
    bool m_holding = false;
    QString m_named;  // the point whose letter put the cross where it stands
};

}  // namespace canvas
