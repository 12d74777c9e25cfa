// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/rtfpictures.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>

#include "toolkit/rtfreader.h"

namespace toolkit::rtf {
namespace {

// That is 50,331,648 pixels, about 192 MiB at four bytes a pixel.
constexpr qint64 kMaxPicturePixels = 48LL * 1024 * 1024;  // decoded, for the whole page
constexpr int kMaxPictureDisplay = 2400;                  // design pixels on a side

void warn(QStringList& warnings, const QString& warning) {
    if (!warnings.contains(warning))
        warnings << warning;
}

}  // namespace

// Nothing, rather than 0, for other characters: callers use the difference to skip them or to stop
// reading.
std::optional<int> hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// Two digits make a byte, the high half first: '4' waits in highNibble, then 'a' gives 4 * 16 + 10
// = 0x4A. Other characters leave a waiting half in place, so a line break may fall between the
// two. A last digit without a partner adds no byte.
void PictureData::addHexDigit(char c) {
    const std::optional<int> nibble = hexValue(c);
    if (!nibble)
        return;
    if (!highNibble) {
        highNibble = nibble;
    } else {
        bytes.append(char(*highNibble * 16 + *nibble));
        highNibble.reset();
    }
}

std::optional<DecodedPicture> PictureDecoder::decode(PictureData& picture, QStringList& warnings) {
    if (picture.format != PictureFormat::Png && picture.format != PictureFormat::Jpeg) {
        warn(warnings, QStringLiteral("a picture in a format other than PNG or JPEG is left out"));
        return std::nullopt;
    }
    // The buffer reads the picture's bytes in place, so they have to stay unchanged until the
    // reader is done.
    QBuffer buffer(&picture.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, picture.format == PictureFormat::Png ? "png" : "jpeg");
    // The size is asked for before the pixels are decoded, so the limits below are applied before
    // memory is spent on the image.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        warn(warnings, QStringLiteral("a picture could not be decoded"));
        return std::nullopt;
    }
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
        warn(warnings,
             QStringLiteral("a picture larger than %1 pixels is left out").arg(kMaxPictureSide));
        return std::nullopt;
    }
    // Widened before multiplying, since the product of two int sides could overflow.
    const qint64 area = qint64(size.width()) * size.height();
    if (m_pixels + area > kMaxPicturePixels) {
        warn(warnings, QStringLiteral("pictures beyond the page's share of memory are left out"));
        return std::nullopt;
    }
    // Charged before decoding: a picture that then fails still uses up its part of the budget.
    m_pixels += area;
    QImage image = reader.read();
    if (image.isNull()) {
        warn(warnings, QStringLiteral("a picture could not be decoded"));
        return std::nullopt;
    }
    // Shown at the size the page asks for, in design pixels, else at its own size.
    QSizeF design(picture.widthGoal > 0 ? picture.widthGoal / 15.0 : image.width(),
                  picture.heightGoal > 0 ? picture.heightGoal / 15.0 : image.height());
    // Goals are in twips, 15 to a design pixel (1440 to the inch at 96 dots). A goal of 1440 gives
    // 96; at a scaleX of 50 it becomes 48, and an m_scale of 2 shows it 96 screen pixels wide.
    design =
        QSizeF(design.width() * picture.scaleX / 100.0, design.height() * picture.scaleY / 100.0);
    const QSize shown(std::clamp(int(std::lround(design.width() * m_scale)), 1,
                                 int(kMaxPictureDisplay * m_scale)),
                      std::clamp(int(std::lround(design.height() * m_scale)), 1,
                                 int(kMaxPictureDisplay * m_scale)));
    // The view draws pictures without smoothing, so a picture shown smaller is scaled here.
    if (shown.width() < image.width() || shown.height() < image.height())
        image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A picture shown larger keeps its own pixels; the size beside it tells how far to stretch it.
    return DecodedPicture{std::move(image), shown};
}

}  // namespace toolkit::rtf
