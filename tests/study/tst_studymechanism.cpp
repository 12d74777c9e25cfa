// SPDX-License-Identifier: GPL-3.0-or-later
// What the studies share: their windows and start, the hit test's tolerance in each unit,
// REFAIRE, the 16-bit counters, and when examples 5 and 6 start over.
#include <QPlainTextEdit>

#include <QJsonObject>

#include "app/catalogue.h"
#include "tests/support/study.h"
#include "toolkit/storedjson.h"

using namespace studytest;

namespace {

QString firstMessage(int example) {
    switch (example) {
        case 1:
            return QStringLiteral(
                "Cliquer pour placer trois points A, B, C. L'ordinateur dessine le "
                "triangle ABC. Cliquer pour continuer. ");
        case 2:
            return QStringLiteral("Cliquer pour placer des points A,B et C.");
        case 3:
            return QStringLiteral("Cliquer pour placer des points A, B, C et D.");
        case 4:
            return QStringLiteral(
                "Cliquer pour placer des points A, B et C. Cliquer pour continuer.");
        case 7:
            return QStringLiteral(
                "Cliquer pour placer deux points A et B. L'ordinateur trace le segment [AB]. ");
        default:
            return QStringLiteral("Cliquer pour placer un point A. ");
    }
}

// The last thing drawn is the dot at `at` with its label.
bool placedLast(const Study& s, const QString& label, QPointF at) {
    const auto& ops = s.drawn();
    return ops.size() >= 2 && ops[ops.size() - 2].kind == Kind::PSet &&
           near(ops[ops.size() - 2].from, at, 1e-12) && ops.back().text == label;
}

// The rule by which the study's releases come to the observation, as its figure declares it.
QString releaseRule(int example) {
    const std::optional<QJsonObject> figure = toolkit::readJsonObject(
        app::catalogue().example(example)->folder + QStringLiteral("/figure.json"), nullptr);
    return figure ? figure->value(QLatin1String("study"))
                        .toObject()
                        .value(QLatin1String("release"))
                        .toObject()
                        .value(QLatin1String("rule"))
                        .toString()
                  : QString();
}

}  // namespace

