// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the rich-text reader. Built with PASAPAS_BUILD_FUZZ (clang only):
//     cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPASAPAS_BUILD_FUZZ=ON
//     ninja -C build-fuzz rtf_fuzz rtf_fuzz_layout
//     mkdir -p corpus && build-fuzz/tests/fuzz/rtf_fuzz -dict=tests/fuzz/rtf.dict corpus
//     content/pages
// rtf_fuzz reads each input; rtf_fuzz_layout (PASAPAS_FUZZ_LAYOUT) also lays the page out at
// the width of a wrap-up page's view and paints its first and last screens as a view would,
// with what it draws over Qt's layout, so that a page whose layout would freeze the window
// shows as a time-out.
#include <QAbstractTextDocumentLayout>
#include <QByteArrayView>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>

#include "rtf/decorations.h"
#include "rtf/reader.h"

namespace {

#ifdef PASAPAS_FUZZ_LAYOUT
// A wrap-up page's view beside its figure at 800 × 600, less its frame and scroll bar.
constexpr int kViewWidth = 310;
constexpr int kViewHeight = 460;

void layOutAndPaint(QTextDocument& page) {
    page.setTextWidth(kViewWidth);
    const QSizeF size = page.documentLayout()->documentSize();
    QImage screen(kViewWidth, kViewHeight, QImage::Format_RGB32);
    for (const double top : {0.0, std::max(0.0, size.height() - kViewHeight)}) {
        screen.fill(Qt::white);
        QPainter painter(&screen);
        painter.translate(0, -top);
        page.drawContents(&painter, QRectF(0, top, kViewWidth, kViewHeight));
        rtf::paintDecorations(painter, page, QRectF(0, top, kViewWidth, kViewHeight));
    }
}
#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Pictures are decoded through Qt's image plugins, and pages laid out with its fonts, which
    // want an application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const rtf::RichText page =
        rtf::readRichText(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (page.document) {
        (void)page.document->toRawText();
#ifdef PASAPAS_FUZZ_LAYOUT
        layOutAndPaint(*page.document);
#endif
    }
    return 0;
}
