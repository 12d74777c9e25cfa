// SPDX-License-Identifier: GPL-3.0-or-later
// The companion figure windows as windows: their look and place, the steps of their Load, the
// press-and-release protocol, what survives Unload, and the CONTINUER of the wrap-up figures.
#include <QTest>

#include "figureprobe.h"
#include "toolkit/units.h"

using namespace figuretest;

namespace {

// Takes its argument by value because replace() edits in place: "figure1s" becomes "exemple1s",
// suffix kept.
QString activityOf(QString companion) {
    return companion.replace(QStringLiteral("figure"), QStringLiteral("exemple"));
}

// The texts are written out as the windows print them. The default branch serves figures 5 and 6,
// and a number outside 1 to 6 would get their text too.
QString hintOf(int figure) {
    switch (figure) {
        case 1:
        case 4:
            return QStringLiteral("On peut déplacer les points A, B ou C avec la souris");
        case 2:
            return QStringLiteral("On peut déplacer les points A, B, C ou E avec la souris");
        case 3:
            return QStringLiteral("On peut déplacer les points A, B, C ou D avec la souris");
        default:
            return QStringLiteral("On peut déplacer les points A, I ou J avec la souris");
    }
}

// Ops recorded on a window's surface so far.
std::size_t opCount(const Program& program, const QString& name) {
    // A window without a surface counts as 0 operations, so the count can be taken without first
    // asking whether it is open.
    const canvas::Canvas* surface = program.surface(name);
    return surface ? surface->recorded().size() : 0;
}

// Looks at the operations recorded from the given index on, so a count taken earlier with opCount
// marks the start. If nothing was added since, the answer is false. The window must have a
// surface.
bool clearedSince(const Program& program, const QString& name, std::size_t from) {
    const auto& ops = program.surface(name)->recorded();
    for (std::size_t i = from; i < ops.size(); ++i)
        if (ops[i].kind == canvas::DrawOp::Kind::Cls)
            return true;
    return false;
}

}  // namespace

// Each test builds its own Program inside the slot, so window state such as moved points or a
// grabbed point does not pass from row to row.
class TestFigureWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void look_data();
    void look();
    void loadSteps_data();
    void loadSteps();
    void pressAndRelease_data();
    void pressAndRelease();
    void grabbedPointAcrossUnload_data();
    void grabbedPointAcrossUnload();
    void continuer_data();
    void continuer();
};

// Sizes are in twips, 15 to a design pixel: the common 4632 by 2412 is 308.8 by 160.8 pixels, and
// the test rounds it through the toolkit's own conversion.
void TestFigureWindows::look_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");    // client area, twips
    QTest::addColumn<int>("left");      // twips, as Load places it
    QTest::addColumn<QRect>("button");  // CONTINUER, twips; null when there is none
    // Two heights for the same button, matching the two heights of wrap-up windows: 6480 goes with
    // 6924 and leaves 72 twips below the button, 6360 goes with 6816 and leaves 84.
    const QRect low(3000, 6480, 1212, 372), high(3000, 6360, 1212, 372);
    const QSize wide(4632, 2412);
    QTest::newRow("figure1") << "figure1" << wide << 4800 << QRect();
    QTest::newRow("figure1sch") << "figure1sch" << wide << 4800 << QRect();
    QTest::newRow("figure1s") << "figure1s" << QSize(4236, 6924) << 5200 << low;
    QTest::newRow("figure2") << "figure2" << wide << 4800 << QRect();
    QTest::newRow("figure2sch") << "figure2sch" << wide << 4800 << QRect();
    QTest::newRow("figure2s") << "figure2s" << QSize(4296, 6816) << 5200 << high;
    QTest::newRow("figure3") << "figure3" << QSize(4488, 2412) << 5000 << QRect();
    QTest::newRow("figure3sch") << "figure3sch" << QSize(3984, 2412) << 5550 << QRect();
    QTest::newRow("figure3s") << "figure3s" << QSize(4296, 6816) << 5200 << high;
    QTest::newRow("figure4") << "figure4" << QSize(4500, 2304) << 5045 << QRect();
    QTest::newRow("figure4sch") << "figure4sch" << QSize(4428, 2412) << 5100 << QRect();
    QTest::newRow("figure4s") << "figure4s" << QSize(4296, 6816) << 5200 << high;
    QTest::newRow("figure5") << "figure5" << wide << 4800 << QRect();
    QTest::newRow("figure5sch") << "figure5sch" << wide << 4800 << QRect();
    QTest::newRow("figure5s") << "figure5s" << QSize(4788, 6924) << 4800 << low;
    QTest::newRow("figure6") << "figure6" << wide << 4800 << QRect();
    QTest::newRow("figure6sch") << "figure6sch" << wide << 4800 << QRect();
    QTest::newRow("figure6s") << "figure6s" << QSize(4788, 6924) << 5200 << low;
}

