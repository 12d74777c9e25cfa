// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "app/catalogue.h"
#include "app/windowregistry.h"
#include "program/program.h"
#include "tests/support/program.h"
#include "toolkit/layout.h"

namespace {

// Only words the failure messages. A kind outside the cases falls through to an empty string.
QString kindName(toolkit::ControlKind kind) {
    switch (kind) {
        case toolkit::ControlKind::CommandButton:
            return QStringLiteral("a button");
        case toolkit::ControlKind::TextBox:
            return QStringLiteral("a text box");
        case toolkit::ControlKind::Image:
            return QStringLiteral("an image");
        case toolkit::ControlKind::PictureBox:
            return QStringLiteral("a picture box");
        case toolkit::ControlKind::Line:
            return QStringLiteral("a line");
        case toolkit::ControlKind::RichTextBox:
            return QStringLiteral("a page view");
    }
    return {};
}

}  // namespace

// What the program registers against what it stores.
class TestContent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One form for each stored window, and one stored window for each form: the menu's three and
    // each example's seven.
    void everyStoredWindowHasItsForm() {
        // Both lists are sorted before the comparison, so only the names count and not the order
        // in which either side gives them.
        app::WindowRegistry registry;
        program::registerAllForms(registry);
        QStringList registered = registry.formNames();
        QStringList stored = toolkit::storedWindowNames();
        registered.sort();
        stored.sort();
        QCOMPARE(registered, stored);
        // A window absent from both sides would leave the two lists equal; the count catches it.
        // With 7 examples it comes to 3 + 7 * 7 = 52.
        QCOMPARE(stored.size(), 3 + 7 * qsizetype(app::catalogue().examples().size()));
    }

    // An example's windows are stored in its own folder, and its wrap-up window shows the page
    // its declaration names.
    void everyExampleKeepsItsWindowsInItsFolder_data() { support::addExampleRows(); }
    void everyExampleKeepsItsWindowsInItsFolder() {
        QFETCH(int, example);
        const app::Example* declared = app::catalogue().example(example);
        QVERIFY(declared);
        for (const app::ActivityWindows& activity : declared->chain.activities)
            for (QStringView window : {activity.window, activity.companion}) {
                // An activity may leave one of its two names empty, which means there is no such
                // window to look up.
                if (window.isEmpty())
                    continue;
                const QString path = toolkit::layoutResourcePath(window.toString());
                // The slash after "windows" makes the match end on a whole folder name, so a
                // neighbouring folder whose name merely begins alike does not pass.
                QVERIFY2(path.startsWith(declared->folder + QStringLiteral("/windows/")),
                         qPrintable(window + QStringLiteral(" is stored at ") + path));
                QVERIFY2(toolkit::storedLayout(window.toString()),
                         qPrintable(window + QStringLiteral(" has no layout")));
            }
        const toolkit::WindowLayout* wrapUp =
            toolkit::storedLayout(declared->chain[app::Activity::WrapUp].window.toString());
        QVERIFY(wrapUp);
        QStringList pages;
        for (const toolkit::ControlLayout& control : wrapUp->controls)
            if (control.kind == toolkit::ControlKind::RichTextBox)
                pages << control.fileName;
        // Comparing whole lists asks for exactly one page view: none, a second one or another page
        // all fail.
        QCOMPARE(pages, QStringList{declared->page});
    }

    void everyFormHasItsLayoutAndControls_data() {
        QTest::addColumn<QString>("window");
        app::WindowRegistry registry;
        program::registerAllForms(registry);
        // The rows come from the registry itself, so a newly registered form is tested without
        // touching this file.
        for (const QString& name : registry.formNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyFormHasItsLayoutAndControls() {
        QFETCH(QString, window);
        app::WindowRegistry registry;
        program::registerAllForms(registry);
        const toolkit::WindowLayout* layout = toolkit::storedLayout(window);
        QVERIFY2(layout, qPrintable(window + " has no stored layout"));
        QCOMPARE(layout->name, window);
        // Not checked for null, because the row's name was taken from a registry filled by the
        // same call. The form is used while this local registry is alive.
        const app::Form* form = registry.form(window);
        // The requirement runs one way: a form that draws needs a drawing in its layout, while a
        // form that does not draw passes either way.
        QVERIFY2(!form->drawsFigure() || layout->drawing,
                 qPrintable(window + " draws but its layout has no drawing"));
        for (const app::ControlRole& role : form->controls()) {
            const toolkit::ControlLayout* control = layout->control(role.name);
            // Presence is checked before kind, so the message tells a missing control from one of
            // the wrong kind, and the pointer is known to be set when its kind is read.
            QVERIFY2(control, qPrintable(window + " has no " + role.name.toString()));
            QVERIFY2(control->kind == role.kind, qPrintable(role.name.toString() + " of " + window +
                                                            " is not " + kindName(role.kind)));
        }
    }
};

QTEST_MAIN(TestContent)
#include "tst_content.moc"
