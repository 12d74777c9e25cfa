// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

class QPainter;

// The diagrams' down arrows as shapes: the stored pictures are drawn from them, and on a scaled
// screen the program draws them again at the size they are shown, so their edges stay sharp.
namespace toolkit {

struct ArrowShape {
    QSize picture;  // pixels of the stored picture
    double shaftWidth = 0;
    double headLength = 0;
};

inline const QColor kArrowBackground(255, 192, 192);

// The shape of a stored arrow picture; nothing for other pictures.
std::optional<ArrowShape> arrowShape(const QString& pictureFile);

// A black arrow pointing down over the background, filling the target as its picture would be
// stretched there: a shaft centred across the width and a head as wide as the target.
void paintArrow(QPainter& painter, const QRectF& target, const ArrowShape& shape);

}  // namespace toolkit
