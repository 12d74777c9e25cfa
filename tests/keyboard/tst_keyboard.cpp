// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTimer>
#include <QToolTip>

#include "app/catalogue.h"
#include "app/windowregistry.h"
#include "canvas/canvas.h"
#include "canvas/figure.h"
#include "canvas/keyboardcursor.h"
#include "diagram/answerkey.h"
#include "program/program.h"
#include "study/studyform.h"
#include "tests/support/program.h"
#include "toolkit/accessibility.h"
#include "toolkit/controls.h"
#include "toolkit/livewindow.h"
#include "toolkit/units.h"
#include "writing/marking.h"
#include "writing/proofdata.h"

using toolkit::LiveWindow;
using toolkit::TextBox;

namespace {

const QString kMenu = QString::fromUtf8("sommairedémo");

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

// What screen readers are told, as "announce:box=text".
QStringList g_events;

// The pupil at the keyboard: every action is a key pressed in the window that has the focus, as
// the platform delivers it.
class Keyboard {
public:
    Keyboard() {
        program::registerAllForms(registry);
        registry.show(kMenu);
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* window = QApplication::activePopupWidget();
        if (!window)
            window = QApplication::activeWindow();
        QVERIFY2(window, "no window has the keyboard");
        QTest::keyClick(window->windowHandle(), k, modifiers);
    }
    // Tab until the control has the focus.
    void tabTo(QWidget* control) {
        QVERIFY(control);
        for (int i = 0; i < 100 && QApplication::focusWidget() != control; ++i)
            key(Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == control, qPrintable(control->objectName()));
    }
    void carry(QWidget* from, QWidget* onto) {
        tabTo(from);
        key(Qt::Key_Space);
        tabTo(onto);
        key(Qt::Key_Space);
    }
    void press(QWidget* button) {
        tabTo(button);
        key(Qt::Key_Space);
    }
    // The menu bar's entry, then the sub-entry, by their keys.
    void choose(Qt::Key top, std::optional<Qt::Key> entry) {
        key(top, Qt::AltModifier);
        if (!entry)
            return;
        QTRY_VERIFY(QApplication::activePopupWidget());
        key(*entry);
    }
    // What a window manager does when a window closes: the one below gets the keyboard back.
    void windowBelowActivated(const QString& name) { registry.liveWindow(name)->activateWindow(); }
    bool waitActive(const QString& name) {
        LiveWindow* window = registry.liveWindow(name);
        return window && QTest::qWaitForWindowActive(window);
    }
    LiveWindow* window(const QString& name) const { return registry.liveWindow(name); }