// Covers both ways a figure can stand. Opening figure1s, figure3s, figure4s or figure5s does not
// bring up its activity window, so those rows take the tool window branch and the others the panel
// branch.
void TestFigureWindows::look() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, left);
    QFETCH(QRect, button);

    Program program;
    QVERIFY(program.open(name));
    toolkit::LiveWindow* window = program.window(name);
    QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The design position stays at a top of 300 in both cases. The on-screen position, checked
    // further down, is what depends on the parent.
    QCOMPARE(window->geometryTwips().topLeft(), QPointF(left, 300));
    // With its activity window open it is a panel of that window's client area, where the top
    // of 300 twips (a screen position under a 19 px title bar) is 1 px below the top; alone, a
    // tool window at that screen position. Either way no task-bar entry.
    toolkit::LiveWindow* activity = program.window(activityOf(name));
    const double top = activity ? 300 - toolkit::kDesignTitleBarTwips : 300;
    // Position and size go through one conversion, so the expected rectangle is rounded in the
    // same way whether the figure is a panel or stands alone.
    const QRect placed = toolkit::twipsToPixels(QRectF(QPointF(left, top), QSizeF(size)));
    if (activity) {
        QVERIFY(window->isPanel());
        QCOMPARE(window->parentWidget(), activity->clientArea());
    } else {
        QCOMPARE(window->windowType(), Qt::Tool);
    }
    QCOMPARE(window->pos(), placed.topLeft());
    QCOMPARE(window->clientArea()->size(), placed.size());

    const canvas::Canvas* surface = program.surface(name);
    QVERIFY(surface);
    // The drawing surface fills the client area, so surface coordinates and client coordinates
    // agree, which the mouse positions in the other tests rely on.
    QCOMPARE(surface->size(), window->clientArea()->size());
    QCOMPARE(surface->setup().unit, toolkit::DrawingUnit::Pixel);
    QCOMPARE(surface->backColor(), QColor(Qt::black));
    QCOMPARE(surface->foreColor(), QColor(255, 255, 0));
    QCOMPARE(surface->fillColor(), QColor(255, 255, 0));

    toolkit::CommandButton* continuer = window->button(QStringLiteral("Command1"));
    // Works in both directions: a missing button fails in the wrap-up windows and an unexpected
    // one fails in the rest. After it, a null pointer means a row that has no button to examine.
    QCOMPARE(continuer != nullptr, !button.isNull());
    if (!continuer)
        return;
    QCOMPARE(continuer->text(), QStringLiteral("CONTINUER"));
    QCOMPARE(continuer->geometry(), toolkit::twipsToPixels(QRectF(button)));
    // It stands on the drawing, which covers the whole window.
    QCOMPARE(window->clientArea()->childAt(continuer->geometry().center()), continuer);
}