class TestStudyMechanism : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { toolkit::setScaleFactor(1); }

    void startsAsStored_data() {
        QTest::addColumn<int>("example");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("textColor");
        QTest::addColumn<bool>("border");
        QTest::newRow("exemple1p") << 1 << "EXEMPLE 1" << pen() << true;
        QTest::newRow("exemple2p") << 2 << "Figure 2" << pen() << true;
        QTest::newRow("exemple3p") << 3 << "Figure 3" << pen() << true;
        QTest::newRow("exemple4p") << 4 << "Figure 4" << pen() << true;
        QTest::newRow("exemple5p") << 5 << "EXERCICE 5" << lightPen() << false;
        QTest::newRow("exemple6p") << 6 << "EXERCICE 5" << lightPen() << false;
        QTest::newRow("exemple7p") << 7 << "EXEMPLE 7" << pen() << true;
    }
    void startsAsStored() {
        QFETCH(int, example);
        QFETCH(QString, caption);
        QFETCH(QColor, textColor);
        QFETCH(bool, border);
        Study s(example);
        toolkit::LiveWindow* w = s.window();
        QCOMPARE(w->windowTitle(), caption);
        QVERIFY(w->isMaximized());
        QCOMPARE(s.message(), firstMessage(example));
        QCOMPARE(w->button("Command2")->text(), QStringLiteral("REFAIRE"));
        QVERIFY(!w->button("Command2")->isHidden());
        QCOMPARE(w->button("Command1")->text(), QStringLiteral("CONTINUER"));
        QVERIFY(!s.continueShown());
        toolkit::TextBox* box = w->textBox("Text1");
        QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(box->palette().color(QPalette::Text), textColor);
        QCOMPARE(box->frameShape() != QFrame::NoFrame, border);
        QCOMPARE(s.surface()->foreColor(), textColor);
        QCOMPARE(s.surface()->backColor(), QColor(Qt::black));
        QVERIFY(s.drawn().empty());
    }

    // A press arrives in the window's unit; exemple4p has square units, the other user-scale
    // windows keep 12 x 12 over their stored client area.
    void pressesArriveInTheWindowsUnit_data() {
        QTest::addColumn<int>("example");
        QTest::addColumn<QPointF>("arrives");
        QTest::newRow("exemple1p: pixels") << 1 << QPointF(264, 284);
        QTest::newRow("exemple2p: 12 x 12") << 2 << QPointF(5, 7.5);
        QTest::newRow("exemple3p: 12 x 12") << 3 << QPointF(5, 7.5);
        QTest::newRow("exemple4p: square") << 4 << QPointF(5, 284 * 15 / 792.0);
        QTest::newRow("exemple5p: centimetres")
            << 5 << QPointF(264 * 15 / (1440 / 2.54), 284 * 15 / (1440 / 2.54));
        QTest::newRow("exemple6p: twips") << 6 << QPointF(264 * 15, 284 * 15);
        QTest::newRow("exemple7p: pixels") << 7 << QPointF(264, 284);
    }
    void pressesArriveInTheWindowsUnit() {
        QFETCH(int, example);
        QFETCH(QPointF, arrives);
        Study s(example);
        const QPointF a = s.clickPixel({264, 284});
        QVERIFY2(near(a, arrives, 1e-12), qPrintable(canvas::toString(a)));
        const DrawOp placed = s.drawn().front();
        QCOMPARE(placed.kind, Kind::PSet);
        QVERIFY(near(placed.from, arrives, 1e-12));
    }

    // Presses on Text1 and on the buttons are not presses on the figure.
    void pressesOnControlsAreNotCounted() {
        Study s(1);
        QPlainTextEdit* box = s.window()->textBox("Text1");
        QTest::mouseClick(s.window()->windowHandle(), Qt::LeftButton, {},
                          box->mapTo(s.window(), box->rect().center()));
        QCOMPARE(s.form()->clickCount(), qint16(0));
        QVERIFY(s.drawn().empty());
    }

    // A press grabs the free point whose square of the window's tolerance strictly contains it;
    // the point is the last in the hit test's order, so no later point can take the press.
    void grabsWithinTheWindowsTolerance_data() {
        QTest::addColumn<int>("example");
        QTest::addColumn<QPoint>("inside");  // design pixels from the point
        QTest::addColumn<QPoint>("outside");
        QTest::newRow("exemple1p, 4 pixels") << 1 << QPoint(3, -3) << QPoint(4, 0);
        QTest::newRow("exemple1p, 4 pixels down") << 1 << QPoint(-3, 3) << QPoint(0, -4);
        QTest::newRow("exemple2p, 4 units across") << 2 << QPoint(-211, 0) << QPoint(-212, 0);
        QTest::newRow("exemple2p, 4 units down") << 2 << QPoint(0, -151) << QPoint(0, -152);
        QTest::newRow("exemple3p, 4 units down") << 3 << QPoint(0, -151) << QPoint(0, -152);
        QTest::newRow("exemple4p, 4 square units") << 4 << QPoint(0, -211) << QPoint(0, -212);
        QTest::newRow("exemple5p, 0.2 cm") << 5 << QPoint(7, -7) << QPoint(-8, 0);
        QTest::newRow("exemple6p, 50 twips") << 6 << QPoint(3, -3) << QPoint(0, 4);
        QTest::newRow("exemple7p, 4 pixels") << 7 << QPoint(-3, 3) << QPoint(4, 0);
    }
    void grabsWithinTheWindowsTolerance() {
        QFETCH(int, example);
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        Study s(example);
        construct(s);
        const StandardFigure figure = standardFigure(example);
        const QPoint last = figure.placements.back().second;
        const qint16 lastNumber = qint16(figure.placements.size());
        s.clickPixel(last + outside);
        QVERIFY(s.form()->grabbedPoint() != lastNumber);
        const qint16 moves = s.form()->moveCount();
        s.pressPixel(last + inside);
        QCOMPARE(s.form()->grabbedPoint(), lastNumber);
        // The release takes the point there, exactly where the pointer is.
        const QPointF to = s.releasePixel(last + outside);
        QCOMPARE(s.form()->moveCount(), qint16(moves + 1));
        const auto ops = s.sinceCls();
        QVERIFY(std::any_of(ops.begin(), ops.end(), [&](const DrawOp& op) {
            return op.kind == Kind::PSet && near(op.from, to, 1e-12);
        }));
    }

    // REFAIRE, at any moment: an empty window, the first message, no CONTINUER, counters at 0,
    // and the next press places the first point again.
    void redoGivesAFreshStudy_data() {
        QTest::addColumn<int>("example");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("moves");
        QTest::newRow("exemple1p, one point placed") << 1 << 1 << 0;
        QTest::newRow("exemple1p, after the observation") << 1 << 7 << 12;
        QTest::newRow("exemple2p, mid-construction") << 2 << 4 << 0;
        QTest::newRow("exemple3p, after the midpoints") << 3 << 8 << 0;
        QTest::newRow("exemple4p, dragging") << 4 << 9 << 3;
        QTest::newRow("exemple5p, after the observation") << 5 << 8 << 10;
        QTest::newRow("exemple6p, mid-construction") << 6 << 7 << 0;
        QTest::newRow("exemple7p, after the observation") << 7 << 7 << 10;
    }
    void redoGivesAFreshStudy() {
        QFETCH(int, example);
        QFETCH(int, presses);
        QFETCH(int, moves);
        Study s(example);
        const StandardFigure figure = standardFigure(example);
        for (int press = 1; press <= presses; ++press) {
            const auto placed = std::find_if(figure.placements.begin(), figure.placements.end(),
                                             [press](const auto& p) { return p.first == press; });
            s.clickPixel(placed != figure.placements.end() ? placed->second : kEmptyPixel);
        }
        const QPoint first = figure.placements.front().second;
        for (int move = 0; move < moves; ++move) {
            s.pressPixel(first);
            s.releasePixel(first + QPoint(1, 1) * (move % 2));
        }
        QCOMPARE(s.continueShown(), moves >= 10);

        QStringList events;
        s.registry.setTrace([&events](app::WindowEvent e, const QString& window) {
            events << app::toString(e) + ' ' + window;
        });
        toolkit::LiveWindow* before = s.window();
        s.clickButton("Command2");
        QCOMPARE(events, (QStringList{"Unload " + s.name, "Load " + s.name, "Activate " + s.name}));
        QVERIFY(s.window() != before);
        QCOMPARE(s.message(), firstMessage(example));
        QVERIFY(!s.continueShown());
        QCOMPARE(s.form()->clickCount(), qint16(0));
        QCOMPARE(s.form()->moveCount(), qint16(0));
        QCOMPARE(s.form()->grabbedPoint(), qint16(0));
        QVERIFY(s.drawn().empty());
        // The next release moves nothing: no point is grabbed any more.
        s.releasePixel(first);
        QVERIFY(s.drawn().empty());
        const QPointF a = s.clickPixel({300, 250});
        const auto ops = s.drawn();
        QCOMPARE(ops.size(), std::size_t(2));
        QVERIFY(near(ops[0].from, a, 1e-12));
        QCOMPARE(ops[1].text, QLatin1String(example == 4 ? " A" : "A"));
    }

    // The counters stop at 32767 instead of wrapping round into the construction: such a press
    // still grabs, such a release still moves where moves are allowed.
    void countersStopAt32767_data() { support::addExampleRows(); }
    void countersStopAt32767() {
        QFETCH(int, example);
        Study s(example);
        construct(s);
        const StandardFigure figure = standardFigure(example);
        const QPoint last = figure.placements.back().second;
        const qint16 lastNumber = qint16(figure.placements.size());
        // A study that takes a number of moves (example 1's eleven) stops counting there and
        // then shows the observation instead of moving; the others move on, and show it still
        // when every move from the tenth on shows it.
        const QString rule = releaseRule(example);
        QVERIFY2(QStringList({"afterMoves", "onMove", "fromMove"}).contains(rule),
                 qPrintable(rule));
        const bool movesStop = rule == QLatin1String("afterMoves");
        s.form()->setCounters(32766, 32766, 0);
        for (int i = 0; i < 2; ++i) {
            s.pressPixel(last);
            QCOMPARE(s.form()->clickCount(), qint16(32767));
            QCOMPARE(s.form()->grabbedPoint(), lastNumber);
            const std::size_t before = s.drawn().size();
            s.releasePixel(last);
            QCOMPARE(s.form()->moveCount(), qint16(movesStop ? 32766 : 32767));
            const bool moved = s.drawn().size() > before;
            QCOMPARE(moved, !movesStop);
            QCOMPARE(s.continueShown(), rule != QLatin1String("onMove"));
        }
    }

    // Examples 5 and 6 start over when the pupil comes back to their window from another window
    // of the program, and only then.
    void restartsOnlyWhenBroughtBack_data() {
        QTest::addColumn<int>("example");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("restarts");
        for (int n : {5, 6}) {
            QTest::addRow("exemple%dp, platform echo", n) << n << "echo" << false;
            QTest::addRow("exemple%dp, press in itself", n) << n << "press" << false;
            QTest::addRow("exemple%dp, Show again", n) << n << "show" << false;
            QTest::addRow("exemple%dp, back from the menu", n) << n << "menu" << true;
            QTest::addRow("exemple%dp, back through the platform", n) << n << "platform" << true;
        }
        QTest::newRow("exemple2p, back from the menu") << 2 << "menu" << false;
    }
    void restartsOnlyWhenBroughtBack() {
        QFETCH(int, example);
        QFETCH(QString, how);
        QFETCH(bool, restarts);
        Study s(example);
        construct(s);
        const QPoint last = standardFigure(example).placements.back().second;
        for (int move = 0; move < 10; ++move) {
            s.pressPixel(last);
            s.releasePixel(last);
        }
        QVERIFY(s.continueShown());
        const QString observed = s.message();
        const std::size_t drawn = s.drawn().size();

        if (how == "echo") {
            s.registry.platformActivated(s.name);
            s.registry.platformActivated(s.name);
        } else if (how == "press") {
            s.registry.pupilPressedIn(s.name);
        } else if (how == "show") {
            s.registry.show(s.name);
        } else if (how == "menu") {
            s.registry.pupilPressedIn(kMenu);
            s.registry.pupilPressedIn(s.name);
        } else if (how == "platform") {
            s.registry.platformActivated(kMenu);
            s.registry.platformActivated(s.name);
        }

        if (restarts) {
            QCOMPARE(s.message(), firstMessage(example));
            QVERIFY(!s.continueShown());
            QCOMPARE(s.form()->clickCount(), qint16(0));
            QCOMPARE(s.form()->moveCount(), qint16(0));
            QCOMPARE(s.form()->grabbedPoint(), qint16(0));
            // The figure stays on the window; the next press places A over it.
            QCOMPARE(s.drawn().size(), drawn);
            QVERIFY(s.drawn().back().kind != Kind::Cls);
            const QPointF a = s.clickPixel({120, 80});
            QVERIFY(placedLast(s, "A", a));
            QCOMPARE(s.message(), QStringLiteral("Cliquer pour placer un point I. "));
        } else {
            QCOMPARE(s.message(), observed);
            QVERIFY(s.continueShown());
            QCOMPARE(s.form()->moveCount(), qint16(10));
        }
    }

    // The press that brings the window back is the first press of the new study.
    void aPressBringingTheWindowBackPlacesA() {
        Study s(5);
        construct(s);
        s.registry.pupilPressedIn(kMenu);
        const QPointF a = s.clickPixel({120, 80});
        QCOMPARE(s.form()->clickCount(), qint16(1));
        QVERIFY(placedLast(s, "A", a));
        QCOMPARE(s.message(), QStringLiteral("Cliquer pour placer un point I. "));
    }
};

QTEST_MAIN(TestStudyMechanism)
#include "tst_studymechanism.moc"
