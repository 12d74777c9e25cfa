// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <optional>

// The pictures a page carries: their data as the reader gathers it, and their decoding.
namespace toolkit::rtf {

enum class PictureFormat { Unknown, Png, Jpeg, Other };

struct PictureData {
    PictureFormat format = PictureFormat::Unknown;
    QByteArray bytes;
    std::optional<int> highNibble;  // the first half of a byte whose second is still to come
    int widthGoal = 0;              // twips
    int heightGoal = 0;
    int scaleX = 100;
    int scaleY = 100;

    // A hexadecimal digit of the data; other characters are not data.
    void addHexDigit(char c);
};

struct DecodedPicture {
    QImage image;
    QSize shown;  // screen pixels
};

// Decodes the pictures of one page, within the page's share of memory.
class PictureDecoder {
public:
    explicit PictureDecoder(double scale) : m_scale(scale) {}
    // Nothing for a picture that is left out, with the reason added to the warnings.
    std::optional<DecodedPicture> decode(PictureData& picture, QStringList& warnings);

private:
    double m_scale;
    qint64 m_pixels = 0;
};

std::optional<int> hexValue(char c);

}  // namespace toolkit::rtf
