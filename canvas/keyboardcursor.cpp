// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/keyboardcursor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineF>
#include <cmath>

#include "canvas/canvas.h"
#include "canvas/description.h"
#include "canvas/figure.h"
#include "canvas/figureobjects.h"
#include "toolkit/accessibility.h"
#include "toolkit/units.h"

namespace canvas {
namespace {

// Turns key and focus events caught on a canvas into a cross that moves, presses and releases made
// at the cross, and a sentence saying where it stands. Events enter by eventFilter, which shows or
// hides the cross or passes keys to keyPressed, and from there to moveTo or to the surface's press
// and release. The place is kept in widget pixels and converted to the drawing unit when asked
// for. A change of place or visibility redraws the overlay, then rebuilds the accessible texts,
// which share their wording with the announcements.
constexpr int kArm = 7;  // design pixels from the centre of the cross

double designPixel() {
    return std::max(1.0, toolkit::scaleFactor());
}

}  // namespace

// The canvas is also the QObject parent, so the cursor is destroyed with it. The closing
// describe() gives the canvas its texts before any focus arrives.
KeyboardCursor::KeyboardCursor(Canvas* surface) : QObject(surface), m_surface(surface) {
    surface->setFocusPolicy(Qt::TabFocus);
    surface->installEventFilter(this);
    connect(surface, &Canvas::figureChanged, this, &KeyboardCursor::describe);
    describe();
}

QPointF KeyboardCursor::position() const {
    // Converted at each call, so the same pixel gives the right unit after the canvas changes its
    // mapping.
    return m_surface ? m_surface->toUnit(m_at) : QPointF();
}

// Answers true just for a key that keyPressed used; focus and mouse events are watched and still
// reach the canvas.
bool KeyboardCursor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_surface)
        return false;
    switch (event->type()) {
        case QEvent::FocusIn: {
            // Focus that comes back with its window has another reason and leaves the cross hidden
            // until a key brings it out.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason)
                setShown(true);
            break;
        }
        case QEvent::FocusOut:
            // m_at and m_holding keep their values, so a hold outlasts the loss of focus and the
            // next Space or Enter still releases it, unless a mouse press ended it first.
            setShown(false);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The mouse is back: the cross goes, and any keyboard hold with it ends as released.
            m_holding = false;
            setShown(false);
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The keypad flag is taken off because keyPressed compares modifiers by equality; with
            // it, the keypad's arrows and Enter would count as modified keys.
            return keyPressed(key->key(), key->modifiers() & ~Qt::KeypadModifier, key->text());
        }
        default:
            break;
    }
    return false;
}

// Tries the arrows, then Space and Enter, then a point's letter, and returns false for a key it
// has no use for, so that the canvas gets it.
bool KeyboardCursor::keyPressed(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (!m_surface)
        return false;
    // A press or release may run handlers that destroy the canvas, and this object with it. This
    // local pointer can still be tested then, whereas a member could not be read.
    const QPointer<Canvas> surface = m_surface;
    const bool shift = modifiers == Qt::ShiftModifier;
    if (modifiers == Qt::NoModifier || shift) {
        // At a scale of 1.5 an arrow moves 1.5 widget pixels, and 15 with Shift.
        const double step = (shift ? 10 : 1) * designPixel();
        QPointF by;
        switch (key) {
            case Qt::Key_Left:
                by = {-step, 0};
                break;
            case Qt::Key_Right:
                by = {step, 0};
                break;
            case Qt::Key_Up:
                by = {0, -step};
                break;
            case Qt::Key_Down:
                by = {0, step};
                break;
            default:
                break;
        }
        if (!by.isNull()) {
            // Comes before the move because the first showing sets m_at, from which the step is
            // counted.
            setShown(true);
            moveTo(m_at + by);
            return true;
        }
    }
    // Shift served for the arrows alone: Shift+Space or a shifted letter stops here, unused.
    if (modifiers != Qt::NoModifier)
        return false;
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        setShown(true);
        const QPointF at = position();
        if (m_holding) {
            // Cleared before the release, so that a description rebuilt during it no longer speaks
            // of a held point. Enter ends a hold as well as Space does.
            m_holding = false;
            surface->release(at);
        } else if (key == Qt::Key_Space) {
            m_holding = true;
            // m_named is filled just when a letter put the cross here and no move followed. The
            // name has to reach the figure before the press that it concerns.
            if (Figure* figure = surface->figure(); figure && !m_named.isEmpty())
                figure->preferAtNextPress(m_named);
            surface->press(at);
        } else {
            surface->press(at);
            if (surface)
                surface->release(at);
        }
        if (surface) {
            // The cross has not moved, so moveTo has not run: the square of a hold and the
            // announcement are brought up to date here.
            redrawCross();
            toolkit::announce(surface, whereItStands());
        }
        return true;
    }
    // The typed character is compared with the whole name, without regard to case: "a" finds A,
    // but a name of two characters is not reached this way.
    if (text.size() == 1 && text.at(0).isLetterOrNumber()) {
        if (const Figure* figure = m_surface->figure()) {
            for (const NamedPoint& point : figure->freePoints()) {
                if (point.name.compare(text, Qt::CaseInsensitive) != 0)
                    continue;
                setShown(true);
                moveTo(m_surface->toWidget(point.position));
                // Set after moveTo, which clears it.
                m_named = point.name;
                return true;
            }
        }
    }
    return false;
}

