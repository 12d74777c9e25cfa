// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QTextDocument>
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
// Pictures wider or taller than this, in pixels, are left out.
inline constexpr int kMaxPictureSide = 4096;

struct RichTextOptions {
    // Screen pixels per design pixel. Sizes in a page (points, twips) are design sizes, at the
    // 96 dots per inch the pages were written for.
    double scale = 1.0;
};

struct RichText {
    // Null when the bytes are not rich text at all (they do not open with "{\rtf"). Its title
    // (QTextDocument::DocumentTitle) is the page's own; its pictures carry their description
    // as QTextFormat::ImageAltText; its footnotes follow the text, after a short rule.
    std::unique_ptr<QTextDocument> document;
    // What was damaged or left out, each kind once, in the order found; empty for a sound page.
    QStringList warnings;
};

RichText readRichText(QByteArrayView data, const RichTextOptions& options = {});

}  // namespace rtf
