// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QFrame>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <span>

#include "app/catalogue.h"
#include "app/windowregistry.h"
#include "diagram/answerkey.h"
#include "diagram/hints.h"
#include "program/program.h"
#include "tests/diagram/diagramtables.h"
#include "tests/support/program.h"
#include "toolkit/accessibility.h"
#include "toolkit/layout.h"
#include "toolkit/livewindow.h"
#include "toolkit/units.h"

using toolkit::ControlId;
using toolkit::TextBox;

namespace {

// The message line must read this when a diagram opens, after a single wrong drag and when the
// diagram is opened again from the menu.
const QString kInstruction = QString::fromUtf8(
    "En appuyant sur le bouton gauche de la souris, on doit remplacer chacun des ? par l'un des "
    "textes en grisé");

// Splits a control's written name into name and index. In "Text5(12)" the parenthesis is at 5 and
// the length is 9, so 9 - 5 - 2 = 2 characters are read from position 6, giving 12. A name without
// parentheses, such as "Text1", gets index -1.
ControlId parseId(const QString& text) {
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open < 0)
        return {text, -1};
    return {text.left(open), text.mid(open + 1, text.size() - open - 2).toInt()};
}

// Turns matches into one line of text that a test row can spell out, such as "Text5(6) <- text,
// hides Text7(12)". Line breaks are written as visible \r\n, because matching depends on them. No
// match gives the empty string, which is what the refusal rows expect.
QString describe(const std::vector<diagram::Match>& matches) {
    QStringList lines;
    for (const diagram::Match& m : matches) {
        QString line = toString(m.slot) + " <- " + QString(m.text).replace("\r\n", "\\r\\n");
        if (m.hidden)
            line += ", hides " + toString(*m.hidden);
        lines << line;
    }
    return lines.join(" | ");
}

// What the pupil sees of a diagram: every box's text and whether it is shown.
QStringList boxes(const toolkit::LiveWindow* window) {
    // Only Text5, Text6 and Text7 are listed, so a change to the message line Text1 does not show
    // up here and is checked on its own.
    QStringList seen;
    for (const TextBox* box : window->controlsOf<TextBox>()) {
        const QString name = box->id().name;
        if (name != "Text5" && name != "Text6" && name != "Text7")
            continue;
        // isHidden() reports a box hidden on purpose, whatever the state of its window. The text
        // is copied first because replace() works in place.
        seen << toString(box->id()) + " " + QString(box->text()).replace("\r\n", "\\r\\n") +
                    (box->isHidden() ? " hidden" : "");
    }
    return seen;
}

enum class Shown { Visible, Hidden };

// The same, once a box has changed.
QStringList withBox(QStringList seen, const TextBox* box, const QString& text, Shown shown) {
    // The closing parenthesis in the prefix keeps Text5(1) from also matching Text5(12). The list
    // is taken by value, so the caller's snapshot stays as it was, and a box that is not listed
    // leaves the copy unchanged.
    const QString prefix = toString(box->id()) + " ";
    for (QString& line : seen)
        if (line.startsWith(prefix))
            line = prefix + QString(text).replace("\r\n", "\\r\\n") +
                   (shown == Shown::Hidden ? " hidden" : "");
    return seen;
}

// Mouse events are sent to the window's handle and take positions in window coordinates, so the
// centre is mapped all the way up from the box.
QPoint centreOf(const QWidget* w) {
    return w->mapTo(w->window(), w->rect().center());
}

// The pupil's drag: press on the box, a first small move, straight into the target, one more
// move over it; the release comes separately so that a test can look before it.
void pressAndMoveTo(QWindow* handle, QPoint from, QPoint to) {
    // The events go to the window handle instead of a chosen widget, so Qt itself finds the widget
    // under the pointer, as it does for a real mouse.
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from + QPoint(2, 1));
    QTest::mouseMove(handle, to);
    QTest::mouseMove(handle, to + QPoint(1, 1));
}

void release(QWindow* handle, QPoint at) {
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
}

// The source is written as parseId reads it; the slot is an index into the Text5 array, where the
// statements to complete are.
struct StatementStep {
    const char* source;
    int slot;
};
// The slot is an index into Text6. The label is what the slot shows once filled, which is not the
// source's own text: dragging "Propriété P1" leaves just "P1".
struct PropertyStep {
    const char* source;
    int slot;
    const char* label;
};

// The diagrams solved, as a pupil would fill them in.
struct Solution {
    const char* window;
    std::vector<StatementStep> statements;
    std::vector<PropertyStep> properties;
};

