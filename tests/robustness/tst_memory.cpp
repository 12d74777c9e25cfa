// SPDX-License-Identifier: GPL-3.0-or-later
// The whole chain of the six examples walked again and again in one process: once the first walk
// has warmed every cache, the program must not keep growing.
#include <malloc.h>

#include <QTest>

#include "tests/support/session.h"
#include "toolkit/units.h"

using robustness::kMenu;
using robustness::Session;

namespace {

constexpr int kWalks = 100;
constexpr long kAllowedGrowthKilobytes = 2048;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed memory in quarantine: its peak says nothing about the program,
// whose leaks LeakSanitizer reports at exit instead.
constexpr bool kPeakMeasuresTheProgram = false;
#else
constexpr bool kPeakMeasuresTheProgram = true;
#endif

long heapInUseKilobytes() {
    return long(mallinfo2().uordblks / 1024);
}

}  // namespace

class TestMemory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { toolkit::setScaleFactor(1); }

    void walkingTheChainAgainTakesNoMoreMemory() {
        // As the pupil runs it: the surfaces keep no record of their operations.
        Session session(robustness::Recording::Off);
        session.registry().show(kMenu);
        session.settle();
        QString fault = robustness::walkEveryExample(session);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const long afterFirst = robustness::peakResidentKilobytes();
        const long heapAfterFirst = heapInUseKilobytes();
        for (int walk = 2; walk <= kWalks; ++walk) {
            fault = robustness::walkEveryExample(session);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("walk %1, ").arg(walk) + fault));
        }
        const long atEnd = robustness::peakResidentKilobytes();
        qInfo(
            "peak resident memory: %ld kB after the first walk, %ld kB after %d walks (%+ld kB);"
            " heap in use: %ld kB, then %ld kB",
            afterFirst, atEnd, kWalks, atEnd - afterFirst, heapAfterFirst, heapInUseKilobytes());
        if (!kPeakMeasuresTheProgram)
            QSKIP("the peak of a sanitized build is the sanitizer's");
        QVERIFY2(atEnd - afterFirst <= kAllowedGrowthKilobytes,
                 qPrintable(QStringLiteral("grew by %1 kB").arg(atEnd - afterFirst)));
    }
};

QTEST_MAIN(TestMemory)
#include "tst_memory.moc"
