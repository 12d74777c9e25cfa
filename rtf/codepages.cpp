// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/codepages.h"

#include <QList>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtf {
namespace {

// Windows-1252, the code page of nearly every page: decoded here so that it never depends on
// the converters the platform happens to offer. 0 marks the five bytes it leaves undefined.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Gives the names under which QStringDecoder may know a code page, in the order to try them;
// append() keeps the first that makes a valid converter. Page 949 is tried as windows-949 and then
// as EUC-KR, which covers fewer characters.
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
        // The plain Shift_JIS converter does not read a few single bytes of this page as wanted,
        // so append() takes those out before the converter sees them.
        case 10001:
            return {"Shift_JIS"};
        case 10002:
            return {"Big5"};
        case 10003:
            return {"EUC-KR"};
        case 10006:
            return {"x-mac-greek"};
        case 10007:
            return {"x-mac-cyrillic"};
        case 10008:
            return {"GB2312"};
        case 10029:
            return {"x-mac-centraleurroman"};
        case 10081:
            return {"x-mac-turkish"};
        case 20127:
            return {"US-ASCII"};
        case 28591:
            return {"ISO-8859-1"};
        case 65001:
            return {"UTF-8"};
        default:
            break;
    }
    // A page without a case above is tried under three spellings: 1250 gives windows-1250, cp1250
    // and IBM1250. When the platform knows none of them, append() falls back to Windows-1252.
    const QByteArray n = QByteArray::number(codePage);
    return {"windows-" + n, "cp" + n, "IBM" + n};
}
// The characters of the Symbol and Wingdings fonts from 0x20 on, as Unicode; 0 where
// Unicode has nothing that stands for them.
constexpr std::array<char32_t, 224> kSymbol = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220D, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7,
    0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
    0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x20AC, 0x03D2, 0x2032, 0x2264,
    0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
    0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9,
    0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    0x25CA, 0x27E8, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3,
    0x23A7, 0x23A8, 0x23A9, 0x23AA, 0x0000, 0x27E9, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x0000,
};
// Indexed by the byte less 0x20, like kSymbol, so an entry added or dropped would shift all that
// follow. The element type is 32 bits wide because some entries lie above 0xFFFF: byte 0x24 gives
// 0x1F453.
constexpr std::array<char32_t, 224> kWingdings = {
    0x0020,  0x270F,  0x2702,  0x2701,  0x1F453, 0x1F514, 0x1F4D6, 0x1F56F, 0x260E,  0x2706,
    0x2709,  0x1F582, 0x1F4EA, 0x1F4EB, 0x1F4EC, 0x1F4ED, 0x1F4C1, 0x1F4C2, 0x1F4C4, 0x1F5CF,
    0x1F5D0, 0x1F5C4, 0x231B,  0x2328,  0x1F5B1, 0x1F5B2, 0x1F4BB, 0x1F5B4, 0x1F4BE, 0x1F5AB,
    0x2707,  0x270D,  0x1F58E, 0x270C,  0x1F44C, 0x1F44D, 0x1F44E, 0x261C,  0x261E,  0x261D,
    0x261F,  0x270B,  0x263A,  0x1F610, 0x2639,  0x1F4A3, 0x2620,  0x2690,  0x1F6A9, 0x2708,
    0x263C,  0x1F4A7, 0x2744,  0x1F546, 0x271E,  0x1F548, 0x2720,  0x2721,  0x262A,  0x262F,
    0x0950,  0x2638,  0x2648,  0x2649,  0x264A,  0x264B,  0x264C,  0x264D,  0x264E,  0x264F,
    0x2650,  0x2651,  0x2652,  0x2653,  0x0026,  0x0026,  0x25CF,  0x274D,  0x25A0,  0x25A1,
    0x25A1,  0x2751,  0x2752,  0x2B27,  0x29EB,  0x25C6,  0x2756,  0x2B25,  0x2327,  0x2353,
    0x2318,  0x2740,  0x273F,  0x275D,  0x275E,  0x25AF,  0x24EA,  0x2460,  0x2461,  0x2462,
    0x2463,  0x2464,  0x2465,  0x2466,  0x2467,  0x2468,  0x2469,  0x24FF,  0x2776,  0x2777,
    0x2778,  0x2779,  0x277A,  0x277B,  0x277C,  0x277D,  0x277E,  0x277F,  0x0000,  0x0000,
    0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x00B7,  0x2022,  0x25AA,  0x25CB,
    0x2B55,  0x0000,  0x25C9,  0x25CE,  0x0000,  0x25AA,  0x25FB,  0x0000,  0x2726,  0x2605,
    0x2736,  0x2734,  0x2739,  0x2735,  0x0000,  0x2316,  0x27E1,  0x2311,  0x0000,  0x272A,
    0x2730,  0x1F550, 0x1F551, 0x1F552, 0x1F553, 0x1F554, 0x1F555, 0x1F556, 0x1F557, 0x1F558,
    0x1F559, 0x1F55A, 0x1F55B, 0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,
    0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,
    0x0000,  0x232B,  0x2326,  0x0000,  0x27A2,  0x0000,  0x0000,  0x0000,  0x27B2,  0x0000,
    0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,
    0x2794,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x0000,  0x21E6,  0x21E8,  0x21E7,
    0x21E9,  0x2B04,  0x21F3,  0x2B00,  0x2B01,  0x2B03,  0x2B02,  0x25AD,  0x25AB,  0x2717,
    0x2713,  0x2612,  0x2611,  0x0000,
};

