// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "app/windowregistry.h"
#include "program/program.h"
#include "toolkit/layout.h"

namespace {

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
    // One form for each stored window, and one stored window for each form: the program's 45.
    void everyStoredWindowHasItsForm() {
        app::WindowRegistry registry;
        program::registerAllForms(registry);
        QStringList registered = registry.formNames();
        QStringList stored = toolkit::storedWindowNames();
        registered.sort();
        stored.sort();
        QCOMPARE(registered, stored);
        QCOMPARE(stored.size(), 45);
    }

    void everyFormHasItsLayoutAndControls_data() {
        QTest::addColumn<QString>("window");
        app::WindowRegistry registry;
        program::registerAllForms(registry);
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
        for (const app::ControlRole& role : registry.form(window)->controls()) {
            const toolkit::ControlLayout* control = layout->control(role.name);
            QVERIFY2(control, qPrintable(window + " has no " + role.name.toString()));
            QVERIFY2(control->kind == role.kind, qPrintable(role.name.toString() + " of " + window +
                                                            " is not " + kindName(role.kind)));
        }
    }
};

QTEST_MAIN(TestContent)
#include "tst_content.moc"