// An empty string and "no show" mean different things. Empty says the activity window was loaded
// while the figure had neither printed its hint nor taken its place; "no show" says the activity
// window was not loaded at all.
void TestFigureWindows::loadSteps_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("beforeShow");  // the steps done when the activity window loads

    const QString none = QStringLiteral("no show");
    QTest::newRow("figure1") << "figure1"
                             << "hint";
    QTest::newRow("figure1sch") << "figure1sch"
                                << "hint";
    QTest::newRow("figure1s") << "figure1s" << none;
    QTest::newRow("figure2") << "figure2"
                             << "hint";
    QTest::newRow("figure2sch") << "figure2sch"
                                << "hint";
    // The one wrap-up window that brings up its page before doing either step. figure6s, in the
    // last row, does so after both.
    QTest::newRow("figure2s") << "figure2s"
                              << "";
    QTest::newRow("figure3") << "figure3"
                             << "hint";
    QTest::newRow("figure3sch") << "figure3sch"
                                << "hint";
    QTest::newRow("figure3s") << "figure3s" << none;
    QTest::newRow("figure4") << "figure4"
                             << "";
    QTest::newRow("figure4sch") << "figure4sch"
                                << "";
    QTest::newRow("figure4s") << "figure4s" << none;
    QTest::newRow("figure5") << "figure5"
                             << "hint";
    QTest::newRow("figure5sch") << "figure5sch"
                                << "hint";
    QTest::newRow("figure5s") << "figure5s" << none;
    QTest::newRow("figure6") << "figure6"
                             << "hint";
    QTest::newRow("figure6sch") << "figure6sch"
                                << "hint";
    QTest::newRow("figure6s") << "figure6s"
                              << "hint placed";
}

// Catches the order of steps inside Load by looking at the half-loaded figure from the trace, at
// the moment its activity window loads. The finished window would look the same whichever step
// came first.
void TestFigureWindows::loadSteps() {
    QFETCH(QString, name);
    QFETCH(QString, beforeShow);

    Program program;
    const QString activity = activityOf(name);
    // This value stays if the trace below does not see the activity window load, which is what the
    // "no show" rows expect.
    QString seen = QStringLiteral("no show");
    program.registry.setTrace([&](app::WindowEvent event, const QString& window) {
        // Other events, and the Load of the figure itself, also reach the trace and must not
        // overwrite the result.
        if (event != app::WindowEvent::Load || window != activity)
            return;
        QStringList done;
        if (!Drawing(program.surface(name)).prints().isEmpty())
            done << QStringLiteral("hint");
        // 300 is the top that Load gives to each of these windows, so it serves as the sign that
        // the placing step has run.
        if (program.window(name)->geometryTwips().top() == 300)
            done << QStringLiteral("placed");
        seen = done.join(QLatin1Char(' '));
    });
    QVERIFY(program.open(name));
    // The trace holds references to local variables that are destroyed before the program is, so
    // it must be removed before the test ends.
    program.registry.setTrace({});
    QCOMPARE(seen, beforeShow);
    QCOMPARE(program.registry.isOpen(activity), beforeShow != QLatin1String("no show"));
    // Even where the activity window was shown during Load, the figure ends up as the active one.
    QCOMPARE(program.registry.activeWindow(), name);

    // The hint at the top left corner, then the figure over it with wide dots; nothing cleared.
    const std::vector<canvas::DrawOp>& ops = program.surface(name)->recorded();
    // Guards the two fixed indexes used below; a failed check leaves the test here.
    QVERIFY(ops.size() > 2);
    QCOMPARE(ops[0].kind, canvas::DrawOp::Kind::Print);
    // Character 6 is the digit after "figure", so "figure2sch" gives 2 and the hint of figure 2.
    QCOMPARE(ops[0].text, hintOf(name.mid(6, 1).toInt()));
    QCOMPARE(ops[0].from, QPointF(0, 0));
    QCOMPARE(ops[1].kind, canvas::DrawOp::Kind::PSet);
    QCOMPARE(ops[1].width, 4);
    // The drawing and the raw record have the same length when no operation was dropped, which
    // shows that the hint was not wiped before the figure was drawn.
    QCOMPARE(Drawing(program.surface(name)).ops().size(), ops.size());
}