// Each entry gives the source first and then the slot it fills: {"Text5(12)", 6} drags Text5(12)
// onto Text5(6). A statement source appears once, since a match hides it, while a property source
// such as Text5(10) can serve several slots because it stays in place. The list is static, so the
// references handed out by solutionOf remain valid.
const std::vector<Solution>& solutions() {
    static const std::vector<Solution> all = {
        {"exemple1sch",
         {{"Text5(12)", 6}, {"Text5(9)", 1}, {"Text5(8)", 2}, {"Text5(11)", 3}},
         {{"Text5(10)", 0, "P1"},
          {"Text5(10)", 1, "P1"},
          {"Text5(7)", 2, "P3"},
          {"Text5(13)", 3, "P2"}}},
        {"exemple2sch",
         {{"Text5(3)", 6}, {"Text5(2)", 5}, {"Text5(7)", 1}},
         {{"Text5(10)", 0, "P1"}, {"Text5(13)", 2, "P2"}, {"Text5(10)", 3, "P1"}}},
        {"exemple3sch",
         {{"Text7(0)", 6},
          {"Text7(2)", 5},
          {"Text7(5)", 1},
          {"Text7(1)", 12},
          {"Text7(4)", 15},
          {"Text7(3)", 16}},
         {{"Text7(6)", 0, "P1"},
          {"Text7(6)", 1, "P1"},
          {"Text7(6)", 3, "P1"},
          {"Text7(6)", 4, "P1"},
          {"Text7(7)", 5, "P2"},
          {"Text7(7)", 6, "P2"},
          {"Text7(8)", 2, "D"}}},
        {"exemple4sch",
         {{"Text7(1)", 1}, {"Text7(2)", 6}, {"Text7(4)", 5}, {"Text7(3)", 12}, {"Text7(5)", 16}},
         {{"Text7(0)", 0, "D2"},
          {"Text7(0)", 1, "D2"},
          {"Text7(8)", 3, "D1"},
          {"Text7(6)", 6, "P1"},
          {"Text7(0)", 4, "D2"},
          {"Text7(7)", 2, "P2"}}},
        {"exemple5sch",
         {{"Text5(3)", 6}, {"Text5(2)", 5}, {"Text5(7)", 1}},
         {{"Text5(10)", 0, "P1"}, {"Text5(10)", 3, "P1"}}},
        {"exemple6sch",
         {{"Text5(3)", 6}, {"Text5(2)", 5}, {"Text5(7)", 1}, {"Text5(12)", 9}},
         {{"Text5(10)", 0, "P1"},
          {"Text5(13)", 2, "D"},
          {"Text5(10)", 3, "P1"},
          {"Text5(13)", 1, "D"},
          {"Text5(8)", 4, "P2"}}},
        {"exemple7sch",
         {{"Text5(11)", 2}, {"Text5(10)", 4}, {"Text5(9)", 5}},
         {{"Text5(13)", 0, "P1"},
          {"Text5(15)", 1, "P2"},
          {"Text5(12)", 2, "P3"},
          {"Text5(14)", 3, "P4"}}},
    };
    return all;
}

const Solution& solutionOf(const QString& window) {
    for (const Solution& s : solutions())
        if (window == QLatin1String(s.window))
            return s;
    // qFatal ends the program, so there is no path that leaves the function without a reference to
    // return.
    qFatal("no solution for %s", qPrintable(window));
}

std::span<const diagramtables::Row> tableOf(const QString& window) {
    using namespace diagramtables;
    // The digit follows the seven letters of "exemple", so "exemple3sch" gives 3. Any number
    // outside 1 to 5 falls to the sixth table; the rows of layoutsAgreeWithTheTables ask for 1 to
    // 6 only.
    const int n = window.mid(7, 1).toInt();
    switch (n) {
        case 1:
            return kExemple1;
        case 2:
            return kExemple2;
        case 3:
            return kExemple3;
        case 4:
            return kExemple4;
        case 5:
            return kExemple5;
        default:
            return kExemple6;
    }
}

// Gives a test one row for each example's diagram, named after its window. The chains are the
// source, so an example added there is picked up here, and then solutionOf needs an entry for it.
void addWindowRows() {
    QTest::addColumn<QString>("window");
    for (const app::ExampleChain& chain : app::exampleChains()) {
        const QString name = chain[app::Activity::Diagram].window.toString();
        QTest::newRow(qPrintable(name)) << name;
    }
}

}  // namespace

// Each test starts its own program through openDiagram, drives it with mouse events and compares
// the boxes before and after. The trace of window events, started afresh with the program, shows
// whether the companion figure was brought forward.
class TestDiagram : public QObject {
    Q_OBJECT

    // The offscreen platform says what it cannot do (raise, size hints) at every window shown.
    std::optional<support::PlatformNoticeFilter> m_quiet;
    std::unique_ptr<support::Program> m_program;
    // Points into m_program, so it is valid only while that object lives; start() sets the two
    // together and cleanup() drops them together.
    app::WindowRegistry* m_registry = nullptr;
    QStringList m_trace;

    // The program as it starts: every window known, the main menu open.
    void start() {
        m_program = std::make_unique<support::Program>();
        m_registry = &m_program->registry;
        m_trace.clear();
        // The trace is hooked up before the main menu is shown, so it holds the events from the
        // first window on. It is a member, so it is still there if windows report events while the
        // program is torn down.
        m_registry->setTrace([this](app::WindowEvent event, const QString& name) {
            m_trace << toString(event) + " " + name;
        });
        m_registry->show(QString::fromUtf8(program::startWindow()));
    }

