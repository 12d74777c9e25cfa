// SPDX-License-Identifier: GPL-3.0-or-later
// On a screen wider than the design's proportions (1920 × 1080: the design grown 1.8 times fills
// its height), each maximised window stands in the middle, its companion with it, bands of its
// ground either side; the main menu's picture still covers the whole screen; a window restored
// from maximised keeps its controls in sight.
#include <QImage>
#include <QTest>

#include "app/chain.h"
#include "tests/support/program.h"
#include "toolkit/livewindow.h"
#include "toolkit/units.h"

using toolkit::LiveWindow;

namespace {

const QString kMenu = QString::fromUtf8("sommairedémo");
constexpr int kScreenWidth = 1920;
constexpr int kDesignWidth = 1440;  // 800 design pixels at 1.8

}  // namespace

class WideScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        toolkit::resetScaleFactor();
        QCOMPARE(toolkit::scaleFactor(), 1.8);
    }

    void windowsStandInTheMiddle_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("companion");
        using app::Activity;
        QTest::newRow("study") << support::windowOf(1, Activity::Study)
                               << support::windowOf(1, Activity::Study) << QString();
        for (auto [name, activity] : {std::pair{"diagram pair", Activity::Diagram},
                                      std::pair{"proof pair", Activity::Writing},
                                      std::pair{"wrap-up pair", Activity::WrapUp}}) {
            QTest::newRow(name) << app::entryWindow(1, activity) << support::windowOf(1, activity)
                                << support::companionOf(1, activity);
        }
    }
    void windowsStandInTheMiddle() {
        QFETCH(QString, shown);
        QFETCH(QString, window);
        QFETCH(QString, companion);
        support::Program program;
        QVERIFY(program.open(shown));
        program.settle();
        LiveWindow* live = program.window(window);
        QVERIFY(live);
        QTRY_COMPARE(live->width(), kScreenWidth);
        const QRect client = live->clientArea()->geometry();
        QCOMPARE(client.width(), kDesignWidth);
        QCOMPARE(client.left(), (kScreenWidth - kDesignWidth) / 2);
        // What is anchored to the client area's right edge stands inside it.
        for (QWidget* control :
             live->clientArea()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (control->isVisible() && control->objectName() != QLatin1String("focusFrame"))
                QVERIFY2(live->clientArea()->rect().contains(control->geometry()),
                         qPrintable(control->objectName()));
        if (!companion.isEmpty()) {
            // The companion stands at its design place in the client area, so in the middle too.
            LiveWindow* panel = program.window(companion);
            QVERIFY(panel && panel->isPanel());
            QCOMPARE(panel->parentWidget(), live->clientArea());
            QCOMPARE(panel->geometry().topLeft(),
                     toolkit::twipsToPixels(panel->geometryTwips().topLeft() -
                                            QPointF(0, toolkit::kDesignTitleBarTwips)));
        }
        // The bands take the window's ground.
        const QImage pixels = live->grab().toImage();
        const QColor ground = live->clientArea()->palette().window().color();
        for (const int x : {2, kScreenWidth - 3})
            QCOMPARE(pixels.pixelColor(x, live->height() / 2), ground);
    }

    // Restored from maximised, a study takes the client area its layout was drawn in, not its
    // far smaller stored size: its instruction line stays in sight.
    void aRestoredStudyKeepsItsControlsInSight() {
        support::Program program;
        const QString study = support::windowOf(1, app::Activity::Study);
        QVERIFY(program.open(study));
        LiveWindow* live = program.window(study);
        live->showNormal();
        QTRY_VERIFY(!live->isMaximized());
        program.settle();
        QCOMPARE(live->clientArea()->width(), kDesignWidth);
        for (QWidget* control :
             live->clientArea()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (control->isVisible() && control->objectName() != QLatin1String("focusFrame"))
                QVERIFY2(live->clientArea()->rect().contains(control->geometry()),
                         qPrintable(control->objectName()));
    }

    // The main menu's picture is stretched over the whole screen, as on any screen.
    void mainMenuCoversTheScreen() {
        support::Program program;
        QVERIFY(program.open(kMenu));
        LiveWindow* menu = program.window(kMenu);
        QTRY_COMPARE(menu->clientArea()->width(), kScreenWidth);
        QCOMPARE(menu->clientArea()->x(), 0);
    }
};

QTEST_MAIN(WideScreens)
#include "tst_widescreens.moc"
