// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's icon: a green blackboard in its wooden frame, a chalk parallelogram with
// its equal sides marked, and a stick of chalk on the tray. The drawing is described once and
// written out both as the scalable SVG and as a PNG at each fixed size, so the two always agree.
// Usage: pasapas_icon <output folder> <size>...   (writes <folder>/hicolor/...)
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

// The drawing's own units: the SVG's view box and the largest PNG.
constexpr double kGrid = 256.0;
// Below this width a chalk line fades into the board, so small icons get bolder lines.
constexpr double kThinnestChalk = 1.3;

// A panel filled with a vertical gradient.
struct Panel {
    QRectF rect;
    double radius;
    QColor top;
    QColor bottom;
};

// A chalk line through its points; details appear only on icons of at least fromSize pixels.
struct Chalk {
    std::vector<QPointF> points;
    bool closed;
    double width;
    int fromSize;
};

const QColor kChalk(244, 243, 234);

const std::vector<Panel> kPanels = {
    {QRectF(10, 34, 236, 180), 18, QColor(166, 108, 62), QColor(110, 67, 36)},    // frame
    {QRectF(26, 50, 204, 148), 6, QColor(62, 128, 86), QColor(34, 88, 56)},       // board
    {QRectF(30, 210, 196, 14), 5, QColor(124, 80, 44), QColor(84, 50, 24)},       // tray
    {QRectF(150, 200, 42, 12), 4, QColor(250, 250, 244), QColor(214, 212, 200)},  // chalk
};

const QPointF kA(60, 172);
const QPointF kB(150, 172);
const QPointF kC(196, 78);
const QPointF kD(106, 78);

// count short strokes across the middle of a side, the mark of sides of equal length.
std::vector<Chalk> ticks(QPointF from, QPointF to, int count) {
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    const QPointF unit = along / length;
    const QPointF across(-unit.y(), unit.x());
    const QPointF middle = (from + to) / 2;
    constexpr double kHalfLength = 10;
    constexpr double kGap = 9;
    std::vector<Chalk> marks;
    for (int i = 0; i < count; ++i) {
        const QPointF centre = middle + unit * (kGap * (i - (count - 1) / 2.0));
        marks.push_back(
            {{centre - across * kHalfLength, centre + across * kHalfLength}, false, 5, 48});
    }
    return marks;
}

std::vector<Chalk> chalkLines() {
    std::vector<Chalk> lines = {{{kA, kB, kC, kD}, true, 8, 0}};
    for (const auto& [from, to, count] :
         {std::tuple{kA, kB, 1}, {kD, kC, 1}, {kA, kD, 2}, {kB, kC, 2}}) {
        const auto marks = ticks(from, to, count);
        lines.insert(lines.end(), marks.begin(), marks.end());
    }
    return lines;
}

QString number(double value) {
    return QString::number(value, 'g', 6);
}

QString hex(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

QString svg() {
    QString text;
    QTextStream out(&text);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kGrid << "\" height=\"" << kGrid
        << "\" viewBox=\"0 0 " << kGrid << ' ' << kGrid << "\">\n  <defs>\n";
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        out << "    <linearGradient id=\"panel" << i << "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
            << "<stop offset=\"0\" stop-color=\"" << hex(kPanels[i].top) << "\"/>"
            << "<stop offset=\"1\" stop-color=\"" << hex(kPanels[i].bottom) << "\"/>"
            << "</linearGradient>\n";
    }
    out << "  </defs>\n";
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        const Panel& panel = kPanels[i];
        out << "  <rect x=\"" << number(panel.rect.x()) << "\" y=\"" << number(panel.rect.y())
            << "\" width=\"" << number(panel.rect.width()) << "\" height=\""
            << number(panel.rect.height()) << "\" rx=\"" << number(panel.radius)
            << "\" fill=\"url(#panel" << i << ")\"/>\n";
    }
    for (const Chalk& line : chalkLines()) {
        out << "  <" << (line.closed ? "polygon" : "polyline") << " points=\"";
        for (std::size_t i = 0; i < line.points.size(); ++i) {
            out << (i ? " " : "") << number(line.points[i].x()) << ','
                << number(line.points[i].y());
        }
        out << "\" fill=\"none\" stroke=\"" << hex(kChalk) << "\" stroke-width=\""
            << number(line.width) << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
    }
    out << "</svg>\n";
    return text;
}

QImage png(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = size / kGrid;
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    for (const Panel& panel : kPanels) {
        QLinearGradient gradient(panel.rect.topLeft(), panel.rect.bottomLeft());
        gradient.setColorAt(0, panel.top);
        gradient.setColorAt(1, panel.bottom);
        p.setBrush(gradient);
        p.drawRoundedRect(panel.rect, panel.radius, panel.radius);
    }
    p.setBrush(Qt::NoBrush);
    for (const Chalk& line : chalkLines()) {
        if (size < line.fromSize)
            continue;
        QPen pen(kChalk, std::max(line.width, kThinnestChalk / scale));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        const QPolygonF polygon(QList<QPointF>(line.points.begin(), line.points.end()));
        if (line.closed)
            p.drawPolygon(polygon);
        else
            p.drawPolyline(polygon);
    }
    return image;
}

bool writeText(const QString& path, const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.flush())
        return true;
    QTextStream(stderr) << path << ": " << file.errorString() << '\n';
    return false;
}

bool makeFolder(const QString& path) {
    if (QDir().mkpath(path))
        return true;
    QTextStream(stderr) << path << ": cannot create\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: pasapas_icon <output folder> <size>...\n";
        return 2;
    }
    const QDir theme(QDir(args.takeFirst()).filePath(QStringLiteral("hicolor")));

    const QString scalable = theme.filePath(QStringLiteral("scalable/apps"));
    bool ok = makeFolder(scalable) && writeText(scalable + QStringLiteral("/pasapas.svg"), svg());
    for (const QString& arg : args) {
        bool isNumber = false;
        const int size = arg.toInt(&isNumber);
        if (!isNumber || size <= 0) {
            QTextStream(stderr) << arg << ": not an icon size\n";
            return 2;
        }
        const QString folder = theme.filePath(QStringLiteral("%1x%1/apps").arg(size));
        const QString path = folder + QStringLiteral("/pasapas.png");
        if (!makeFolder(folder) || !png(size).save(path, "PNG")) {
            QTextStream(stderr) << path << ": cannot write\n";
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
