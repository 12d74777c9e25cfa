// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QTextDocument>
#include <QTextFormat>
#include <functional>
#include <memory>

// The program's own reader of Rich Text Format pages: it turns the bytes of a page into a
// document for a read-only view. It reads nothing but the bytes it is given (pictures must be
// embedded), ignores what it does not know and never fails on bad input.
namespace rtf {

// A page longer than this is read up to it, one with more paragraphs ends at the last one, and
// the text of groups nested deeper keeps the format of the deepest one kept, so that a damaged
// or hostile file can exhaust neither memory nor time. Twice the largest page a teacher writes
// with photos in it; legitimate files nest about 200 deep.
inline constexpr qsizetype kMaxRichTextBytes = 128 * 1024 * 1024;
inline constexpr int kMaxRichTextParagraphs = 20000;
inline constexpr int kMaxRichTextDepth = 1000;
// Pictures wider or taller than this, in pixels, are left out, except photos, which are
// decoded straight at the size they are shown.
inline constexpr int kMaxPictureSide = 4096;
inline constexpr int kMaxPhotoSide = 30000;
// Laying out a page costs more than its length once it grows very tall (a few thousand letters
// at the largest size freeze a view for minutes): a page ends where it would be laid out taller
// than this, in screen pixels, at the width it is read for. About a thousand screens of text.
inline constexpr double kMaxLaidOutHeight = 4'000'000;

// A picture's size as the page gives it, in screen pixels, before a view narrower than it
// shrinks it: properties of its QTextImageFormat.
inline constexpr int kPageWidthProperty = QTextFormat::UserProperty + 1;
inline constexpr int kPageHeightProperty = QTextFormat::UserProperty + 2;

struct RichTextOptions {
    // Screen pixels per design pixel. Sizes in a page (points, twips) are design sizes, at the
    // 96 dots per inch the pages were written for.
    double scale = 1.0;
    // The width the page is laid out at, in screen pixels, for the bound on its height; the
    // narrowest view's when not known.
    double width = 0;
    // Told now and then how far the reading has gone (0 to 1); reading stops, with no document,
    // when it answers false.
    std::function<bool(double)> progress = {};
};

struct RichText {
    // Null when the bytes are not rich text at all (they do not open with "{\rtf"), or when
    // reading was stopped. Its title
    // (QTextDocument::DocumentTitle) is the page's own; its pictures carry their description
    // as QTextFormat::ImageAltText; its footnotes follow the text, after a short rule. What
    // Qt's layout does not draw (borders, double underlines, tab leaders) is left in its
    // formats for paintDecorations (rtf/decorations.h).
    std::unique_ptr<QTextDocument> document;
    // What was damaged or left out, each kind once, in the order found; empty for a sound page.
    QStringList warnings;
};

RichText readRichText(QByteArrayView data, const RichTextOptions& options = {});

}  // namespace rtf
