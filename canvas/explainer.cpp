// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/explainer.h"

#include <QEvent>
#include <QFontMetricsF>
#include <cmath>

#include "canvas/canvas.h"
#include "toolkit/accessibility.h"
#include "toolkit/units.h"

namespace canvas {
namespace {

// Keeps two overlays up to date above a figure's surface: the highlighted objects and the sentence
// for a degenerate situation. Names are looked up again in the display list whenever the figure
// changes, then the conditions are evaluated and the sentence is placed clear of the drawing, the
// highlights and the neighbouring widgets. Highlighting must therefore be settled before the
// sentence is placed. Resizing or showing the surface only repeats the check. The accessible
// description follows the highlights, while a new sentence is announced separately.
const QString kLitOverlay = QStringLiteral("statement");
const QString kSentenceOverlay = QStringLiteral("degenerate");

// Shared by the measuring and the painting of the sentence, so that the text wraps in the box as
// it did when the box was sized.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

}  // namespace

QColor Explainer::litColour() {
    return qbColor(15);
}

// The pixel size is the distance in figure units between two surface positions s apart: if they
// map to x = 10 and x = 10.5, it is 0.5. The absolute value and normalized() keep sizes positive
// when an axis of the unit runs the other way.
Frame frameOf(const Canvas& surface) {
    const double s = toolkit::scaleFactor();
    const QPointF origin = surface.toUnit({0, 0});
    // Before its window is shown and laid out, a surface is as large as its drawing.
    const QSizeF seen = surface.isVisible() && !surface.size().isEmpty() ? QSizeF(surface.size())
                                                                         : surface.imageSize();
    return {std::abs(surface.toUnit({s, 0}).x() - origin.x()),
            QRectF(origin, surface.toUnit(QPointF(seen.width(), seen.height()))).normalized()};
}

// The surface is the QObject parent and so owns this object, which keeps only a reference to it.
Explainer::Explainer(Canvas& surface, int example, Conditions conditions, SentencePlace place)
    : QObject(&surface),
      m_surface(surface),
      m_example(example),
      m_conditions(std::move(conditions)),
      m_place(place) {
    connect(&surface, &Canvas::figureChanged, this, &Explainer::refresh);
    // A window shown or resized sees more or less of its figure.
    surface.installEventFilter(this);
}

// Events are only observed: the base class's answer is returned so that the surface still handles
// them.
bool Explainer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_surface && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        recheck();
    return QObject::eventFilter(watched, event);
}

void Explainer::light(const QStringList& objects) {
    if (objects == m_names)
        return;
    m_names = objects;
    // No recheck follows here, so a sentence already shown has to be placed again at once.
    relight(Sentence::Placed);
}

void Explainer::refresh() {
    // The recheck below places or removes the sentence itself, so placing it here would be wasted.
    // It must come second because placement reads the new m_lit.
    relight(Sentence::LeftForNow);
    recheck();
}

// Names not found in the drawing are skipped but stay in m_names, so they light up again once a
// later change draws them.
void Explainer::relight(Sentence sentence) {
    m_lit.clear();
    QStringList said;
    const std::vector<DrawOp>& drawing = m_surface.displayList();
    const double tolerance = frameOf(m_surface).pixel / 2;
    for (const QString& name : m_names) {
        if (auto object = findObject(name, drawing, tolerance)) {
            m_lit.push_back(*object);
            said << spokenName(name);
        }
    }
    // A sentence shown moves out of the way of what is lit now.
    if (sentence == Sentence::Placed && m_sentence)
        placeSentence();
    if (m_lit.empty()) {
        m_surface.clearOverlay(kLitOverlay);
        // The exchange restores the description saved before highlighting and empties the store,
        // so the next highlight saves a fresh one.
        if (m_plainDescription)
            m_surface.setAccessibleDescription(*std::exchange(m_plainDescription, std::nullopt));
        return;
    }
    // The overlay's painter function captures copies, because m_lit may be refilled before it
    // runs.
    const std::vector<FigureObject> objects = m_lit;
    // Has no painter behind it: it serves only to work out where the labels lie under the current
    // mapping.
    const OverlayPainter measuring(nullptr, m_surface.mapping(), toolkit::scaleFactor(),
                                   m_surface.rect(), m_surface.font());
    const std::vector<QRectF> labels = KeepClear::labels(drawing, measuring);
    m_surface.setOverlay(kLitOverlay, kLitLayer, [objects, labels](OverlayPainter& painter) {
        paintLit(painter, objects, labels);
    });
    // Saved only on the first highlight. Saving again while lit would take in the previous "Mis en
    // évidence" text and make the description grow with each change.
    if (!m_plainDescription)
        m_plainDescription = m_surface.accessibleDescription();
    const QString lit =
        QStringLiteral("Mis en évidence : ") + said.join(QStringLiteral(", ")) + QLatin1Char('.');
    m_surface.setAccessibleDescription(
        m_plainDescription->isEmpty() ? lit : *m_plainDescription + QLatin1Char(' ') + lit);
}

