// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The control words the rich-text reader knows, by what they do.
namespace toolkit::rtf {

enum class Word {
    Unknown,  // ignored wherever it stands
    // document and character set
    Rtf,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    DefaultTab,
    Unicode,
    UnicodeSkip,
    Bin,
    // destinations
    FontTable,
    ColorTable,
    Pict,
    ShapePicture,
    Skipped,
    // font table
    Font,
    FontNil,
    FontRoman,
    FontSwiss,
    FontModern,
    FontScript,
    FontDecor,
    FontTech,
    FontBidi,
    Charset,
    CodePage,
    // colour table
    Red,
    Green,
    Blue,
    // pictures
    PngBlip,
    JpegBlip,
    OtherBlip,
    PicWidthGoal,
    PicHeightGoal,
    PicScaleX,
    PicScaleY,
    // breaks and special characters
    Par,
    Line,
    Tab,
    Cell,
    Row,
    EmDash,
    EnDash,
    Bullet,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    EmSpace,
    EnSpace,
    QuarterEmSpace,
    // character formatting
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineDotted,
    UnderlineDash,
    UnderlineWave,
    UnderlineNone,
    Strike,
    Super,
    Sub,
    NoSuperSub,
    Up,
    Down,
    FontSize,
    ForeColor,
    BackColor,
    Hidden,
    Caps,
    SmallCaps,
    // paragraph formatting
    Pard,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    TabStop,
    TabCenter,
    TabRight,
    TabDecimal,
    ParaBackColor,
};

// What a control word does; Unknown for the words the reader ignores.
Word keyword(std::string_view name);

}  // namespace toolkit::rtf
