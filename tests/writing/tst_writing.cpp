// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <QWindow>
#include <cmath>

#include "app/catalogue.h"
#include "app/chain.h"
#include "app/windowregistry.h"
#include "tests/support/program.h"
#include "toolkit/layout.h"
#include "toolkit/livewindow.h"
#include "toolkit/storedcolor.h"
#include "toolkit/units.h"
#include "transcripts.h"
#include "writing/marking.h"
#include "writing/proofdata.h"
#include "writing/proofwritingform.h"

using toolkit::TextBox;

namespace {

// Tests proof-writing windows at three levels: the marking functions alone, the stored layouts and
// proofs against the transcripts, and open windows driven by mouse and keyboard. A slot ending in
// _data supplies the rows for the test of the same name. The window tests create a Session, which
// opens the companion and then reaches the writing window through the registry; they drag
// sentences onto lines, press VERIFIER and read back texts, Tags, visibility and counts. The scale
// factor is global to the toolkit, so a test that changes it must restore it before the next one
// runs.
const QString kInstruction = QStringLiteral(
    "En appuyant sur le bouton gauche de la souris, on doit déplacer chacun des textes en grisé "
    "dans un cadre de gauche pour rédiger la démonstration. On peut appuyer sur le bouton "
    "'vérifier' quand tous les textes ne sont pas placés mais on perd 2 points");

// Joins the expected text from literal pieces, so the marking code is not used to check itself.
// The callers pass the surrounding spaces too: " 1   vérification:   " and " 20" give two spaces
// after "après" and four before the mark. The pieces are read as UTF-8 because of the accents.
QString finalMessage(const char* presses, const char* mark) {
    return QStringLiteral("Tous les textes ont été bien placés après ") +
           QString::fromUtf8(presses) + QString::fromUtf8(mark) + QStringLiteral("  sur 20");
}

// Gives the point in the coordinates of the top-level window, since the tests send their mouse
// events to that window's QWindow and not to the widget itself.
QPoint centreInWindow(QWidget* w) {
    return w->mapTo(w->window(), w->rect().center());
}

// A proof-writing window of the catalogue opened as the menu opens it (its companion first), in
// a program of its own, driven with the mouse as the pupil drives it.
class Session {
public:
    // Takes the window name, its companion and the stored proof from the catalogue number, then
    // opens the window. The proof is looked up with m_name, which works because m_name is
    // declared, and so initialised, before m_proof.
    explicit Session(int example)
        : m_name(app::catalogue().example(example)->windows[kWriting]),
          m_companion(app::catalogue().example(example)->companions[kWriting]),
          m_proof(writing::storedProof(m_name)) {
        // Checked before the window is opened, because slot, source and keySource all read through
        // m_proof.
        QVERIFY2(m_proof, qPrintable(m_name));
        open();
    }

