// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded storms of pupil events over the whole program, with the program's soundness checked
// after every single event.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <functional>

#include "app/chain.h"
#include "record/recorder.h"
#include "tests/robustness/pupil.h"
#include "tests/support/session.h"
#include "toolkit/layout.h"
#include "toolkit/units.h"

using robustness::kMenu;
using robustness::Pupil;
using robustness::Session;

namespace {

constexpr int kEventsPerSeed = 10000;
constexpr int kRemembered = 40;

// By hand, PASAPAS_STORM_EVENTS=n and PASAPAS_STORM_SEEDS=first-last run longer or other storms;
// the suite keeps its bounded run. PASAPAS_STORM_DIALOGS names the dialogs a seed must reach.
int eventsPerSeed() {
    const int asked = qEnvironmentVariableIntValue("PASAPAS_STORM_EVENTS");
    return asked > 0 ? asked : kEventsPerSeed;
}

std::pair<quint32, quint32> seeds() {
    const QStringList asked = qEnvironmentVariable("PASAPAS_STORM_SEEDS").split(u'-');
    if (asked.size() == 2 && asked[0].toUInt() > 0 && asked[1].toUInt() >= asked[0].toUInt())
        return {asked[0].toUInt(), asked[1].toUInt()};
    return {1, 4};
}

QString report(quint32 seed, int event, const std::deque<QString>& recent, const QStringList& trace,
               const QStringList& faults) {
    QString text = QStringLiteral("seed %1, event %2:\n  ").arg(seed).arg(event);
    text += faults.join(QStringLiteral("\n  "));
    text += QStringLiteral("\nlast events:");
    for (const QString& e : recent)
        text += QStringLiteral("\n  ") + e;
    text += QStringLiteral("\nhandlers of the last event: ") + trace.join(QStringLiteral(", "));
    return text;
}

// The dialogs that hold the program, each in its own modal loop.
int modalDialogs() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            ++count;
    return count;
}

// Calls back when a dialog opens its modal loop, so that the storm goes on in it.
class DialogWatch : public QObject {
public:
    explicit DialogWatch(std::function<void()> opened) : m_opened(std::move(opened)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->isModal())
                m_opened();
            // A right press on a scroll bar opens Qt's own context menu in a loop of its own,
            // where no storm event comes: it is closed at once, as a pupil would leave it.
            if (widget->windowType() == Qt::Popup && qobject_cast<QMenu*>(widget) &&
                qobject_cast<QScrollBar*>(widget->parentWidget()))
                QTimer::singleShot(0, widget, &QWidget::close);
        }
        return false;
    }

private:
    std::function<void()> m_opened;
};

}  // namespace

