// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/rtfcodepages.h"

#include <QList>
#include <array>

namespace toolkit::rtf {
namespace {

// Windows-1252, the code page of nearly every page: decoded here so that it never depends on
// the converters the platform happens to offer. 0 marks the five bytes it leaves undefined.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The names are alternatives for one code page, tried in the order given until the platform offers
// a converter for one of them. A page without a case of its own gets three spellings: 1251 gives
// "windows-1251", "cp1251" and "IBM1251".
QList<QByteArray> converterNames(int codePage) {
    switch (codePage) {
        case 932:
            return {"Shift_JIS"};
        case 936:
            return {"GBK"};
        case 949:
            return {"windows-949", "EUC-KR"};
        case 950:
            return {"Big5"};
        case 10000:
            return {"macintosh"};
        case 20127:
            return {"US-ASCII"};
        case 28591:
            return {"ISO-8859-1"};
        case 65001:
            return {"UTF-8"};
        default:
            break;
    }
    const QByteArray n = QByteArray::number(codePage);
    return {"windows-" + n, "cp" + n, "IBM" + n};
}
}  // namespace

// An empty result is kept as such in the font's entry, so that the document's code page is looked
// up when the text is decoded and not when the font is read.
std::optional<int> codePageOfCharset(int charset) {
    switch (charset) {
        case 77:
            return 10000;
        case 128:
            return 932;
        case 129:
            return 949;
        case 130:
            return 1361;
        case 134:
            return 936;
        case 136:
            return 950;
        case 161:
            return 1253;
        case 162:
            return 1254;
        case 163:
            return 1258;
        case 177:
            return 1255;
        case 178:
            return 1256;
        case 186:
            return 1257;
        case 204:
            return 1251;
        case 222:
            return 874;
        case 238:
            return 1250;
        case 254:
            return 437;
        case 255:
            return 850;
        default:
            return std::nullopt;  // ANSI, default, symbol: the document's code page
    }
}

// Outside 0x80 to 0x9F a byte's value is its Unicode value. Inside, the table decides: 0x80 is
// entry 0 and gives U+20AC, while 0x81 finds 0 and adds nothing, so the text can be shorter than
// the bytes.
void appendWindows1252(QString& out, QByteArrayView bytes) {
    out.reserve(out.size() + bytes.size());
    for (char c : bytes) {
        // A plain char may be signed; without the cast 0x80 would be negative and miss the range
        // test.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0) {
            if (const char16_t u = kWindows1252High[b - 0x80])
                out.append(QChar(u));
        } else {
            out.append(QChar(b));
        }
    }
}

bool CodePageDecoder::append(QString& out, int codePage, QByteArrayView bytes) {
    if (codePage == 1252) {
        appendWindows1252(out, bytes);
        return true;
    }
    auto it = m_decoders.find(codePage);
    if (it == m_decoders.end()) {
        QStringDecoder decoder;
        for (const QByteArray& name : converterNames(codePage)) {
            decoder = QStringDecoder(name.constData());
            if (decoder.isValid())
                break;
        }
        // A converter that could not be made is stored as well, so an unknown code page is
        // searched for once and later runs go straight to the fallback.
        it = m_decoders.emplace(codePage, std::move(decoder)).first;
    }
    if (!it->second.isValid()) {
        appendWindows1252(out, bytes);
        return false;
    }
    // Each run stands alone: half of a multi-byte character left at the end of one run must not
    // join the first byte of the next.
    it->second.resetState();
    out.append(it->second.decode(bytes));
    return true;
}

}  // namespace toolkit::rtf