    // Shows the companion alone; the writing window is expected to come up with it, which is why
    // the next line waits for window() and not for the companion.
    void open() {
        m_registry.show(companion());
        // The mouse helpers send events to the native window handle, so the window has to be on
        // screen before a test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    QString name() const { return m_name; }
    QString companion() const { return m_companion; }
    app::WindowRegistry& registry() { return m_registry; }
    // Looked up afresh at each call. After closeAndReopen the registry may hold another window,
    // and a pointer kept from before could refer to a deleted one.
    toolkit::LiveWindow* window() const { return m_registry.liveWindow(name()); }
    writing::ProofWritingForm* form() const {
        // The cast is unchecked: it relies on the name of a writing window being registered with a
        // ProofWritingForm.
        return static_cast<writing::ProofWritingForm*>(m_registry.form(name()));
    }
    // Where a control stands in the window's layout, in twips.
    QRectF laidOut(const char* control) const {
        // Reads the stored layout and not the live widget, so a test can work out where a control
        // should go independently of where the form put it.
        const toolkit::ControlLayout* c =
            toolkit::storedLayout(name())->control(QString::fromLatin1(control));
        // An unknown name gives an empty rectangle, so the comparison in the test fails instead of
        // a null pointer being read.
        return c ? c->geometry : QRectF();
    }

    int lines() const { return m_proof->slotCount; }
    // Lines count from 0, up to lines() - 1.
    TextBox* slot(int line) const { return window()->textBox(m_proof->slotArray, line); }
    TextBox* source(int index) const { return window()->textBox(m_proof->sourceArray, index); }
    TextBox* keySource(int line) const {
        for (const writing::AnswerRow& row : m_proof->answerKey)
            if (row.slot == line)
                return source(row.source);
        // Reached for a line that has no row in the key; callers use the result directly, so they
        // must stay below lines().
        return nullptr;
    }
    TextBox* message() const { return window()->textBox(QStringLiteral("Text1")); }
    QPushButton* verifyButton() const { return window()->button(QStringLiteral("Command2")); }
    QPushButton* continueButton() const { return window()->button(QStringLiteral("Command1")); }

    // Performs a whole drag with the left button, from the centre of the box to a point given in
    // window coordinates.
    void dragTo(QWidget* from, QPoint to) {
        QWindow* handle = window()->windowHandle();
        const QPoint start = centreInWindow(from);
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        // Moves in six equal steps, so that the window sees the pointer travel. From (100, 100) to
        // (220, 160) each step is (20, 10), and the sixth lands exactly on the target before the
        // button is released.
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(handle, start + (to - start) * (i / 6.0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    }
    void drag(QWidget* from, QWidget* onto) { dragTo(from, centreInWindow(onto)); }
    // Needs the sentence to be visible still. Once a verification has kept the line, its sentence
    // is hidden, so the tests place such a line once.
    void placeRight(int line) { drag(keySource(line), slot(line)); }

    void click(QWidget* w) {
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, centreInWindow(w));
    }
    void verify() { click(verifyButton()); }

    // The pupil closes the window with its close box and opens it again from the menu.
    void closeAndReopen() {
        // Closing the writing window must take its companion with it, which the two checks below
        // confirm before anything is opened again.
        window()->close();
        QVERIFY(!m_registry.isOpen(name()));
        QVERIFY(!m_registry.isOpen(companion()));
        // Carries out pending deleteLater calls at once; otherwise widgets of the closed window
        // could still exist while the new one is being opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        open();
    }

private:
    // The catalogue keeps one window and one companion per activity, and this is the position of
    // the writing activity in both.
    static constexpr std::size_t kWriting = std::size_t(app::Activity::Writing);
    QString m_name, m_companion;
    // A pointer to the stored proof, which the Session does not delete.
    const writing::ProofData* m_proof;
    // Must stay above m_registry, which refers to a member of it: members are initialised in the
    // order of their declaration.
    support::Program m_program;
    app::WindowRegistry& m_registry = m_program.registry;
};

// Every Show raises its window, which the offscreen platform reports each time.
struct ScaleGuard {
    // Declare the guard before the Session, so that the window is built at the new factor and
    // destroyed before the factor goes back.
    explicit ScaleGuard(double factor) { toolkit::setScaleFactor(factor); }
    // Also runs when a failed check leaves the test early. It restores 1, the value set by
    // initTestCase, and not whatever was in force before.
    ~ScaleGuard() { toolkit::setScaleFactor(1); }
};

}  // namespace

class TestWriting : public QObject {
    Q_OBJECT
    // The offscreen platform says at every Show that it cannot raise a window.
    std::optional<support::PlatformNoticeFilter> m_quiet;

private Q_SLOTS:
    // Runs once before the tests and fixes the scale at 1, so the pixel sizes they compare do not
    // depend on the screen.
    void initTestCase() {
        toolkit::setScaleFactor(1);
        m_quiet.emplace();
    }
    // Ends the filter when the tests are over, instead of leaving it in place until the test
    // object is destroyed.
    void cleanupTestCase() { m_quiet.reset(); }

    // ---- the marking, on its own ----

    void verdicts_data() {
        QTest::addColumn<int>("wellPlaced");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("mark");  // -1: the proof is not complete

        // The incomplete cases differ in wording and in spacing: none, one with a single space
        // after the number, and several with two spaces and one at the end. The number of presses
        // varies between the rows without appearing in these messages.
        QTest::newRow("nothing placed") << 0 << 7 << 1 << "Aucun texte n'est bien placé" << -1;
        QTest::newRow("one line") << 1 << 7 << 3 << " 1 texte est bien placé" << -1;
        QTest::newRow("two lines") << 2 << 7 << 1 << " 2  textes bien placés " << -1;
        QTest::newRow("three lines") << 3 << 7 << 1 << " 3  textes bien placés " << -1;
        QTest::newRow("all but one of seven") << 6 << 7 << 2 << " 6  textes bien placés " << -1;
        QTest::newRow("ten of eleven") << 10 << 11 << 1 << " 10  textes bien placés " << -1;
        // The singular "vérification" belongs to the first press alone. From here on the count of
        // lines varies as well, to show that the mark depends on the presses: 20 for the first, 2
        // less for each further one.
        QTest::newRow("all at the first press")
            << 7 << 7 << 1 << finalMessage(" 1   vérification:   ", " 20") << 20;
        QTest::newRow("all at the second press")
            << 7 << 7 << 2 << finalMessage(" 2   vérifications:   ", " 18") << 18;
        QTest::newRow("all at the 11th press")
            << 12 << 12 << 11 << finalMessage(" 11   vérifications:   ", " 0") << 0;
        // By the eleventh press the mark has come down to 20 - 2 x 10 = 0. A twelfth would give
        // -2, so this row and the next check that it stays at 0.
        QTest::newRow("all at the 12th press")
            << 8 << 8 << 12 << finalMessage(" 12   vérifications:   ", " 0") << 0;
        QTest::newRow("all at the 13th press")
            << 11 << 11 << 13 << finalMessage(" 13   vérifications:   ", " 0") << 0;
    }
    void verdicts() {
        QFETCH(int, wellPlaced);
        QFETCH(int, lines);
        QFETCH(int, presses);
        QFETCH(QString, message);
        QFETCH(int, mark);
        const writing::Verdict verdict = writing::verdictFor(wellPlaced, lines, presses);
        QCOMPARE(verdict.message, message);
        // An incomplete proof has no mark at all, which is not the same as a mark of 0; -1 stands
        // for the missing value, as no real mark is negative.
        QCOMPARE(verdict.mark.value_or(-1), mark);
    }

