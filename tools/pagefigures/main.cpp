// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the figure of each example's wrap-up page and writes it, as PNG data, into the picture of
// the page: content/pages/exemple<n>.rtf holds one "{\pict\pngblip ...}" group that this program
// rewrites. Run from the source folder after changing a figure, with a folder for previews if
// wanted:
//     QT_QPA_PLATFORM=offscreen build/tools/pasapas_pagefigures content/pages [previews]
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <optional>

#include "canvas/constructions.h"

namespace {

// Figures are drawn in design pixels, on a picture twice as fine, so that they stay sharp when
// the program enlarges its pages.
constexpr int kWidth = 280;
constexpr int kHeight = 200;
constexpr int kFineness = 2;

const QColor kGiven(20, 20, 20);
const QColor kBuilt(31, 95, 191);
const QColor kProved(198, 40, 40);
const QColor kHelp(130, 130, 130);

using canvas::midpoint;

QPointF unit(QPointF v) {
    return v / canvas::length(v);
}
QPointF normal(QPointF v) {
    return {-v.y(), v.x()};
}

std::optional<QPointF> meet(QPointF a, QPointF da, QPointF b, QPointF db) {
    const double det = da.x() * db.y() - da.y() * db.x();
    if (det == 0)
        return std::nullopt;
    const QPointF ab = b - a;
    const double t = (ab.x() * db.y() - ab.y() * db.x()) / det;
    return a + da * t;
}

// The second point where the line from p through q meets the circle of centre c through p.
QPointF secondOnCircle(QPointF p, QPointF q, QPointF c) {
    const QPointF d = q - p;
    const QPointF cp = p - c;
    const double t = -2 * (d.x() * cp.x() + d.y() * cp.y()) / (d.x() * d.x() + d.y() * d.y());
    return p + d * t;
}

enum class Stroke { Solid, Dashed };

class Sketch {
public:
    explicit Sketch(QPainter& painter) : m_p(painter) {
        m_p.setRenderHint(QPainter::Antialiasing);
        m_p.setRenderHint(QPainter::TextAntialiasing);
    }