    // Opens a diagram as the main menu does: its companion first, whose Load shows it.
    toolkit::LiveWindow* openDiagram(const QString& name) {
        // Gives null when the diagram did not open or was not exposed in time. Callers check for
        // that first, because the drags need a window on screen.
        start();
        m_registry->show(
            support::companionOf(app::catalogue().exampleOf(name)->number, app::Activity::Diagram));
        toolkit::LiveWindow* window = m_registry->liveWindow(name);
        if (window && !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }

    int companionShows(const QString& diagram) const {
        // Maps "exemple1sch" to "figure1sch" and counts how often that window was activated. Tests
        // compare the count before and after an action, since opening the diagram may already have
        // added to it.
        return int(m_trace.count("Activate figure" + diagram.mid(7, 1) + "sch"));
    }

private Q_SLOTS:
    void initTestCase() {
        // The tests mix positions in pixels with layouts in twips, so the scale is fixed at 1
        // instead of following the screen.
        toolkit::setScaleFactor(1);
        m_quiet.emplace();
    }
    void cleanupTestCase() { m_quiet.reset(); }

    void cleanup() {
        // Cleared before the program goes, so that no pointer into a destroyed registry is left
        // for the next test.
        m_registry = nullptr;
        m_program.reset();
    }

    // The matching on its own, on a small key with the traps of the real ones.
    void matching_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("expected");
        const QString onAC = QString::fromUtf8("O est sur la médiatrice de [AC]\r\n");
        const QString p1 = QString::fromUtf8("Propriété P1\r\n");
        // In the key of matching(), slot 6 takes source 12, whose text is exactly the dragged one.
        // The slot is filled, and the match also names the source box to hide.
        QTest::newRow("statement over its slot") << "Text5(6)" << onAC
                                                 << QString::fromUtf8(
                                                        "Text5(6) <- O est sur la médiatrice de "
                                                        "[AC]\\r\\n, hides Text7(12)");
        QTest::newRow("statement over another statement's slot") << "Text5(1)" << onAC << "";
        QTest::newRow("statement over its own source") << "Text7(12)" << onAC << "";
        QTest::newRow("statement over a property slot") << "Text6(0)" << onAC << "";
        // Source 9 reads "OA = OB" with a line break at its end. The texts must agree to the last
        // character, so leaving the break out, or changing the case as in a later row, is a
        // refusal.
        QTest::newRow("statement without its line break") << "Text5(1)"
                                                          << "OA = OB"
                                                          << "";
        QTest::newRow("statement with a line break too many") << "Text5(5)"
                                                              << "(AH) hauteur de ABO\r\n"
                                                              << "";
        // Source 2 is the one stored without a line break, so here the bare text matches and the
        // row above, with a break added, does not.
        QTest::newRow("statement without a line break, as its key")
            << "Text5(5)"
            << "(AH) hauteur de ABO"
            << "Text5(5) <- (AH) hauteur de ABO, hides Text7(2)";
        QTest::newRow("statement in other letters") << "Text5(1)"
                                                    << "oa = ob\r\n"
                                                    << "";
        // A property match carries the label from the key, "P1", instead of the dragged text, and
        // hides nothing.
        QTest::newRow("property over its arrow") << "Text6(0)" << p1 << "Text6(0) <- P1";
        // Source 10 stands in the key for both slots 0 and 1, so the same property fits either
        // arrow.
        QTest::newRow("property over a second arrow") << "Text6(1)" << p1 << "Text6(1) <- P1";
        QTest::newRow("property over the wrong arrow") << "Text6(2)" << p1 << "";
        QTest::newRow("property over a statement slot") << "Text5(6)" << p1 << "";
        QTest::newRow("over an arrow") << "Picture1(0)" << onAC << "";
        QTest::newRow("over the background") << "" << onAC << "";
        // Slot 3 asks for source 40, which the map lacks. The dragged text is empty, so this also
        // shows that a missing source is not taken for one with empty text.
        QTest::newRow("key source missing from the window") << "Text5(3)"
                                                            << ""
                                                            << "";
    }
    void matching() {
        QFETCH(QString, target);
        QFETCH(QString, dragged);
        QFETCH(QString, expected);
        diagram::AnswerKey key;
        key.sources = "Text7";
        // The pairs are slot then source: {6, 12} means that Text5(6) is filled from Text7(12).
        // The property rows add the label the slot will show.
        key.statements = {{6, 12}, {1, 9}, {5, 2}, {3, 40}};
        key.properties = {{0, 10, "P1"}, {1, 10, "P1"}, {2, 7, "P3"}};
        const std::map<int, QString> sources = {
            {12, QString::fromUtf8("O est sur la médiatrice de [AC]\r\n")},
            {9, "OA = OB\r\n"},
            {2, "(AH) hauteur de ABO"},
            {10, QString::fromUtf8("Propriété P1\r\n")},
            {7, QString::fromUtf8("Propriété P3\r\n")},
        };
        // Stands in for the window: matchDrag asks for a source's text by index and gets nothing
        // when there is no such box. This keeps the matching testable without opening a diagram.
        const auto sourceText = [&](int index) -> std::optional<QString> {
            const auto it = sources.find(index);
            return it == sources.end() ? std::nullopt : std::optional(it->second);
        };
        QCOMPARE(describe(diagram::matchDrag(key, parseId(target), dragged, sourceText)), expected);
    }