class TestStorm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { toolkit::setScaleFactor(1); }

    void everyEventLeavesTheProgramSound_data() {
        QTest::addColumn<quint32>("seed");
        const auto [first, last] = seeds();
        for (quint32 seed = first; seed <= last; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void everyEventLeavesTheProgramSound() {
        QFETCH(quint32, seed);
        Session session;
        // A selected text dragged out of its box is a drag of the desktop's, which on Wayland the
        // compositor holds until the real button is let go; the storm's events never reach it.
        // On a desktop the storm leaves such drags out.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QApplication::setStartDragDistance(1 << 20);
        // The record's PDFs go to a folder of the storm's own, in the runtime folder.
        QDir documents(qEnvironmentVariable("XDG_RUNTIME_DIR"));
        const QString folder = QStringLiteral("storm-documents-%1").arg(seed);
        QVERIFY(documents.mkpath(folder) && documents.cd(folder));
        auto removeDocuments = qScopeGuard([&documents] { documents.removeRecursively(); });
        record::Recorder::instance().setDocumentsFolder(documents.absolutePath());
        Pupil pupil(session, seed, documents.absolutePath());
        // Printers come and go at the pupil's will, so that the print dialog and the message that
        // there is none both come.
        record::Recorder::instance().setPrinterCheck([&pupil] { return pupil.printerInstalled(); });
        auto realPrinters = qScopeGuard([] { record::Recorder::instance().setPrinterCheck({}); });
        std::deque<QString> recent;
        session.registry().show(kMenu);
        session.settle();
        QVERIFY(session.check().isEmpty());

        const int events = eventsPerSeed();
        // By hand, PASAPAS_STORM_TRACE=1 writes every event as it is done: a storm that crashes
        // says nothing of its last events otherwise.
        const bool traced = qEnvironmentVariableIntValue("PASAPAS_STORM_TRACE") == 1;
        int done = 0;
        int restarts = 0;
        QSet<QString> opened;
        QSet<QString> dialogs;
        QString failure;
        QEventLoop storm;
        bool over = false;
        const auto end = [&](const QString& why) {
            over = true;
            if (failure.isEmpty())
                failure = why;
            // The dialogs' own loops give way, then the storm's.
            while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
            storm.quit();
        };
        // One event per turn of the event loop. An event that opens a dialog runs the dialog's
        // modal loop, and the storm goes on inside it: an event may run only in the loop of the
        // newest dialog, never in the processing of another event.
        int running = 0;
        bool armed = false;
        std::function<void()> next;
        const auto arm = [&] {
            if (!armed && !over) {
                armed = true;
                QTimer::singleShot(0, &storm, next);
            }
        };
        DialogWatch watch(arm);
        next = [&] {
            armed = false;
            if (over || running > modalDialogs())
                return;
            if (done >= events)
                return end({});
            ++running;
            auto again = qScopeGuard([&] {
                --running;
                arm();
            });
            const int i = done++;
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialogs.insert(QString::fromLatin1(dialog->metaObject()->className()));
            recent.push_back(pupil.act());
            if (traced)
                std::fprintf(stderr, "%d %s\n", i, qPrintable(recent.back()));
            if (recent.size() > kRemembered)
                recent.pop_front();
            if (over)
                return;
            session.settle();
            const QStringList faults = session.check() + pupil.takeFaults();
            const QStringList trace = session.takeTrace();
            for (const QString& handler : trace)
                if (handler.startsWith(QLatin1String("Load ")))
                    opened.insert(handler.mid(5));
            if (!faults.isEmpty())
                return end(report(seed, i, recent, trace, faults));
            if (session.registry().openWindows().isEmpty() && !pupil.isHolding() &&
                !QApplication::activeModalWidget()) {
                // The program ended; a new one starts where this one stopped.
                ++restarts;
                recent.push_back(QStringLiteral("-- the program starts again --"));
                session.registry().show(kMenu);
                session.settle();
                session.takeTrace();
                const QStringList restarted = session.check();
                if (!restarted.isEmpty())
                    return end(restarted.join(u'\n'));
            }
        };
        arm();
        storm.exec();
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
        qInfo(
            "seed %u: %d events over %d windows and the dialogs %s, %lld drawing operations and "
            "%lld paint calls checked, %d ends",
            seed, events, int(opened.size()),
            qPrintable(QStringList(dialogs.begin(), dialogs.end()).join(u' ')),
            session.draws().operations(), session.draws().paintCalls(), restarts);
        // The seeds the suite names must reach these dialogs, the record's name dialog among them.
        const QStringList wanted =
            qEnvironmentVariable("PASAPAS_STORM_DIALOGS").split(u' ', Qt::SkipEmptyParts);
        for (const QString& dialog : wanted)
            QVERIFY2(events < kEventsPerSeed || dialogs.contains(dialog),
                     qPrintable(dialog + " not reached; reached: " +
                                QStringList(dialogs.begin(), dialogs.end()).join(u' ')));
        // Otherwise the storm no longer reaches the whole program.
        QVERIFY2(events < kEventsPerSeed || opened.size() == toolkit::storedWindowNames().size(),
                 qPrintable(QStringList(opened.begin(), opened.end()).join(u' ')));
    }

    // Every box of the diagrams and of the proofs dragged across every other box: a match or a
    // drop brings the companion forward in the middle of the drag, which must go on until the
    // button is released.
    void aDragLastsUntilTheButtonIsReleased_data() {
        QTest::addColumn<QString>("companion");
        QTest::addColumn<QString>("window");
        for (const app::ExampleChain& chain : app::exampleChains())
            for (app::Activity activity : {app::Activity::Diagram, app::Activity::Writing}) {
                const QString window = chain[activity].window.toString();
                QTest::newRow(qPrintable(window)) << chain[activity].companion.toString() << window;
            }
    }
    void aDragLastsUntilTheButtonIsReleased() {
        QFETCH(QString, companion);
        QFETCH(QString, window);
        Session session;
        session.registry().show(kMenu);
        session.registry().show(companion);
        session.settle();
        toolkit::LiveWindow* live = session.registry().liveWindow(window);
        QVERIFY(live);
        QWindow* handle = live->windowHandle();
        const auto centre = [live](toolkit::TextBox* box) {
            return box->mapTo(live, box->rect().center());
        };
        const std::vector<toolkit::TextBox*> boxes = live->controlsOf<toolkit::TextBox>();
        int drags = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            toolkit::TextBox* source = boxes[i];
            if (!source->isVisible() || !source->isEnabled() || !source->isDraggable())
                continue;
            const QString name = toolkit::toString(source->id());
            QTest::mousePress(handle, Qt::LeftButton, {}, centre(source));
            QVERIFY2(live->isDragging(), qPrintable(name + " does not drag"));
            ++drags;
            for (toolkit::TextBox* over : boxes) {
                if (!over->isVisible())
                    continue;
                QTest::mouseMove(handle, centre(over));
                session.settle();
                QVERIFY2(live->isDragging(), qPrintable(name + " stopped dragging over " +
                                                        toolkit::toString(over->id())));
                const QStringList faults = session.check();
                QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
            }
            toolkit::TextBox* target = boxes[(i + 1) % boxes.size()];
            QTest::mouseRelease(handle, Qt::LeftButton, {}, centre(target));
            session.settle();
            QVERIFY(!live->isDragging());
            const QStringList faults = session.check();
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
            QVERIFY(session.registry().isOpen(window));
        }
        QVERIFY(drags > 0);
    }

    // With the main menu closed, the chain's handlers unload the last window and show the next
    // one: the program must go on, and end only when the chain leaves nothing open.
    void theChainEndsTheProgramOnlyWhenNothingIsLeft_data() {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("left");
        const auto row = [](const char* name, const char* opened, const char* window,
                            const char* button, QStringList left) {
            QTest::newRow(name) << QString::fromLatin1(opened) << QString::fromLatin1(window)
                                << QString::fromLatin1(button) << left;
        };
        row("REFAIRE of a study", "exemple1p", "exemple1p", "Command2", {"exemple1p"});
        row("REFAIRE of study 5", "exemple5p", "exemple5p", "Command2", {"exemple5p"});
        row("CONTINUER of a study", "exemple3p", "exemple3p", "Command1",
            {"exemple3sch", "figure3sch"});
        row("CONTINUER of diagram 2", "figure2sch", "exemple2sch", "Command1",
            {"exemple2", "figure2"});
        row("CONTINUER of diagram 6", "figure6sch", "exemple6sch", "Command1",
            {"exemple6", "figure6"});
        row("CONTINUER of a proof", "figure4", "exemple4", "Command1", {"exemple4s", "figure4s"});
        row("CONTINUER of wrap-up 2", "exemple2s", "figure2s", "Command1", {});
        row("CONTINUER of wrap-up 3", "exemple3s", "figure3s", "Command1", {});
        row("CONTINUER of the introduction", "intro", "intro", "Command1", {});
    }
    void theChainEndsTheProgramOnlyWhenNothingIsLeft() {
        QFETCH(QString, opened);
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(QStringList, left);
        Session session;
        session.registry().show(kMenu);
        session.registry().show(opened);
        session.registry().unload(kMenu);
        session.settle();
        QCOMPARE(session.ends(), 0);
        toolkit::LiveWindow* live = session.registry().liveWindow(window);
        QVERIFY(live);
        // Hidden buttons too: CONTINUER appears only once an activity is done.
        live->button(button)->click();
        session.settle();
        QCOMPARE(session.registry().openWindows(), left);
        QCOMPARE(session.ends(), left.isEmpty() ? 1 : 0);
        QCOMPARE(session.check(), QStringList{});
    }
};

QTEST_MAIN(TestStorm)
#include "tst_storm.moc"
