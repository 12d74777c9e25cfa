// SPDX-License-Identifier: GPL-3.0-or-later
// Windows built ahead at idle: out of sight and of screen readers until shown, then shown as a
// window built on the spot would be, pixel for pixel and event for event.
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "app/chain.h"
#include "app/mainmenu.h"
#include "app/windowregistry.h"
#include "program/program.h"
#include "toolkit/controls.h"
#include "toolkit/units.h"

using app::WindowEvent;
using app::WindowRegistry;

namespace {

const QString kMenu = QString::fromUtf8(app::MainMenuForm::kName);

enum class Ahead { Off, On };

// The whole program with its main menu open, every Load, Activate and Unload written down.
struct Program {
    WindowRegistry registry;
    QStringList events;

    explicit Program(Ahead ahead) {
        program::registerAllForms(registry);
        if (ahead == Ahead::Off)
            registry.setForesight({}, 0);
        registry.setTrace([this](WindowEvent e, const QString& name) {
            events << app::toString(e) + ' ' + name;
        });
        registry.show(kMenu);
        events.clear();
    }
    // As long as the pupil takes to read the menu.
    bool waitForWhatComesNext() {
        return QTest::qWaitFor([this] { return !registry.buildingAhead(); }, 20000);
    }
};

// What the pupil sees of the windows open but the menu, once their pages are read.
QList<QImage> seen(WindowRegistry& registry) {
    QList<QImage> shots;
    for (const QString& name : registry.openWindows()) {
        toolkit::LiveWindow* window = registry.liveWindow(name);
        if (name == kMenu || !window->isWindow())
            continue;
        for (toolkit::RichTextView* page : window->controlsOf<toolkit::RichTextView>())
            if (!QTest::qWaitFor([page] { return page->isRead(); }, 10000))
                return {};
        // At the size the platform gives it.
        if (!QTest::qWaitForWindowExposed(window))
            return {};
        QCoreApplication::processEvents();
        shots << window->grab().toImage();
    }
    return shots;
}

}  // namespace

class TestReadyWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { toolkit::setScaleFactor(1); }

    // Every window the menu shows, with the one it comes up with.
    void aWindowBuiltAheadShowsAsIfBuiltOnTheSpot_data() {
        QTest::addColumn<QString>("entry");
        QStringList entries;
        std::function<void(const toolkit::MenuEntryLayout&)> add =
            [&](const toolkit::MenuEntryLayout& entry) {
                if (!entry.shows.isEmpty())
                    entries << entry.shows;
                for (const toolkit::MenuEntryLayout& sub : entry.entries)
                    add(sub);
            };
        for (const toolkit::MenuEntryLayout& entry : app::mainMenuLayout()->menu)
            add(entry);
        QVERIFY(entries.size() >= 26);
        for (const QString& entry : entries)
            QTest::newRow(qPrintable(entry)) << entry;
    }
    void aWindowBuiltAheadShowsAsIfBuiltOnTheSpot() {
        QFETCH(QString, entry);
        QStringList onTheSpotEvents;
        QList<QImage> onTheSpot;
        {
            Program p(Ahead::Off);
            p.registry.show(entry);
            onTheSpotEvents = p.events;
            onTheSpot = seen(p.registry);
        }
        Program p(Ahead::On);
        QVERIFY(p.waitForWhatComesNext());
        std::map<QString, toolkit::LiveWindow*> ready;
        for (const QString& name : app::windowsShownWith(entry)) {
            QVERIFY2(p.registry.readyWindows().contains(name), qPrintable(name));
            ready[name] = p.registry.windowBuiltAhead(name);
        }
        p.registry.show(entry);
        for (const auto& [name, window] : ready)
            QCOMPARE(p.registry.liveWindow(name), window);
        QCOMPARE(p.events, onTheSpotEvents);
        const QList<QImage> shown = seen(p.registry);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.size(), onTheSpot.size());
        for (qsizetype i = 0; i < shown.size(); ++i)
            QVERIFY2(shown[i] == onTheSpot[i], qPrintable(QStringLiteral("window %1").arg(i)));
    }

    // Built ahead, a window is hidden, runs no handler and says nothing to a screen reader; the
    // application's accessible children are the windows shown. While no screen reader listens,
    // the windows get their native windows ahead; once one listens they have none, whether it
    // came before them or once they were built.
    void windowsBuiltAheadAreOutOfSight_data() {
        QTest::addColumn<bool>("readerFirst");
        QTest::newRow("a screen reader from the start") << true;
        QTest::newRow("a screen reader once they are built") << false;
    }
    void windowsBuiltAheadAreOutOfSight() {
        QFETCH(bool, readerFirst);
        if (readerFirst)
            QAccessible::setActive(true);
        static WindowRegistry* registry = nullptr;
        static int toldOfReady = 0;
        toldOfReady = 0;
        const QAccessible::UpdateHandler before =
            QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
                auto* widget = qobject_cast<QWidget*>(event->object());
                auto* window =
                    widget ? qobject_cast<toolkit::LiveWindow*>(widget->window()) : nullptr;
                if (registry && window && registry->windowBuiltAhead(window->name()) == window)
                    ++toldOfReady;
            });
        {
            Program p(Ahead::On);
            registry = &p.registry;
            QVERIFY(p.waitForWhatComesNext());
            if (!readerFirst) {
                const toolkit::LiveWindow* study =
                    p.registry.windowBuiltAhead(QStringLiteral("exemple1p"));
                QVERIFY(study && study->windowHandle());
                QAccessible::setActive(true);
                toldOfReady = 0;
                QVERIFY(p.waitForWhatComesNext());
            }
            const QStringList ready = p.registry.readyWindows();
            QVERIFY(ready.size() >= 40);
            QCOMPARE(p.events, QStringList{});
            for (const QString& name : ready) {
                toolkit::LiveWindow* window = p.registry.windowBuiltAhead(name);
                QVERIFY2(!window->isVisible(), qPrintable(name));
                QVERIFY2(!window->windowHandle(), qPrintable(name));
                QVERIFY2(!p.registry.isOpen(name), qPrintable(name));
            }
            QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
            QVERIFY(application);
            QList<QObject*> children;
            for (int i = 0; i < application->childCount(); ++i)
                children << application->child(i)->object();
            QCOMPARE(children, QList<QObject*>{p.registry.liveWindow(kMenu)});
            QCOMPARE(toldOfReady, 0);
            registry = nullptr;
        }
        QAccessible::installUpdateHandler(before);
        QAccessible::setActive(false);
    }

    // What is built ahead follows the pupil: from a study, its CONTINUER's pair and the study
    // again (REFAIRE) first; from the menu alone, every window it can open.
    void whatIsBuiltAheadFollowsThePupil_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("first");
        QTest::newRow("the menu alone") << QString() << QStringList{"intro"};
        QTest::newRow("a study") << "exemple1p"
                                 << QStringList{"exemple1sch", "figure1sch", "exemple1p"};
        QTest::newRow("a diagram") << "figure3sch" << QStringList{"exemple3", "figure3"};
        QTest::newRow("a proof") << "figure2" << QStringList{"exemple2s", "figure2s"};
        QTest::newRow("a wrap-up page") << "exemple6s" << QStringList{"intro"};
    }
    void whatIsBuiltAheadFollowsThePupil() {
        QFETCH(QString, shown);
        QFETCH(QStringList, first);
        Program p(Ahead::On);
        if (!shown.isEmpty())
            p.registry.show(shown);
        const QStringList next = app::windowsLikelyNext(p.registry);
        QCOMPARE(next.mid(0, first.size()), first);
        // Every other window the menu can open comes after them, once.
        for (const QString& name : p.registry.formNames())
            if (name != kMenu && (!p.registry.isOpen(name) || first.contains(name)))
                QCOMPARE(next.count(name), 1);
        for (const QString& name : next)
            QVERIFY2(!p.registry.isOpen(name) || first.contains(name), qPrintable(name));
    }

    // At most as many as the limit; a window built for another scale is built again when shown.
    void windowsBuiltAheadAreBoundedAndNeverStale() {
        WindowRegistry registry;
        program::registerAllForms(registry);
        registry.setForesight(app::windowsLikelyNext, 3);
        registry.show(kMenu);
        QVERIFY(QTest::qWaitFor([&] { return !registry.buildingAhead(); }, 20000));
        QCOMPARE(registry.readyWindows(), (QStringList{"exemple1p", "exemple1sch", "intro"}));
        const QPointer<toolkit::LiveWindow> builtAtOne =
            registry.windowBuiltAhead(QStringLiteral("exemple1p"));
        QVERIFY(builtAtOne);
        toolkit::setScaleFactor(2);
        registry.show(QStringLiteral("exemple1p"));
        toolkit::LiveWindow* shown = registry.liveWindow(QStringLiteral("exemple1p"));
        QVERIFY(!builtAtOne);
        const toolkit::LiveWindow atTwo(shown->layout(), nullptr);
        for (const toolkit::ControlLayout& control : shown->layout().controls)
            QCOMPARE(shown->control(control.name, control.index)->geometry(),
                     atTwo.control(control.name, control.index)->geometry());
        registry.unload(QStringLiteral("exemple1p"));
        toolkit::setScaleFactor(1);
    }
};

QTEST_MAIN(TestReadyWindows)
#include "tst_readywindows.moc"
