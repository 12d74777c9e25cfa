// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/explainer.h"

#include <QEvent>
#include <QFontMetricsF>
#include <cmath>

#include "canvas/canvas.h"
#include "toolkit/units.h"

namespace canvas {
namespace {

const QString kLitOverlay = QStringLiteral("statement");
const QString kSentenceOverlay = QStringLiteral("degenerate");

constexpr int kLitWidth = 3;           // design pixels
constexpr double kRingRadius = 6;      // design pixels
constexpr double kRightAngleSide = 9;  // design pixels
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

}  // namespace

QColor Explainer::litColour() {
    return qbColor(15);
}

Frame frameOf(const Canvas& surface) {
    const double s = toolkit::scaleFactor();
    const QPointF origin = surface.toUnit({0, 0});
    // Before its window is shown and laid out, a surface is as large as its drawing.
    const QSizeF seen = surface.isVisible() && !surface.size().isEmpty() ? QSizeF(surface.size())
                                                                         : surface.imageSize();
    return {std::abs(surface.toUnit({s, 0}).x() - origin.x()),
            QRectF(origin, surface.toUnit(QPointF(seen.width(), seen.height()))).normalized()};
}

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

bool Explainer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_surface && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        recheck();
    return QObject::eventFilter(watched, event);
}

void Explainer::light(const QStringList& objects) {
    if (objects == m_names)
        return;
    m_names = objects;
    relight();
}

void Explainer::refresh() {
    relight();
    recheck();
}

void Explainer::relight() {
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
    if (m_lit.empty()) {
        m_surface.clearOverlay(kLitOverlay);
        if (m_plainDescription)
            m_surface.setAccessibleDescription(*std::exchange(m_plainDescription, std::nullopt));
        return;
    }
    const std::vector<FigureObject> objects = m_lit;
    m_surface.setOverlay(kLitOverlay, kLitLayer,
                         [objects](OverlayPainter& painter) { paintLit(painter, objects); });
    if (!m_plainDescription)
        m_plainDescription = m_surface.accessibleDescription();
    const QString lit =
        QStringLiteral("Mis en évidence : ") + said.join(QStringLiteral(", ")) + QLatin1Char('.');
    m_surface.setAccessibleDescription(
        m_plainDescription->isEmpty() ? lit : *m_plainDescription + QLatin1Char(' ') + lit);
}

void Explainer::recheck() {
    std::optional<QString> sentence;
    if (m_conditions) {
        if (const Check found = m_conditions(frameOf(m_surface)))
            sentence = explanation(m_example, *found);
    }
    if (!sentence) {
        if (m_sentence)
            m_surface.clearOverlay(kSentenceOverlay);
        m_sentence.reset();
        return;
    }
    const QRectF box = sentenceRect(*sentence);
    const QColor ink = m_surface.foreColor(), back = m_surface.backColor();
    const QString text = *sentence;
    m_surface.setOverlay(kSentenceOverlay, kSentenceLayer,
                         [box, text, ink, back](OverlayPainter& painter) {
                             painter.fillRect(box, back);
                             painter.textBox(box, text, ink, kTextFlags);
                         });
    m_sentence = sentence;
}

QRectF Explainer::sentenceRect(const QString& text) const {
    const QFontMetricsF metrics(m_surface.font());
    const double s = toolkit::scaleFactor();
    const QRectF area = m_surface.rect();
    if (m_place == SentencePlace::UnderHint) {
        const QRectF wrapped =
            metrics.boundingRect(QRectF(0, 0, area.width(), 1e6), kTextFlags, text);
        return {0, metrics.height(), area.width(), std::ceil(wrapped.height())};
    }
    // A study: the corner of the surface with the fewest drawn pixels and no control over it.
    const double margin = 8 * s;
    const double width = std::min(area.width() - 2 * margin, 480 * s);
    const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, width, 1e6), kTextFlags, text);
    const QSizeF size(width, std::ceil(wrapped.height()));
    std::vector<QRectF> candidates;
    for (const double top : {margin, area.height() / 3, area.height() - margin - size.height()})
        for (const double left : {margin, area.width() - margin - size.width()})
            candidates.emplace_back(QPointF(left, top), size);
    std::vector<QRect> controls;
    if (const QWidget* client = m_surface.parentWidget()) {
        for (const QObject* child : client->children()) {
            const auto* widget = qobject_cast<const QWidget*>(child);
            if (widget && widget != &m_surface && widget->isVisible())
                controls.push_back(widget->geometry().translated(-m_surface.pos()));
        }
    }
    const QImage& image = m_surface.image();
    const double dpr = image.devicePixelRatio();
    const QRgb back = m_surface.backColor().rgb() | 0xff000000u;
    std::optional<QRectF> best;
    qint64 bestCount = 0;
    for (const QRectF& candidate : candidates) {
        const QRect pixels = candidate.toAlignedRect();
        bool covered = false;
        for (const QRect& control : controls)
            covered |= control.intersects(pixels);
        if (covered)
            continue;
        const QRect inImage = QRect(QPoint(int(pixels.left() * dpr), int(pixels.top() * dpr)),
                                    QSize(int(pixels.width() * dpr), int(pixels.height() * dpr)))
                                  .intersected(image.rect());
        qint64 drawn = 0;
        for (int y = inImage.top(); y <= inImage.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = inImage.left(); x <= inImage.right(); ++x)
                drawn += (line[x] | 0xff000000u) != back;
        }
        if (!best || drawn < bestCount) {
            best = candidate;
            bestCount = drawn;
        }
    }
    return best.value_or(candidates.back());
}

void paintLit(OverlayPainter& painter, const std::vector<FigureObject>& objects) {
    using Kind = FigureObject::Kind;
    const QColor colour = Explainer::litColour();
    // One design pixel in the drawing's unit, for the ring and the square.
    const double s = toolkit::scaleFactor();
    const double unit = length(painter.toUnit({s, 0}) - painter.toUnit({0, 0}));
    for (const FigureObject& o : objects) {
        switch (o.kind) {
            case Kind::Point:
                painter.circle(o.a, kRingRadius * unit, colour, 2);
                break;
            case Kind::Segment:
            case Kind::Line:
                painter.line(o.a, o.b, colour, kLitWidth);
                break;
            case Kind::Circle:
                painter.circle(o.a, o.radius, colour, kLitWidth);
                break;
            case Kind::RightAngle: {
                const QPointF u = o.a - o.b, v = o.c - o.b;
                if (length(u) == 0 || length(v) == 0)
                    break;
                const QPointF du = u / length(u) * (kRightAngleSide * unit);
                const QPointF dv = v / length(v) * (kRightAngleSide * unit);
                painter.line(o.b + du, o.b + du + dv, colour, 2);
                painter.line(o.b + du + dv, o.b + dv, colour, 2);
                break;
            }
        }
    }
}

}  // namespace canvas
