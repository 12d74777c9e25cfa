// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// The pictures a page carries: their data as the reader gathers it, and their decoding.
namespace rtf {

// A Windows metafile is shown by the picture it holds, as word processors on Windows write
// their pasted pictures; a bitmap is a device-independent one, without its file's header.
enum class PictureFormat { Unknown, Png, Jpeg, Metafile, Bitmap, Other };

struct PictureData {
    PictureFormat format = PictureFormat::Unknown;
    QByteArray bytes;
    std::optional<int> highNibble;  // the first half of a byte whose second is still to come
    int widthGoal = 0;              // twips
    int heightGoal = 0;
    int scaleX = 100;
    int scaleY = 100;
    QString description;  // what the picture shows, for those who cannot see it

    // A hexadecimal digit of the data; other characters are not data.
    void addHexDigit(char c);
    // The digits from here to the next control or brace; where they end.
    qsizetype addHexDigits(QByteArrayView data, qsizetype from);
};

struct DecodedPicture {
    QImage image;
    QSize shown;  // screen pixels
};

// Decodes the pictures of one page, within the page's share of memory: a picture is decoded
// straight to the size it is shown at where its format allows, and the page keeps at most
// kMaxShownPixels of pictures.
class PictureDecoder {
public:
    explicit PictureDecoder(double scale) : m_scale(scale) {}
    // Nothing for a picture that is left out, with the reason added to the warnings.
    std::optional<DecodedPicture> decode(PictureData& picture, QStringList& warnings);

    static constexpr qint64 kMaxShownPixels = 32LL * 1024 * 1024;

private:
    double m_scale;
    qint64 m_pixels = 0;
};

std::optional<int> hexValue(char c);

// A bitmap file (BMP) of the first picture a Windows metafile holds, or of a device-independent
// bitmap; empty when there is none to be found.
QByteArray bitmapOfMetafile(QByteArrayView metafile);
QByteArray bitmapFile(QByteArrayView dib);

}  // namespace rtf