    void answerKeyFiles_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        // This row leaves the "sources" member out on purpose; the test then checks that the
        // parsed key names Text5.
        QTest::newRow("sources default to Text5")
            << QByteArray(R"({"answerKey": {"statements": [{"slot": 6, "source": 12}]}})") << true;
        QTest::newRow("no key") << QByteArray(R"({"name": "x"})") << false;
        QTest::newRow("statement without a source")
            << QByteArray(R"({"answerKey": {"statements": [{"slot": 6}]}})") << false;
        QTest::newRow("negative slot")
            << QByteArray(R"({"answerKey": {"statements": [{"slot": -1, "source": 2}]}})") << false;
        QTest::newRow("property without a label")
            << QByteArray(R"({"answerKey": {"properties": [{"slot": 0, "source": 10}]}})") << false;
    }
    void answerKeyFiles() {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QString error;
        const auto key = diagram::parseAnswerKey(json, &error);
        QCOMPARE(key.has_value(), valid);
        // The result and the error go together: a good file gives a key and leaves the error
        // empty, a bad one gives no key and must say why.
        QCOMPARE(error.isEmpty(), valid);
        if (key)
            QCOMPARE(key->sources, QStringLiteral("Text5"));
    }

    // Every control of the window files against the second transcription.
    void layoutsAgreeWithTheTables_data() {
        QTest::addColumn<QString>("window");
        // The seventh diagram is absent because tableOf has no table for it.
        for (const char* window : {"exemple1sch", "exemple2sch", "exemple3sch", "exemple4sch",
                                   "exemple5sch", "exemple6sch"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }
    void layoutsAgreeWithTheTables() {
        using namespace diagramtables;
        QFETCH(QString, window);
        const toolkit::WindowLayout* layout = toolkit::storedLayout(window);
        QVERIFY(layout);
        const std::span<const Row> table = tableOf(window);
        // The counts agree and every row is then looked up by name and index, so a control missing
        // from the layout fails at once and an extra one cannot go unnoticed.
        QCOMPARE(layout->controls.size(), table.size());
        const QColor green(0, 255, 0), orange(255, 128, 0), grey(224, 224, 224),
            pink(255, 192, 192);
        // Indexed by the row's tip number; 0 is the entry for a control without a tooltip.
        const QString tips[] = {
            {},
            QString::fromUtf8("Hypothèse : ensemble des renseignements donnés dans l'énoncé"),
            QString::fromUtf8("Conclusion : ce qu'il fallait démontrer"),
            QString::fromUtf8("Propriété déja établie en cours"),
            QString::fromUtf8("Propriété déja établie en cours ou considérée comme évidente"),
        };
        for (const Row& row : table) {
            const QString name = QString::fromLatin1(row.control);
            const ControlId id = parseId(name);
            const toolkit::ControlLayout* c = layout->control(id.name, id.index);
            QVERIFY2(c, qPrintable(name));
            if (c->kind == toolkit::ControlKind::Line) {
                // For a line the four numbers are its two end points. For the other controls they
                // are left, top, width and height.
                QCOMPARE(c->line, QLineF(row.a, row.b, row.c, row.d));
                continue;
            }
            QCOMPARE(c->geometry, QRectF(row.a, row.b, row.c, row.d));
            const QString text = QString::fromUtf8(row.text);
            // The table has one text column, which for a picture box holds the name of its
            // picture.
            if (c->kind == toolkit::ControlKind::PictureBox)
                QCOMPARE(c->picture, text);
            else
                QCOMPARE(c->text, text);
            // A letter other than these four means that no background colour may be stored at all,
            // so a control that states a colour where the table has none fails too.
            const std::optional<QColor> back = row.back == G   ? std::optional(green)
                                               : row.back == O ? std::optional(orange)
                                               : row.back == S ? std::optional(grey)
                                               : row.back == P ? std::optional(pink)
                                                               : std::nullopt;
            QVERIFY2(c->backColor == back, qPrintable(name));
            QCOMPARE(c->toolTip, tips[row.tip]);
        }
    }

    // What each kind of control is, whatever the window.
    void rolesOfTheControls_data() { addWindowRows(); }
    void rolesOfTheControls() {
        QFETCH(QString, window);
        const toolkit::WindowLayout* layout = toolkit::storedLayout(window);
        QVERIFY(layout);
        for (const toolkit::ControlLayout& c : layout->controls) {
            const QString id = toString(ControlId{c.name, c.index});
            const bool diagramBox = c.name == "Text5" || c.name == "Text6" || c.name == "Text7";
            // Checked in both directions: the boxes of the three arrays can be dragged, and other
            // text boxes, such as the message line, cannot.
            if (c.kind == toolkit::ControlKind::TextBox)
                QVERIFY2(c.draggable == diagramBox, qPrintable(id));
            if (diagramBox)
                QVERIFY2(c.enabled && c.visible, qPrintable(id));
            if (c.name == "Text2" || c.name == "Text3" || c.name == "Text4")
                QVERIFY2(!c.enabled, qPrintable(id));
            if (c.name == "Text5")
                QVERIFY2(c.multiLine, qPrintable(id));
            // The text alone tells a box to complete from a given statement: both are in Text5,
            // but only the former holds a question mark and a line break.
            if (c.name == "Text5" && c.text == "?\r\n")
                QCOMPARE(c.accessibleName, QString::fromUtf8("case à compléter"));
            if (c.name == "Text6") {
                QCOMPARE(c.geometry.size(), QSizeF(372, 252));
                QVERIFY(!c.hasBorder);
                QCOMPARE(c.accessibleName, QString::fromUtf8("case de propriété"));
            }
            if (c.name == "Picture1") {
                QCOMPARE(c.kind, toolkit::ControlKind::PictureBox);
                QVERIFY(!c.hasBorder && c.stretch);
            }
            if (c.kind == toolkit::ControlKind::Line)
                QCOMPARE(c.lineWidth, 3);
        }
        const toolkit::ControlLayout* message = layout->control(u"Text1");
        QVERIFY(message);
        QVERIFY(!message->enabled && !message->hasBorder && message->multiLine);
        // Compared as an optional, so black must be written in the layout; a colour left out would
        // not pass.
        QCOMPARE(message->foreColor, std::optional(QColor(Qt::black)));
        QCOMPARE(message->font.pointSize, 9.6);
    }

    // Each diagram filled in by real drags, checked before and after each release.
    void completeEachDiagram_data() { addWindowRows(); }
    void completeEachDiagram() {
        QFETCH(QString, window);
        toolkit::LiveWindow* live = openDiagram(window);
        QVERIFY(live);
        QCOMPARE(live->textBox("Text1")->text(), kInstruction);
        const Solution& solution = solutionOf(window);
        QWindow* handle = live->windowHandle();
        // A solution writes its sources as text because they come from Text5 in some diagrams and
        // Text7 in others.
        const auto sourceBox = [&](const char* name) {
            const ControlId id = parseId(QString::fromLatin1(name));
            return live->textBox(id.name, id.index);
        };

        for (const StatementStep& step : solution.statements) {
            TextBox* source = sourceBox(step.source);
            TextBox* slot = live->textBox("Text5", step.slot);
            QVERIFY(source && slot);
            const QString text = source->text();
            // The expected picture is worked out before the drag from what is on screen: the slot
            // takes the source's text, and the source is hidden but keeps its text. Everything
            // else must stay as it was.
            QStringList expected = boxes(live);
            expected = withBox(expected, slot, text, Shown::Visible);
            expected = withBox(expected, source, text, Shown::Hidden);
            const int shows = companionShows(window);
            pressAndMoveTo(handle, centreOf(source), centreOf(slot));
            // Checked with the button still down: the slot is filled by moving over it, not by
            // letting go.
            QCOMPARE(boxes(live), expected);
            QVERIFY(live->isDragging());
            // At least one more activation is asked for and not an exact number, since more than
            // one move event arrives over the slot.
            QVERIFY(companionShows(window) > shows);
            release(handle, centreOf(slot));
            QVERIFY(!live->isDragging());
            // The release ends the drag and must not change a box again.
            QCOMPARE(boxes(live), expected);
        }
        for (const PropertyStep& step : solution.properties) {
            TextBox* source = sourceBox(step.source);
            TextBox* slot = live->textBox("Text6", step.slot);
            QVERIFY(source && slot);
            // Only the slot changes here. The property's source is expected to stay visible, which
            // lets a later step drag it once more.
            const QStringList expected = withBox(boxes(live), slot, step.label, Shown::Visible);
            const int shows = companionShows(window);
            pressAndMoveTo(handle, centreOf(source), centreOf(slot));
            QCOMPARE(boxes(live), expected);
            QVERIFY(companionShows(window) > shows);
            release(handle, centreOf(slot));
            QCOMPARE(boxes(live), expected);
        }
        // Complete: no "?" is left, and the statements' sources are all gone.
        for (const QString& line : boxes(live)) {
            // Each line is the box's name, a space and its text, so an unfilled slot reads
            // "Text5(6) ?" and is found by the space and the question mark.
            QVERIFY2(!line.contains(" ?"), qPrintable(line));
            if (line.endsWith(" hidden"))
                QVERIFY2(std::ranges::any_of(solution.statements,
                                             [&](const StatementStep& s) {
                                                 return line.startsWith(
                                                     QString::fromLatin1(s.source) + " ");
                                             }),
                         qPrintable(line));
        }
        // Completing the diagram must not close it or move on by itself; leaving takes the button.
        QVERIFY(m_registry->isOpen(window));
    }

    // Wrong drags change nothing, say nothing and do not bring the figure forward.
    void wrongDragsChangeNothing_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        const auto row = [](const char* name, const char* window, const char* source,
                            const char* target) {
            QTest::newRow(name) << window << source << target;
        };
        // Text5(9) belongs in slot 1, so slot 2 must refuse it. The rows that follow vary one
        // thing at a time: the kind of slot, a box that is no answer at all, and targets that are
        // no slot.
        row("statement over another statement's slot", "exemple1sch", "Text5(9)", "Text5(2)");
        row("statement over a property slot", "exemple1sch", "Text5(9)", "Text6(0)");
        row("P2 over the arrow of P3", "exemple1sch", "Text5(13)", "Text6(2)");
        row("property over a statement slot", "exemple1sch", "Text5(10)", "Text5(6)");
        row("hypothesis over a slot", "exemple1sch", "Text5(0)", "Text5(6)");
        row("given statement over a slot", "exemple1sch", "Text5(5)", "Text5(6)");
        row("conclusion over a slot", "exemple1sch", "Text5(4)", "Text5(3)");
        row("statement over another source", "exemple1sch", "Text5(9)", "Text5(8)");
        row("statement over an arrow", "exemple1sch", "Text5(9)", "Picture1(4)");
        row("statement over the bar", "exemple1sch", "Text5(9)", "Line1(1)");
        row("statement over a label", "exemple1sch", "Text5(12)", "Text4");
        row("statement over the exercise", "exemple1sch", "Text5(12)", "Text2");
        row("statement over the message line", "exemple1sch", "Text5(12)", "Text1");
        row("statement over the background", "exemple1sch", "Text5(12)", "");
        row("Propriété 2 over an arrow of Propriété 1", "exemple3sch", "Text7(7)", "Text6(0)");
        row("a source over another source", "exemple3sch", "Text7(0)", "Text7(2)");
        row("D2 over the arrow of D1", "exemple4sch", "Text7(0)", "Text6(3)");
        // The two statements of exemple4sch are swapped here and in the next row: Text7(2) belongs
        // in slot 6 and Text7(1) in slot 1.
        row("(AH) without its line break over the (OH) slot", "exemple4sch", "Text7(2)",
            "Text5(1)");
        row("(OH) with its line break over the (AH) slot", "exemple4sch", "Text7(1)", "Text5(6)");
        row("over the long arrow", "exemple4sch", "Text7(8)", "Picture1(0)");
        row("property over an arrow without property slot", "exemple5sch", "Text5(10)",
            "Picture1(2)");
        row("property over the last arrow", "exemple5sch", "Text5(10)", "Picture1(4)");
        row("given statement about (AB) over a slot", "exemple6sch", "Text5(11)", "Text5(9)");
        row("given statement about (AB) over a property slot", "exemple6sch", "Text5(11)",
            "Text6(4)");
    }
    void wrongDragsChangeNothing() {
        QFETCH(QString, window);
        QFETCH(QString, source);
        QFETCH(QString, target);
        toolkit::LiveWindow* live = openDiagram(window);
        QVERIFY(live);
        const ControlId sourceId = parseId(source);
        TextBox* box = live->textBox(sourceId.name, sourceId.index);
        QVERIFY(box);
        // The place used when a row has no target: 7000 by 1000 twips, about 467 by 67 pixels at
        // scale 1. The check below confirms that no control lies there, so a layout change that
        // puts one there fails plainly.
        QPoint to(toolkit::twipsToPixels(7000.0), toolkit::twipsToPixels(1000.0));
        if (!target.isEmpty()) {
            const ControlId targetId = parseId(target);
            QWidget* widget = live->control(targetId.name, targetId.index);
            QVERIFY(widget);
            to = centreOf(widget);
            // The pointer must really be over the control meant, or over nothing for a bar.
            QWidget* under = live->controlAt(live->clientArea()->mapFrom(live, to));
            QCOMPARE(under, targetId.name.startsWith("Line") ? nullptr : widget);
        } else {
            QCOMPARE(live->controlAt(live->clientArea()->mapFrom(live, to)), nullptr);
        }
        const QStringList before = boxes(live);
        const int shows = companionShows(window);
        pressAndMoveTo(live->windowHandle(), centreOf(box), to);
        // Looked at before the release as well, because a match would already show while the
        // pointer is over the target.
        QCOMPARE(boxes(live), before);
        release(live->windowHandle(), to);
        QCOMPARE(boxes(live), before);
        QCOMPARE(companionShows(window), shows);
        // One refusal is below the two that bring a hint, so the instruction must still be there.
        QCOMPARE(live->textBox("Text1")->text(), kInstruction);
    }

    // A filled slot is a box like the others: over its own slot it fills it again, over
    // another it is a wrong drag; the drag goes on after a match until the release.
    void filledSlotDraggedAgain() {
        toolkit::LiveWindow* live = openDiagram("exemple1sch");
        QVERIFY(live);
        QWindow* handle = live->windowHandle();
        TextBox* source = live->textBox("Text5", 9);
        TextBox* slot = live->textBox("Text5", 1);
        TextBox* other = live->textBox("Text5", 2);
        // Fills slot 1 first, so that the slot now holds the same text as its source and can
        // itself be dragged.
        pressAndMoveTo(handle, centreOf(source), centreOf(slot));
        release(handle, centreOf(slot));
        const QStringList filled = boxes(live);
        QCOMPARE(slot->text(), QStringLiteral("OA = OB\r\n"));

        int shows = companionShows("exemple1sch");
        // Three pixels from the centre is still inside the slot, so the box is dragged over
        // itself. Its text is the right one for that slot: it matches again and brings the figure
        // forward, with no box changed.
        pressAndMoveTo(handle, centreOf(slot), centreOf(slot) + QPoint(3, 0));
        QCOMPARE(boxes(live), filled);
        QVERIFY(companionShows("exemple1sch") > shows);
        shows = companionShows("exemple1sch");
        // The button has been down since the press on slot 1, so these moves carry the same drag
        // over to slot 2, where "OA = OB" is wrong.
        QTest::mouseMove(handle, centreOf(other));
        QTest::mouseMove(handle, centreOf(other) + QPoint(1, 0));
        QVERIFY(live->isDragging());
        release(handle, centreOf(other));
        QVERIFY(!live->isDragging());
        QCOMPARE(boxes(live), filled);
        QCOMPARE(other->text(), QStringLiteral("?\r\n"));
        // The count was read again after the match, so this shows that the wrong slot did not
        // bring the figure forward.
        QCOMPARE(companionShows("exemple1sch"), shows);
    }

    // A click on the background brings the figure forward; closing the diagram closes it.
    void companionFollowsTheDiagram() {
        toolkit::LiveWindow* live = openDiagram("exemple2sch");
        QVERIFY(live);
        QTest::mouseClick(live->windowHandle(), Qt::LeftButton, {}, QPoint(600, 40));
        QCOMPARE(m_registry->activeWindow(), QStringLiteral("figure2sch"));
        // Reads the last two events: the click first activates the diagram, and the diagram then
        // hands the front to its figure. The order matters, since the other way round would leave
        // the figure behind.
        QCOMPARE(m_trace.mid(m_trace.size() - 2),
                 (QStringList{"Activate exemple2sch", "Activate figure2sch"}));
        live->close();
        QVERIFY(!m_registry->isOpen("exemple2sch"));
        QVERIFY(!m_registry->isOpen("figure2sch"));
    }

    // Every grey box shows its whole text: no line below its bottom, none under the box after it.
    void greyBoxesShowTheirWholeText_data() { addWindowRows(); }
    void greyBoxesShowTheirWholeText() {
        QFETCH(QString, window);
        toolkit::LiveWindow* live = openDiagram(window);
        QVERIFY(live);
        const std::vector<TextBox*> all = live->controlsOf<TextBox>();
        for (TextBox* box : all) {
            // The grey boxes are recognised by their base colour, 0xE0 or 224 in each channel, the
            // same grey the layout tables check. Hidden boxes are left out.
            if (!box->isVisible() ||
                box->palette().color(QPalette::Base) != QColor(0xE0, 0xE0, 0xE0))
                continue;
            // Counts lines as laid out, so a wrapped paragraph counts more than once. The empty
            // paragraph after a final line break is left out: "OA = OB\r\n" makes two blocks but
            // one line of text.
            int lines = 0;
            for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
                if (b.next().isValid() || !b.text().isEmpty())
                    lines += b.layout()->lineCount();
            const double margin = box->document()->documentMargin();
            const QFontMetricsF metrics(box->font());
            // The bottom of the text is the viewport's top in window coordinates, plus the
            // document's margin, plus the height of the counted lines.
            const double textBottom = box->viewport()->mapTo(live, QPoint(0, 0)).y() + margin +
                                      lines * metrics.lineSpacing();
            const QRect seen =
                box->viewport()->rect().translated(box->viewport()->mapTo(live, QPoint(0, 0)));
            // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
            // so 1 is added to get the real edge.
            QVERIFY2(textBottom <= seen.bottom() + 1, qPrintable(box->objectName()));
            for (TextBox* other : all) {
                const QRect o =
                    other->geometry().translated(other->parentWidget()->mapTo(live, QPoint(0, 0)));
                // Only a box that starts lower and shares some of the width can cover this one's
                // text; the others are passed over.
                if (other == box || !other->isVisible() || o.top() <= seen.top() ||
                    o.right() < seen.left() || o.left() > seen.right())
                    continue;
                QVERIFY2(textBottom <= o.top() + 1,
                         qPrintable(box->objectName() + " under " + other->objectName()));
            }
        }
    }

    // One hint per "?" box of the key, and none for any other box.
    void hintFiles_data() { addWindowRows(); }
    void hintFiles() {
        QFETCH(QString, window);
        const diagram::AnswerKey key = diagram::storedAnswerKey(window);
        // The name "slots" compiles only with Qt's keyword macros turned off, since Qt otherwise
        // defines it as an empty macro.
        QStringList slots, hinted;
        for (const diagram::StatementRow& row : key.statements)
            slots << toString(ControlId{"Text5", row.slot});
        for (const diagram::PropertyRow& row : key.properties)
            slots << toString(ControlId{"Text6", row.slot});
        for (const diagram::BoxHint& hint : diagram::storedHints(window)) {
            QVERIFY2(!hint.text.trimmed().isEmpty(), qPrintable(toString(hint.box)));
            hinted << toString(hint.box);
        }
        slots.sort();
        hinted.sort();
        // Sorted lists are compared whole, so a missing hint, one for a box that is not in the key
        // and two for the same box all fail.
        QCOMPARE(hinted, slots);
    }

    void hintFileErrors_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::newRow("one hint")
            << QByteArray(
                   R"({"hints": [{"control": "Text5", "index": 6, "hint": "Il faut une conclusion."}]})")
            << true;
        QTest::newRow("no index") << QByteArray(
                                         R"({"hints": [{"control": "Text5", "hint": "Il faut."}]})")
                                  << false;
        QTest::newRow("empty hint")
            << QByteArray(R"({"hints": [{"control": "Text5", "index": 6, "hint": ""}]})") << false;
        QTest::newRow("not JSON") << QByteArray("{hints") << false;
    }
    void hintFileErrors() {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QString error;
        // The same contract as the answer key's parser: an error text exactly when there is no
        // result.
        QCOMPARE(diagram::parseHints(json, &error).has_value(), valid);
        QCOMPARE(error.isEmpty(), valid);
    }

    // Two refused drops on a "?" box give its hint; four, a glimpse of the right box the next
    // time the pupil comes onto it. The right drop still works, and a new opening starts again.
    void hintsAfterWrongDrops_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("right");
        // The columns are the window, the box dropped wrongly, the slot it is dropped on and the
        // box that belongs there. Text5(9) is the answer of slot 1, so slot 6 refuses it;
        // Text5(12) is the one it wants.
        QTest::newRow("a statement slot") << "exemple1sch"
                                          << "Text5(9)"
                                          << "Text5(6)"
                                          << "Text5(12)";
        QTest::newRow("a property slot") << "exemple1sch"
                                         << "Text5(13)"
                                         << "Text6(2)"
                                         << "Text5(7)";
        QTest::newRow("statements in another array") << "exemple4sch"
                                                     << "Text7(1)"
                                                     << "Text5(6)"
                                                     << "Text7(2)";
    }
    void hintsAfterWrongDrops() {
        QFETCH(QString, window);
        QFETCH(QString, wrong);
        QFETCH(QString, slot);
        QFETCH(QString, right);
        toolkit::LiveWindow* live = openDiagram(window);
        QVERIFY(live);
        QWindow* handle = live->windowHandle();
        const ControlId slotId = parseId(slot), wrongId = parseId(wrong), rightId = parseId(right);
        TextBox* target = live->textBox(slotId.name, slotId.index);
        TextBox* wrongBox = live->textBox(wrongId.name, wrongId.index);
        TextBox* rightBox = live->textBox(rightId.name, rightId.index);
        QVERIFY(target && wrongBox && rightBox);
        QString hint;
        for (const diagram::BoxHint& h : diagram::storedHints(window))
            if (h.box == slotId)
                hint = h.text;
        // Without this the later comparisons with the hint would mean little: a box with no stored
        // hint would leave an empty text to compare with.
        QVERIFY(!hint.isEmpty());
        const QString storedTip = target->toolTip();
        const QPoint background(toolkit::twipsToPixels(7000.0), toolkit::twipsToPixels(1000.0));
        // Looks the frame up afresh at each call, because outlines come and go during the test;
        // null means that none is there.
        const auto outline = [&] { return live->findChild<QFrame*>("answerOutline"); };
        // One refused drop. The pointer then leaves for the background, so that the next drop
        // comes onto the box anew. Everything is captured by reference, which lets the last part
        // of the test reuse it on the reopened window.
        const auto dropWrong = [&] {
            pressAndMoveTo(handle, centreOf(wrongBox), centreOf(target));
            release(handle, centreOf(target));
            QTest::mouseMove(handle, background);
        };

        const QStringList before = boxes(live);
        const QString storedDescription = target->accessibleDescription();
        TextBox* message = live->textBox(app::roles::kMessage.name.toString());
        QVERIFY(message);
        const QString instruction = message->text();
        // The first refusal must leave the tooltip and the message line alone; the second brings
        // the hint to both.
        dropWrong();
        QCOMPARE(target->toolTip(), storedTip);
        QCOMPARE(message->text(), instruction);
        dropWrong();
        QCOMPARE(target->toolTip(), hint);
        QCOMPARE(target->accessibleDescription(), hint);
        // Seen without hovering, on the message line, which a screen reader hears as it changes.
        QCOMPARE(message->text(), "Indice : " + hint);
        QCOMPARE(message->use(), toolkit::TextUse::Message);
        dropWrong();
        // Three refusals are still one short of showing the answer.
        QVERIFY(!outline());
        // The fourth refusal, the pointer still on the box: the right one is outlined and said,
        // and stays so until the next drop.
        QStringList said;
        // The observer refers to a local list, so it is removed right after the drop it listens
        // to.
        toolkit::setAnnouncementObserver([&said](QWidget*, const QString& text) { said << text; });
        dropWrong();
        toolkit::setAnnouncementObserver({});
        QCOMPARE(boxes(live), before);
        // A QPointer turns null when the frame is destroyed, so the checks below can ask whether
        // it still exists without touching a deleted object.
        const QPointer<QFrame> shown = outline();
        QVERIFY(shown);
        QVERIFY(shown->geometry().contains(rightBox->geometry()));
        // The text is simplified to one line before the search, since the box's text ends in a
        // line break. Exactly one announcement may contain it, so saying the answer twice fails
        // too.
        QCOMPARE(said.filter(toolkit::displayText(rightBox->text()).simplified()).size(), 1);
        // Gives a timer the time to remove the outline, to show that none does.
        QTest::qWait(1200);
        QVERIFY(shown);
        dropWrong();
        // Objects released with deleteLater() go only when such events are handled, so they are
        // sent by hand before the check that the old outline is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!shown);
        // The keyboard's way onto the box shows it as well, while the focus is shown.
        delete outline();
        // The pointer is moved off the box first, so that the outline which follows can only come
        // from the focus.
        QTest::mouseMove(handle, background);
        live->setKeyboardInUse(true);
        // The event is sent straight to the box with the Tab reason, as if the keyboard had moved
        // the focus there; the test then does not depend on the window really being active.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(target, &focusIn);
        QVERIFY(outline());

        // Filled right, the box drops its hint, and the message line its hint line.
        pressAndMoveTo(handle, centreOf(rightBox), centreOf(target));
        release(handle, centreOf(target));
        QVERIFY(target->text() != before.join(""));
        QVERIFY(boxes(live) != before);
        // Compared with the values read before the first drop: the hint replaced the stored
        // tooltip and description, and the right answer must put them back.
        QCOMPARE(target->toolTip(), storedTip);
        QCOMPARE(target->accessibleDescription(), storedDescription);
        QCOMPARE(message->text(), instruction);

        // A new opening: the stored tooltip, and one refusal is not enough for a hint.
        m_registry->unload(window);
        // Lets the old window really go before the name is shown again, so that the test meets a
        // new window and not the one on its way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_registry->show(window);
        // The earlier pointers belong to the destroyed window, so those that dropWrong uses are
        // all fetched again. rightBox is not, and must not be used from here on.
        live = m_registry->liveWindow(window);
        QVERIFY(live && QTest::qWaitForWindowExposed(live));
        handle = live->windowHandle();
        target = live->textBox(slotId.name, slotId.index);
        wrongBox = live->textBox(wrongId.name, wrongId.index);
        QCOMPARE(target->toolTip(), storedTip);
        dropWrong();
        // The old window had counted enough refusals for a hint. Had the count been kept, this
        // drop would bring the hint at once.
        QCOMPARE(target->toolTip(), storedTip);
    }

    // CONTINUER leaves the diagram for the proof writing; the menu brings it back as stored.
    void continueAndComeBack_data() { addWindowRows(); }
    void continueAndComeBack() {
        QFETCH(QString, window);
        const app::Example* example = app::catalogue().exampleOf(window);
        QVERIFY(example);
        const app::ActivityWindows& writing = example->chain[app::Activity::Writing];
        const QString companion = example->chain[app::Activity::Diagram].companion.toString();
        toolkit::LiveWindow* live = openDiagram(window);
        QVERIFY(live);
        // What a fresh diagram looks like, kept to compare with the one opened later from the
        // menu.
        const QStringList stored = boxes(live);
        const Solution& solution = solutionOf(window);
        const StatementStep& statement = solution.statements.front();
        const PropertyStep& property = solution.properties.front();
        // One statement and one property are enough to make the diagram differ from its stored
        // state, which the check after the loop confirms. Otherwise coming back "as stored" would
        // prove nothing.
        const std::pair<const char*, TextBox*> drags[] = {
            {statement.source, live->textBox("Text5", statement.slot)},
            {property.source, live->textBox("Text6", property.slot)},
        };
        for (const auto& [name, slot] : drags) {
            const ControlId id = parseId(QString::fromLatin1(name));
            TextBox* source = live->textBox(id.name, id.index);
            QVERIFY(source && slot);
            pressAndMoveTo(live->windowHandle(), centreOf(source), centreOf(slot));
            release(live->windowHandle(), centreOf(slot));
        }
        QVERIFY(boxes(live) != stored);

        QTest::mouseClick(live->windowHandle(), Qt::LeftButton, {},
                          centreOf(live->button("Command1")));
        // The button closes the diagram together with its figure and opens both windows of the
        // writing activity.
        QVERIFY(!m_registry->isOpen(window));
        QVERIFY(!m_registry->isOpen(companion));
        QVERIFY(m_registry->isOpen(writing.companion.toString()));
        QVERIFY(m_registry->isOpen(writing.window.toString()));
        // The writing is unloaded and its pending deletions are carried out, so the menu starts
        // from a program with no activity left open.
        m_registry->unload(writing.window.toString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        toolkit::LiveWindow* menu = m_registry->liveWindow(QString::fromUtf8("sommairedémo"));
        QVERIFY(menu && menu->menuBar());
        // The menu entry is found by the object name the catalogue gives it, with the activity as
        // index. Triggering the action does what choosing it in the menu does.
        auto* entry = menu->menuBar()->findChild<QAction*>(
            example->activityMenus[std::size_t(app::Activity::Diagram)].name);
        QVERIFY(entry);
        entry->trigger();
        // The window was destroyed on leaving, so the pointer is fetched again before anything is
        // read from it.
        live = m_registry->liveWindow(window);
        QVERIFY(live);
        QVERIFY(QTest::qWaitForWindowExposed(live));
        QCOMPARE(boxes(live), stored);
        QCOMPARE(live->textBox("Text1")->text(), kInstruction);
        // Opened from the menu, the diagram again leaves its figure in front, which is the active
        // window the test expects.
        QCOMPARE(m_registry->activeWindow(), companion);
    }
};

// Supplies main() and runs the private slots. The class is declared in a source file, so the moc
// file included after this line is what brings in its meta-object code.
QTEST_MAIN(TestDiagram)
#include "tst_diagram.moc"