    app::WindowRegistry registry;
};

Qt::Key digit(int n) {
    return Qt::Key(Qt::Key_0 + n);
}

}  // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        toolkit::setAnnouncementObserver([](QWidget* where, const QString& text) {
            g_events << QStringLiteral("announce:") + where->objectName() + QLatin1Char('=') + text;
        });
    }
    void init() {
        toolkit::setScaleFactor(1);
        g_events.clear();
    }

    // The diagram, the proof and the wrap-up of each example, from the main menu and back to it,
    // with keys only: the same end states and marks as with the mouse.
    void everyChainByKeyboard_data() { support::addExampleRows(); }
    void everyChainByKeyboard() {
        QFETCH(int, example);
        const app::Example* declared = app::catalogue().example(example);
        QVERIFY(declared);
        const auto window = [&](app::Activity activity) {
            return support::windowOf(example, activity);
        };
        const auto companion = [&](app::Activity activity) {
            return support::companionOf(example, activity);
        };
        const QString studyWindow = window(app::Activity::Study);
        Keyboard k;
        QVERIFY(k.waitActive(kMenu));

        // The study: the figure built with the cross and Enter, then its points moved with their
        // letter, Space, the arrows and Space, until CONTINUER shows.
        k.choose(Qt::Key(declared->menu.mnemonic.unicode()),
                 Qt::Key(declared->activityMenus[0].mnemonic.unicode()));
        QVERIFY(k.waitActive(studyWindow));
        LiveWindow* study = k.window(studyWindow);
        auto* surface = qobject_cast<canvas::Canvas*>(study->clientArea()->surface());
        QVERIFY(surface);
        k.tabTo(surface);
        QPushButton* next = study->button(QStringLiteral("Command1"));
        TextBox* message = study->textBox(QStringLiteral("Text1"));
        auto* form = static_cast<study::StudyForm*>(k.registry.form(studyWindow));
        for (int step = 0; step < 80 && next->isHidden(); ++step) {
            if (!message->text().contains(QStringLiteral("Déplacer"))) {
                // A press somewhere else each time, round the middle of the figure.
                const int dx = step % 2 ? 12 : -9, dy = step % 3 ? 7 : -11;
                for (int i = 0; i < std::abs(dx); ++i)
                    k.key(dx > 0 ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier);
                for (int i = 0; i < std::abs(dy); ++i)
                    k.key(dy > 0 ? Qt::Key_Down : Qt::Key_Up, Qt::ShiftModifier);
                k.key(Qt::Key_Return);
                continue;
            }
            const canvas::Figure* figure = surface->figure();
            QVERIFY(figure && !figure->freePoints().empty());
            const canvas::NamedPoint first = figure->freePoints().front();
            k.key(Qt::Key(Qt::Key_A + (first.name.at(0).toUpper().unicode() - 'A')));
            k.key(Qt::Key_Space);
            for (int i = 0; i < 3; ++i)
                k.key(step % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier);
            const qint16 moves = form->moveCount();
            k.key(Qt::Key_Space);
            // The release moved the grabbed point, or it was the one that shows the observation.
            QVERIFY(form->grabbedPoint() > 0);
            QVERIFY(form->moveCount() > moves || next->isVisible());
        }
        QVERIFY2(next->isVisible(), qPrintable(message->text()));
        k.press(next);

        // The diagram: every statement and every property onto its box.
        QCOMPARE(k.registry.openWindows(), sorted({kMenu, window(app::Activity::Diagram),
                                                   companion(app::Activity::Diagram)}));
        // The keyboard stays in the activity window; its companion is a panel of it.
        QVERIFY(k.waitActive(window(app::Activity::Diagram)));
        LiveWindow* diagram = k.window(window(app::Activity::Diagram));
        const diagram::AnswerKey key = diagram::storedAnswerKey(window(app::Activity::Diagram));
        for (const diagram::StatementRow& row : key.statements) {
            TextBox* source = diagram->textBox(key.sources, row.source);
            TextBox* slot = diagram->textBox(QStringLiteral("Text5"), row.slot);
            const QString text = source->text();
            k.carry(source, slot);
            QCOMPARE(slot->text(), text);
            QVERIFY(source->isHidden());
        }
        for (const diagram::PropertyRow& row : key.properties) {
            TextBox* slot = diagram->textBox(QStringLiteral("Text6"), row.slot);
            k.carry(diagram->textBox(key.sources, row.source), slot);
            QCOMPARE(slot->text(), row.label);
        }
        k.press(diagram->button(QStringLiteral("Command1")));
        QCOMPARE(k.registry.openWindows(), sorted({kMenu, window(app::Activity::Writing),
                                                   companion(app::Activity::Writing)}));

        // The proof: all but the last line, VERIFIER, the last line, VERIFIER: 18 out of 20.
        // The keyboard stays in the activity window; its companion is a panel of it.
        QVERIFY(k.waitActive(window(app::Activity::Writing)));
        LiveWindow* proof = k.window(window(app::Activity::Writing));
        const writing::ProofData* data = writing::storedProof(window(app::Activity::Writing));
        QVERIFY(data);
        const auto place = [&](const writing::AnswerRow& row) {
            k.carry(proof->textBox(data->sourceArray, row.source),
                    proof->textBox(data->slotArray, row.slot));
        };
        for (std::size_t i = 0; i + 1 < data->answerKey.size(); ++i)
            place(data->answerKey[i]);
        QPushButton* verify = proof->button(QStringLiteral("Command2"));
        k.press(verify);
        const int lines = data->slotCount;
        const int placed = int(data->answerKey.size()) - 1;
        QCOMPARE(proof->textBox(QStringLiteral("Text1"))->text(),
                 writing::verdictFor(placed, lines, 1).message);
        place(data->answerKey.back());
        k.press(verify);
        QCOMPARE(proof->textBox(QStringLiteral("Text1"))->text(),
                 writing::verdictFor(lines, lines, 2).message);
        QCOMPARE(writing::verdictFor(lines, lines, 2).mark, std::optional(18));
        QVERIFY(verify->isHidden());
        k.press(proof->button(QStringLiteral("Command1")));
        QCOMPARE(k.registry.openWindows(),
                 sorted({kMenu, window(app::Activity::WrapUp), companion(app::Activity::WrapUp)}));

        // The wrap-up: its companion's CONTINUER, reached by Tab after the page, leads back to
        // the menu.
        QVERIFY(k.waitActive(window(app::Activity::WrapUp)));
        k.press(k.window(companion(app::Activity::WrapUp))->button(QStringLiteral("Command1")));
        QCOMPARE(k.registry.openWindows(), QStringList{kMenu});
    }

    // The cross is drawn over the figure and goes without a trace; the figure says what it shows
    // and where the cross stands; a press of the mouse takes the cross away.
    void theCrossOverTheFigure() {
        Keyboard k;
        k.registry.show(QStringLiteral("figure1"));
        QVERIFY(k.waitActive(QStringLiteral("figure1")));
        auto* surface = qobject_cast<canvas::Canvas*>(
            k.window(QStringLiteral("figure1"))->clientArea()->surface());
        QVERIFY(surface);
        const QImage before = surface->grab().toImage();
        const auto iface = QAccessible::queryAccessibleInterface(surface);
        const QString shows = iface->text(QAccessible::Description);
        QCOMPARE(shows, QStringLiteral("triangle ABC ; médiatrice de [AB] ; médiatrice de [AC] ; "
                                       "point O, où les médiatrices semblent se couper ; "
                                       "segments [OA], [OB] et [OC]"));
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("figure"));

        k.tabTo(surface);
        QVERIFY(surface->hasOverlay(QLatin1String(canvas::KeyboardCursor::kOverlay)));
        QVERIFY(surface->grab().toImage() != before);
        k.key(Qt::Key_B);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("figure : curseur sur B"));
        for (int i = 0; i < 2; ++i)
            k.key(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(iface->text(QAccessible::Name),
                 QStringLiteral("figure : curseur à 20 pixels de B"));
        QTest::mouseClick(surface->window()->windowHandle(), Qt::LeftButton, {},
                          surface->mapTo(surface->window(), QPoint(2, surface->height() - 3)));
        QVERIFY(!surface->hasOverlay(QLatin1String(canvas::KeyboardCursor::kOverlay)));
        QCOMPARE(surface->grab().toImage(), before);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("figure"));
    }

    // A letter names a point and Space holds that one, even where another stands within reach
    // of the cross; what is held is said by its name.
    void spaceHoldsThePointNamed() {
        Keyboard k;
        k.registry.show(QStringLiteral("figure1"));
        QVERIFY(k.waitActive(QStringLiteral("figure1")));
        auto* surface = qobject_cast<canvas::Canvas*>(
            k.window(QStringLiteral("figure1"))->clientArea()->surface());
        QVERIFY(surface && surface->figure());
        canvas::Figure* figure = surface->figure();
        const auto iface = QAccessible::queryAccessibleInterface(surface);
        // The last point in the order of the mouse's hit test put on the first one: the mouse
        // would grab it there, the letter of the first one names the first one.
        const std::vector<canvas::NamedPoint> points = figure->freePoints();
        QVERIFY(points.size() >= 2);
        const QString first = points.front().name;
        figure->setPoint(int(figure->points().size()) - 1, points.front().position);
        k.tabTo(surface);
        k.key(Qt::Key(Qt::Key_A + (first.at(0).toUpper().unicode() - 'A')));
        k.key(Qt::Key_Space);
        QCOMPARE(figure->name(figure->grabbedPoint() - 1), first);
        QVERIFY2(iface->text(QAccessible::Name).endsWith(", " + first + " tenu"),
                 qPrintable(iface->text(QAccessible::Name)));
    }

    // Building a figure with the keys, the cross says before the press what would go wrong: a
    // new point on one already there, or in line with two of them; and, with a point held, the
    // same of where the release would put it.
    void theCrossSaysWhatAPressWouldMake() {
        Keyboard k;
        k.registry.show(QStringLiteral("exemple2p"));
        QVERIFY(k.waitActive(QStringLiteral("exemple2p")));
        LiveWindow* study = k.window(QStringLiteral("exemple2p"));
        auto* surface = qobject_cast<canvas::Canvas*>(study->clientArea()->surface());
        QVERIFY(surface && surface->figure());
        const auto name = [&] {
            return QAccessible::queryAccessibleInterface(surface)->text(QAccessible::Name);
        };
        k.tabTo(surface);
        k.key(Qt::Key_Return);  // A, where the cross stands
        QCOMPARE(name(), QStringLiteral("figure : curseur sur A ; le point posé ici serait "
                                        "confondu avec A"));
        for (int i = 0; i < 5; ++i)
            k.key(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(name(), QStringLiteral("figure : curseur à 50 pixels de A"));
        k.key(Qt::Key_Return);  // B, level with A
        for (int i = 0; i < 4; ++i)
            k.key(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(name(), QStringLiteral("figure : curseur à 40 pixels de B ; le point posé ici "
                                        "serait sur la droite (AB)"));
        k.key(Qt::Key_Down, Qt::ShiftModifier);
        k.key(Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY2(!name().contains(QLatin1String("serait")), qPrintable(name()));
        g_events.clear();
        k.key(Qt::Key_Up);
        // Said as the cross gets there, before any press.
        QVERIFY2(!g_events.isEmpty() && g_events.last().startsWith("announce:exemple2p=curseur"),
                 qPrintable(g_events.join(QLatin1Char('|'))));
        k.key(Qt::Key_Return);  // C, off the line: the parallelogram is drawn
        k.key(Qt::Key_Return);  // E, on C
        k.key(Qt::Key_Return);  // the last construction press
        QCOMPARE(surface->figure()->freePoints().size(), std::size_t(4));
        // Every point is down: a press grabs, and only the held point's release is told.
        QVERIFY2(!name().contains(QLatin1String("serait")), qPrintable(name()));
        k.key(Qt::Key_A);
        k.key(Qt::Key_Space);
        k.key(Qt::Key_B);
        QCOMPARE(name(), QStringLiteral("figure : curseur sur B, A tenu ; A posé ici serait "
                                        "confondu avec B"));
    }

    // A control reached by the keys shows its tooltip, as the pointer resting on it would, and
    // the next stop takes it away; a screen reader hears it as the control's description.
    void tooltipShownOnFocus() {
        Keyboard k;
        k.registry.show(QStringLiteral("figure1sch"));
        LiveWindow* diagram = k.window(QStringLiteral("exemple1sch"));
        diagram->activateWindow();
        QVERIFY(k.waitActive(QStringLiteral("exemple1sch")));
        TextBox* withTip = nullptr;
        TextBox* without = nullptr;
        for (TextBox* box : diagram->controlsOf<TextBox>()) {
            if (!box->isDraggable() || !box->isVisible())
                continue;
            (box->toolTip().isEmpty() ? without : withTip) = box;
        }
        QVERIFY(withTip && without);
        k.tabTo(withTip);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), withTip->toolTip());
        QCOMPARE(QAccessible::queryAccessibleInterface(withTip)->text(QAccessible::Description),
                 withTip->toolTip());
        k.tabTo(without);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // Carried by the keys, a statement is framed where it was taken, and every box the keys
    // reach says what a drop would put there.
    void theCarriedStatementShowsAndIsSaid() {
        Keyboard k;
        k.registry.show(QStringLiteral("figure1sch"));
        LiveWindow* diagram = k.window(QStringLiteral("exemple1sch"));
        diagram->activateWindow();
        QVERIFY(k.waitActive(QStringLiteral("exemple1sch")));
        TextBox* source = diagram->textBox(QStringLiteral("Text5"), 12);
        TextBox* slot = diagram->textBox(QStringLiteral("Text5"), 6);
        const auto description = [](QWidget* w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
        };
        QCOMPARE(description(slot), QString());
        k.tabTo(source);
        k.key(Qt::Key_Space);
        QVERIFY(diagram->isCarrying());
        auto* frame = diagram->findChild<QFrame*>(QStringLiteral("dragOutline"));
        QVERIFY(frame && frame->isVisible());
        QVERIFY(frame->geometry().contains(source->geometry()));
        QVERIFY(frame->findChild<QLabel*>(QStringLiteral("carriedTab")));
        k.tabTo(slot);
        QCOMPARE(description(slot),
                 QStringLiteral("en main : ") + source->toPlainText().simplified());
        k.key(Qt::Key_Escape);
        QVERIFY(!diagram->isCarrying());
        QVERIFY(!diagram->findChild<QFrame*>(QStringLiteral("dragOutline")));
        QCOMPARE(description(slot), QString());
    }

    // A wrap-up page is read whole, each of its pictures by what the page says it shows, or by
    // a sentence that says a picture stands there; the reader's caret follows the page's.
    void pagePicturesAreSaid_data() { support::addExampleRows(); }
    void pagePicturesAreSaid() {
        QFETCH(int, example);
        Keyboard k;
        const QString name = support::windowOf(example, app::Activity::WrapUp);
        k.registry.show(name);
        LiveWindow* window = k.window(name);
        QVERIFY(window);
        const auto views = window->controlsOf<toolkit::RichTextView>();
        QVERIFY(!views.empty());
        toolkit::RichTextView* view = views.front();
        QTRY_VERIFY(view->isRead());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text);
        const QString said = text->text(0, text->characterCount());
        QVERIFY(!said.contains(QChar::ObjectReplacementCharacter));
        const QString page = view->document()->toPlainText();
        QCOMPARE(said.count(QLatin1String("(image")),
                 page.count(QChar::ObjectReplacementCharacter));
        QVERIFY(!iface->state().readOnly && !iface->state().focusable);
        // The page's last character is said last, wherever the pictures stand.
        QTextCursor end(view->document());
        end.movePosition(QTextCursor::End);
        view->setTextCursor(end);
        QCOMPARE(text->cursorPosition(), text->characterCount());
        text->setCursorPosition(text->characterCount());
        QCOMPARE(view->textCursor().position(), end.position());
    }

    // What a picture says: the description its page gives it, else that a picture stands there;
    // positions in what is said and in the page agree on either side of each picture.
    void aPictureSaysItsDescription() {
        toolkit::installAccessibility();
        QWidget host;
        toolkit::ControlLayout layout;
        layout.name = QStringLiteral("RichTextBox1");
        layout.geometry = QRectF(0, 0, 4000, 3000);
        toolkit::RichTextView view(layout, &host);
        auto* page = new QTextDocument(&view);
        QTextCursor c(page);
        c.insertText(QStringLiteral("Avant "));
        QTextImageFormat described;
        described.setName(QStringLiteral("a.png"));
        described.setProperty(QTextFormat::ImageAltText, QStringLiteral("un triangle ABC"));
        c.insertImage(described);
        c.insertText(QStringLiteral(" milieu "));
        QTextImageFormat bare;
        bare.setName(QStringLiteral("b.png"));
        c.insertImage(bare);
        c.insertText(QStringLiteral(" fin"));
        view.setDocument(page);
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(&view)->textInterface();
        const QString said = QStringLiteral(
            "Avant (image : un triangle ABC) milieu (image de la page, sans description) fin");
        QCOMPARE(text->text(0, text->characterCount()), said);
        const auto at = [&](int pagePosition) {
            QTextCursor cursor(page);
            cursor.setPosition(pagePosition);
            view.setTextCursor(cursor);
            return text->cursorPosition();
        };
        QCOMPARE(at(6), 6);  // on the first picture
        QCOMPARE(at(7), int(said.indexOf(QLatin1String(" milieu"))));
        QCOMPARE(at(16), int(said.indexOf(QLatin1String(" fin"))));
        text->setCursorPosition(int(said.indexOf(QLatin1String("triangle"))));
        QCOMPARE(view.textCursor().position(), 6);
        text->setCursorPosition(int(said.indexOf(QLatin1String("fin"))));
        QCOMPARE(view.textCursor().position(), 17);
    }

    // F1 lists the keys of the window it is pressed in, and only those it has, as text to read.
    void keyboardHelp_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("has");
        QTest::addColumn<QStringList>("hasNot");
        QTest::newRow("main menu")
            << kMenu << QStringList{"F10", "Alt+F4"} << QStringList{"texte en grisé", "croix"};
        QTest::newRow("diagram") << "exemple1sch"
                                 << QStringList{"texte en grisé", "F6", "croix", "énoncé"}
                                 << QStringList{"F10"};
        QTest::newRow("study") << "exemple1p" << QStringList{"croix", "lettre d'un point"}
                               << QStringList{"texte en grisé", "F10"};
    }
    void keyboardHelp() {
        QFETCH(QString, window);
        QFETCH(QStringList, has);
        QFETCH(QStringList, hasNot);
        Keyboard k;
        if (window == QLatin1String("exemple1sch"))
            k.registry.show(QStringLiteral("figure1sch"));
        else
            k.registry.show(window);
        QVERIFY(k.waitActive(window));
        QString shown;
        QAccessible::Role role = QAccessible::NoRole;
        QAccessible::State state;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                auto* text = dialog->findChild<QPlainTextEdit*>();
                shown = text->toPlainText();
                const QAccessibleInterface* read = QAccessible::queryAccessibleInterface(text);
                role = read->role();
                state = read->state();
                QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            }
        });
        k.key(Qt::Key_F1);
        for (const QString& key : has)
            QVERIFY2(shown.contains(key), qPrintable(key + " missing in: " + shown));
        for (const QString& key : hasNot)
            QVERIFY2(!shown.contains(key), qPrintable(key + " listed in: " + shown));
        // Read as a paragraph, not as a field that cannot be typed in.
        QCOMPARE(role, QAccessible::Paragraph);
        QVERIFY(!state.readOnly && !state.focusable);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The window the help was asked from goes while the help is open (closed by the program, as
    // CONTINUER would): the help goes with it, and nothing is freed twice.
    void keyboardHelpOutlivedByNothing() {
        Keyboard k;
        k.registry.show(QStringLiteral("exemple1p"));
        QVERIFY(k.waitActive(QStringLiteral("exemple1p")));
        bool helpShown = false;
        QTimer::singleShot(0, [&] {
            helpShown = qobject_cast<QDialog*>(QApplication::activeModalWidget()) != nullptr;
            k.registry.unload(QStringLiteral("exemple1p"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        k.key(Qt::Key_F1);
        QVERIFY(helpShown);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!k.registry.isOpen(QStringLiteral("exemple1p")));
    }

    // Every entry of the menu bar has its key; F10 opens the bar; the captions stay as stored.
    void theMenuByKeyboard() {
        Keyboard k;
        QVERIFY(k.waitActive(kMenu));
        QMenuBar* bar = k.window(kMenu)->menuBar();
        for (QAction* a : bar->actions()) {
            QVERIFY2(!a->text().contains(QLatin1Char('&')), qPrintable(a->text()));
            QVERIFY2(!a->property("mnemonic").toChar().isNull(), qPrintable(a->text()));
            if (QMenu* menu = a->menu()) {
                for (QAction* entry : menu->actions())
                    QVERIFY2(!entry->property("mnemonic").toChar().isNull(),
                             qPrintable(entry->text()));
                // Each menu is named by its title, heard as its first entry is.
                QCOMPARE(QAccessible::queryAccessibleInterface(menu)->text(QAccessible::Name),
                         a->text());
            }
        }
        k.choose(Qt::Key_I, std::nullopt);
        QCOMPARE(k.registry.openWindows(), sorted({kMenu, QStringLiteral("intro")}));
        k.press(k.window(QStringLiteral("intro"))->button(QStringLiteral("Command1")));
        QCOMPARE(k.registry.openWindows(), QStringList{kMenu});

        k.windowBelowActivated(kMenu);
        QVERIFY(k.waitActive(kMenu));
        k.key(Qt::Key_F10);
        QTRY_VERIFY(bar->hasFocus() || QApplication::activePopupWidget());
        k.key(Qt::Key_Escape);

        // The about box: read out as it opens, closed by Escape.
        g_events.clear();
        k.choose(Qt::Key_N, std::nullopt);
        QVERIFY(k.waitActive(QStringLiteral("Apropos")));
        QCOMPARE(g_events.size(), 1);
        QVERIFY2(g_events[0].startsWith(QStringLiteral("announce:Text1=Ecran 600x800 conseillé.")),
                 qPrintable(g_events[0]));
        k.key(Qt::Key_Escape);
        QCOMPARE(k.registry.openWindows(), QStringList{kMenu});

        k.windowBelowActivated(kMenu);
        QVERIFY(k.waitActive(kMenu));
        k.choose(Qt::Key_6, Qt::Key_M);
        QCOMPARE(k.registry.openWindows(),
                 sorted({kMenu, QStringLiteral("exemple6s"), QStringLiteral("figure6s")}));
    }

    // F6 goes into the companion's panel and back, Tab reaches it after the window's controls;
    // Alt+F4, from either, closes what the activity window's close box closes: the window and
    // its companion with it.
    void f6AndAltF4() {
        Keyboard k;
        QVERIFY(k.waitActive(kMenu));
        k.choose(digit(2), Qt::Key_R);
        QVERIFY(k.waitActive(QStringLiteral("exemple2")));
        LiveWindow* proof = k.window(QStringLiteral("exemple2"));
        LiveWindow* figure = k.window(QStringLiteral("figure2"));
        const auto focusIn = [](LiveWindow* w) {
            QWidget* focus = QApplication::focusWidget();
            return focus && (focus == w || w->isAncestorOf(focus));
        };
        // Tab goes on from the window's own controls into the companion, and shows it there.
        for (int i = 0; i < 100 && !focusIn(figure); ++i)
            k.key(Qt::Key_Tab);
        QVERIFY(focusIn(figure));
        // The figure fills its panel: its frame goes round the panel, over none of its text.
        const QWidget* frame = nullptr;
        for (const QWidget* f : proof->clientArea()->findChildren<QWidget*>(
                 QStringLiteral("focusFrame"), Qt::FindDirectChildrenOnly))
            if (f->isVisible())
                frame = f;
        QVERIFY(frame);
        QVERIFY(frame->geometry().contains(figure->geometry()));
        QVERIFY(frame->geometry() != figure->geometry());
        // A press of the mouse anywhere in the window ends the showing of the focus.
        QTest::mouseClick(proof->windowHandle(), Qt::LeftButton, {},
                          QPoint(2, proof->height() / 2));
        QVERIFY(!frame->isVisible());
        k.key(Qt::Key_Tab);
        QVERIFY(focusIn(proof));
        k.key(Qt::Key_F6);
        QVERIFY(focusIn(figure));
        k.key(Qt::Key_F6);
        QVERIFY(focusIn(proof) && !focusIn(figure));
        k.key(Qt::Key_F6);
        QVERIFY(focusIn(figure));
        k.key(Qt::Key_F4, Qt::AltModifier);
        QCOMPARE(k.registry.openWindows(), QStringList{kMenu});
    }

    // Each box of a diagram says where it stands, read from its arrows and joining lines: a box
    // to fill by its number, the others by what they show, from hypotheses to the conclusion.
    void whereEachBoxStands_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("said");
        QTest::newRow("a box to fill from a hypothesis")
            << 1 << "Text5(6)"
            << "case 1 sur 8 : affirmation ; déduite de « Les médiatrices de [AB] et [AC] se "
               "coupent en O » ; mène à la case 5";
        QTest::newRow("a hypothesis leading to two boxes")
            << 1 << "Text5(0)"
            << "hypothèse : Les médiatrices de [AB] et [AC] se coupent en O ; mène à « O est sur "
               "la médiatrice de [AB] » et à la case 1";
        QTest::newRow("two boxes joined by a line")
            << 1 << "Text5(3)"
            << "case 7 sur 8 : affirmation ; déduite des cases 4 et 5 par la propriété de la case "
               "6 ; mène à « La médiatrice de [BC] passe par O »";
        QTest::newRow("a property box")
            << 1 << "Text6(2)"
            << "case 6 sur 8 : propriété ; justifie le passage des cases 4 et 5 à la case 7";
        QTest::newRow("the conclusion")
            << 1 << "Text5(4)"
            << "conclusion : La médiatrice de [BC] passe par O ; déduite de la case 7 par la "
               "propriété de la case 8";
        QTest::newRow("a long arrow past other boxes")
            << 4 << "Text5(5)"
            << "case 9 sur 11 : affirmation ; déduite de « ABCD est un parallélogramme » par la "
               "propriété de la case 5 ; mène à « (OH) perpendiculaire à (CD) »";
        QTest::newRow("a step with no property")
            << 5 << "Text5(1)"
            << "case 5 sur 5 : affirmation ; déduite des cases 3 et 4 ; mène à « B,C et D sont "
               "alignés. »";
        QTest::newRow("a line below a box that shows its statement")
            << 6 << "Text5(4)"
            << "conclusion : (AB), (CN) et (DM) passent par un même point ; déduite de « (AB)  "
               "hauteur de ACD (démontré dans l'exercice 5). » et des cases 7 et 8 par la "
               "propriété de la case 9";
    }
    void whereEachBoxStands() {
        QFETCH(int, n);
        QFETCH(QString, box);
        QFETCH(QString, said);
        Keyboard k;
        k.registry.show(QStringLiteral("figure%1sch").arg(n));
        LiveWindow* diagram = k.window(QStringLiteral("exemple%1sch").arg(n));
        QVERIFY(diagram);
        QWidget* control = diagram->findChild<QWidget*>(box);
        QVERIFY(control);
        QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name),
                 said.simplified());
    }

    // What a screen reader reads: the boxes by their place and then their statement, the lines
    // with their number, a right line as right, texts as text, pictures not at all; and each new
    // message once.
    void whatAScreenReaderReads() {
        Keyboard k;
        k.registry.show(QStringLiteral("figure1sch"));
        LiveWindow* diagram = k.window(QStringLiteral("exemple1sch"));
        const auto iface = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
        TextBox* first = diagram->textBox(QStringLiteral("Text5"), 6);
        const QString firstStands = QStringLiteral(
            " ; déduite de « Les médiatrices de [AB] et [AC] se coupent en O » ; mène à la case 5");
        QCOMPARE(iface(first)->text(QAccessible::Name),
                 QStringLiteral("case 1 sur 8 : affirmation") + firstStands);
        k.registry.liveWindow(QStringLiteral("exemple1sch"))->activateWindow();
        QVERIFY(k.waitActive(QStringLiteral("exemple1sch")));
        g_events.clear();
        k.carry(diagram->textBox(QStringLiteral("Text5"), 12), first);
        QCOMPARE(iface(first)->text(QAccessible::Name),
                 QStringLiteral("case 1 sur 8 : O est sur la médiatrice de [AC]") + firstStands);
        // What the match says is the box and its new text; the boxes it leads to name the
        // property once it is placed.
        QVERIFY2(g_events.contains(QStringLiteral(
                     "announce:exemple1sch=case 1 sur 8 : O est sur la médiatrice de [AC]")),
                 qPrintable(g_events.join(QLatin1Char('|'))));
        k.carry(diagram->textBox(QStringLiteral("Text5"), 10),
                diagram->textBox(QStringLiteral("Text6"), 1));
        QVERIFY(iface(diagram->textBox(QStringLiteral("Text5"), 2))
                    ->text(QAccessible::Name)
                    .contains(QStringLiteral("déduite de la case 1 par la propriété P1 ;")));
        // A refusal is said, the second one with the hint it brings, in one sentence: of two
        // at once, a screen reader lets only the last be heard.
        TextBox* property = diagram->textBox(QStringLiteral("Text6"), 2);
        TextBox* wrong = diagram->textBox(QStringLiteral("Text5"), 13);
        const QString refused =
            QStringLiteral("announce:exemple1sch=refusé : ") + property->spokenText();
        k.carry(wrong, property);
        QCOMPARE(g_events.last(), refused);
        k.carry(wrong, property);
        QCOMPARE(g_events.last(), refused + QStringLiteral(". Indice : ") + property->toolTip());
        for (const char* label : {"Text2", "Text3", "Text4", "Text1"}) {
            QAccessibleInterface* text = iface(diagram->textBox(QLatin1String(label)));
            QVERIFY2(!text->state().disabled, label);
            QCOMPARE(text->role(), QLatin1String(label) == QLatin1String("Text1")
                                       ? QAccessible::Notification
                                       : QAccessible::Paragraph);
        }
        // The statement is heard whole, as the first stop of the window.
        TextBox* statement = diagram->textBox(QStringLiteral("Text2"));
        QCOMPARE(iface(statement)->text(QAccessible::Name),
                 QStringLiteral("énoncé : ") + statement->toPlainText().simplified());
        QVERIFY(statement->toPlainText().simplified().size() > 80);
        diagram->focusFirstControl();
        QCOMPARE(QApplication::focusWidget(), statement);
        // It still looks as stored, greyed, with the focus and without: a box made from its
        // layout as the mouse knows it.
        {
            TextBox stored(*diagram->layout().control(u"Text2"), nullptr, statement->parentWidget(),
                           diagram->clientArea()->palette());
            QVERIFY(!stored.isEnabled());
            QCOMPARE(statement->grab().toImage(), stored.grab().toImage());
        }
        QWidget* arrow = diagram->control(QStringLiteral("Picture1"), 0);
        QVERIFY(iface(arrow)->state().invisible);
        QVERIFY(iface(arrow)->text(QAccessible::Name).isEmpty());

        k.registry.unload(QStringLiteral("exemple1sch"));
        k.registry.show(QStringLiteral("figure1"));
        LiveWindow* proof = k.window(QStringLiteral("exemple1"));
        proof->activateWindow();
        QVERIFY(k.waitActive(QStringLiteral("exemple1")));
        TextBox* line = proof->textBox(QStringLiteral("Text5"), 0);
        QCOMPARE(iface(line)->text(QAccessible::Name),
                 QStringLiteral("ligne 1 de la démonstration"));
        const writing::ProofData* data = writing::storedProof(QStringLiteral("exemple1"));
        TextBox* sentence = proof->textBox(data->sourceArray, data->answerKey[0].source);
        const QString said = sentence->toPlainText().simplified();
        k.carry(sentence, line);
        QCOMPARE(iface(line)->text(QAccessible::Name), "ligne 1 de la démonstration : " + said);
        g_events.clear();
        k.press(proof->button(QStringLiteral("Command2")));
        QCOMPARE(g_events, QStringList{"announce:Text1=" +
                                       writing::verdictFor(1, 7, 1).message.simplified()});
        QVERIFY(line->isKept());
        QVERIFY(!iface(line)->state().disabled);
        QCOMPARE(iface(line)->text(QAccessible::Name),
                 "ligne 1 de la démonstration, juste : " + said);
        // Kept, it stays a stop of the keys, so the proof can be read again, and holds nothing
        // to carry.
        k.tabTo(line);
        g_events.clear();
        k.key(Qt::Key_Space);
        QVERIFY(!proof->isCarrying());
        QCOMPARE(g_events,
                 QStringList{"announce:exemple1=rien à prendre : ligne 1 de la démonstration, "
                             "juste : " +
                             said});
        QCOMPARE(iface(proof->textBox(QStringLiteral("Text1")))->text(QAccessible::Name),
                 proof->textBox(QStringLiteral("Text1"))->toPlainText().simplified());
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
