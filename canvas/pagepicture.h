// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

// The figure of an example's wrap-up page, as its declaration draws it (the "pagePicture" of
// its figure.json): the points where the page shows them, the objects built from them with the
// constructions of constructions.h, and strokes in the page's inks, with the marks of equal
// lengths and of right angles that paper uses. Everything is worked out when it is read: the
// page's figure does not move.
namespace canvas {

class PagePicture {
public:
    // None, with what is wrong and where in `error`, when the declaration cannot be drawn.
    static std::unique_ptr<PagePicture> fromJson(const QJsonObject& json, QString* error);

    // Design pixels, as the page shows the picture.
    static QSize size() { return {280, 200}; }
    void paint(QPainter& painter) const;
    // The picture on an image `fineness` times finer than its design size, on white.
    QImage image(int fineness) const;

private:
    std::vector<std::function<void(QPainter&)>> m_strokes;
};

}  // namespace canvas