// An unset condition function, a sound figure and a situation without a sentence all end the same
// way: any sentence shown is removed.
void Explainer::recheck() {
    std::optional<QString> sentence;
    if (m_conditions) {
        if (const Check found = m_conditions(frameOf(m_surface)))
            sentence = explanation(*found);
    }
    if (!sentence) {
        if (m_sentence)
            m_surface.clearOverlay(kSentenceOverlay);
        m_sentence.reset();
        m_ink = {};
        return;
    }
    // Compared before m_sentence is overwritten; a first sentence differs from the empty optional
    // and so counts as news.
    const bool news = sentence != m_sentence;
    m_sentence = sentence;
    // Rebuilt even when the sentence is unchanged, since the drawing under it may have moved.
    m_ink = InkMap(m_surface.image(), m_surface.backColor().rgb(), QRectF(m_surface.rect()));
    placeSentence();
    // Heard as it appears, as a message line is; a figure moved on in the same situation keeps
    // its sentence unsaid.
    if (news && m_surface.isVisible())
        toolkit::announce(&m_surface, *m_sentence);
}

// Requires m_sentence to hold a value and m_ink to match the current image; recheck() sets both
// before calling.
void Explainer::placeSentence() {
    const double s = toolkit::scaleFactor();
    const QRectF area = m_surface.rect();
    const OverlayPainter measuring(nullptr, m_surface.mapping(), s, area, m_surface.font());
    KeepClear keep;
    keep.addDrawing(m_surface.displayList(), measuring);
    keep.addLit(m_lit, measuring);
    // A study's buttons and message line stand over its surface.
    if (const QWidget* client = m_surface.parentWidget()) {
        for (const QObject* child : client->children()) {
            const auto* widget = qobject_cast<const QWidget*>(child);
            // Sibling geometry is in the parent's coordinates, so the surface's position is
            // subtracted: a button at x = 300 beside a surface at x = 20 becomes a barrier at x =
            // 280. Child windows are skipped because their geometry is not relative to the parent.
            if (widget && widget != &m_surface && widget->isVisible() && !widget->isWindow())
                keep.addBarrier(QRectF(widget->geometry().translated(-m_surface.pos())));
        }
    }
    const double widest = m_place == SentencePlace::Quietest ? 480 * s : area.width();
    const double padding = 3 * s;
    const QRectF box = roomForSentence(*m_sentence, m_surface.font(), kTextFlags, area, padding,
                                       widest, keep, m_ink);
    m_sentenceBox = box;
    // The box includes the padding, so the text area is smaller on every side: at a scale of 2, by
    // 6 pixels.
    const QRectF inside = box.adjusted(padding, padding, -padding, -padding);
    const QColor ink = m_surface.foreColor(), back = m_surface.backColor();
    const QString text = *m_sentence;
    m_surface.setOverlay(kSentenceOverlay, kSentenceLayer,
                         [box, inside, text, ink, back](OverlayPainter& painter) {
                             painter.fillRect(box, back);
                             painter.textBox(inside, text, ink, kTextFlags);
                         });
}

void paintLit(OverlayPainter& painter, const std::vector<FigureObject>& objects,
              std::span<const QRectF> uncovered) {
    using Kind = FigureObject::Kind;
    const QColor colour = Explainer::litColour();
    painter.leaveUncovered(uncovered);
    // One design pixel in the drawing's unit, for the ring and the square.
    const double s = toolkit::scaleFactor();
    // Circle radii and offsets are given in the drawing's unit, so this factor keeps the ring and
    // the square the same size on screen whatever the figure's scale.
    const double unit = length(painter.toUnit({s, 0}) - painter.toUnit({0, 0}));
    for (const FigureObject& o : objects) {
        switch (o.kind) {
            case Kind::Point:
                painter.circle(o.a, lit::kRingRadius * unit, colour, 2);
                break;
            case Kind::Segment:
            case Kind::Line:
                painter.line(o.a, o.b, colour, lit::kWidth);
                break;
            case Kind::Circle:
                painter.circle(o.a, o.radius, colour, lit::kWidth);
                break;
            case Kind::RightAngle: {
                const QPointF u = o.a - o.b, v = o.c - o.b;
                // An arm of zero length has no direction to divide by, so nothing is drawn for
                // this angle.
                if (length(u) == 0 || length(v) == 0)
                    break;
                // The angle is its two arms as much as its corner.
                painter.line(o.b, o.a, colour, lit::kWidth);
                painter.line(o.b, o.c, colour, lit::kWidth);
                // Each arm is reduced to a unit vector and then scaled to the side of the square.
                // Two strokes, from du to du + dv and on to dv, close the square with the arms
                // already drawn.
                const QPointF du = u / length(u) * (lit::kRightAngleSide * unit);
                const QPointF dv = v / length(v) * (lit::kRightAngleSide * unit);
                painter.line(o.b + du, o.b + du + dv, colour, 2);
                painter.line(o.b + du + dv, o.b + dv, colour, 2);
                break;
            }
        }
    }
}

}  // namespace canvas
