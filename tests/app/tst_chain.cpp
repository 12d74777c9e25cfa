// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPushButton>
#include <QTest>

#include "app/windowregistry.h"
#include "program/program.h"
#include "toolkit/units.h"

using app::WindowRegistry;

namespace {

// Drives the program's windows through a WindowRegistry to check which ones open, close and become
// active. Each test fills its own registry with registerAllForms, which has to come before the
// first show, then acts through press or a simulated mouse click and compares openWindows and
// activeWindow with the expected names. As the registry is local to a test, no window is carried
// over into the next one.
const QString kMenu = QString::fromUtf8("sommairedémo");

// The comparisons with openWindows depend on order, so the expected names are sorted: "exemple1p"
// comes before the menu's name although the menu was opened first.
QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

// Presses a button of an open window the way its handler sees it, visible or not yet shown.
void press(WindowRegistry& registry, const QString& window, const QString& button) {
    // A failed QVERIFY2 returns from this function only: the failure is recorded, but the calling
    // test goes on to its next comparison.
    toolkit::LiveWindow* live = registry.liveWindow(window);
    QVERIFY2(live, qPrintable(window + " is not open"));
    QPushButton* b = live->button(button);
    QVERIFY2(b, qPrintable(window + " has no " + button));
    // The click may close the window, so neither pointer is used after it. A disabled button
    // ignores click(), which would show up in the caller's comparison of the open windows.
    b->click();
}

// The window must be open, as the pointer is not checked. Callers compare activeWindow first, and
// a failed QCOMPARE ends the test before this is reached.
QPointF placeOf(WindowRegistry& registry, const QString& window) {
    return registry.liveWindow(window)->geometryTwips().topLeft();
}

}  // namespace

class TestChain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each data row too, so a scale set elsewhere cannot shift the places
    // compared.
    void init() { toolkit::setScaleFactor(1); }

    // Each example walked from the menu through its four activities and back to the menu.
    void everyExampleWalksThroughItsFourActivities_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QPointF>("diagramCompanion");
        QTest::addColumn<QPointF>("writingCompanion");
        QTest::addColumn<QPointF>("wrapUpCompanion");
        QTest::newRow("example 1")
            << 1 << QPointF(4800, 300) << QPointF(4800, 300) << QPointF(5200, 300);
        QTest::newRow("example 2")
            << 2 << QPointF(4800, 300) << QPointF(4800, 300) << QPointF(5200, 300);
        QTest::newRow("example 3")
            << 3 << QPointF(5550, 300) << QPointF(5000, 300) << QPointF(5200, 300);
        QTest::newRow("example 4")
            << 4 << QPointF(5100, 300) << QPointF(5045, 300) << QPointF(5200, 300);
        QTest::newRow("example 5")
            << 5 << QPointF(4800, 300) << QPointF(4800, 300) << QPointF(4800, 300);
        QTest::newRow("example 6")
            << 6 << QPointF(4800, 300) << QPointF(4800, 300) << QPointF(5200, 300);
        // The seventh, written in the author's form, stands its companions where the six do.
        QTest::newRow("example 7")
            << 7 << QPointF(4800, 300) << QPointF(4800, 300) << QPointF(5200, 300);
    }
    void everyExampleWalksThroughItsFourActivities() {
        QFETCH(int, n);
        QFETCH(QPointF, diagramCompanion);
        QFETCH(QPointF, writingCompanion);
        QFETCH(QPointF, wrapUpCompanion);
        // With n = 3, "exemple%1sch" becomes "exemple3sch" and "figure%1sch" becomes "figure3sch".
        const auto name = [n](const char* pattern) { return QString::fromLatin1(pattern).arg(n); };

        WindowRegistry registry;
        program::registerAllForms(registry);
        registry.show(kMenu);

        registry.show(name("exemple%1p"));
        QCOMPARE(registry.openWindows(), sorted({kMenu, name("exemple%1p")}));
        // REFAIRE gives a fresh study in the same place.
        press(registry, name("exemple%1p"), "Command2");
        QCOMPARE(registry.openWindows(), sorted({kMenu, name("exemple%1p")}));

        // The study gives way to a pair of windows, and the companion, not the activity, must end
        // up active.
        press(registry, name("exemple%1p"), "Command1");
        QCOMPARE(registry.openWindows(),
                 sorted({kMenu, name("exemple%1sch"), name("figure%1sch")}));
        QCOMPARE(registry.activeWindow(), name("figure%1sch"));
        QCOMPARE(placeOf(registry, name("figure%1sch")), diagramCompanion);

        // This button is on the window of the pair that is not active; press finds it by name, so
        // focus does not matter.
        press(registry, name("exemple%1sch"), "Command1");
        QCOMPARE(registry.openWindows(), sorted({kMenu, name("exemple%1"), name("figure%1")}));
        QCOMPARE(registry.activeWindow(), name("figure%1"));
        QCOMPARE(placeOf(registry, name("figure%1")), writingCompanion);

        press(registry, name("exemple%1"), "Command1");
        QCOMPARE(registry.openWindows(), sorted({kMenu, name("exemple%1s"), name("figure%1s")}));
        QCOMPARE(registry.activeWindow(), name("figure%1s"));
        QCOMPARE(placeOf(registry, name("figure%1s")), wrapUpCompanion);

        // The last button is on the companion, and pressing it must close both windows of the
        // pair.
        press(registry, name("figure%1s"), "Command1");
        QCOMPARE(registry.openWindows(), QStringList{kMenu});
    }

    // The activity windows bring their companion back after a click on their background.
    void aBackgroundClickBringsTheCompanionBack_data() {
        QTest::addColumn<QString>("companion");
        QTest::addColumn<QString>("activity");
        QTest::newRow("diagram") << "figure4sch"
                                 << "exemple4sch";
        QTest::newRow("writing") << "figure2"
                                 << "exemple2";
    }
    void aBackgroundClickBringsTheCompanionBack() {
        QFETCH(QString, companion);
        QFETCH(QString, activity);
        WindowRegistry registry;
        program::registerAllForms(registry);
        registry.show(companion);
        // Only the companion was shown, so this also relies on its activity window having been
        // opened with it.
        toolkit::LiveWindow* window = registry.liveWindow(activity);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A spot of the background that no control covers.
        const QPoint spot(window->width() - 5, window->height() - 5);
        // The click goes to the native window, so Qt itself works out what lies under the spot. In
        // a window of 400 by 300 the spot is (395, 295).
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, spot);
        QCOMPARE(registry.activeWindow(), companion);
    }

    void theIntroductionClosesWithItsButton() {
        WindowRegistry registry;
        program::registerAllForms(registry);
        registry.show(kMenu);
        registry.show(QStringLiteral("intro"));
        // The second show finds the window already open; one press must still leave the menu
        // alone.
        registry.show(QStringLiteral("intro"));
        press(registry, QStringLiteral("intro"), QStringLiteral("Command1"));
        QCOMPARE(registry.openWindows(), QStringList{kMenu});
    }
};

QTEST_MAIN(TestChain)
#include "tst_chain.moc"
