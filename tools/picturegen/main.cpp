// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures: the main menu's classroom and the two down arrows.
// Usage: pasapas_picturegen content/pictures
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "toolkit/arrows.h"

namespace {

// Same seed every run, so a rerun gives the same pictures.
class Noise {
public:
    // The seed alone fixes the sequence: the standard defines exactly what std::mt19937 yields for
    // a given seed. The standard's distribution classes carry no such promise between libraries,
    // and unit() does without them.
    explicit Noise(std::uint32_t seed) : m_engine(seed) {}
    // The engine yields whole numbers from 0 to 4294967295, so dividing by 2^32 gives 0 up to but
    // not including 1. That is why int(between(0, 10)) runs from 0 to 9.
    double unit() { return m_engine() / 4294967296.0; }
    double between(double low, double high) { return low + (high - low) * unit(); }

private:
    // Moves on with each draw. The drawing functions share one Noise by reference, so adding or
    // removing a draw in one of them changes the grain and jitter of whatever is painted after it.
    std::mt19937 m_engine;
};

// The fill is needed because QImage leaves the pixels of a new image uninitialised. Premultiplied
// means that each colour channel is stored already scaled by alpha, and so never exceeds it; the
// code that writes pixels directly relies on this.
QImage transparentLayer(QSize size) {
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

// Box blur, three passes each way: close enough to a Gaussian for a soft haze or shadow.
QImage blurred(const QImage& source, int radius) {
    // Averaging is only right on premultiplied pixels: a transparent neighbour then adds nothing
    // to the colour, where plain ARGB would let its hidden colour bleed in. The source itself
    // stays unchanged.
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    // Blurs each row, or each column, on its own. Running it once each way equals averaging over a
    // square, at the cost of two thin windows per pixel instead of a whole square.
    auto pass = [&](bool horizontal) {
        const int lines = horizontal ? h : w;
        const int length = horizontal ? w : h;
        // Holds the untouched values of the current row or column. Averaging straight from the
        // image would mix in pixels that this pass has already overwritten.
        std::vector<QRgb> line(length);
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> QRgb& {
                return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i]
                                  : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
            };
            for (int i = 0; i < length; ++i)
                line[i] = at(i);
            for (int i = 0; i < length; ++i) {
                int a = 0, r = 0, g = 0, b = 0, n = 0;
                // The window is cut at the picture's edges and n counts what is left. With radius
                // 3, pixel 0 averages pixels 0 to 3 (n = 4) and an inner pixel averages 7, so
                // edges do not fade. The pixel itself always counts, so n is at least 1.
                for (int k = std::max(0, i - radius); k <= std::min(length - 1, i + radius); ++k) {
                    a += qAlpha(line[k]);
                    r += qRed(line[k]);
                    g += qGreen(line[k]);
                    b += qBlue(line[k]);
                    ++n;
                }
                // Whole-number division rounds down, so the faintest fringe drops to 0. All
                // channels share the same n, which keeps colour at or below alpha as the
                // premultiplied format demands.
                at(i) = qRgba(r / n, g / n, b / n, a / n);
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    return image;
}

// Chalk leaves grains: every covered pixel keeps only part of its white, unevenly.
void grainChalk(QImage& layer, Noise& noise) {
    for (int y = 0; y < layer.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            // Bare pixels are skipped before a number is drawn, so the count of draws depends on
            // how much chalk there is. Other lettering, for instance from another font, therefore
            // also changes the wood grain of the desk painted later.
            if (qAlpha(row[x]) == 0)
                continue;
            double keep = noise.between(0.5, 1.0);
            // About one grain in twelve is nearly lost: its share falls to between 0.175 and 0.35
            // of the chalk.
            if (noise.unit() < 0.08)
                keep *= 0.35;
            // Colour and alpha shrink by the same factor, so the pixel stays valid premultiplied
            // data. With keep = 0.5, (250, 250, 244, 255) becomes (125, 125, 122, 128).
            const auto scale = [keep](int v) { return int(std::lround(v * keep)); };
            row[x] = qRgba(scale(qRed(row[x])), scale(qGreen(row[x])), scale(qBlue(row[x])),
                           scale(qAlpha(row[x])));
        }
    }
}

// A hand-drawn stroke wavers a little across its length.
QPainterPath chalkLine(QPointF from, QPointF to, Noise& noise) {
    QPainterPath path(from);
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    // The unit vector at right angles to the stroke. The two ends must differ, since the length
    // divides here.
    const QPointF across(-along.y() / length, along.x() / length);
    // One step for about 18 pixels, and at least two so that even a short stroke has a point that
    // can waver. A side of 206 pixels gets 11 steps, hence 10 displaced points.
    const int steps = std::max(2, int(length / 18));
    for (int i = 1; i < steps; ++i) {
        path.lineTo(from + along * (double(i) / steps) + across * noise.between(-0.6, 0.6));
    }
    // The ends are exact and only inner points move, so strokes that share a corner still meet
    // there.
    path.lineTo(to);
    return path;
}

// Lays the text out on a baseline at the origin, then moves it so that the middle of its outline,
// not of its font metrics, falls on the given point. The result is a shape to be filled: callers
// set a brush and no pen.
QPainterPath textPath(const QString& text, const QFont& font, QPointF centre) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    return path.translated(centre - box.center());
}

// The size is in pixels, so it does not depend on the screen's resolution. If the family is not
// installed, Qt substitutes another one and the lettering changes shape.
QFont chalkFont(int pixelSize, bool italic) {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(pixelSize);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Shades from top to bottom over the height of the rectangle. It leaves the painter's pen and
// brush as they were, so callers may mix it with their own settings.
void fillRect(QPainter& p, const QRectF& rect, const QColor& top, const QColor& bottom) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(rect, gradient);
}

// Blurs on a separate layer as large as the whole picture, which leaves the haze room to spread
// past the rectangle. The layer is laid at (0, 0), so the canvas size must match the picture and
// the painter must not be moved or turned. Call it before painting the object that casts the
// shadow.
void softShadow(QPainter& p, const QRectF& rect, int radius, int alpha, QSize canvas) {
    QImage layer = transparentLayer(canvas);
    {
        // The inner scope ends this painter before the layer's pixels are read for the blur.
        QPainter s(&layer);
        s.fillRect(rect, QColor(0, 0, 0, alpha));
    }
    p.drawImage(0, 0, blurred(layer, radius));
}

// ---- the classroom ----

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Where wall and floor meet. The wall fills the picture down to this height and the floor fills
// the rest, so together they cover each pixel.
constexpr double kFloorLine = 440;
// Spans x from 170 to 630 and y from 58 to 320. The frame, the tray and the writing are all placed
// from it, so they follow if it moves; the window, shelf and desk do not.
const QRectF kBoard(170, 58, 460, 262);  // the writing surface, inside its frame
const QRectF kWindow(34, 78, 104, 236);

void drawWall(QPainter& p) {
    fillRect(p, QRectF(0, 0, kWidth, kFloorLine), QColor(236, 226, 204), QColor(218, 204, 176));
    // Light falls in from the window on the left.
    QRadialGradient light(QPointF(90, 180), 420);
    light.setColorAt(0, QColor(255, 250, 230, 90));
    // Same colour with alpha 0, so the light fades out without changing hue on the way.
    light.setColorAt(1, QColor(255, 250, 230, 0));
    p.fillRect(QRectF(0, 0, kWidth, kFloorLine), light);
    // A darker lower band, as painted classroom walls have.
    fillRect(p, QRectF(0, 352, kWidth, kFloorLine - 352), QColor(170, 186, 168),
             QColor(150, 168, 150));
    // Three pixels high from 350, to cover the join of the two paints at 352.
    p.fillRect(QRectF(0, 350, kWidth, 3), QColor(120, 100, 78));
}

void drawFloor(QPainter& p, Noise& noise) {
    const QRectF floor(0, kFloorLine, kWidth, kHeight - kFloorLine);
    fillRect(p, floor, QColor(176, 124, 80), QColor(140, 92, 56));
    p.save();
    p.setClipRect(floor);
    // The point where the lines between boards would meet, 210 pixels above the floor line. It
    // must stay above that line, because the height difference divides below.
    const QPointF vanishing(400, 230);
    // Boards run away from the eye towards the wall.
    for (int i = -14; i <= 14; ++i) {
        // Boards are 44 pixels wide at the wall. The outermost lines start outside the picture and
        // the clip trims them.
        const QPointF atWall(400 + i * 44.0, kFloorLine);
        const QPointF direction = atWall - vanishing;
        // Stretches the line from the vanishing point until it reaches the bottom of the picture:
        // the factor is (600 - 230) / 210, about 1.76. The line that leaves the wall at x = 444
        // thus arrives near x = 478.
        const QPointF atFront = vanishing + direction * ((kHeight - vanishing.y()) / direction.y());
        p.setPen(QPen(QColor(96, 60, 34, 150), 1.2));
        p.drawLine(atWall, atFront);
        // Staggered joints between board ends.
        for (int j = 0; j < 4; ++j) {
            const double t = noise.between(0.1, 0.95);
            // Squaring t gathers the joints near the wall, where distance squeezes them together.
            // With t = 0.5 the joint lies at 440 + 160 * 0.25 = 480, not halfway down at 520.
            const double depth = kFloorLine + (kHeight - kFloorLine) * t * t;
            const double f = (depth - vanishing.y()) / direction.y();
            const QPointF left = vanishing + direction * f;
            // Board width grows with the same factor as the lines spread. At depth 480, f is 250 /
            // 210 = 1.19 and the width about 52, so the joint ends on the next line to the right.
            const double width = 44.0 * f;
            p.setPen(QPen(QColor(96, 60, 34, 110), 1));
            p.drawLine(left, left + QPointF(width, 0));
        }
    }
    // Sheen near the wall, shadow towards the viewer.
    QLinearGradient sheen(floor.topLeft(), floor.bottomLeft());
    sheen.setColorAt(0, QColor(255, 240, 210, 50));
    sheen.setColorAt(1, QColor(40, 20, 0, 60));
    p.fillRect(floor, sheen);
    // Lifts the clip first: the skirting board lies above the floor line and would otherwise be
    // cut away.
    p.restore();
    // Skirting board.
    fillRect(p, QRectF(0, kFloorLine - 14, kWidth, 14), QColor(130, 96, 64), QColor(100, 70, 44));
    p.fillRect(QRectF(0, kFloorLine - 14, kWidth, 2), QColor(160, 124, 88));
}

// Works from back to front: shadow, frame, view, bars, glare, sill. The view is clipped to the
// glass since clouds and trees are placed without regard to its edges.
void drawWindow(QPainter& p, Noise& noise) {
    const QRectF frame = kWindow.adjusted(-8, -8, 8, 8);
    softShadow(p, frame.translated(4, 5), 4, 70, QSize(kWidth, kHeight));
    fillRect(p, frame, QColor(250, 248, 242), QColor(226, 222, 212));
    // Sky, a few clouds, treetops.
    p.save();
    p.setClipRect(kWindow);
    fillRect(p, kWindow, QColor(120, 176, 228), QColor(200, 226, 244));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        const QPointF c(kWindow.left() + noise.between(0, kWindow.width()),
                        kWindow.top() + noise.between(20, 110));
        p.setBrush(QColor(255, 255, 255, 170));
        // Four overlapping puffs, at -15, -5, 5 and 15 pixels from the cloud's centre, read as one
        // cloud.
        for (int k = 0; k < 4; ++k) {
            p.drawEllipse(c + QPointF(k * 10 - 15, noise.between(-3, 3)), 14, 8);
        }
    }
    for (int i = 0; i < 9; ++i) {
        // Crowns stand 14 pixels apart and reach 22 to each side, so they overlap into a hedge.
        // Their centres run from x = 28 to 140, past both edges of the glass (34 to 138).
        const QPointF c(kWindow.left() + i * 14 - 6, kWindow.bottom() - noise.between(10, 40));
        QRadialGradient leaves(c - QPointF(6, 8), 34);
        leaves.setColorAt(0, QColor(120, 170, 90));
        leaves.setColorAt(1, QColor(60, 110, 60));
        p.setBrush(leaves);
        p.drawEllipse(c, 22, 26);
    }
    p.restore();
    // Glazing bars.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(244, 242, 236));
    p.drawRect(QRectF(kWindow.center().x() - 3, kWindow.top(), 6, kWindow.height()));
    // Two bars split the height into three panes. Each is 6 pixels thick and set back by 3 to be
    // centred on its third: the first starts at 78 + 236 / 3 - 3, about 153.7.
    for (int i = 1; i < 3; ++i) {
        p.drawRect(QRectF(kWindow.left(), kWindow.top() + i * kWindow.height() / 3 - 3,
                          kWindow.width(), 6));
    }
    // Reflection across the panes.
    QLinearGradient glare(kWindow.topLeft(), kWindow.bottomRight());
    // A gradient goes on with its end colours beyond its outer stops, so all but the narrow
    // diagonal band from 0.30 to 0.44 stays clear.
    glare.setColorAt(0.30, QColor(255, 255, 255, 0));
    glare.setColorAt(0.36, QColor(255, 255, 255, 60));
    glare.setColorAt(0.44, QColor(255, 255, 255, 0));
    p.fillRect(kWindow, glare);
    // Sill.
    fillRect(p, QRectF(frame.left() - 8, frame.bottom(), frame.width() + 16, 9),
             QColor(252, 250, 246), QColor(210, 206, 196));
}