    void marksLoseTwoPointsAPress() {
        QList<int> marks;
        for (int presses = 1; presses <= 14; ++presses)
            marks << writing::markOutOf20(presses);
        // The first ten presses go from 20 down to 2, and the last four values, for presses 11 to
        // 14, are all 0.
        QCOMPARE(marks, (QList<int>{20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0, 0, 0, 0}));
    }

    // The form's counts are 16-bit, with 32767 as the largest value. One more than that must leave
    // the count where it is and not wrap round to a negative number.
    void countersStopAtTheirLimit() {
        QCOMPARE(writing::countOneMore(0), qint16(1));
        QCOMPARE(writing::countOneMore(32766), qint16(32767));
        QCOMPARE(writing::countOneMore(32767), qint16(32767));
    }

    // ---- the stored windows against their second transcription ----

    // The stored windows, those of the six, which were transcribed.
    void storedWindows_data() {
        QTest::addColumn<int>("example");
        // The row carries the example field, and storedWindows passes it back to window(), so that
        // field has to match the position in the vector.
        for (const transcripts::Window& window : transcripts::windows())
            QTest::newRow(qPrintable(QStringLiteral("exemple%1").arg(window.example)))
                << window.example;
    }
    void storedWindows() {
        QFETCH(int, example);
        const transcripts::Window& expected = transcripts::window(example);
        const QString name = QStringLiteral("exemple%1").arg(example);
        const toolkit::WindowLayout* layout = toolkit::storedLayout(name);
        QVERIFY(layout);
        // The loop below looks up only what the transcript lists, so a control that exists in the
        // stored file alone would go unnoticed without this count.
        QCOMPARE(int(layout->controls.size()), int(expected.controls.size()));

        const QColor grey = *toolkit::parseStoredColor(QStringLiteral("&H00E0E0E0&"));
        for (const transcripts::Control& want : expected.controls) {
            // Names the control in a failure message, for example Text5(7), since one row of this
            // test goes through many controls.
            const QString where = QStringLiteral("%1(%2)").arg(want.name).arg(want.index);
            const toolkit::ControlLayout* got = layout->control(want.name, want.index);
            QVERIFY2(got, qPrintable(where));
            QCOMPARE(got->geometry, want.geometry);
            QCOMPARE(got->text, want.text);
            QCOMPARE(got->tag, want.tag);
            QCOMPARE(got->toolTip, want.toolTip);

            // A line is a Text5 whose index is below slotCount: in exemple1 Text5(6) is a line and
            // Text5(7) is not. The test for index 0 or more leaves out a single control with the
            // same name.
            const bool isSlot = want.name == QLatin1String("Text5") && want.index >= 0 &&
                                want.index < expected.slotCount;
            // The lines have to be excluded, because in four of the six windows sourceArray is
            // Text5 too and the name alone would match both.
            const bool isSource = want.name == expected.sourceArray && !isSlot;
            if (isSlot) {
                // Lines are draggable as well as sentences, since a text can be dragged on from
                // one line to another.
                QVERIFY2(got->draggable && got->multiLine && got->enabled, qPrintable(where));
                // A stored line may leave its background out, which counts as white.
                QCOMPARE(got->backColor.value_or(Qt::white), QColor(Qt::white));
                // The index starts at 0 but the spoken number at 1: Text5(0) is "ligne 1 de la
                // démonstration".
                QCOMPARE(got->accessibleName,
                         QStringLiteral("ligne %1 de la démonstration").arg(want.index + 1));
            } else if (isSource) {
                QVERIFY2(got->draggable && got->multiLine && got->enabled, qPrintable(where));
                QCOMPARE(got->backColor, grey);
                // The Tag travels with the text when a sentence is dropped, so a sentence without
                // one could not be recognised in its line.
                QVERIFY2(!got->tag.isEmpty(), qPrintable(where));
            } else if (got->kind == toolkit::ControlKind::TextBox) {
                // The remaining text boxes, such as the statement, the headings and the message
                // line, must not take part in dragging. Buttons pass through without a check here.
                QVERIFY2(!got->enabled && !got->draggable, qPrintable(where));
            }
        }

        const writing::ProofData* proof = writing::storedProof(name);
        QVERIFY(proof);
        QCOMPARE(proof->slotArray, QStringLiteral("Text5"));
        QCOMPARE(proof->slotCount, expected.slotCount);
        QCOMPARE(proof->sourceArray, expected.sourceArray);
        // Has to come before the loop, which indexes the stored key up to slotCount.
        QCOMPARE(int(proof->answerKey.size()), expected.slotCount);
        for (int line = 0; line < expected.slotCount; ++line) {
            QCOMPARE(proof->answerKey[line].slot, line);
            QCOMPARE(proof->answerKey[line].source, expected.key[line]);
        }
    }

