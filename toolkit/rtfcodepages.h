// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <map>
#include <optional>

// The code pages of a page's bytes, and their decoding into text.
namespace toolkit::rtf {

// The code page of a font's \fcharset; nothing for the sets that take the document's own.
std::optional<int> codePageOfCharset(int charset);

void appendWindows1252(QString& out, QByteArrayView bytes);

// Decodes runs of bytes, with one converter per code page, made when first needed.
class CodePageDecoder {
public:
    // False when the code page is not known: the bytes are then read as Windows-1252.
    bool append(QString& out, int codePage, QByteArrayView bytes);

private:
    std::map<int, QStringDecoder> m_decoders;
};

}  // namespace toolkit::rtf