// Covers a rectangle with uneven, roughly level lines. The alpha argument is the upper limit of
// their strength: 36 gives lines between 12 and 35. Save and restore keep the clip, pen and brush
// from reaching the caller.
void woodGrain(QPainter& p, const QRectF& rect, Noise& noise, int alpha) {
    p.save();
    p.setClipRect(rect);
    for (double y = rect.top() + 3; y < rect.bottom(); y += noise.between(4, 9)) {
        QPainterPath line(QPointF(rect.left(), y));
        // Runs up to one step past the right edge so that the last segment crosses it; the clip
        // trims the excess.
        for (double x = rect.left(); x <= rect.right() + 20; x += 20) {
            line.lineTo(x, y + noise.between(-1.2, 1.2));
        }
        p.setPen(QPen(QColor(70, 40, 20, int(noise.between(alpha / 3.0, alpha))), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
    }
    p.restore();
}

void drawShelf(QPainter& p, Noise& noise) {
    const double shelfY = 222;
    const QRectF plank(666, shelfY, 116, 9);
    softShadow(p, plank.translated(0, 6), 4, 80, QSize(kWidth, kHeight));
    const QColor colours[] = {QColor(178, 54, 48), QColor(50, 92, 150),  QColor(222, 176, 62),
                              QColor(62, 128, 84), QColor(120, 70, 130), QColor(200, 110, 50),
                              QColor(70, 70, 110)};
    double x = 676;
    int i = 0;
    // Books are added until the next would start at 748 or beyond. With widths of 9 to 14 and a
    // gap of 1, that makes five to eight of them, and the last ends before 762.
    while (x < 748) {
        const double w = noise.between(9, 14);
        const double h = noise.between(44, 60);
        const QRectF spine(x, shelfY - h, w, h);
        // The divisor must equal the number of colours in the array. An eighth book takes the
        // first colour again.
        const QColor c = colours[i++ % 7];
        QLinearGradient g(spine.topLeft(), spine.topRight());
        g.setColorAt(0, c.lighter(125));
        g.setColorAt(1, c.darker(130));
        p.fillRect(spine, g);
        p.fillRect(QRectF(x + 1, shelfY - h + 6, w - 2, 2), c.lighter(160));
        p.fillRect(QRectF(x + 1, shelfY - 9, w - 2, 2), c.lighter(160));
        x += w + 1;
    }
    // One book leaning on the others.
    p.save();
    // Puts the origin at the foot of the book, so that the rotation turns it about its lower left
    // corner and not about the corner of the picture.
    p.translate(x + 2, shelfY);
    p.rotate(16);
    fillRect(p, QRectF(0, -50, 11, 50), QColor(70, 134, 176), QColor(50, 110, 150));
    p.restore();
    // Painted after the books: tilting pushes the lower right corner of the last one about 3
    // pixels below the shelf line, and the plank covers it.
    fillRect(p, plank, QColor(150, 108, 70), QColor(112, 76, 46));
}

// A low cupboard standing against the wall, with the globe on it.
void drawCupboard(QPainter& p, Noise& noise) {
    // The base is at 450, ten pixels below the floor line, so the cupboard stands in front of the
    // skirting. It has to be painted after the floor.
    const QRectF body(664, 330, 122, 120);
    softShadow(p, body.adjusted(-4, 6, 8, 6), 6, 90, QSize(kWidth, kHeight));
    const QColor wood(150, 96, 54);
    fillRect(p, body, wood, wood.darker(120));
    woodGrain(p, body, noise, 36);
    for (int k = 0; k < 2; ++k) {
        // The doors span 670 to 724 and 726 to 780, which leaves a gap of 2 pixels between them
        // and 6 at each side of the body.
        const QRectF door(body.left() + 6 + k * 56, body.top() + 16, 54, body.height() - 24);
        p.setPen(QPen(QColor(90, 56, 30), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(door);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 184, 110));
        // The knobs sit on the edges where the doors meet: on the right of the left door, on the
        // left of the right one.
        p.drawEllipse(QPointF(k == 0 ? door.right() - 7 : door.left() + 7, door.center().y()), 2.5,
                      2.5);
    }
    fillRect(p, QRectF(body.left() - 5, body.top() - 2, body.width() + 10, 10),
             QColor(186, 130, 80), QColor(130, 84, 46));

    const QPointF globe(724, 282);
    const double r = 22;
    // Stand, then the globe in its meridian ring.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(QPointF(globe.x() + 2, body.top() - 1), 18, 3);
    fillRect(p, QRectF(globe.x() - 15, body.top() - 7, 30, 6), QColor(160, 124, 60),
             QColor(110, 84, 40));
    // The stem fills the space between ring and stand: from 308, four pixels under the globe, down
    // to 323, so 15 pixels high.
    p.fillRect(QRectF(globe.x() - 2, globe.y() + r + 4, 4, body.top() - 7 - globe.y() - r - 4),
               QColor(150, 120, 60));
    QRadialGradient sea(globe - QPointF(8, 9), r * 1.4);
    sea.setColorAt(0, QColor(130, 190, 236));
    sea.setColorAt(1, QColor(30, 80, 150));
    p.setBrush(sea);
    p.drawEllipse(globe, r, r);
    p.save();
    QPainterPath ball;
    ball.addEllipse(globe, r, r);
    // Cuts the land off at the globe's rim, which the third patch would overrun. The clip is
    // lifted before the ring, which lies wholly outside the ball.
    p.setClipPath(ball);
    p.setBrush(QColor(110, 170, 90));
    p.drawEllipse(globe + QPointF(-9, -7), 9, 7);
    p.drawEllipse(globe + QPointF(6, 7), 7, 10);
    p.drawEllipse(globe + QPointF(14, -10), 6, 4);
    p.restore();
    p.setPen(QPen(QColor(170, 136, 64), 2.5));
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. From -70 through
    // 320 degrees leaves an opening of 40 centred on the bottom, where the stem passes.
    p.drawArc(QRectF(globe.x() - r - 5, globe.y() - r - 5, 2 * r + 10, 2 * r + 10), -70 * 16,
              320 * 16);
}

void drawClock(QPainter& p) {
    const QPointF c(724, 96);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(c + QPointF(3, 4), 31, 31);
    QRadialGradient rim(c - QPointF(8, 8), 40);
    rim.setColorAt(0, QColor(110, 110, 116));
    rim.setColorAt(1, QColor(50, 50, 56));
    p.setBrush(rim);
    p.drawEllipse(c, 31, 31);
    p.setBrush(QColor(252, 250, 244));
    p.drawEllipse(c, 26, 26);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    for (int h = 0; h < 12; ++h) {
        // Angles run clockwise from twelve: with y pointing down, (sin, -cos) gives (0, -1) at h =
        // 0 and (1, 0) at h = 3.
        const double a = h * std::numbers::pi / 6;
        const double r0 = h % 3 == 0 ? 18 : 21;
        p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * r0,
                   c + QPointF(std::sin(a), -std::cos(a)) * 23);
    }
    // Takes the position as a fraction of a full turn. It leaves its own pen set, which is why the
    // pen is cleared again before the hub.
    auto hand = [&](double turns, double length, double width) {
        const double a = turns * 2 * std::numbers::pi;
        p.setPen(QPen(QColor(30, 30, 30), width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(std::sin(a), -std::cos(a)) * length);
    };
    // Both hands show half past eight: the short one stands midway between 8 and 9, the long one
    // at 6. Change them together.
    hand(8.5 / 12, 12, 3);
    hand(30 / 60.0, 19, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(c, 2.5, 2.5);
}

void drawBoardChalk(QPainter& p, Noise& noise) {
    // The writing gets a layer of its own so that the graining bites into the chalk alone and not
    // into the slate beneath.
    QImage chalk = transparentLayer(QSize(kWidth, kHeight));
    {
        QPainter c(&chalk);
        c.setRenderHint(QPainter::Antialiasing);
        c.setPen(Qt::NoPen);
        c.setBrush(QColor(250, 250, 244));
        QFont title = chalkFont(40, true);
        c.drawPath(textPath(QStringLiteral("Démontrer pas à pas"), title,
                            QPointF(kBoard.center().x(), kBoard.top() + 44)));
        // Underline of the title.
        c.setBrush(Qt::NoBrush);
        c.setPen(QPen(QColor(250, 250, 244), 2, Qt::SolidLine, Qt::RoundCap));
        c.drawPath(chalkLine(QPointF(kBoard.left() + 90, kBoard.top() + 74),
                             QPointF(kBoard.right() - 90, kBoard.top() + 72), noise));

        // The parallelogram and its diagonals meeting at O.
        const QPointF centre(kBoard.center().x(), kBoard.top() + 168);
        // Opposite corners are mirror images about the centre, A with C and B with D. This is what
        // makes the figure a parallelogram whose diagonals cross at O in their middles, so corners
        // must be moved in pairs.
        const QPointF a = centre + QPointF(-128, 52);
        const QPointF b = centre + QPointF(78, 52);
        const QPointF cc = centre + QPointF(128, -52);
        const QPointF d = centre + QPointF(-78, -52);
        const QPointF o = centre;
        c.setPen(QPen(QColor(250, 250, 244), 2.6, Qt::SolidLine, Qt::RoundCap));
        for (auto [from, to] : {std::pair{a, b}, {b, cc}, {cc, d}, {d, a}}) {
            c.drawPath(chalkLine(from, to, noise));
        }
        c.setPen(QPen(QColor(250, 250, 244), 1.8, Qt::SolidLine, Qt::RoundCap));
        c.drawPath(chalkLine(a, cc, noise));
        c.drawPath(chalkLine(b, d, noise));
        // Equal halves of each diagonal: one tick on [AC], two on [BD].
        auto ticks = [&](QPointF from, QPointF to, int count) {
            const QPointF mid = (from + to) / 2;
            QPointF along = to - from;
            along /= std::hypot(along.x(), along.y());
            const QPointF across(-along.y(), along.x());
            for (int k = 0; k < count; ++k) {
                // Spreads the ticks evenly about the middle, 5 pixels apart: a single one at 0,
                // two at -2.5 and 2.5.
                const QPointF at = mid + along * ((k - (count - 1) / 2.0) * 5);
                // The shift of 2 along the line, opposite at each end, slants the tick. It is
                // drawn with the pen left by the diagonals.
                c.drawLine(at - across * 6 + along * 2, at + across * 6 - along * 2);
            }
        };
        ticks(a, o, 1);
        ticks(o, cc, 1);
        ticks(b, o, 2);
        ticks(o, d, 2);
        // From here on shapes are filled: the dot and the letters are outlines that a pen would
        // thicken.
        c.setPen(Qt::NoPen);
        c.setBrush(QColor(250, 250, 244));
        c.drawEllipse(o, 2.8, 2.8);
        QFont label = chalkFont(22, true);
        auto name = [&](const QString& text, QPointF at) { c.drawPath(textPath(text, label, at)); };
        name(QStringLiteral("A"), a + QPointF(-14, 12));
        name(QStringLiteral("B"), b + QPointF(10, 14));
        name(QStringLiteral("C"), cc + QPointF(14, -10));
        name(QStringLiteral("D"), d + QPointF(-12, -14));
        name(QStringLiteral("O"), o + QPointF(0, 20));
    }
    // Graining comes before the haze, so that the dust is blurred from the same uneven chalk that
    // is then laid over it.
    grainChalk(chalk, noise);
    // Chalk dust rubbed around the writing.
    p.save();
    p.setOpacity(0.35);
    p.drawImage(0, 0, blurred(chalk, 3));
    p.setOpacity(0.95);
    p.drawImage(0, 0, chalk);
    p.restore();
}

void drawBoard(QPainter& p, Noise& noise) {
    const QRectF frame = kBoard.adjusted(-12, -12, 12, 12);
    softShadow(p, frame.translated(5, 7), 6, 90, QSize(kWidth, kHeight));
    // Wooden frame, lit from above.
    fillRect(p, frame, QColor(168, 120, 74), QColor(118, 80, 46));
    p.setPen(QPen(QColor(90, 60, 34), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    p.drawRect(kBoard.adjusted(-1.5, -1.5, 1.5, 1.5));
    // Slate.
    fillRect(p, kBoard, QColor(46, 78, 60), QColor(34, 60, 46));
    p.save();
    // Confines the smudges and the slate's grain to the writing surface; smudges centred near an
    // edge would spill onto the frame.
    p.setClipRect(kBoard);
    // Old smudges of wiped-out lessons.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        const QPointF c(kBoard.left() + noise.between(0, kBoard.width()),
                        kBoard.top() + noise.between(0, kBoard.height()));
        // The radius varies while the ellipse drawn below does not. Past the radius the gradient
        // is fully transparent, so smaller smudges fade out before the ellipse ends.
        QRadialGradient smudge(c, noise.between(30, 80));
        smudge.setColorAt(0, QColor(255, 255, 255, int(noise.between(6, 16))));
        smudge.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(smudge);
        p.drawEllipse(c, 90, 60);
    }
    // A little grain in the slate itself.
    QImage grain = transparentLayer(QSize(kWidth, kHeight));
    for (int y = int(kBoard.top()); y < int(kBoard.bottom()); ++y) {
        auto* row = reinterpret_cast<QRgb*>(grain.scanLine(y));
        for (int x = int(kBoard.left()); x < int(kBoard.right()); ++x) {
            // One draw for each of the 460 by 262 pixels. The values run from 0 to 9, a barely
            // visible veil.
            const int a = int(noise.between(0, 10));
            // Equal values in all four channels are white at alpha a, in premultiplied form.
            row[x] = qRgba(a, a, a, a);
        }
    }
    p.drawImage(0, 0, grain);
    p.restore();
    drawBoardChalk(p, noise);
    // Chalk tray with two sticks and a duster.
    const QRectF tray(frame.left() - 6, frame.bottom() - 2, frame.width() + 12, 10);
    softShadow(p, tray.translated(2, 5), 3, 90, QSize(kWidth, kHeight));
    fillRect(p, tray, QColor(176, 128, 80), QColor(110, 74, 42));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(248, 248, 240));
    // The sticks are 6 pixels high and start 5 above the tray, so they overlap it by one and seem
    // to rest on it.
    p.drawRoundedRect(QRectF(tray.left() + 70, tray.top() - 5, 30, 6), 3, 3);
    p.setBrush(QColor(250, 220, 120));
    p.drawRoundedRect(QRectF(tray.left() + 108, tray.top() - 5, 22, 6), 3, 3);
    const QRectF duster(tray.right() - 130, tray.top() - 12, 56, 13);
    // The duster's 13 pixels split into 7 of wood above and 6 of felt below.
    fillRect(p, duster.adjusted(0, 0, 0, -6), QColor(190, 150, 100), QColor(160, 120, 80));
    fillRect(p, duster.adjusted(0, 7, 0, 0), QColor(90, 90, 96), QColor(60, 60, 66));
}

void drawDesk(QPainter& p, Noise& noise) {
    const double left = 214;
    const double right = 586;
    // The objects in drawDeskThings are placed by fixed numbers to suit this surface, from 402 to
    // 424. Moving the desk means moving them too.
    const double topFront = 424;  // front edge of the desk top
    const double topBack = 402;
    const double bottom = 566;
    const double inset = 22;  // the back edge looks narrower
    // Shadow on the floor.
    {
        QImage layer = transparentLayer(QSize(kWidth, kHeight));
        QPainter s(&layer);
        s.setRenderHint(QPainter::Antialiasing);
        s.setPen(Qt::NoPen);
        s.setBrush(QColor(0, 0, 0, 120));
        s.drawEllipse(QRectF(left - 20, bottom - 18, right - left + 40, 34));
        // Ends the painter by hand, since the layer is read within the same scope.
        s.end();
        p.drawImage(0, 0, blurred(layer, 8));
    }
    const QColor wood(150, 96, 54);
    // Two pedestals of drawers and a recessed middle.
    const QRectF body(left + 6, topFront + 10, right - left - 12, bottom - topFront - 10);
    fillRect(p, body, wood.darker(112), wood.darker(135));
    // Runs from x = 334 to 466, exactly between the pedestals, and starts at 464 where the apron
    // ends.
    const QRectF recess(left + 120, topFront + 40, right - left - 240, bottom - topFront - 40);
    fillRect(p, recess, QColor(70, 44, 24), QColor(52, 32, 16));
    for (double x : {left + 6, right - 120}) {
        const QRectF pedestal(x, topFront + 10, 114, bottom - topFront - 10);
        fillRect(p, pedestal, wood, wood.darker(118));
        woodGrain(p, pedestal, noise, 40);
        for (int k = 0; k < 3; ++k) {
            // Drawers of 36 pixels come every 42. The third ends 8 + 84 + 36 = 128 pixels down,
            // just inside the pedestal's 132.
            const QRectF drawer(pedestal.left() + 8, pedestal.top() + 8 + k * 42,
                                pedestal.width() - 16, 36);
            p.setPen(QPen(QColor(90, 56, 30), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(drawer);
            p.setPen(QPen(QColor(200, 150, 100, 120), 1));
            p.drawLine(drawer.bottomLeft() + QPointF(1, 1), drawer.bottomRight() + QPointF(0, 1));
            // Brass handle.
            p.setPen(Qt::NoPen);
            QLinearGradient brass(0, drawer.center().y() - 3, 0, drawer.center().y() + 3);
            brass.setColorAt(0, QColor(240, 210, 130));
            brass.setColorAt(1, QColor(150, 110, 40));
            p.setBrush(brass);
            p.drawRoundedRect(QRectF(drawer.center().x() - 14, drawer.center().y() - 3, 28, 6), 3,
                              3);
        }
    }
    // Apron below the top, in front of the recess.
    const QRectF apron(left + 120, topFront + 10, right - left - 240, 30);
    fillRect(p, apron, wood, wood.darker(115));
    woodGrain(p, apron, noise, 40);
    p.setPen(QPen(QColor(90, 56, 30), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(apron.adjusted(8, 5, -8, -5));
    // The top: its surface in perspective, then its front edge.
    QPainterPath top;
    // Front corners lie at x = 206 and 594, back corners at 228 and 572; this narrowing gives the
    // perspective.
    top.moveTo(left - 8, topFront);
    top.lineTo(left - 8 + inset, topBack);
    top.lineTo(right + 8 - inset, topBack);
    top.lineTo(right + 8, topFront);
    top.closeSubpath();
    QLinearGradient surface(0, topBack, 0, topFront);
    surface.setColorAt(0, QColor(132, 84, 46));
    surface.setColorAt(1, QColor(176, 118, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(surface);
    p.drawPath(top);
    // Eleven pixels high from 424, so it laps one pixel over the pedestals and apron, which begin
    // at 434, and leaves no gap.
    const QRectF edge(left - 8, topFront, right - left + 16, 11);
    fillRect(p, edge, QColor(186, 130, 80), QColor(130, 84, 46));
}

void drawDeskThings(QPainter& p) {
    // A pile of exercise books.
    const QColor covers[] = {QColor(60, 110, 170), QColor(200, 70, 60), QColor(240, 200, 80),
                             QColor(80, 150, 100)};
    for (int i = 0; i < 4; ++i) {
        // Bottom edge of the book. Each is 6 pixels high and rests on the one before: 418, 412,
        // 406, 400.
        const double y = 418 - i * 6;
        // Odd books slide right and even ones left, so that the pile looks stacked by hand.
        const double shift = (i % 2 ? 4 : -3);
        // Seen edge on: the spine to the left, the pages between the covers.
        QRectF book(258 + shift, y - 6, 86, 6);
        p.fillRect(book, covers[i]);
        p.fillRect(QRectF(book.left() + 5, book.top() + 1.5, book.width() - 5, 3),
                   QColor(244, 240, 226));
        p.fillRect(QRectF(book.left(), book.top(), 5, 6), covers[i].darker(120));
    }
    // An apple for the teacher.
    const QPointF apple(520, 404);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(QPointF(apple.x() + 3, 418), 14, 3.5);
    QRadialGradient skin(apple - QPointF(5, 6), 20);
    skin.setColorAt(0, QColor(240, 90, 70));
    skin.setColorAt(1, QColor(150, 20, 20));
    p.setBrush(skin);
    // Two ellipses set 5 pixels to each side overlap, and the dip between their tops makes the
    // hollow for the stalk.
    p.drawEllipse(apple + QPointF(-5, 0), 10, 12);
    p.drawEllipse(apple + QPointF(5, 0), 10, 12);
    p.setPen(QPen(QColor(90, 60, 30), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(apple + QPointF(0, -11), apple + QPointF(2, -18));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 160, 70));
    p.drawEllipse(apple + QPointF(8, -17), 6, 3);
    // A wooden ruler and a set square lying flat, foreshortened.
    QPolygonF ruler;
    ruler << QPointF(378, 421) << QPointF(486, 421) << QPointF(482, 414) << QPointF(382, 414);
    p.setPen(QPen(QColor(150, 110, 40), 1));
    p.setBrush(QColor(236, 200, 110));
    p.drawPolygon(ruler);
    p.setPen(QPen(QColor(90, 64, 20), 1));
    for (int k = 0; k <= 20; ++k) {
        // Twenty-one marks, 4.8 pixels apart, run from 386 to 482; each fifth one is longer.
        const double x = 386 + k * 4.8;
        p.drawLine(QPointF(x, 414.5), QPointF(x, k % 5 == 0 ? 418.5 : 416.5));
    }
    QPolygonF square;
    square << QPointF(404, 412) << QPointF(470, 412) << QPointF(412, 402);
    p.setBrush(QColor(120, 200, 230, 170));
    p.setPen(QPen(QColor(60, 130, 170), 1));
    p.drawPolygon(square);
}

// Paints from back to front, so each call may cover what came before. The order also fixes which
// random numbers each part receives: swapping two calls that take the noise changes both, even if
// they do not overlap.
QImage drawTitle() {
    // The image starts uninitialised; wall and floor must come first and fill it whole.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    Noise noise(1789);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawWall(p);
    drawFloor(p, noise);
    drawWindow(p, noise);
    drawClock(p);
    drawShelf(p, noise);
    drawCupboard(p, noise);
    drawBoard(p, noise);
    drawDesk(p, noise);
    drawDeskThings(p);
    return image;
}

// ---- the arrows ----

QImage drawArrow(const QString& file) {
    // The result is used at once, so the name has to be one that arrowShape knows. The shape also
    // sets the size of the picture.
    const toolkit::ArrowShape shape = *toolkit::arrowShape(file);
    QImage image(shape.picture, QImage::Format_RGB32);
    QPainter p(&image);
    toolkit::paintArrow(p, QRectF(QPointF(0, 0), shape.picture), shape);
    return image;
}

bool save(const QImage& image, int quality, const QDir& folder, const QString& file) {
    // The format is named outright, so it does not depend on the file's extension.
    QImageWriter writer(folder.filePath(file), "jpeg");
    writer.setQuality(quality);
    if (writer.write(image))
        return true;
    // Reports the failure and returns false instead of stopping, so that the caller can go on to
    // the next picture.
    QTextStream(stderr) << file << ": " << writer.errorString() << '\n';
    return false;
}

}  // namespace

// Returns 0 when all the pictures are written, 1 when the folder or a picture fails, and 2 for
// wrong usage.
int main(int argc, char** argv) {
    // Text needs a platform for its fonts; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must come after the platform is chosen, since the variable is read while this object is
    // built, and before text is laid out, since fonts need it.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: pasapas_picturegen <output folder>\n";
        return 2;
    }
    const QDir folder(args.at(1));
    // mkpath also creates missing parent folders.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        QTextStream(stderr) << folder.path() << ": cannot create\n";
        return 1;
    }
    // The arrows are a few pixels wide: top quality keeps their edges clean.
    bool ok = save(drawTitle(), 95, folder, QStringLiteral("title.jpg"));
    // save stands on the left of && so that it runs even after an earlier failure; the other way
    // round, one failed picture would keep the rest from being written.
    for (const QString& file : {QStringLiteral("arrow.jpg"), QStringLiteral("longarrow.jpg")})
        ok = save(drawArrow(file), 100, folder, file) && ok;
    return ok ? 0 : 1;
}