void KeyboardCursor::setShown(bool shown) {
    if (!m_surface)
        return;
    if (shown && !m_placed) {
        // Where the pupil's figure begins: its first point, or the middle of the surface.
        m_placed = true;
        // m_placed lets this happen once; later showings find the cross where it was left.
        m_at = QRectF(m_surface->rect()).center();
        if (const Figure* figure = m_surface->figure())
            if (const auto points = figure->freePoints(); !points.empty())
                m_at = m_surface->toWidget(points.front().position);
    }
    if (m_shown == shown)
        return;
    m_shown = shown;
    redrawCross();
    describe();
}

void KeyboardCursor::moveTo(QPointF widgetPixels) {
    m_named.clear();
    const QRectF area(m_surface->rect());
    // On a surface 400 wide, a cross at 398 sent 10 to the right stops at 400.
    m_at = QPointF(std::clamp(widgetPixels.x(), area.left(), area.right()),
                   std::clamp(widgetPixels.y(), area.top(), area.bottom()));
    redrawCross();
    describe();
    toolkit::announce(m_surface, whereItStands());
}

void KeyboardCursor::redrawCross() {
    if (!m_shown) {
        m_surface->clearOverlay(QLatin1String(kOverlay));
        return;
    }
    // Copied, as the overlay's function is called again later and must draw the same until
    // redrawCross sets a new one.
    const QPointF at = m_at;
    const bool holding = m_holding;
    m_surface->setOverlay(QLatin1String(kOverlay), 100, [at, holding](OverlayPainter& p) {
        const double s = designPixel();
        const double arm = kArm * s;
        // White under blue, so that the cross shows on every ground and over every line.
        const auto cross = [&](double half, const QColor& color) {
            p.fillRect(QRectF(at.x() - arm - half, at.y() - half, 2 * (arm + half), 2 * half),
                       color);
            p.fillRect(QRectF(at.x() - half, at.y() - arm - half, 2 * half, 2 * (arm + half)),
                       color);
        };
        // In design pixels the white bars are 17 by 3 and the blue ones 15 by 1, which leaves a
        // white edge of 1 all round.
        cross(1.5 * s, Qt::white);
        cross(0.5 * s, QColor(0, 0, 255));
        if (holding) {
            // A point held: a square round the cross.
            const QRectF box(at.x() - arm, at.y() - arm, 2 * arm, 2 * arm);
            const double w = s;
            p.fillRect(QRectF(box.left(), box.top(), box.width(), w), QColor(0, 0, 255));
            p.fillRect(QRectF(box.left(), box.bottom() - w, box.width(), w), QColor(0, 0, 255));
            p.fillRect(QRectF(box.left(), box.top(), w, box.height()), QColor(0, 0, 255));
            p.fillRect(QRectF(box.right() - w, box.top(), w, box.height()), QColor(0, 0, 255));
        }
    });
}

