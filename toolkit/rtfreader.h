// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QTextDocument>
#include <memory>

// The program's own reader of Rich Text Format pages: it turns the bytes of a page into a
// document for a read-only view. It reads nothing but the bytes it is given (pictures must be
// embedded), ignores what it does not know and never fails on bad input.
namespace toolkit {

// A page longer than this is read up to it, one with more paragraphs ends at the last one, and
// groups nested deeper are left out, so that a damaged file can exhaust neither memory nor time.
inline constexpr qsizetype kMaxRichTextBytes = 4 * 1024 * 1024;
inline constexpr int kMaxRichTextParagraphs = 20000;
inline constexpr int kMaxRichTextDepth = 200;
// Pictures wider or taller than this, in pixels, are left out.
inline constexpr int kMaxPictureSide = 4096;

struct RichTextOptions {
    // Screen pixels per design pixel. Sizes in a page (points, twips) are design sizes, at the
    // 96 dots per inch the pages were written for.
    double scale = 1.0;
};

struct RichText {
    // Null when the bytes are not rich text at all (they do not open with "{\rtf").
    std::unique_ptr<QTextDocument> document;
    // What was damaged or left out, each kind once, in the order found; empty for a sound page.
    QStringList warnings;
};

RichText readRichText(QByteArrayView data, const RichTextOptions& options = {});

}  // namespace toolkit