// Mac Japanese is Shift_JIS with five single bytes of its own.
std::optional<char16_t> macJapaneseSingle(uchar b) {
    // None of these values is a lead byte in isShiftJisLead(), but 0x80 and 0xA0 can also be the
    // second byte of a pair, so the caller must pass only bytes that begin a character.
    switch (b) {
        case 0x80:
            return u'\\';
        case 0xA0:
            return u'\u00A0';
        case 0xFD:
            return u'\u00A9';
        case 0xFE:
            return u'\u2122';
        case 0xFF:
            return u'\u2026';
        default:
            return std::nullopt;
    }
}

// Tells whether this byte opens a two-byte character. The values between the two ranges, 0xA0 to
// 0xDF, stand alone; a scan that took them for lead bytes would swallow the byte after.
bool isShiftJisLead(uchar b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace

int byteCodePage(int codePage) {
    return codePage == 1200 || codePage == 1201 ? 1252 : codePage;
}

// Compares the whole name, ignoring case: "WINGDINGS" finds its set, while "Wingdings 2" gives
// None and not the table of a different font.
SymbolSet symbolSetOfFont(const QString& family) {
    const auto is = [&](const char* name) {
        return family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("Symbol"))
        return SymbolSet::Symbol;
    if (is("Wingdings"))
        return SymbolSet::Wingdings;
    // Monotype Sorts is the same set under another name, as word processors substitute it.
    if (is("Zapf Dingbats") || is("ZapfDingbats") || is("ITC Zapf Dingbats") || is("Dingbats") ||
        is("Monotype Sorts"))
        return SymbolSet::ZapfDingbats;
    return SymbolSet::None;
}

namespace {

// Zapf Dingbats: Unicode's Dingbats block was made from it, in its order, save for the
// characters that Unicode already had elsewhere.
char32_t zapfDingbat(uchar byte) {
    // The exceptions come first because the ranges below contain some of them: without its case,
    // 0x48 would fall in the first range and give U+2728 instead of U+2605.
    switch (byte) {
        case 0x20:
            return U' ';
        case 0x25:
            return U'\u260E';
        case 0x2A:
            return U'\u261B';
        case 0x2B:
            return U'\u261E';
        case 0x48:
            return U'\u2605';
        case 0x6C:
            return U'\u25CF';
        case 0x6E:
            return U'\u25A0';
        case 0x73:
            return U'\u25B2';
        case 0x74:
            return U'\u25BC';
        case 0x75:
            return U'\u25C6';
        case 0x77:
            return U'\u25D7';
        case 0xA8:
            return U'\u2663';
        case 0xA9:
            return U'\u2666';
        case 0xAA:
            return U'\u2665';
        case 0xAB:
            return U'\u2660';
        case 0xD5:
            return U'\u2192';
        case 0xD6:
            return U'\u2194';
        case 0xD7:
            return U'\u2195';
        default:
            break;
    }
    // Each range maps by the distance from its first byte, so here 0x21 gives U+2701 and 0x7E
    // gives U+275E.
    if (byte >= 0x21 && byte <= 0x7E)
        return U'\u2701' + (byte - 0x21);
    if (byte >= 0x80 && byte <= 0x8D)
        return U'\u2768' + (byte - 0x80);
    if (byte >= 0xA1 && byte <= 0xA7)
        return U'\u2761' + (byte - 0xA1);
    if (byte >= 0xAC && byte <= 0xB5)
        return U'\u2460' + (byte - 0xAC);
    if (byte >= 0xB6 && byte <= 0xD4)
        return U'\u2776' + (byte - 0xB6);
    if (byte >= 0xD8 && byte <= 0xEF)
        return U'\u2798' + (byte - 0xD8);
    if (byte >= 0xF1 && byte <= 0xFE)
        return U'\u27B1' + (byte - 0xF1);
    // Bytes outside the ranges end here: 0x7F, 0x8E to 0xA0, 0xF0 and 0xFF among them.
    return 0;
}

}  // namespace

char32_t symbolCharacter(SymbolSet set, uchar byte) {
    // Control bytes have no character in these sets, and the test also keeps the index in bounds:
    // the tables hold 224 entries, for 0x20 to 0xFF.
    if (byte < 0x20)
        return 0;
    switch (set) {
        case SymbolSet::Symbol:
            // For "G", byte 0x47, the index is 0x27, or 39, where the table holds 0x0393, the
            // capital Gamma.
            return kSymbol[byte - 0x20];
        case SymbolSet::Wingdings:
            return kWingdings[byte - 0x20];
        case SymbolSet::ZapfDingbats:
            return zapfDingbat(byte);
        case SymbolSet::None:
            break;
    }
    return 0;
}

// Numbers 77 to 89 lead to Macintosh pages, 10000 and up. Some results, such as 10004, 10005,
// 10021 and 1361, have no case of their own in converterNames(), so they depend on its general
// spellings and may end in the Windows-1252 fallback.
std::optional<int> codePageOfCharset(int charset) {
    switch (charset) {
        case 0:
            return 1252;
        case 77:
            return 10000;
        case 78:
            return 10001;
        case 79:
            return 10003;
        case 80:
            return 10008;
        case 81:
            return 10002;
        case 83:
            return 10005;
        case 84:
            return 10004;
        case 85:
            return 10006;
        case 86:
            return 10081;
        case 87:
            return 10021;
        case 88:
            return 10029;
        case 89:
            return 10007;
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
            return std::nullopt;  // default and symbol: the document's code page
    }
}

// Grows the string by one unit per byte, writes through a raw pointer, then trims what undefined
// bytes left unused. The bytes 41 81 80 on an empty string make room for three units, write
// U+0041, skip 0x81, write U+20AC and end with a length of two.
void appendWindows1252(QString& out, QByteArrayView bytes) {
    // Most of a page's text comes through here, most of it ASCII: written in place, that part
    // sixteen bytes at a time where the processor allows.
    const qsizetype start = out.size();
    out.resize(start + bytes.size());
    // Taken after resize(), which may move the text. The pointers stay good only while nothing
    // else changes the string, up to the trimming at the end.
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* to = begin + start;
    const auto* from = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = from + bytes.size();
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Each turn reads 16 bytes and writes 16 units. Interleaving with zero bytes widens them: 0x41
    // followed by 0x00 is the little-endian unit 0x0041.
    for (; end - from >= 16; from += 16, to += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        // The mask collects the top bit of each byte, so a nonzero one means a byte from 0x80 up,
        // which may need the table or give no unit at all.
        if (_mm_movemask_epi8(v) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(v, zero));
    }
    // One step of eight, for a shorter rest or for the ASCII start of the block that stopped the
    // loop. Its eight units fit, as one is still reserved per byte left.
    if (end - from >= 8) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
        if ((_mm_movemask_epi8(v) & 0xff) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(v, zero));
            from += 8;
            to += 8;
        }
    }
