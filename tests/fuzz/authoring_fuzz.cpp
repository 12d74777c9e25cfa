// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes as an author's exemple.json, read, checked and laid out as
// --verifier does, then compiled into the stored form as the program runs it from memory.
// Whatever the bytes, it must return, with findings or without.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "authoring/authoredexample.h"
#include "authoring/verifier.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const authoring::ReadExample read = authoring::readAuthoredExample(bytes, QStringLiteral("x"));
    if (read.example && read.findings.empty()) {
        const authoring::Findings findings = authoring::verify(*read.example);
        (void)findings;
        const authoring::StoredForm form =
            authoring::storedForm(*read.example, authoring::Completeness::EvenUnsound);
        (void)form;
    }
    return 0;
}
