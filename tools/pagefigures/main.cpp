// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the figure of each example's wrap-up page from its declaration (the "pagePicture" of the
// example's figure.json) and writes it, as PNG data, into the picture of the page: the page named
// by the example, in content/pages, holds one "{\pict ... \pngblip ...}" group whose picture this
// program replaces, keeping the group's properties (its description). Run from the source folder
// after changing a page's figure, with a folder for previews if wanted:
//     QT_QPA_PLATFORM=offscreen build/tools/pasapas_pagefigures content [previews]
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <cstdio>

#include "app/catalogue.h"
#include "canvas/pagepicture.h"

namespace {

// Figures are drawn in design pixels, on a picture twice as fine, so that they stay sharp when
// the program enlarges its pages.
constexpr int kFineness = 2;

// The picture's data as the page holds it, from "\pngblip" to the end of its group.
QByteArray pictureData(const QImage& image, const QByteArray& lineEnd) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Shown at its design size: twips per design pixel times design pixels.
    const QSize shown = canvas::PagePicture::size() * 15;
    QByteArray data = "\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
                      QByteArray::number(image.height()) + "\\picwgoal" +
                      QByteArray::number(shown.width()) + "\\pichgoal" +
                      QByteArray::number(shown.height()) + lineEnd;
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        data += hex.mid(i, 128) + lineEnd;
    return data;
}

// Replaces the data of the page's picture, from its "\pngblip" to the group's closing brace;
// what stands before it in the group (the picture's properties, its description) stays.
bool embed(const QString& pagePath, const QImage& image) {
    QFile file(pagePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray page = file.readAll();
    file.close();
    const qsizetype group = page.indexOf("{\\pict");
    if (group < 0)
        return false;
    const qsizetype start = page.indexOf("\\pngblip", group);
    if (start < 0)
        return false;
    // Hexadecimal data holds no brace: the first one after it closes the group.
    const qsizetype end = page.indexOf('}', start);
    if (end < 0)
        return false;
    // The picture's lines end as the page's own do.
    const QByteArray lineEnd = page.contains("\r\n") ? "\r\n" : "\n";
    page.replace(start, end - start, pictureData(image, lineEnd));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(page) == page.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <content folder> [<folder for previews>]\n", argv[0]);
        return 2;
    }
    const QString content = QString::fromLocal8Bit(argv[1]);
    const QString previews = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    QString error;
    const std::optional<app::Catalogue> catalogue =
        app::Catalogue::read(content + QStringLiteral("/examples/catalogue.json"), &error);
    if (!catalogue) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    int failures = 0;
    for (const auto& example : catalogue->examples()) {
        QFile file(example->folder + QStringLiteral("/figure.json"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject declared = QJsonDocument::fromJson(file.readAll())
                                         .object()
                                         .value(QLatin1String("pagePicture"))
                                         .toObject();
        if (declared.isEmpty())
            continue;
        const std::unique_ptr<canvas::PagePicture> picture =
            canvas::PagePicture::fromJson(declared, &error);
        if (!picture) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(file.fileName()), qPrintable(error));
            ++failures;
            continue;
        }
        const QImage image = picture->image(kFineness);
        if (!previews.isEmpty())
            image.save(QStringLiteral("%1/%2.png").arg(previews, example->id));
        const QString page = content + QStringLiteral("/pages/") + example->page;
        if (!embed(page, image)) {
            std::fprintf(stderr, "%s: no picture group to fill\n", qPrintable(page));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
