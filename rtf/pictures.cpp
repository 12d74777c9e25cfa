// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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

QByteArray bitmapFile(QByteArrayView dib) {
    // BITMAPINFOHEADER and its kin, or the older BITMAPCOREHEADER; the colours follow it.
    if (dib.size() < 12)
        return {};
    const quint32 header = qFromLittleEndian<quint32>(dib.data());
    qint64 colours = 0;
    if (header == 12) {
        const int bits = qFromLittleEndian<quint16>(dib.data() + 10);
        colours = bits <= 8 ? (qint64(1) << bits) * 3 : 0;
    } else if (header >= 40 && dib.size() >= 40) {
        const int bits = qFromLittleEndian<quint16>(dib.data() + 14);
        const quint32 compression = qFromLittleEndian<quint32>(dib.data() + 16);
        const quint32 used = qFromLittleEndian<quint32>(dib.data() + 32);
        colours = 4 * (used > 0 ? qint64(used) : bits <= 8 ? qint64(1) << bits : 0);
        if (header == 40 && (compression == 3 || compression == 6))  // the masks of its colours
            colours += compression == 3 ? 12 : 16;
    } else {
        return {};
    }
    const qint64 offset = 14 + qint64(header) + colours;
    if (offset >= 14 + dib.size() || 14 + dib.size() > std::numeric_limits<qint32>::max())
        return {};
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + dib.size()), file.data() + 2);
    qToLittleEndian<quint32>(quint32(offset), file.data() + 10);
    file.append(dib.data(), dib.size());
    return file;
}

QByteArray bitmapOfMetafile(QByteArrayView metafile) {
    // A placeable metafile starts with a header of its own before the standard one.
    qsizetype at = 0;
    if (metafile.size() >= 22 && qFromLittleEndian<quint32>(metafile.data()) == 0x9AC6CDD7)
        at = 22;
    if (metafile.size() < at + 18)
        return {};
    at += qsizetype(qFromLittleEndian<quint16>(metafile.data() + at + 2)) * 2;  // its size
    // Records, each its size in 16-bit words, its function, then its parameters. The pictures
    // are in those that copy a bitmap to the page: where its DIB starts among the parameters.
    while (at + 6 <= metafile.size()) {
        const qint64 words = qFromLittleEndian<quint32>(metafile.data() + at);
        const quint16 function = qFromLittleEndian<quint16>(metafile.data() + at + 4);
        if (words < 3 || at + words * 2 > metafile.size() || function == 0)
            return {};
        qsizetype dib = 0;
        if (function == 0x0F43)  // StretchDIBits
            dib = 6 + 4 + 2 + 8 * 2;
        else if (function == 0x0B41 && words != (function >> 8) + 3)  // DIBStretchBlt
            dib = 6 + 4 + 8 * 2;
        else if (function == 0x0940 && words != (function >> 8) + 3)  // DIBBitBlt
            dib = 6 + 4 + 6 * 2;
        if (dib > 0 && dib < words * 2)
            return bitmapFile(metafile.sliced(at + dib, words * 2 - dib));
        at += words * 2;
    }
    return {};
}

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
    if (picture.format == PictureFormat::Metafile || picture.format == PictureFormat::Bitmap) {
        picture.bytes = picture.format == PictureFormat::Metafile ? bitmapOfMetafile(picture.bytes)
                                                                  : bitmapFile(picture.bytes);
        if (picture.bytes.isEmpty()) {
            warn(warnings,
                 QStringLiteral(
                     "a picture in a format other than PNG, JPEG or a bitmap is left out"));
            return std::nullopt;
        }
        picture.format = PictureFormat::Bitmap;
    }
    if (picture.format != PictureFormat::Png && picture.format != PictureFormat::Jpeg &&
        picture.format != PictureFormat::Bitmap) {
        warn(warnings,
             QStringLiteral("a picture in a format other than PNG, JPEG or a bitmap is left out"));
        return std::nullopt;
    }
    QBuffer buffer(&picture.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, picture.format == PictureFormat::Png    ? "png"
                                 : picture.format == PictureFormat::Jpeg ? "jpeg"
                                                                         : "bmp");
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