    void messageLineLooks_data() {
        QTest::addColumn<int>("example");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("fore");
        QTest::addColumn<bool>("border");
        QTest::addColumn<double>("fontSize");
        // The digits run blue, green, red: C0C0FF has its full value in red, which makes pink, and
        // 00FFFF has red and green, which makes yellow.
        const QString pink = QStringLiteral("&H00C0C0FF&");
        const QString black = QStringLiteral("&H00000000&");
        const QString yellow = QStringLiteral("&H0000FFFF&");
        QTest::newRow("exemple1") << 1 << pink << black << false << 9.6;
        QTest::newRow("exemple2") << 2 << pink << black << false << 9.6;
        QTest::newRow("exemple3") << 3 << pink << yellow << false << 9.6;
        // The one window that differs throughout: white background, a border and a smaller font.
        // It shares the yellow text with exemple3.
        QTest::newRow("exemple4") << 4 << QStringLiteral("&H00FFFFFF&") << yellow << true << 8.25;
        QTest::newRow("exemple5") << 5 << pink << black << false << 9.6;
        QTest::newRow("exemple6") << 6 << pink << black << false << 9.6;
        QTest::newRow("exemple7") << 7 << pink << black << false << 9.6;
    }
    void messageLineLooks() {
        QFETCH(int, example);
        QFETCH(QString, back);
        QFETCH(QString, fore);
        QFETCH(bool, border);
        QFETCH(double, fontSize);
        const toolkit::ControlLayout* line =
            toolkit::storedLayout(
                app::catalogue().example(example)->windows[std::size_t(app::Activity::Writing)])
                ->control(u"Text1");
        QVERIFY(line);
        QVERIFY(!line->enabled && line->multiLine);
        // Both sides go through the same parser or are already parsed, so the colours are compared
        // as values and not as strings.
        QCOMPARE(line->backColor, toolkit::parseStoredColor(back));
        QCOMPARE(line->foreColor, toolkit::parseStoredColor(fore));
        QCOMPARE(line->hasBorder, border);
        QCOMPARE(line->font.family, QStringLiteral("MS Sans Serif"));
        QCOMPARE(line->font.pointSize, fontSize);
    }

