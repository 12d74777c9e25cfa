// SPDX-License-Identifier: GPL-3.0-or-later
// The whole chain of the six examples walked again and again in one process: once the first walk
// has warmed every cache, the program must not keep growing.
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QImage>

#include <QTest>

#include "tests/support/session.h"
#include "toolkit/livewindow.h"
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

// The resident memory of this process now, in kilobytes, the pages shared with the desktop
// (its buffers of the windows) included.
long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = status.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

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

    // Every window open at once, then hidden as the program hides a window it keeps a while (one
    // unloaded under a record's dialog): each hidden window gives back at least one picture of
    // its own size, the platform's buffers of it (on Wayland, three), and comes back as it was.
    void hiddenWindowsKeepNoPicturesOfThemselves() {
        if (!kPeakMeasuresTheProgram)
            QSKIP("a sanitized build keeps freed memory in quarantine");
        Session session(robustness::Recording::Off);
        session.registry().show(kMenu);
        session.settle();
        for (const QString& name : session.registry().formNames())
            session.registry().show(name);
        session.settle();
        QList<QWidget*> shown;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && qobject_cast<toolkit::LiveWindow*>(top)) {
                QVERIFY(QTest::qWaitForWindowExposed(top));
                shown << top;
            }
        QVERIFY(shown.size() > 20);
        QTest::qWait(200);
        const long withAllShown = residentKilobytes();
        long pictures = 0;
        for (const QWidget* window : shown)
            pictures += long(window->width()) * window->height() * 4 / 1024;
        const QImage before = shown.first()->grab().toImage();

        for (QWidget* window : shown)
            window->hide();
        QTest::qWait(200);
        malloc_trim(0);
        const long withAllHidden = residentKilobytes();
        qInfo(
            "resident memory: %ld kB with %lld windows shown, %ld kB with them hidden; their "
            "pictures: %ld kB",
            withAllShown, qsizetype(shown.size()), withAllHidden, pictures);
        QVERIFY2(withAllShown - withAllHidden >= pictures * 3 / 4,
                 qPrintable(QStringLiteral("%1 kB given back").arg(withAllShown - withAllHidden)));

        shown.first()->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.first()));
        QCOMPARE(shown.first()->grab().toImage(), before);
    }
};

QTEST_MAIN(TestMemory)
#include "tst_memory.moc"
