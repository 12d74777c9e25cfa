// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu's bar on the design's 800 × 600 screen when no teacher has added an example:
// the shipped examples each have their entry in it, the seventh included, and every entry
// stands whole on the one line. With teachers' examples, tst_teachers checks the same.
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/catalogue.h"
#include "app/mainmenu.h"
#include "program/program.h"
#include "tests/support/program.h"
#include "tests/teachers/menubarfit.h"
#include "toolkit/livewindow.h"
#include "toolkit/units.h"

class TestMenuBar : public QObject {
    Q_OBJECT
    QTemporaryDir m_home, m_system;

private Q_SLOTS:
    void initTestCase() {
        // Data folders of the test's own, with no example in them.
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        qputenv("XDG_DATA_DIRS", m_system.path().toUtf8());
        toolkit::setScaleFactor(1);
        program::useTeacherExamples();
    }

    void everyShippedExampleInTheBar() {
        QVERIFY(app::teachersExamplesInMenu().empty());
        support::Program program;
        const QString menu = QString::fromUtf8(app::MainMenuForm::kName);
        QVERIFY(program.open(menu));
        QMenuBar* bar = program.window(menu)->menuBar();
        QVERIFY(bar);
        QCOMPARE(bar->width(), 800);
        QStringList captions;
        for (QAction* action : bar->actions())
            if (action->isVisible())
                captions << action->text();
        QStringList shipped;
        for (const auto& example : app::catalogue().examples())
            shipped << example->menu.caption;
        QCOMPARE(captions.mid(1, shipped.size()), shipped);
        QVERIFY(!captions.contains(QStringLiteral("AUTRES EXEMPLES")));
        const QStringList wrong = entriesThatDoNotFit(*bar);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }
};

QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"
