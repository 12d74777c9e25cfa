// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the rich-text reader. Built with PASAPAS_BUILD_FUZZ (clang only):
//     cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPASAPAS_BUILD_FUZZ=ON
//     ninja -C build-fuzz rtf_fuzz
//     mkdir -p corpus && build-fuzz/tests/fuzz/rtf_fuzz -dict=tests/fuzz/rtf.dict corpus
//     content/pages
#include <QByteArrayView>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

#include "rtf/reader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Pictures are decoded through Qt's image plugins, which want an application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const rtf::RichText page =
        rtf::readRichText(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (page.document)
        (void)page.document->toRawText();
    return 0;
}
