// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/arrows.h"

#include <QPainter>
#include <QPolygonF>

namespace toolkit {

// Matches the two stored arrow pictures by exact file name and paints them as vector shapes. Sizes
// are in stored-picture pixels, the units paintArrow draws in once its painter is scaled.
std::optional<ArrowShape> arrowShape(const QString& pictureFile) {
    if (pictureFile == QLatin1String("arrow.jpg"))
        return ArrowShape{QSize(9, 34), 3, 10};
    if (pictureFile == QLatin1String("longarrow.jpg"))
        return ArrowShape{QSize(14, 180), 4, 18};
    return std::nullopt;
}

void paintArrow(QPainter& painter, const QRectF& target, const ArrowShape& shape) {
    painter.save();
    painter.fillRect(target, kArrowBackground);
    painter.translate(target.topLeft());
    // Each axis scales on its own, so neither side of the picture may be zero.
    painter.scale(target.width() / shape.picture.width(), target.height() / shape.picture.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const double middle = shape.picture.width() / 2.0;
    const double headTop = shape.picture.height() - shape.headLength;
    // For the 9 by 34 arrow the shaft spans x 3 to 6 and y 0 to 25, one unit into the head
    // starting at 24, so smoothed edges leave no seam.
    painter.drawRect(QRectF(middle - shape.shaftWidth / 2, 0, shape.shaftWidth, headTop + 1));
    QPolygonF head;
    head << QPointF(0, headTop) << QPointF(shape.picture.width(), headTop)
         << QPointF(middle, shape.picture.height());
    painter.drawPolygon(head);
    painter.restore();
}

}  // namespace toolkit
