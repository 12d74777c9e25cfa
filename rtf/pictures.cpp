// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cmath>

#include "rtf/reader.h"

namespace rtf {
namespace {

constexpr int kMaxPictureDisplay = 2400;  // design pixels on a side

// The value of each hexadecimal digit, -1 for the other bytes.
constexpr std::array<signed char, 256> kHexDigits = [] {
    std::array<signed char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = -1;
    for (int i = 0; i < 10; ++i)
        table[size_t('0' + i)] = char(i);
    for (int i = 0; i < 6; ++i) {
        table[size_t('a' + i)] = char(10 + i);
        table[size_t('A' + i)] = char(10 + i);
    }
    return table;
}();

void warn(QStringList& warnings, const QString& warning) {
    if (!warnings.contains(warning))
        warnings << warning;
}

}  // namespace

std::optional<int> hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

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

qsizetype PictureData::addHexDigits(QByteArrayView data, qsizetype from) {
    const char* d = data.data();
    qsizetype end = from;
    while (end < data.size() && d[end] != '\\' && d[end] != '{' && d[end] != '}')
        ++end;
    // Written in place: a photo's data is most of a page.
    const qsizetype kept = bytes.size();
    bytes.resize(kept + (end - from) / 2 + 1);
    char* out = bytes.data() + kept;
    int high = highNibble.value_or(-1);
    for (qsizetype i = from; i < end; ++i) {
        const int nibble = kHexDigits[uchar(d[i])];
        if (nibble < 0)
            continue;
        if (high < 0) {
            high = nibble;
        } else {
            *out++ = char(high * 16 + nibble);
            high = -1;
        }
    }
    bytes.truncate(out - bytes.constData());
    highNibble = high < 0 ? std::nullopt : std::optional<int>(high);
    return end;
}

std::optional<DecodedPicture> PictureDecoder::decode(PictureData& picture, QStringList& warnings) {
    if (picture.format != PictureFormat::Png && picture.format != PictureFormat::Jpeg) {
        warn(warnings, QStringLiteral("a picture in a format other than PNG or JPEG is left out"));
        return std::nullopt;
    }
    QBuffer buffer(&picture.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, picture.format == PictureFormat::Png ? "png" : "jpeg");
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        warn(warnings, QStringLiteral("a picture could not be decoded"));
        return std::nullopt;
    }
    // A photo is decoded straight at the size it is shown, whatever its own; other pictures
    // are decoded whole first.
    const int maxSide = picture.format == PictureFormat::Jpeg ? kMaxPhotoSide : kMaxPictureSide;
    if (size.width() > maxSide || size.height() > maxSide) {
        warn(warnings, QStringLiteral("a picture larger than %1 pixels is left out").arg(maxSide));
        return std::nullopt;
    }
    // Shown at the size the page asks for, in design pixels, else at its own size.
    QSizeF design(picture.widthGoal > 0 ? picture.widthGoal / 15.0 : size.width(),
                  picture.heightGoal > 0 ? picture.heightGoal / 15.0 : size.height());
    design =
        QSizeF(design.width() * picture.scaleX / 100.0, design.height() * picture.scaleY / 100.0);
    const QSize shown(std::clamp(int(std::lround(design.width() * m_scale)), 1,
                                 int(kMaxPictureDisplay * m_scale)),
                      std::clamp(int(std::lround(design.height() * m_scale)), 1,
                                 int(kMaxPictureDisplay * m_scale)));
    const QSize kept(std::min(shown.width(), size.width()),
                     std::min(shown.height(), size.height()));
    const qint64 area = qint64(kept.width()) * kept.height();
    if (m_pixels + area > kMaxShownPixels) {
        warn(warnings, QStringLiteral("pictures beyond the page's share of memory are left out"));
        return std::nullopt;
    }
    // The view draws pictures without smoothing, so a picture shown smaller is scaled here; a
    // JPEG is decoded straight at the smaller size (for PNG, Qt's own scaling is the slower).
    if (kept != size && picture.format == PictureFormat::Jpeg)
        reader.setScaledSize(kept);
    QImage image = reader.read();
    if (image.isNull()) {
        warn(warnings, QStringLiteral("a picture could not be decoded"));
        return std::nullopt;
    }
    if (image.size() != kept)
        image = image.scaled(kept, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_pixels += area;
    return DecodedPicture{std::move(image), shown};
}

}  // namespace rtf
