// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

#include "app/windowregistry.h"
#include "program/program.h"
#include "toolkit/units.h"

using app::WindowEvent;
using app::WindowRegistry;

namespace {

// Drives the program's window registry through Qt Test. A test builds its own registry, shows,
// closes or unloads windows by name, then compares the recorded Load, Activate and Unload lines,
// the list of open windows or the state of the live widgets. The recorded lines pile up until a
// test takes them, so a test interested in one step empties the list just before it. The scale
// factor is shared by the whole process and is put back to 1 before each test. The pixel figures
// expected here rest on a 1024 x 768 screen, and many checks first wait for the platform to expose
// or activate a window.
const QString kMenu = QString::fromUtf8("sommairedémo");

// The whole program's windows, with every Load, Activate and Unload written down.
struct Program {
    WindowRegistry registry;
    QStringList events;
    int lastWindowSignals = 0;

    Program() {
        program::registerAllForms(registry);
        // The trace keeps a pointer to this Program. The registry member is a QObject and cannot
        // be copied, so neither can the Program, and the pointer stays right for as long as the
        // object lives.
        registry.setTrace([this](WindowEvent e, const QString& name) {
            // One line is the event's name, a space and the window's name, for example "Load
            // exemple1p". The tests compare these texts whole.
            events << app::toString(e) + ' ' + name;
        });
        QObject::connect(&registry, &WindowRegistry::lastWindowUnloaded,
                         [this] { ++lastWindowSignals; });
    }
    // Hands over the lines gathered so far and leaves an empty list behind, so the next comparison
    // sees only what happened since this call.
    QStringList take() { return std::exchange(events, {}); }
};

// A form whose field counts its Loads, to show that fields outlive the live window.
class CountingForm : public app::Form {
public:
    // The name given here is the one the registry shows the form by, and it brings that window's
    // stored layout, with its button Command2.
    CountingForm() : Form(QStringLiteral("exemple1p")) {}
    int loads = 0;
    void onLoad() override { ++loads; }
};

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// supplies the rows for the slot of the same name, which then runs once per row.
class TestWindowModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row, so a scale left behind by a test that stopped
    // halfway cannot alter the pixel sizes expected by the next one.
    void init() { toolkit::setScaleFactor(1); }

    void startUpOpensOnlyTheMainMenu() {
        Program p;
        p.registry.show(kMenu);
        // The parentheses around the braced list are needed: without them the macro would take the
        // comma inside the braces as the start of another argument.
        QCOMPARE(p.take(), (QStringList{"Load " + kMenu, "Activate " + kMenu}));
        QCOMPARE(p.registry.openWindows(), QStringList{kMenu});
        toolkit::LiveWindow* menu = p.registry.liveWindow(kMenu);
        QCOMPARE(menu->windowTitle(), QStringLiteral("SOMMAIRE"));
        // The menu covers the screen and its picture is stretched over all of its client area,
        // under the menu bar.
        QCOMPARE(toolkit::screenWidthTwips(), 1024 * 15);
        QWidget* picture = menu->control(QStringLiteral("Image1"));
        QVERIFY(menu->isMaximized());
        // Sizes are measured only once the platform has exposed the window, because the maximised
        // size may arrive after show returns.
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // Only the menu bar's height is taken off the 768 pixels, and nothing is taken off the
        // width.
        QCOMPARE(menu->clientArea()->size(), QSize(1024, 768 - menu->menuBar()->height()));
        QCOMPARE(picture->geometry(), menu->clientArea()->rect());
    }