QString KeyboardCursor::whereItStands() const {
    // How much of the drawing unit one design pixel covers at the cross; distances below are
    // divided by it to be said in pixels.
    const double unitPerDesignPixel =
        QLineF(m_surface->toUnit(m_at), m_surface->toUnit(m_at + QPointF(designPixel(), 0)))
            .length();
    const std::map<QString, QPointF> points = labelledPoints(m_surface->displayList());
    const QPointF here = position();
    QString held;
    if (m_holding) {
        // The point held, by its name: the one the press grabbed.
        const Figure* figure = m_surface->figure();
        // Counted from 1, with 0 for no point, while name() counts from 0: a grabbed point 2 is
        // name(1).
        const int grabbed = figure ? figure->grabbedPoint() : 0;
        held = figure && grabbed > 0 && grabbed <= int(figure->points().size())
                   ? QStringLiteral(", ") + figure->name(grabbed - 1) + QStringLiteral(" tenu")
                   : QStringLiteral(", aucun point tenu");
    }
    if (points.empty() || unitPerDesignPixel <= 0)
        return QStringLiteral("curseur en %1, %2")
                   .arg(std::lround(m_at.x() / designPixel()))
                   .arg(std::lround(m_at.y() / designPixel())) +
               held;
    QString nearest;
    double best = 0;
    for (const auto& [name, at] : points) {
        const double d = QLineF(here, at).length();
        if (nearest.isEmpty() || d < best) {
            nearest = name;
            best = d;
        }
    }
    // A distance of 0.5 at 0.02 per pixel is said as 25 pixels; up to 2 the cross counts as on the
    // point.
    const long pixels = std::lround(best / unitPerDesignPixel);
    const QString where =
        pixels <= 2 ? QStringLiteral("curseur sur ") + nearest
                    : QStringLiteral("curseur à %1 pixels de %2").arg(pixels).arg(nearest);
    return where + held + whatAPressWouldMake(points, 3 * unitPerDesignPixel);
}

QString KeyboardCursor::whatAPressWouldMake(const std::map<QString, QPointF>& points,
                                            double tolerance) const {
    // The cross moves in whole steps: a point put down by the keys easily lands on another, or in
    // line with two others, which makes the figure flat. Said before the press, not found after.
    const Figure* figure = m_surface->figure();
    if (!figure)
        return {};
    QString put;
    if (m_holding) {
        const int grabbed = figure->grabbedPoint();
        if (grabbed <= 0 || grabbed > figure->count())
            return {};
        // The held point is left out of the comparison below, or it would be found to coincide
        // with itself.
        put = figure->name(grabbed - 1);
    } else if (figure->freePoints().size() >= std::size_t(figure->count())) {
        return {};
    }
    const QString subject =
        put.isEmpty() ? QStringLiteral("le point posé ici") : put + QStringLiteral(" posé ici");
    const QPointF here = position();
    std::vector<std::pair<QString, QPointF>> others;
    for (const auto& [name, at] : points)
        if (name != put)
            others.emplace_back(name, at);
    // Tried before the lines, since a cross on a point is also on the lines through it.
    for (const auto& [name, at] : others)
        if (QLineF(here, at).length() <= tolerance)
            return QStringLiteral(" ; ") + subject + QStringLiteral(" serait confondu avec ") +
                   name;
    for (std::size_t i = 0; i < others.size(); ++i) {
        for (std::size_t j = i + 1; j < others.size(); ++j) {
            const QPointF p = others[i].second, q = others[j].second;
            const QLineF line(p, q);
            // Two points this close give no dependable direction, and the division below needs a
            // length.
            if (line.length() <= tolerance)
                continue;
            // The distance from the cross to the line through the two points.
            const double cross =
                (q.x() - p.x()) * (here.y() - p.y()) - (q.y() - p.y()) * (here.x() - p.x());
            // With p (0, 0), q (4, 0) and the cross at (2, 0.1), the product is 0.4, and 0.4 / 4
            // gives the distance 0.1.
            if (std::abs(cross) / line.length() <= tolerance)
                return QStringLiteral(" ; ") + subject + QStringLiteral(" serait sur la droite (") +
                       others[i].first + others[j].first + QLatin1Char(')');
        }
    }
    return {};
}

void KeyboardCursor::describe() {
    if (!m_surface)
        return;
    const double tolerance =
        3 * QLineF(m_surface->toUnit({0, 0}), m_surface->toUnit({designPixel(), 0})).length();
    // A description the figure declares replaces the one worked out from the drawing.
    const std::optional<QString> declared =
        m_surface->figure() ? m_surface->figure()->description() : std::nullopt;
    QString shows = declared ? *declared : describeFigure(m_surface->displayList(), tolerance);
    if (declared && m_shown)
        shows += QStringLiteral(" ; ") + whereItStands();
    // Set only when it differs, so that assistive tools are not told of a change that did not
    // happen.
    if (m_surface->accessibleDescription() != shows)
        m_surface->setAccessibleDescription(shows);
    const QString name =
        m_shown ? QStringLiteral("figure : ") + whereItStands() : QStringLiteral("figure");
    if (m_surface->accessibleName() != name)
        m_surface->setAccessibleName(name);
}

}  // namespace canvas