    void malformedProofsAreRefused_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no proof") << QByteArray(R"({"name": "exemple1"})");
        QTest::newRow("no lines") << QByteArray(
            R"({"proof": {"slots": {"array": "Text5", "count": 0}, "sourceArray": "Text5",
                "answerKey": []}})");
        QTest::newRow("no source array") << QByteArray(
            R"({"proof": {"slots": {"array": "Text5", "count": 2}, "answerKey": []}})");
        // With a count of 2 the lines are 0 and 1, so slot 2 is the first one out of range.
        QTest::newRow("key beyond the lines") << QByteArray(
            R"({"proof": {"slots": {"array": "Text5", "count": 2}, "sourceArray": "Text5",
                "answerKey": [{"slot": 2, "source": 3}]}})");
        // The source is the string "3" where a number is needed; it must be refused, not
        // converted.
        QTest::newRow("key source not a number") << QByteArray(
            R"({"proof": {"slots": {"array": "Text5", "count": 2}, "sourceArray": "Text5",
                "answerKey": [{"slot": 0, "source": "3"}]}})");
    }
    void malformedProofsAreRefused() {
        QFETCH(QByteArray, json);
        QString error;
        // A refusal has two parts: no proof is returned, and error receives a reason.
        QVERIFY(!writing::parseProofData(json, &error));
        QVERIFY(!error.isEmpty());
    }

    // ---- the windows, through the mouse ----

    void activateLaysOutTheWindow_data() {
        QTest::addColumn<int>("example");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSizeF>("screenTwips");
        // At scale 1 a pixel is 15 twips, so this is a screen of 1024 x 768 pixels, or 15360 x
        // 11520 twips.
        const QSizeF screen(1024 * 15, 768 * 15);
        for (const auto& example : app::catalogue().examples())
            QTest::newRow(qPrintable(example->windows[std::size_t(app::Activity::Writing)]))
                << example->number << 1.0 << screen;
        // At scale 2 a twip covers twice as many pixels, so the same screen measures half as many
        // twips: 7680 x 5760.
        QTest::newRow("exemple4 at scale 2") << 4 << 2.0 << screen / 2;
    }
    void activateLaysOutTheWindow() {
        QFETCH(int, example);
        QFETCH(double, scale);
        QFETCH(QSizeF, screenTwips);
        // Set before the Session, because the window is laid out while it opens.
        ScaleGuard scaleGuard(scale);
        Session s(example);
        const auto stored = [&](const char* name) { return s.laidOut(name); };
        // The stored margins are from the bottom of a screen whose maximised windows had a
        // 19 px title bar over their client area: from the client area (here the whole screen,
        // offscreen draws no frame) they are that much smaller.
        QCOMPARE(s.window()->clientArea()->size(), toolkit::twipsToPixels(screenTwips));
        // The title bar in twips: 19 pixels of 15 twips, 285.
        const double titleBar = 19 * 15;
        // Works out where a button must stand from its stored size and its distance to the right
        // and bottom edges. For CONTINUER in exemple1, 1092 x 492, the left is 15360 - 1092 - 200
        // = 14068 and the top is 11520 - 492 - (1400 - 285) = 9913.
        auto atBottomRight = [&](QRectF g, double right, double bottom) {
            g.moveTopLeft({screenTwips.width() - g.width() - right,
                           screenTwips.height() - g.height() - (bottom - titleBar)});
            return toolkit::twipsToPixels(g);
        };
        QCOMPARE(s.continueButton()->geometry(), atBottomRight(stored("Command1"), 200, 1400));
        QCOMPARE(s.verifyButton()->geometry(), atBottomRight(stored("Command2"), 200, 600));
        QRectF line = stored("Text1");
        // The message line keeps its stored left edge and size, and only its top changes. The
        // margin left under it is 300 - 285 = 15 twips, one pixel at scale 1.
        line.moveTop(screenTwips.height() - line.height() - (300 - titleBar));
        QCOMPARE(s.message()->geometry(), toolkit::twipsToPixels(line));

        QVERIFY(s.continueButton()->isHidden());
        QVERIFY(!s.verifyButton()->isHidden());
        QCOMPARE(s.message()->text(), kInstruction);
        // The companion is the active window once the writing window has opened, and several tests
        // below use this as their starting point.
        QCOMPARE(s.registry().activeWindow(), s.companion());
    }

    // Whatever the desktop takes (a title bar, a panel) the bottom controls follow the client
    // area the window really has; on the 800 x 600 screen under a 19 px title bar they stand
    // where the stored formulas put them from the screen's bottom.
    void bottomControlsFollowTheClientArea_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("client");  // pixels
        QTest::addColumn<bool>("asStored");
        // The scale is the screen height divided by 600, and the client height is what remains of
        // the screen: here 600 - 19 = 581 at scale 1. The next row has 800 / 600 and 800 - 19 =
        // 781, and the panel after that takes another 32 pixels.
        QTest::newRow("800 x 600, title bar") << 1.0 << QSize(800, 581) << true;
        QTest::newRow("1280 x 800, title bar") << 800 / 600.0 << QSize(1280, 781) << false;
        QTest::newRow("1280 x 800, title bar and panel")
            << 800 / 600.0 << QSize(1280, 749) << false;
        QTest::newRow("1920 x 1080, title bar") << 1.8 << QSize(1920, 1061) << false;
        QTest::newRow("1920 x 1080, title bar and panel") << 1.8 << QSize(1920, 1013) << false;
        QTest::newRow("3840 x 2160, title bar and panel") << 3.6 << QSize(3840, 2060) << false;
    }
    void bottomControlsFollowTheClientArea() {
        QFETCH(double, scale);
        QFETCH(QSize, client);
        QFETCH(bool, asStored);
        ScaleGuard scaleGuard(scale);
        Session s(1);
        // The window as the desktop maximises it, below its title bar and panel.
        s.window()->showNormal();
        // The size is given after the window has left its maximised state, so that it is this
        // rectangle that counts and not the screen.
        s.window()->setGeometry(QRect(QPoint(0, 0), client));
        // The new size may arrive through later events, so the check is repeated until it holds or
        // times out.
        QTRY_COMPARE(s.window()->clientArea()->size(), client);
        // CONTINUER is hidden until the proof is complete; it is shown here so that its place can
        // be checked with the others.
        s.continueButton()->show();
        const QRect area = s.window()->clientArea()->rect();
        for (QWidget* w :
             {static_cast<QWidget*>(s.continueButton()), static_cast<QWidget*>(s.verifyButton()),
              static_cast<QWidget*>(s.message())})
            QVERIFY2(area.contains(w->geometry()), qPrintable(w->objectName()));
        // The message line keeps its design margin under it: one design pixel.
        QCOMPARE(area.bottom() - s.message()->geometry().bottom(), int(std::lround(scale)));
        // The exact positions below are written for 800 x 600 at scale 1. The other rows are done
        // once the controls fit and the margin is right.
        if (!asStored)
            return;
        auto fromScreen = [](int x, int y, int w, int h) {
            return toolkit::twipsToPixels(QRectF(x, y, w, h));
        };
        // The screen is 12000 x 9000 twips. The top is 9000 - 492 - 1400 = 7108, and counting from
        // the client area gives the same: 581 x 15 = 8715, less 492, less 1400 - 285.
        QCOMPARE(s.continueButton()->geometry(),
                 fromScreen(12000 - 1092 - 200, 9000 - 492 - 1400, 1092, 492));
        QCOMPARE(s.verifyButton()->geometry(),
                 fromScreen(12000 - 852 - 200, 9000 - 492 - 600, 852, 492));
        // The line ends at 9000 - 300 = 8700 twips, which is 580 pixels, so one pixel of the 581
        // is left beneath it.
        QCOMPARE(s.message()->geometry(), fromScreen(0, 9000 - 852 - 300, 7572, 852));
    }

    void modelProofAtTheFirstPress_data() { support::addExampleRows(); }
    void modelProofAtTheFirstPress() {
        QFETCH(int, example);
        Session s(example);
        for (int line = 0; line < s.lines(); ++line) {
            // Nothing is marked yet at this stage: the drop copies the sentence, which stays
            // visible, and brings the companion back to the front after each line.
            s.placeRight(line);
            QCOMPARE(s.slot(line)->text(), s.keySource(line)->text());
            QCOMPARE(s.slot(line)->tag(), s.keySource(line)->tag());
            QVERIFY(s.keySource(line)->isVisible());
            QCOMPARE(s.registry().activeWindow(), s.companion());
        }
        s.verify();

        QCOMPARE(s.message()->text(), finalMessage(" 1   vérification:   ", " 20"));
        for (int line = 0; line < s.lines(); ++line) {
            QVERIFY(s.slot(line)->isKept());
            QCOMPARE(s.slot(line)->text(), s.keySource(line)->text());
            // A kept line takes its sentence out of play by hiding it; the text can still be read
            // from the hidden box and compared.
            QVERIFY(s.keySource(line)->isHidden());
        }
        // A kept line looks as the unavailable box it was before the keys could reach it.
        {
            TextBox* kept = s.slot(0);
            // A second box made from the same stored layout, with the same parent and palette, so
            // that being disabled is what sets it apart. The block ends its life before the window
            // goes.
            TextBox greyed(*s.window()->layout().control(kept->id().name, kept->id().index),
                           nullptr, kept->parentWidget(), s.window()->clientArea()->palette());
            greyed.setText(kept->text());
            greyed.setEnabled(false);
            QCOMPARE(kept->grab().toImage(), greyed.grab().toImage());
        }
        QVERIFY(s.verifyButton()->isHidden());
        QVERIFY(s.continueButton()->isVisible());
        // A complete proof sets the count of presses back to 0, so the next attempt starts from
        // 20, while the count of well placed lines stays at its full value.
        QCOMPARE(s.form()->verificationCount(), qint16(0));
        QCOMPARE(s.form()->wellPlacedCount(), qint16(s.lines()));
        QCOMPARE(s.registry().activeWindow(), s.companion());
    }

    // Verified with the keyboard, the proof leaves the focus on CONTINUER, not on the figure.
    void theKeyboardGoesOnFromContinue() {
        Session s(1);
        for (int line = 0; line < s.lines(); ++line)
            s.placeRight(line);
        s.window()->activateWindow();
        // Qt gives the focus to a widget only in the active window, so without this wait
        // focusWidget() could return nothing.
        QVERIFY(QTest::qWaitForWindowActive(s.window()));
        s.window()->setKeyboardInUse(true);
        s.verifyButton()->setFocus(Qt::TabFocusReason);
        // Space presses the focused button, which then hides itself; the focus has to be moved on
        // deliberately or it would end up elsewhere.
        QTest::keyClick(s.verifyButton(), Qt::Key_Space);
        QVERIFY(s.verifyButton()->isHidden());
        QCOMPARE(QApplication::focusWidget(), s.continueButton());
    }

    // Some lines right, the others wrong or empty at the first press; the rest put right for
    // the second press.
    void partialThenComplete_data() {
        QTest::addColumn<int>("example");
        QTest::addColumn<QList<int>>("right");
        QTest::addColumn<QList<int>>("wrong");
        QTest::addColumn<QString>("firstMessage");
        QTest::newRow("exemple1: three right, four wrong")
            << 1 << QList<int>{0, 1, 2} << QList<int>{3, 4, 5, 6} << " 3  textes bien placés ";
        QTest::newRow("exemple2: one right, the others empty")
            << 2 << QList<int>{4} << QList<int>{} << " 1 texte est bien placé";
        QTest::newRow("exemple3: ten of eleven, the first sentence twice")
            << 3 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << QList<int>{10}
            << " 10  textes bien placés ";
        QTest::newRow("exemple4: nothing placed")
            << 4 << QList<int>{} << QList<int>{} << "Aucun texte n'est bien placé";
        QTest::newRow("exemple6: seven of eight, the first sentence twice")
            << 6 << QList<int>{0, 1, 2, 3, 4, 5, 6} << QList<int>{7} << " 7  textes bien placés ";
        QTest::newRow("exemple7: the reasons right, the steps wrong")
            << 7 << QList<int>{1, 3, 5} << QList<int>{0, 2, 4, 6} << " 3  textes bien placés ";
    }
    void partialThenComplete() {
        QFETCH(int, example);
        QFETCH(QList<int>, right);
        QFETCH(QList<int>, wrong);
        QFETCH(QString, firstMessage);
        Session s(example);
        for (int line : right)
            s.placeRight(line);
        // Each wrong line gets the sentence of another line; a lone wrong line gets the first
        // line's sentence, which then stands in two lines.
        QHash<int, QString> wrongTags;
        for (int i = 0; i < wrong.size(); ++i) {
            const int other = wrong.size() > 1 ? wrong[(i + 1) % wrong.size()] : 0;
            s.drag(s.keySource(other), s.slot(wrong[i]));
            // Noted for the check after the verification, which empties the line's text but not
            // its Tag.
            wrongTags[wrong[i]] = s.keySource(other)->tag();
        }
        s.verify();

        QCOMPARE(s.message()->text(), firstMessage);
        QCOMPARE(s.form()->verificationCount(), qint16(1));
        // Counts the right lines alone; neither a wrong line nor a sentence used twice adds to it.
        QCOMPARE(s.form()->wellPlacedCount(), qint16(right.size()));
        for (int line = 0; line < s.lines(); ++line) {
            const bool isRight = right.contains(line);
            QCOMPARE(s.slot(line)->isKept(), isRight);
            QCOMPARE(s.keySource(line)->isHidden(), isRight);
            if (isRight)
                QCOMPARE(s.slot(line)->text(), s.keySource(line)->text());
            else
                QCOMPARE(s.slot(line)->text(), QString());
            // An emptied line keeps the Tag of the wrong sentence it held.
            QCOMPARE(s.slot(line)->tag(),
                     isRight ? s.keySource(line)->tag() : wrongTags.value(line));
        }
        QVERIFY(!s.verifyButton()->isHidden());
        QVERIFY(s.continueButton()->isHidden());

        // The right lines are skipped because they are kept and their sentences are hidden, so
        // there would be nothing to drag.
        for (int line = 0; line < s.lines(); ++line)
            if (!right.contains(line))
                s.placeRight(line);
        s.verify();
        QCOMPARE(s.message()->text(), finalMessage(" 2   vérifications:   ", " 18"));
        QVERIFY(s.continueButton()->isVisible());
        // The count was 1 after the first press; completing the proof resets it instead of leaving
        // it at 2.
        QCOMPARE(s.form()->verificationCount(), qint16(0));
    }

    // A drop copies the dragged box's text and Tag into the line and leaves the dragged box as it
    // was, whether it is a sentence or another line.
    void dropCopiesIntoALine() {
        Session s(1);
        TextBox* sentence = s.source(10);
        const QString text = sentence->text();
        s.drag(sentence, s.slot(0));
        // Drags from a line that has just been filled, so the copy is made from a copy and must
        // still carry both text and Tag.
        s.drag(s.slot(0), s.slot(3));
        s.drag(sentence, s.slot(5));
        for (int line : {0, 3, 5}) {
            QCOMPARE(s.slot(line)->text(), text);
            QCOMPARE(s.slot(line)->tag(), QStringLiteral("10"));
        }
        QCOMPARE(sentence->text(), text);
        QCOMPARE(sentence->tag(), QStringLiteral("10"));
        QVERIFY(sentence->isVisible());
        // A later drop replaces what the line held.
        s.drag(s.source(7), s.slot(3));
        QCOMPARE(s.slot(3)->tag(), QStringLiteral("7"));
        QCOMPARE(s.slot(3)->text(), QStringLiteral("donc OA = OB\r\n"));
    }

    void dropsThatDoNothing_data() {
        QTest::addColumn<int>("example");
        QTest::addColumn<int>("dragged");  // index in the source array
        QTest::addColumn<QString>("targetName");
        QTest::addColumn<int>("targetIndex");
        QTest::addColumn<QPointF>("targetTwips");  // where there is no target control
        QTest::addColumn<bool>("lockFirstLine");
        const QPointF none;
        QTest::newRow("exemple5: on the lowest sentence")
            << 5 << 12 << "Text5" << 11 << none << false;
        QTest::newRow("exemple3: on a sentence of the other array")
            << 3 << 4 << "Text6" << 10 << none << false;
        QTest::newRow("exemple1: on the statement") << 1 << 9 << "Text2" << -1 << none << false;
        // The point is in twips of the client area, and in exemple1 no control covers it: the
        // right-hand column of sentences starts lower, at 2640.
        QTest::newRow("exemple1: on the background")
            << 1 << 9 << "" << -1 << QPointF(8000, 1500) << false;
        QTest::newRow("exemple2: on a locked line") << 2 << 7 << "Text5" << 0 << none << true;
    }
    void dropsThatDoNothing() {
        QFETCH(int, example);
        QFETCH(int, dragged);
        QFETCH(QString, targetName);
        QFETCH(int, targetIndex);
        QFETCH(QPointF, targetTwips);
        QFETCH(bool, lockFirstLine);
        Session s(example);
        // A line becomes locked by being right when VERIFIER is pressed, so the test goes through
        // a real verification first.
        if (lockFirstLine) {
            s.placeRight(0);
            s.verify();
            QVERIFY(s.slot(0)->isKept());
        }
        // Records text, Tag and visibility of the boxes in both arrays, so that a change in any of
        // them shows, not just one in the target.
        auto snapshot = [&] {
            QStringList boxes;
            for (TextBox* box : s.window()->controlsOf<TextBox>())
                if (box->id().name == QLatin1String("Text5") ||
                    box->id().name == QLatin1String("Text6"))
                    boxes << toString(box->id()) + '|' + box->text() + '|' + box->tag() + '|' +
                                 (box->isVisible() ? "shown" : "hidden");
            return boxes;
        };
        // Taken after the locking, which itself hides a sentence and would otherwise count as a
        // change.
        const QStringList before = snapshot();
        TextBox* source = s.source(dragged);
        const QRect sourcePlace = source->geometry();

        // With no target control, the point in twips is converted to pixels and moved from the
        // client area to the whole window, the coordinates dragTo expects.
        const QPoint to =
            targetName.isEmpty()
                ? s.window()->clientArea()->mapTo(s.window(), toolkit::twipsToPixels(targetTwips))
                : centreInWindow(s.window()->control(targetName, targetIndex));
        s.dragTo(source, to);

        QCOMPARE(snapshot(), before);
        // The box itself must not have moved: dragging copies its contents and leaves it in place.
        QCOMPARE(source->geometry(), sourcePlace);
        // Nothing was placed, so the companion was not brought back.
        QCOMPARE(s.registry().activeWindow(), s.name());
    }

    // The count of presses belongs to the window's form: closing the window does not reset it,
    // only a complete proof does.
    void verificationCountOutlivesTheWindow() {
        Session s(1);
        // A press with nothing placed still counts, and that is what costs the two points at the
        // end of the first half.
        s.verify();
        QCOMPARE(s.message()->text(), QStringLiteral("Aucun texte n'est bien placé"));
        s.closeAndReopen();
        // The closed window took its texts and Tags with it, but the count is read from the form
        // after reopening and is still 1.
        QCOMPARE(s.form()->verificationCount(), qint16(1));
        for (int line = 0; line < s.lines(); ++line) {
            QCOMPARE(s.slot(line)->text(), QString());
            QCOMPARE(s.slot(line)->tag(), QString());
            QVERIFY(!s.slot(line)->isKept());
            QVERIFY(s.keySource(line)->isVisible());
        }
        QVERIFY(s.continueButton()->isHidden());

        for (int line = 0; line < s.lines(); ++line)
            s.placeRight(line);
        s.verify();
        // This is the first verification since reopening but the second for the form, so the mark
        // is 20 - 2 = 18.
        QCOMPARE(s.message()->text(), finalMessage(" 2   vérifications:   ", " 18"));

        s.closeAndReopen();
        // The complete proof had already set the count to 0, so the third opening begins afresh
        // and can reach 20 again.
        QCOMPARE(s.form()->verificationCount(), qint16(0));
        QVERIFY(s.continueButton()->isHidden());
        for (int line = 0; line < s.lines(); ++line)
            s.placeRight(line);
        s.verify();
        QCOMPARE(s.message()->text(), finalMessage(" 1   vérification:   ", " 20"));
    }

    // After the final message the pupil may look at the figure first; coming back into the
    // window re-runs its Activate, which must leave CONTINUER for the click that follows.
    void continueStaysAfterVisitingTheCompanion() {
        Session s(2);
        for (int line = 0; line < s.lines(); ++line)
            s.placeRight(line);
        s.verify();
        toolkit::LiveWindow* figure = s.registry().liveWindow(s.companion());
        QVERIFY(figure);
        // Clicks near the corner of the companion, at a point first converted to the coordinates
        // of its top-level window.
        QTest::mouseClick(figure->window()->windowHandle(), Qt::LeftButton, {},
                          figure->mapTo(figure->window(), QPoint(5, 5)));
        QCOMPARE(s.registry().activeWindow(), s.companion());

        s.registry().pupilPressedIn(s.name());
        // The instruction has replaced the final message, which shows that Activate did run;
        // without this, finding CONTINUER visible would prove little.
        QCOMPARE(s.message()->text(), kInstruction);
        QVERIFY(s.continueButton()->isVisible());

        // CONTINUER closes the writing window and its companion and opens the next window of the
        // chain, exemple2s.
        s.click(s.continueButton());
        QVERIFY(!s.registry().isOpen(QStringLiteral("exemple2")));
        QVERIFY(!s.registry().isOpen(QStringLiteral("figure2")));
        QVERIFY(s.registry().isOpen(QStringLiteral("exemple2s")));
    }

    void backgroundClickAndCloseBoxReachTheCompanion() {
        Session s(3);
        // Makes the writing window active first; as the companion is active after opening, the
        // click below would otherwise have nothing to change.
        s.registry().pupilPressedIn(s.name());
        QCOMPARE(s.registry().activeWindow(), s.name());
        QTest::mouseClick(s.window()->windowHandle(), Qt::LeftButton, {},
                          s.window()->clientArea()->mapTo(
                              s.window(), toolkit::twipsToPixels(QPointF(8000, 1000))));
        QCOMPARE(s.registry().activeWindow(), s.companion());

        s.window()->close();
        QVERIFY(!s.registry().isOpen(s.name()));
        QVERIFY(!s.registry().isOpen(s.companion()));
    }
};

// Creates the application object and runs the private slots in turn. The .moc file is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestWriting)
#include "tst_writing.moc"