    void theMenuBarStandsAsStored() {
        Program p;
        p.registry.show(kMenu);
        QMenuBar* bar = p.registry.liveWindow(kMenu)->menuBar();
        QVERIFY(bar);
        QStringList top;
        for (QAction* a : bar->actions())
            top << a->text();
        QCOMPARE(top,
                 (QStringList{"INTRODUCTION", "EXEMPLE 1", "EXEMPLE 2", "EXEMPLE 3", "EXEMPLE 4",
                              "EXEMPLE 5", "EXEMPLE 6", "EXEMPLE 7", "INFORMATIONS"}));
        // INTRODUCTION stands at position 0, so position n is the title EXEMPLE n. The first and
        // last titles are left out of this check.
        for (int n = 1; n <= 7; ++n) {
            QMenu* sub = bar->actions().at(n)->menu();
            QVERIFY(sub);
            QStringList entries;
            for (QAction* a : sub->actions())
                entries << a->text();
            // The stored texts are kept letter for letter: titles 1 and 7 have "Etude" in the
            // singular, titles 2 to 6 have "Etudes".
            QCOMPARE(entries,
                     (QStringList{n == 1 || n == 7 ? "Etude de figures" : "Etudes de figures",
                                  "Schéma de la démonstration", "Rédaction de la démonstration",
                                  "Mise au point"}));
        }
    }

