// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <map>
#include <optional>

// The code pages of a page's bytes, and their decoding into text.
namespace rtf {

// The code page of a font's \fcharset; nothing for the sets that take the document's own.
std::optional<int> codePageOfCharset(int charset);

// The code page that bytes are read in when a page names this one: Unicode pages
// (\ansicpg1200, as Windows writes them) hold their text in \uN, so a stray byte is read
// as Windows-1252.
int byteCodePage(int codePage);

void appendWindows1252(QString& out, QByteArrayView bytes);

// The fonts whose letters stand for other characters: "G" in Symbol is a Gamma.
enum class SymbolSet { None, Symbol, Wingdings, ZapfDingbats };

SymbolSet symbolSetOfFont(const QString& family);

// What the font shows for this byte, as Unicode; 0 when nothing stands for it.
char32_t symbolCharacter(SymbolSet set, uchar byte);

// Decodes runs of bytes, with one converter per code page, made when first needed.
class CodePageDecoder {
public:
    // False when the code page is not known: the bytes are then read as Windows-1252.
    bool append(QString& out, int codePage, QByteArrayView bytes);

private:
    std::map<int, QStringDecoder> m_decoders;
};

}  // namespace rtf