#endif
    for (; from < end; ++from) {
        const uchar b = *from;
        // Outside 0x80 to 0x9F the byte's value is its Unicode number, as with 0xE9 for U+00E9;
        // inside, the table decides, and a 0 entry writes nothing.
        if (b >= 0x80 && b < 0xA0) {
            if (const char16_t u = kWindows1252High[b - 0x80])
                *to++ = u;
        } else {
            *to++ = b;
        }
    }
    if (to != begin + out.size())
        out.resize(to - begin);
}

// Treats each call as a run complete in itself, so a multi-byte character must not be split over
// two calls. The text is appended even when the answer is false.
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
        // An invalid decoder is stored as well, so the names of an unknown page are tried only
        // once per CodePageDecoder.
        it = m_decoders.emplace(codePage, std::move(decoder)).first;
    }
    if (!it->second.isValid()) {
        appendWindows1252(out, bytes);
        return false;
    }
    QStringDecoder& decoder = it->second;
    if (codePage != 10001) {
        // Drops a lead byte left over from a run that ended in mid-character; it would otherwise
        // join the first byte of this one.
        decoder.resetState();
        out.append(decoder.decode(bytes));
        return true;
    }
    // Splits the run at the page's own single bytes: what lies before one goes through the
    // converter, the byte itself through macJapaneseSingle(). For 82 A0 80 41, 0x82 takes 0xA0
    // with it, 0x80 flushes the pair and adds a backslash, and 0x41 is left for the final decode.
    qsizetype from = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = uchar(bytes[i]);
        if (isShiftJisLead(b)) {
            ++i;
        } else if (const std::optional<char16_t> single = macJapaneseSingle(b)) {
            decoder.resetState();
            out.append(decoder.decode(bytes.sliced(from, i - from)));
            out.append(QChar(*single));
            from = i + 1;
        }
    }
    decoder.resetState();
    out.append(decoder.decode(bytes.sliced(std::min(from, bytes.size()))));
    return true;
}

}  // namespace rtf