    // Each row pairs an entry's object name with the windows it must open besides the menu.
    // Entries leading to a pair list two names, since showing the companion also opens its
    // activity window.
    void menuEntriesShowTheirWindow_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("open");
        QTest::newRow("introduction") << "menuintroduction" << QStringList{"intro"};
        QTest::newRow("about") << "menuinformation" << QStringList{"Apropos"};
        QTest::newRow("study 1") << QString::fromUtf8("menuétude1") << QStringList{"exemple1p"};
        QTest::newRow("diagram 3")
            << QString::fromUtf8("menuschéma3") << QStringList{"exemple3sch", "figure3sch"};
        QTest::newRow("writing 5")
            << QString::fromUtf8("menurédac5") << QStringList{"exemple5", "figure5"};
        QTest::newRow("wrap-up 2") << "menumiseaupoint2" << QStringList{"exemple2s", "figure2s"};
    }
    void menuEntriesShowTheirWindow() {
        QFETCH(QString, entry);
        QFETCH(QStringList, open);
        Program p;
        p.registry.show(kMenu);
        QAction* action = p.registry.liveWindow(kMenu)->menuBar()->findChild<QAction*>(
            entry, Qt::FindChildrenRecursively);
        // findChild follows only the tree of parents and children, while a menu can list an action
        // that another object owns. The fallback therefore walks each menu's own list of actions
        // and compares object names.
        if (!action) {
            for (QMenu* m : p.registry.liveWindow(kMenu)->menuBar()->findChildren<QMenu*>())
                for (QAction* a : m->actions())
                    if (a->objectName() == entry)
                        action = a;
        }
        QVERIFY2(action, qPrintable(entry));
        // Triggering the action emits the same signal as a click, without having to open the menu
        // on screen.
        action->trigger();
        // The open windows are expected in name order, not in order of opening: the menu is opened
        // before "intro", yet the list must read intro, then sommairedémo. Hence the sort.
        QStringList expected = open << kMenu;
        expected.sort();
        QCOMPARE(p.registry.openWindows(), expected);
    }

    // A companion's Load shows its activity window, nested, before the companion appears.
    void aPairOpensInOrder() {
        Program p;
        p.registry.show(kMenu);
        // Drops the menu's own Load and Activate, so the comparison below begins with the
        // companion.
        p.take();
        p.registry.show(QStringLiteral("figure1sch"));
        // The companion's Load line comes first because it is recorded before the nested show
        // runs. Its Activate comes last, which leaves the companion, and not the activity window,
        // as the active one.
        QCOMPARE(p.take(), (QStringList{"Load figure1sch", "Load exemple1sch",
                                        "Activate exemple1sch", "Activate figure1sch"}));
        QCOMPARE(p.registry.activeWindow(), QStringLiteral("figure1sch"));
        toolkit::LiveWindow* companion = p.registry.liveWindow(QStringLiteral("figure1sch"));
        // This is the stored place on the screen in twips: 4800 / 15 = 320 and 300 / 15 = 20
        // pixels. The widget's geometry compared further down is relative to the client area,
        // where the height becomes 20 - 19 = 1.
        QCOMPARE(companion->geometryTwips().topLeft(), QPointF(4800, 300));
        QVERIFY(companion->isVisible());
        QVERIFY(companion->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(QTest::qWaitForWindowExposed(companion));
        // A panel of the activity window's client area, 1 px below its top: under the 19 px
        // title bar of the 800 x 600 screen, the screen position (320, 20) it always had.
        QCOMPARE(companion->parentWidget(),
                 p.registry.liveWindow(QStringLiteral("exemple1sch"))->clientArea());
        QCOMPARE(companion->geometry(), QRect(320, 1, 309, 161));
        // The platform's late reports of our own Show run no second Activate.
        QTest::qWait(50);
        QCOMPARE(p.take(), QStringList{});
    }

    // The wrap-up page's Activate shows its companion, whose Load shows the page again: that only
    // brings it forward.
    void theWrapUpPairDoesNotRecurse() {
        Program p;
        p.registry.show(QStringLiteral("exemple2s"));
        // If the nested show activated the page again, a second "Activate exemple2s" would stand
        // between the companion's two lines, and that Activate would in turn show the companion
        // once more.
        QCOMPARE(p.take(), (QStringList{"Load exemple2s", "Activate exemple2s", "Load figure2s",
                                        "Activate figure2s"}));
        // 5200 twips is no whole number of pixels (346.67), so the stored value itself must be
        // kept: one rebuilt from whole pixels would read 5190 or 5205.
        QCOMPARE(p.registry.liveWindow(QStringLiteral("figure2s"))->geometryTwips().topLeft(),
                 QPointF(5200, 300));
    }

    void showingAnOpenWindowOnlyBringsItForward() {
        Program p;
        p.registry.show(kMenu);
        p.registry.show(QStringLiteral("figure2"));
        // The pointer is kept to prove identity: after the second show the registry must still
        // hold this very widget, not a new one of the same name.
        toolkit::LiveWindow* activity = p.registry.liveWindow(QStringLiteral("exemple2"));
        p.take();
        p.registry.show(QStringLiteral("figure2"));
        QCOMPARE(p.take(), QStringList{});
        QCOMPARE(p.registry.liveWindow(QStringLiteral("exemple2")), activity);
        // The pupil clicks back into the activity window: it becomes active once.
        p.registry.pupilPressedIn(QStringLiteral("exemple2"));
        // The second press falls in a window that is already active, so it must add no line to the
        // trace.
        p.registry.pupilPressedIn(QStringLiteral("exemple2"));
        QCOMPARE(p.take(), QStringList{"Activate exemple2"});
        // The menu entry again only brings the companion forward, and activates it.
        p.registry.show(QStringLiteral("figure2"));
        QCOMPARE(p.take(), QStringList{"Activate figure2"});
    }

    void aPlatformSwitchActivatesOnce() {
        Program p;
        p.registry.show(kMenu);
        p.registry.show(QStringLiteral("exemple5p"));
        // Lets the platform's late reports of the two shows arrive, so that the next line can
        // discard them with the rest.
        QTest::qWait(50);
        p.take();
        toolkit::LiveWindow* menu = p.registry.liveWindow(kMenu);
        // This goes through the platform and not through the registry's show, so the Activate
        // expected below can only come from the platform's report that the window has become
        // active.
        menu->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(menu));
        // The extra wait gives a duplicate report time to arrive. A second Activate would then
        // show up in the comparison instead of slipping into the next one.
        QTest::qWait(20);
        QCOMPARE(p.take(), QStringList{"Activate " + kMenu});
        toolkit::LiveWindow* study = p.registry.liveWindow(QStringLiteral("exemple5p"));
        study->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(study));
        QTest::qWait(20);
        // The way back is checked too: the window left earlier must be activated again, and once
        // only.
        QCOMPARE(p.take(), QStringList{"Activate exemple5p"});
    }

    void closingTheActivityWindowClosesItsCompanion() {
        Program p;
        p.registry.show(kMenu);
        p.registry.show(QStringLiteral("figure1sch"));
        p.take();
        p.registry.liveWindow(QStringLiteral("exemple1sch"))->close();
        // The activity window is unloaded first and its companion after it, as a result of one
        // close.
        QCOMPARE(p.take(), (QStringList{"Unload exemple1sch", "Unload figure1sch"}));
        QCOMPARE(p.registry.openWindows(), QStringList{kMenu});
        // A companion has no close box: closing it from outside does nothing.
        p.registry.show(QStringLiteral("figure1"));
        p.registry.liveWindow(QStringLiteral("figure1"))->close();
        // The window's own close call is refused, so the registry must still count it as open.
        QVERIFY(p.registry.isOpen(QStringLiteral("figure1")));
        // Nor has the introduction.
        p.registry.show(QStringLiteral("intro"));
        p.registry.liveWindow(QStringLiteral("intro"))->close();
        QVERIFY(p.registry.isOpen(QStringLiteral("intro")));
    }

    void unloadingAClosedWindowDoesNothing() {
        Program p;
        p.registry.unload(QStringLiteral("figure3"));
        QCOMPARE(p.take(), QStringList{});
        // No window is open here, yet the signal must stay silent: it answers the unloading of a
        // last window, not the mere fact that none is open.
        QCOMPARE(p.lastWindowSignals, 0);
    }

    // Controls come back as stored; the form's fields keep their values.
    void aWindowShownAgainIsAsStoredWhileItsFieldsRemain() {
        // A bare registry is used instead of Program so that the name exemple1p belongs to the
        // counting form and not to the program's own.
        WindowRegistry registry;
        auto form = std::make_unique<CountingForm>();
        // The plain pointer is taken before ownership moves to the registry. It is still read
        // after the window has been unloaded, so the test relies on the registry keeping the form
        // itself.
        CountingForm* counting = form.get();
        registry.add(std::move(form));
        registry.show(QStringLiteral("exemple1p"));
        QPushButton* button =
            registry.liveWindow(QStringLiteral("exemple1p"))->button(QStringLiteral("Command2"));
        button->hide();
        button->setText(QStringLiteral("changed"));
        registry.unload(QStringLiteral("exemple1p"));
        QVERIFY(!registry.isOpen(QStringLiteral("exemple1p")));
        registry.show(QStringLiteral("exemple1p"));
        // The button is looked up again because the earlier pointer belongs to the live window
        // that was unloaded.
        button =
            registry.liveWindow(QStringLiteral("exemple1p"))->button(QStringLiteral("Command2"));
        // isHidden reports the button's own hidden state, which the hide call above had set.
        // Unlike isVisible, it does not depend on the window being on screen.
        QVERIFY(!button->isHidden());
        QCOMPARE(button->text(), QStringLiteral("REFAIRE"));
        // One Load for each of the two openings. A form created afresh for the second opening
        // would have counted only 1.
        QCOMPARE(counting->loads, 2);
    }

    void theProgramEndsWithItsLastWindow() {
        Program p;
        p.registry.show(kMenu);
        p.registry.show(QStringLiteral("exemple1p"));
        p.registry.liveWindow(kMenu)->close();
        // Closing the main menu does not end the program while another window remains, so no
        // signal is due yet.
        QCOMPARE(p.registry.openWindows(), QStringList{"exemple1p"});
        QCOMPARE(p.lastWindowSignals, 0);
        p.registry.liveWindow(QStringLiteral("exemple1p"))->close();
        QCOMPARE(p.registry.openWindows(), QStringList{});
        QCOMPARE(p.lastWindowSignals, 1);
    }

    // The companion is a panel of its activity window, drawn above everything in it, the
    // outline of a dragged box included; showing it takes no keyboard focus.
    void theCompanionPanelStaysOnTop() {
        Program p;
        p.registry.show(QStringLiteral("figure1"));
        toolkit::LiveWindow* activity = p.registry.liveWindow(QStringLiteral("exemple1"));
        toolkit::LiveWindow* companion = p.registry.liveWindow(QStringLiteral("figure1"));
        QVERIFY(QTest::qWaitForWindowExposed(activity));
        // As a panel, the companion is a child widget of the activity window. That is why its
        // place among its siblings decides what is drawn over it.
        QVERIFY(companion->isPanel());
        QWidget* focus = QApplication::focusWidget();
        // Having no focused widget at all is accepted; otherwise the focus must not lie inside the
        // companion.
        QVERIFY(!focus || !companion->isAncestorOf(focus));
        toolkit::TextBox* source = activity->textBox(QStringLiteral("Text5"), 9);
        // The press is sent to the native window, so the centre of the box is first converted to
        // the activity window's coordinates. Qt then finds the widget under the point, as it does
        // for a real mouse.
        const QPoint grip = source->mapTo(activity, source->rect().center());
        QTest::mousePress(activity->windowHandle(), Qt::LeftButton, {}, grip);
        QTest::mouseMove(activity->windowHandle(), grip + QPoint(4, 3));
        // Qt draws sibling widgets in the order of this list, later ones on top. It is a reference
        // to the live list, so it also reflects changes made after this line.
        const QObjectList& stack = activity->clientArea()->children();
        QWidget* outline =
            activity->clientArea()->findChild<QWidget*>(QStringLiteral("dragOutline"));
        QVERIFY(outline);
        // With the outline at position 12, say, the companion must stand at 13 or beyond to be
        // drawn over it.
        QVERIFY(stack.indexOf(companion) > stack.indexOf(outline));
        // Ends the drag that the press began, so the windows are not destroyed in the middle of
        // it.
        activity->cancelDrag();
    }

    // The pupil minimised the activity window; its menu entry brings the pair back.
    void showRestoresAMinimisedWindow() {
        Program p;
        p.registry.show(kMenu);
        p.registry.show(QStringLiteral("figure1sch"));
        toolkit::LiveWindow* activity = p.registry.liveWindow(QStringLiteral("exemple1sch"));
        QVERIFY(QTest::qWaitForWindowExposed(activity));
        activity->showMinimized();
        // The platform may apply a change of window state later, so the state is polled instead of
        // read once.
        QTRY_VERIFY(activity->isMinimized());
        // The companion's name is shown, not the activity window's: bringing the panel back has to
        // restore the window that holds it.
        p.registry.show(QStringLiteral("figure1sch"));
        QTRY_VERIFY(!activity->isMinimized());
        // Leaving the minimised state is not enough; the window must return to full size and not
        // to its normal size.
        QVERIFY(activity->isMaximized());
        QVERIFY(p.registry.liveWindow(QStringLiteral("figure1sch"))->isVisible());
    }

    // A window stored as not movable comes back maximised when something restores it; one
    // stored without a maximise box does not stay maximised; a movable one is left alone.
    void windowsKeepTheirStoredManners_data() {
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("restore");  // restored, else maximised, by the desktop
        QTest::addColumn<bool>("maximized");
        // The window shown and the window examined differ here: the companion is only a panel, so
        // the desktop can act only on the activity window around it.
        QTest::newRow("diagram, fixed") << "figure1sch"
                                        << "exemple1sch" << true << true;
        QTest::newRow("wrap-up page, fixed") << "exemple3s"
                                             << "exemple3s" << true << true;
        QTest::newRow("study, movable") << "exemple1p"
                                        << "exemple1p" << true << false;
        QTest::newRow("about box") << "Apropos"
                                   << "Apropos" << false << false;
    }
    void windowsKeepTheirStoredManners() {
        QFETCH(QString, show);
        QFETCH(QString, window);
        QFETCH(bool, restore);
        QFETCH(bool, maximized);
        Program p;
        p.registry.show(show);
        toolkit::LiveWindow* live = p.registry.liveWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(live));
        // Used only by the row that maximises: once the maximised state has been undone, the
        // window must be back at exactly this size.
        const QSize before = live->size();
        if (restore)
            live->showNormal();
        else
            live->showMaximized();
        // The window's own correction may follow the change through the event loop. This pause
        // lets it run first, so the poll below sees the settled state and not a passing one.
        QTest::qWait(20);
        QTRY_COMPARE(live->isMaximized(), maximized);
        if (!restore)
            QCOMPARE(live->size(), before);
        // Restored, a window keeps at least its stored size, its bottom line in sight.
        const QSize stored = toolkit::twipsToPixels(live->layout().geometry).size();
        QVERIFY2(live->width() >= stored.width() && live->height() >= stored.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(live->width()).arg(live->height())));
    }

    // Once the last activity window has closed, the keys reach the main menu at once.
    void theMainMenuTakesTheKeysWhenTheLastActivityCloses_data() {
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("window");
        QTest::newRow("study") << "exemple1p"
                               << "exemple1p";
        QTest::newRow("diagram and its figure") << "figure2sch"
                                                << "exemple2sch";
    }
    void theMainMenuTakesTheKeysWhenTheLastActivityCloses() {
        QFETCH(QString, show);
        QFETCH(QString, window);
        Program p;
        p.registry.show(kMenu);
        p.registry.show(show);
        toolkit::LiveWindow* live = p.registry.liveWindow(window);
        // Waits until the activity window really is active. Otherwise the menu might never have
        // lost the keys, and the last check would prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(live));
        live->close();
        QCOMPARE(p.registry.openWindows(), QStringList{kMenu});
        // The limit is half a second instead of the macro's default of five, because a slow
        // hand-over of the keys also counts as a failure.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), p.registry.liveWindow(kMenu), 500);
    }

    // Scaled, no entry of the menus is shortened: each one's ink is as wide as its whole text
    // written alone in the menu's font.
    void scaledMenusShowWholeEntries_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("2.5") << 2.5;
        QTest::newRow("3.6") << 3.6;
    }
    void scaledMenusShowWholeEntries() {
        QFETCH(double, scale);
        // The scale is set before the program is built, so that its windows and menus are created
        // at that scale.
        toolkit::setScaleFactor(scale);
        // A failed QVERIFY returns from the function at once; the guard puts the scale back on
        // that path too.
        auto restore = qScopeGuard([] { toolkit::setScaleFactor(1); });
        Program p;
        p.registry.show(kMenu);
        QMenuBar* bar = p.registry.liveWindow(kMenu)->menuBar();
        // Gives the distance from the leftmost to the rightmost dark pixel inside the band. Ink
        // from x = 12 to x = 80 gives 80 - 12 + 1 = 69.
        const auto inkWidth = [](const QImage& image, QRect band) {
            // The two edges start crossed over, so the first dark pixel sets both. In a wider band
            // without ink they stay crossed and the result is 0.
            int left = band.right(), right = band.left();
            const QRgb ground = image.pixel(band.left() + 1, band.center().y());
            // A pixel counts as ink when its grey is more than 96 below the ground's: on white
            // (255) that means below 159, which leaves out the faint fringes of smoothed letters.
            for (int y = band.top(); y <= band.bottom(); ++y)
                for (int x = band.left(); x <= band.right(); ++x)
                    if (qGray(image.pixel(x, y)) < qGray(ground) - 96) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            return right >= left ? right - left + 1 : 0;
        };
        for (QAction* title : bar->actions()) {
            QMenu* menu = title->menu();
            if (!menu)
                continue;
            // popup returns at once, whereas exec would block the test until the menu was closed.
            menu->popup(QPoint(0, 0));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            const QImage shown = menu->grab().toImage();
            for (QAction* entry : menu->actions()) {
                const QRect row = menu->actionGeometry(entry);
                // Twice the row's width and height, so the lone text has room even where the row
                // itself would cut it short.
                QImage alone(row.size() * 2, QImage::Format_RGB32);
                alone.fill(Qt::white);
                QPainter painter(&alone);
                painter.setFont(menu->font());
                painter.setPen(Qt::black);
                painter.drawText(QRect(QPoint(2, 0), alone.size()), Qt::AlignVCenter,
                                 entry->text());
                // Finishes the drawing before the image's pixels are read.
                painter.end();
                const int whole = inkWidth(alone, alone.rect().adjusted(1, 0, -1, -1));
                // Two pixels of difference are allowed for rounding: a text 200 pixels wide alone
                // passes at 198 in the menu.
                QVERIFY2(inkWidth(shown, row.adjusted(1, 1, -1, -1)) >= whole - 2,
                         qPrintable(entry->text()));
            }
            menu->hide();
        }
    }

    // The menu bar grows with the rest of the program.
    void theMenuBarScales() {
        // A plain menu bar made while the scale is still 1, as the measure for the scaled one.
        QMenuBar desktop;
        desktop.addAction(QStringLiteral("EXEMPLE 1"));
        toolkit::setScaleFactor(2);
        Program p;
        p.registry.show(kMenu);
        QMenuBar* bar = p.registry.liveWindow(kMenu)->menuBar();
        // The scale returns to 1 before the heights are read, so the bar must owe its size to the
        // scale at which it was made.
        toolkit::setScaleFactor(1);
        // If the plain bar asks for 20 pixels, the scaled one must ask for at least 32, although a
        // full doubling would give 40.
        QVERIFY2(bar->sizeHint().height() >= desktop.sizeHint().height() * 1.6,
                 qPrintable(QStringLiteral("%1 against %2")
                                .arg(bar->sizeHint().height())
                                .arg(desktop.sizeHint().height())));
        QMenu* sub = bar->actions().at(1)->menu();
        QCOMPARE(sub->font(), bar->font());
    }

    void windowsTakeTheirStoredLook_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("menu") << kMenu << "SOMMAIRE" << true << true;
        QTest::newRow("introduction") << "intro"
                                      << "INTRODUCTION" << true << false;
        QTest::newRow("about") << "Apropos"
                               << "A propos" << false << true;
        // Captions are stored texts and do not follow from window names: exemple6p is titled
        // EXERCICE 5.
        QTest::newRow("study 6") << "exemple6p"
                                 << "EXERCICE 5" << true << true;
        QTest::newRow("diagram 3") << "exemple3sch"
                                   << "EXEMPLE 3: schéma de la démonstration" << true << true;
        QTest::newRow("writing 5") << "exemple5"
                                   << "EXEMPLE 5: rédaction de la démonstration" << true << true;
        QTest::newRow("wrap-up 4") << "exemple4s"
                                   << "EXEMPLE 4 : fin" << true << true;
    }
    void windowsTakeTheirStoredLook() {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(bool, maximized);
        QFETCH(bool, closeBox);
        Program p;
        p.registry.show(window);
        toolkit::LiveWindow* live = p.registry.liveWindow(window);
        QCOMPARE(live->windowTitle(), caption);
        QCOMPARE(live->isMaximized(), maximized);
        QCOMPARE(bool(live->windowFlags() & Qt::WindowCloseButtonHint), closeBox);
        // The caption also serves as the window's accessible name, which is what screen readers
        // announce.
        QCOMPARE(live->accessibleName(), caption);
    }
};

// Creates the QApplication that widgets require. The .moc file is included afterwards because the
// class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestWindowModel)
#include "tst_windowmodel.moc"