    void pen(const QColor& color, double width = 1.2, Stroke stroke = Stroke::Solid) {
        QPen pen(color, width);
        pen.setCapStyle(Qt::RoundCap);
        if (stroke == Stroke::Dashed)
            pen.setDashPattern({4, 3});
        m_p.setPen(pen);
        m_p.setBrush(Qt::NoBrush);
    }
    void segment(QPointF a, QPointF b) { m_p.drawLine(a, b); }
    // A whole line through a and b, as far as the picture goes.
    void line(QPointF a, QPointF b) {
        const QPointF d = unit(b - a) * 1000;
        m_p.drawLine(a - d, a + d);
    }
    void polygon(std::initializer_list<QPointF> points) {
        m_p.drawPolygon(QPolygonF(QList<QPointF>(points)));
    }
    void circle(QPointF c, double r) { m_p.drawEllipse(c, r, r); }
    // The small square of a right angle at v, between the directions to p and q.
    void rightAngle(QPointF v, QPointF p, QPointF q, double size = 6) {
        const QPointF a = unit(p - v) * size;
        const QPointF b = unit(q - v) * size;
        QPainterPath path(v + a);
        path.lineTo(v + a + b);
        path.lineTo(v + b);
        m_p.drawPath(path);
    }
    // Equal lengths are marked with the same number of small strokes across the segment.
    void ticks(QPointF a, QPointF b, int count) {
        const QPointF m = midpoint(a, b);
        const QPointF along = unit(b - a);
        const QPointF across = unit(normal(b - a)) * 4;
        for (int i = 0; i < count; ++i) {
            const QPointF c = m + along * (3.0 * (i - (count - 1) / 2.0));
            m_p.drawLine(c - across, c + across);
        }
    }
    // A point is a small cross with its name beside it, in the direction given.
    void point(QPointF at, const QString& name, QPointF towards, const QColor& color = kGiven) {
        QPen pen(color, 1.3);
        m_p.setPen(pen);
        const double s = 2.8;
        m_p.drawLine(at + QPointF(-s, -s), at + QPointF(s, s));
        m_p.drawLine(at + QPointF(-s, s), at + QPointF(s, -s));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        m_p.setFont(font);
        const QPointF c = at + unit(towards) * 10;
        const QRectF box(c.x() - 10, c.y() - 8, 20, 16);
        m_p.drawText(box, Qt::AlignCenter, name);
    }

private:
    QPainter& m_p;
};

// Example 1: the perpendicular bisectors of a triangle meet at the centre of its circle.
void triangleBisectors(Sketch& s) {
    const QPointF A(52, 150), B(222, 164), C(132, 40);
    const QPointF O = *meet(midpoint(A, B), normal(B - A), midpoint(A, C), normal(C - A));
    const double r = QLineF(O, A).length();
    s.pen(kHelp, 1, Stroke::Dashed);
    s.circle(O, r);
    s.segment(O, A);
    s.segment(O, B);
    s.segment(O, C);
    s.pen(kBuilt);
    s.line(midpoint(A, B), midpoint(A, B) + normal(B - A));
    s.line(midpoint(A, C), midpoint(A, C) + normal(C - A));
    s.pen(kProved, 1.6);
    s.line(midpoint(B, C), midpoint(B, C) + normal(C - B));
    s.pen(kGiven, 1.4);
    s.polygon({A, B, C});
    s.pen(kBuilt, 1);
    s.rightAngle(midpoint(A, B), B, O);
    s.rightAngle(midpoint(A, C), C, O);
    s.ticks(A, midpoint(A, B), 1);
    s.ticks(midpoint(A, B), B, 1);
    s.ticks(A, midpoint(A, C), 2);
    s.ticks(midpoint(A, C), C, 2);
    s.pen(kProved, 1);
    s.rightAngle(midpoint(B, C), C, O);
    const QPointF g = (A + B + C) / 3;
    s.point(A, QStringLiteral("A"), A - g);
    s.point(B, QStringLiteral("B"), B - g);
    s.point(C, QStringLiteral("C"), C - g);
    s.point(O, QStringLiteral("O"), QPointF(0.6, 1.4), kProved);
}

// Example 2: two parallelograms with the same diagonal [AC] make a third one, BFDE.
void twoParallelograms(Sketch& s) {
    const QPointF A(30, 150), C(250, 56), O = midpoint(A, C);
    const QPointF B(196, 176), D = 2 * O - B;
    const QPointF E(86, 84), F = 2 * O - E;
    s.pen(kHelp, 1, Stroke::Dashed);
    s.segment(A, C);
    s.segment(B, D);
    s.segment(E, F);
    s.pen(kGiven, 1.4);
    s.polygon({A, B, C, D});
    s.pen(kBuilt, 1.4);
    s.polygon({A, E, C, F});
    s.pen(kProved, 1.8);
    s.polygon({B, F, D, E});
    s.pen(kHelp, 1);
    s.ticks(A, O, 1);
    s.ticks(O, C, 1);
    s.ticks(B, O, 2);
    s.ticks(O, D, 2);
    s.ticks(E, O, 3);
    s.ticks(O, F, 3);
    s.point(A, QStringLiteral("A"), QPointF(-1, 0.3));
    s.point(B, QStringLiteral("B"), QPointF(0.3, 1));
    s.point(C, QStringLiteral("C"), QPointF(1, -0.3));
    s.point(D, QStringLiteral("D"), QPointF(-0.3, -1));
    s.point(E, QStringLiteral("E"), QPointF(-1, -0.4), kBuilt);
    s.point(F, QStringLiteral("F"), QPointF(1, 0.4), kBuilt);
    s.point(O, QStringLiteral("O"), QPointF(0.2, -1));
}

// Example 3: the midpoints of the sides of any quadrilateral make a parallelogram.
void midpointsQuadrilateral(Sketch& s) {
    const QPointF A(28, 118), B(104, 24), C(254, 66), D(186, 182);
    const QPointF I = midpoint(A, B), J = midpoint(B, C), K = midpoint(C, D), L = midpoint(D, A);
    s.pen(kHelp, 1, Stroke::Dashed);
    s.segment(A, C);
    s.segment(B, D);
    s.pen(kGiven, 1.4);
    s.polygon({A, B, C, D});
    s.pen(kProved, 1.8);
    s.polygon({I, J, K, L});
    s.pen(kGiven, 1);
    s.ticks(A, I, 1);
    s.ticks(I, B, 1);
    s.ticks(B, J, 2);
    s.ticks(J, C, 2);
    s.ticks(C, K, 3);
    s.ticks(K, D, 3);
    s.ticks(D, L, 4);
    s.ticks(L, A, 4);
    const QPointF g = (A + B + C + D) / 4;
    s.point(A, QStringLiteral("A"), A - g);
    s.point(B, QStringLiteral("B"), B - g);
    s.point(C, QStringLiteral("C"), C - g);
    s.point(D, QStringLiteral("D"), D - g);
    s.point(I, QStringLiteral("I"), I - g, kProved);
    s.point(J, QStringLiteral("J"), J - g, kProved);
    s.point(K, QStringLiteral("K"), K - g, kProved);
    s.point(L, QStringLiteral("L"), L - g, kProved);
}

// Example 4: in the parallelogram ABCD of centre O, H is where the heights from A and B of the
// triangle ABO meet, so (OH) is its third height.
void parallelogramHeights(Sketch& s) {
    const QPointF A(28, 164), B(186, 164), C(252, 44), D(94, 44), O = midpoint(A, C);
    const QPointF H = *meet(A, normal(O - B), B, normal(O - A));
    const QPointF footA = *meet(A, normal(O - B), B, O - B);
    const QPointF footB = *meet(B, normal(O - A), A, O - A);
    const QPointF onAB = *meet(O, H - O, A, B - A);
    const QPointF onCD = *meet(O, H - O, C, D - C);
    s.pen(kHelp, 1, Stroke::Dashed);
    s.segment(A, C);
    s.segment(B, D);
    s.pen(kGiven, 1.4);
    s.polygon({A, B, C, D});
    s.pen(kBuilt, 1.2);
    s.segment(A, H + unit(H - A) * 12);
    s.segment(B, H + unit(H - B) * 12);
    s.rightAngle(footA, A, B, 5);
    s.rightAngle(footB, B, A, 5);
    s.pen(kProved, 1.6);
    s.segment(onAB + unit(onAB - onCD) * 10, onCD + unit(onCD - onAB) * 10);
    s.pen(kProved, 1);
    s.rightAngle(onAB, B, O, 6);
    s.rightAngle(onCD, C, O, 6);
    s.point(A, QStringLiteral("A"), QPointF(-1, 0.6));
    s.point(B, QStringLiteral("B"), QPointF(1, 0.6));
    s.point(C, QStringLiteral("C"), QPointF(1, -0.6));
    s.point(D, QStringLiteral("D"), QPointF(-1, -0.6));
    s.point(O, QStringLiteral("O"), QPointF(1, 0.7));
    s.point(H, QStringLiteral("H"), QPointF(-1, -0.2), kProved);
}

// The two circles of examples 5 and 6, drawn from the triangle ACD that they make: [AC] and
// [AD] are their diameters, and B, their second common point, is the foot of the height from A.
// The triangle is acute, so that the heights of example 6 meet inside it.
struct TwoCircles {
    QPointF A{148, 36};
    QPointF C{52, 168};
    QPointF D{236, 160};
    QPointF I = midpoint(A, C);
    QPointF J = midpoint(A, D);
    double r1 = QLineF(A, C).length() / 2;
    double r2 = QLineF(A, D).length() / 2;
    QPointF B = *meet(A, normal(D - C), C, D - C);
    void draw(Sketch& s) const {
        s.pen(kGiven, 1.3);
        s.circle(I, r1);
        s.circle(J, r2);
        s.pen(kBuilt, 1.3);
        s.segment(A, C);
        s.segment(A, D);
        s.pen(kHelp, 1);
        s.ticks(A, I, 1);
        s.ticks(I, C, 1);
        s.ticks(A, J, 2);
        s.ticks(J, D, 2);
    }
};

// Example 5: from B one sees both diameters [AC] and [AD] at a right angle, so C, B and D are on
// one line.
void circlesAligned(Sketch& s) {
    const TwoCircles t;
    t.draw(s);
    s.pen(kGiven, 1.3);
    s.segment(t.A, t.B);
    s.pen(kProved, 1.6);
    s.segment(t.C + unit(t.C - t.D) * 14, t.D + unit(t.D - t.C) * 14);
    s.pen(kProved, 1);
    s.rightAngle(t.B, t.A, t.C, 6);
    s.rightAngle(t.B, t.A, t.D, 6);
    s.point(t.I, QStringLiteral("I"), QPointF(0, -1));
    s.point(t.J, QStringLiteral("J"), QPointF(0.3, -1));
    s.point(t.A, QStringLiteral("A"), QPointF(0, -1));
    s.point(t.B, QStringLiteral("B"), QPointF(0.2, 1), kProved);
    s.point(t.C, QStringLiteral("C"), QPointF(-0.6, 1));
    s.point(t.D, QStringLiteral("D"), QPointF(1, 0.6));
}

// Example 6: (AB), (CN) and (DM) are the three heights of the triangle ACD.
void circlesHeights(Sketch& s) {
    const TwoCircles t;
    const QPointF M = secondOnCircle(t.A, t.C, t.J);
    const QPointF N = secondOnCircle(t.A, t.D, t.I);
    const QPointF H = *meet(t.A, t.B - t.A, t.C, N - t.C);
    t.draw(s);
    s.pen(kGiven, 1.3);
    s.segment(t.C, t.D);
    s.pen(kProved, 1.6);
    s.segment(t.A + unit(t.A - t.B) * 16, t.B + unit(t.B - t.A) * 16);
    s.segment(t.C - unit(N - t.C) * 10, N + unit(N - t.C) * 16);
    s.segment(t.D - unit(M - t.D) * 10, M + unit(M - t.D) * 16);
    s.pen(kProved, 1);
    s.rightAngle(M, t.A, t.D, 5);
    s.rightAngle(N, t.A, t.C, 5);
    s.rightAngle(t.B, t.A, t.D, 5);
    s.point(t.I, QStringLiteral("I"), QPointF(-0.4, -1));
    s.point(t.J, QStringLiteral("J"), QPointF(0.6, -1));
    s.point(t.A, QStringLiteral("A"), QPointF(-0.3, -1));
    s.point(t.B, QStringLiteral("B"), QPointF(0.3, 1));
    s.point(t.C, QStringLiteral("C"), QPointF(-1, 0.6));
    s.point(t.D, QStringLiteral("D"), QPointF(1, 0.6));
    s.point(M, QStringLiteral("M"), QPointF(1, -0.2), kBuilt);
    s.point(N, QStringLiteral("N"), QPointF(-1, -0.2), kBuilt);
    s.point(H, QStringLiteral("H"), QPointF(1, 0.3), kProved);
}

QImage drawFigure(const std::function<void(Sketch&)>& draw) {
    QImage image(kWidth * kFineness, kHeight * kFineness, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(kFineness, kFineness);
    Sketch sketch(painter);
    draw(sketch);
    painter.end();
    return image;
}

QByteArray pictureGroup(const QImage& image, const QByteArray& lineEnd) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Shown at its design size: twips per design pixel times design pixels.
    QByteArray group = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
                       QByteArray::number(image.height()) + "\\picwgoal" +
                       QByteArray::number(kWidth * 15) + "\\pichgoal" +
                       QByteArray::number(kHeight * 15) + lineEnd;
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        group += hex.mid(i, 128) + lineEnd;
    return group + '}';
}

// Replaces the page's picture group, from "{\pict" to its closing brace.
bool embed(const QString& pagePath, const QImage& image) {
    QFile file(pagePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray page = file.readAll();
    file.close();
    const qsizetype start = page.indexOf("{\\pict");
    if (start < 0)
        return false;
    const qsizetype end = page.indexOf('}', start);
    if (end < 0)
        return false;
    // The picture's lines end as the page's own do.
    const QByteArray lineEnd = page.contains("\r\n") ? "\r\n" : "\n";
    page.replace(start, end + 1 - start, pictureGroup(image, lineEnd));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(page) == page.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <folder of the pages> [<folder for previews>]\n", argv[0]);
        return 2;
    }
    const QString pages = QString::fromLocal8Bit(argv[1]);
    const QString previews = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    const std::function<void(Sketch&)> figures[] = {
        triangleBisectors,    twoParallelograms, midpointsQuadrilateral,
        parallelogramHeights, circlesAligned,    circlesHeights,
    };
    int failures = 0;
    for (int n = 1; n <= 6; ++n) {
        const QImage image = drawFigure(figures[n - 1]);
        if (!previews.isEmpty())
            image.save(QStringLiteral("%1/figure%2.png").arg(previews).arg(n));
        const QString page = QStringLiteral("%1/exemple%2.rtf").arg(pages).arg(n);
        if (!embed(page, image)) {
            std::fprintf(stderr, "%s: no picture group to fill\n", qPrintable(page));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