// Rows with two moves use the first to set the scene and the second as the move under test.
// Expected positions are the release positions themselves: the gap between press and point is not
// carried over.
void TestFigureWindows::pressAndRelease_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Moves>("moves");
    QTest::addColumn<bool>("redrawn");  // by the last release
    QTest::addColumn<LabelledPoints>("points");

    QTest::newRow("A grabbed 3 pixels away")
        << "figure1" << Moves{{{103, 23}, {90, 40}}} << true << LabelledPoints{{" A", {90, 40}}};
    // Reach is measured along each axis. The row above is 3 off both ways, a distance of 4.24, and
    // still grabs, while 4 along x alone misses. Nothing was grabbed before, so the release has
    // nothing to move.
    QTest::newRow("4 pixels away grabs nothing")
        << "figure1" << Moves{{{104, 20}, {90, 40}}} << false << LabelledPoints{{" A", {100, 20}}};
    // B is first dropped beside E, leaving both within reach of the second press. E is the one
    // that moves, so the order of the tests decides.
    QTest::newRow("E before B") << "figure2"
                                << Moves{{{30, 130}, {158, 12}}, {{160, 12}, {120, 60}}} << true
                                << LabelledPoints{{" B", {158, 12}}, {" E", {120, 60}}};
    QTest::newRow("C before B") << "figure4sch"
                                << Moves{{{30, 130}, {198, 138}}, {{199, 139}, {150, 100}}} << true
                                << LabelledPoints{{" B", {198, 138}}, {" C", {150, 100}}};
    QTest::newRow("J before I") << "figure5"
                                << Moves{{{150, 100}, {247, 100}}, {{248, 100}, {200, 130}}} << true
                                << LabelledPoints{{"I", {247, 100}}, {"J", {200, 130}}};
    QTest::newRow("J before I, figure 6")
        << "figure6s" << Moves{{{150, 200}, {257, 208}}, {{258, 209}, {200, 130}}} << true
        << LabelledPoints{{"I", {257, 208}}, {"J", {200, 130}}};
    // The second press is far from every free point, so A, grabbed by the first move, follows the
    // release to (60, 60).
    QTest::newRow("press on nothing moves the last grabbed")
        << "figure3s" << Moves{{{100, 20}, {80, 40}}, {{5, 150}, {60, 60}}} << true
        << LabelledPoints{{" A", {60, 60}}, {" B", {30, 130}}};
    // A press and release without any motion still redraws, and A shifts by one pixel to the exact
    // spot of the release.
    QTest::newRow("release on the pressed spot") << "figure2sch" << Moves{{{101, 21}, {101, 21}}}
                                                 << true << LabelledPoints{{" A", {101, 21}}};
    QTest::newRow("right button") << "figure6" << Moves{{{210, 65}, {180, 50}, Qt::RightButton}}
                                  << true << LabelledPoints{{"A", {180, 50}}};
    QTest::newRow("middle button") << "figure4s" << Moves{{{30, 130}, {40, 120}, Qt::MiddleButton}}
                                   << true << LabelledPoints{{" B", {40, 120}}};
}

// Counts operations around the last move alone, so the redraws caused by earlier moves are not
// mistaken for its own.
void TestFigureWindows::pressAndRelease() {
    QFETCH(QString, name);
    QFETCH(Moves, moves);
    QFETCH(bool, redrawn);
    QFETCH(LabelledPoints, points);

    Program program;
    QVERIFY(program.open(name));
    // For a row with a single move this plays an empty list, and the count below is that of the
    // freshly loaded window.
    program.play(name, moves.mid(0, moves.size() - 1));
    const std::size_t before = opCount(program, name);
    program.play(name, {moves.last()});
    QCOMPARE(clearedSince(program, name, before), redrawn);
    // A release that grabs nothing must add no operation at all, not merely avoid clearing.
    QCOMPARE(opCount(program, name) > before, redrawn);
    verifyPoints(Drawing(program.surface(name)), points);
}

// The kept column says whether the window remembers, after being unloaded and opened again, which
// point was last grabbed. The point's position is a separate matter and goes back to its start in
// every row.
void TestFigureWindows::grabbedPointAcrossUnload_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");  // of the second free point
    QTest::addColumn<QPoint>("initial");
    QTest::addColumn<bool>("kept");

    for (const char* kind : {"", "sch", "s"}) {
        for (int n = 1; n <= 6; ++n) {
            const QString name = QStringLiteral("figure%1").arg(n) + QLatin1String(kind);
            // Figures 1 to 4 have B as second free point and 5 and 6 have I. The space in " B" is
            // part of the printed label, so the lookup needs it.
            const bool abc = n <= 4;
            const QPoint initial = abc ? QPoint(30, 130)
                                   : (n == 6 && QLatin1String(kind) == QLatin1String("s"))
                                       ? QPoint(150, 200)
                                       : QPoint(150, 100);
            // The plain and "sch" windows of figures 5 and 6 forget the grabbed point; their
            // wrap-up windows and all of figures 1 to 4 remember it.
            const bool cleared = n >= 5 && QLatin1String(kind) != QLatin1String("s");
            QTest::newRow(qPrintable(name)) << name << (abc ? " B" : "I") << initial << !cleared;
        }
        // The seventh's B, where its companions first place it.
        const QString seventh = QStringLiteral("figure7") + QLatin1String(kind);
        const bool page = QLatin1String(kind) == QLatin1String("s");
        QTest::newRow(qPrintable(seventh))
            << seventh << " B" << (page ? QPoint(236, 284) : QPoint(200, 114)) << true;
    }
}

// Drags the second free point, unloads, reopens, and then presses where no point is. What that
// press moves shows whether the memory of the grab survived. The second point is used so that a
// memory reset to the first one would also be noticed.
void TestFigureWindows::grabbedPointAcrossUnload() {
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QPoint, initial);
    QFETCH(bool, kept);

    Program program;
    QVERIFY(program.open(name));
    program.play(name, {{initial, {60, 60}}});
    verifyPoints(Drawing(program.surface(name)), {{label, QPointF(60, 60)}});
    program.registry.unload(name);
    QVERIFY(program.open(name));
    // Reopening starts from the initial positions, so the drag to (60, 60) is gone even where the
    // grab is remembered.
    verifyPoints(Drawing(program.surface(name)), {{label, QPointF(initial)}});

    // Taken after the reload, so the drawing done by Load does not count as a reaction to the
    // press.
    const std::size_t loaded = opCount(program, name);
    program.play(name, {{{250, 5}, {70, 80}}});
    // With the grab remembered, the release moves the point and the window clears itself to
    // redraw. With it forgotten, nothing is cleared.
    QCOMPARE(clearedSince(program, name, loaded), kept);
    if (kept)
        verifyPoints(Drawing(program.surface(name)), {{label, {70, 80}}});
}

// The lists give the order in which the two windows unload, and the test compares them exactly, so
// a third window closing or the reverse order fails.
void TestFigureWindows::continuer_data() {
    QTest::addColumn<int>("figure");
    QTest::addColumn<QStringList>("unloads");
    for (int n = 1; n <= 7; ++n) {
        const QString figure = QStringLiteral("figure%1s").arg(n);
        const QString page = QStringLiteral("exemple%1s").arg(n);
        // figure2s closes its page first, whose Unload closes the figure.
        QTest::newRow(qPrintable(figure))
            << n << (n == 2 ? QStringList{page, figure} : QStringList{figure, page});
    }
}

// Starts from the activity page, not from the figure, because several wrap-up figures opened on
// their own do not bring up their page and there would be just one window to close.
void TestFigureWindows::continuer() {
    QFETCH(int, figure);
    QFETCH(QStringList, unloads);

    Program program;
    const QString name = QStringLiteral("figure%1s").arg(figure);
    QVERIFY(program.open(QStringLiteral("exemple%1s").arg(figure)));
    QVERIFY(program.registry.isOpen(name));
    // The click goes to a native window handle, so the window has to be on screen before it is
    // sent.
    QVERIFY(QTest::qWaitForWindowExposed(program.window(name)));

    QStringList seen;
    // Installed after both windows are open and limited to Unload, so the list holds what the
    // click caused and nothing from the opening.
    program.registry.setTrace([&](app::WindowEvent event, const QString& window) {
        if (event == app::WindowEvent::Unload)
            seen << window;
    });
    toolkit::LiveWindow* window = program.window(name);
    QWidget* button = window->button(QStringLiteral("Command1"));
    // A figure shown as a panel lies inside another window, so the click is sent to the top-level
    // window at the button's mapped centre. Qt then finds the target itself, and a covered button
    // would not receive it.
    QTest::mouseClick(window->window()->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(window->window(), button->rect().center()));
    program.registry.setTrace({});
    QCOMPARE(seen, unloads);
    // The registry is asked instead of the window and button pointers, which should not be used
    // once the click has closed the figure.
    QVERIFY(!program.registry.isOpen(name));
}

QTEST_MAIN(TestFigureWindows)
#include "tst_figurewindows.moc"
