// SPDX-License-Identifier: GPL-3.0-or-later
// The figure that explains: the links from the texts of the diagrams and proofs to the objects of
// their companion figures, and what the figure lights when the pupil is on a text.
#include <QTest>

#include "app/statementlinks.h"
#include "canvas/figureobjects.h"
#include "figureprobe.h"
#include "toolkit/layout.h"

using namespace figuretest;

namespace {

// The boxes of a diagram or proof that hold a text of the exercise: the statement, the given
// facts, the grey statements, properties and sentences, the conclusion.
bool holdsAText(const toolkit::ControlLayout& c) {
    if (c.kind != toolkit::ControlKind::TextBox)
        return false;
    const bool textArray = c.name == QLatin1String("Text5") || c.name == QLatin1String("Text6") ||
                           c.name == QLatin1String("Text7");
    if (c.name != QLatin1String("Text2") && !textArray)
        return false;
    const QString t = c.text.trimmed();
    return !t.isEmpty() && t != QLatin1String("?");
}

void addLinkedWindows() {
    QTest::addColumn<QString>("window");
    for (int n = 1; n <= 6; ++n)
        for (const char* suffix : {"sch", ""}) {
            const QString name = QStringLiteral("exemple%1").arg(n) + QLatin1String(suffix);
            QTest::newRow(qPrintable(name)) << name;
        }
}

}  // namespace

class TestExplanations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every text of the window has its links, and each one is a box of the window with a text.
    void everyTextIsLinked_data() { addLinkedWindows(); }
    void everyTextIsLinked() {
        QFETCH(QString, window);
        const app::WindowLinks* links = app::storedLinks(window);
        QVERIFY2(links, "no links stored for this window");
        const toolkit::WindowLayout* layout = toolkit::storedLayout(window);
        QVERIFY(layout);
        QStringList linked, missing;
        for (const app::LinkedText& text : links->texts) {
            const QString id = toString(text.box);
            QVERIFY2(!linked.contains(id), qPrintable(id + " is linked twice"));
            linked << id;
            bool found = false;
            for (const toolkit::ControlLayout& c : layout->controls)
                found |= c.name == text.box.name && c.index == text.box.index && holdsAText(c);
            QVERIFY2(found, qPrintable(id + " is not a box with a text"));
        }
        for (const toolkit::ControlLayout& c : layout->controls)
            if (holdsAText(c) && !linked.contains(toString(toolkit::ControlId{c.name, c.index})))
                missing << toString(toolkit::ControlId{c.name, c.index});
        QVERIFY2(missing.isEmpty(), qPrintable("not linked: " + missing.join(", ")));
    }

    // Every object a link names is drawn by the companion figure, as it opens.
    void everyLinkNamesAnObjectOfItsFigure_data() { addLinkedWindows(); }
    void everyLinkNamesAnObjectOfItsFigure() {
        QFETCH(QString, window);
        const app::WindowLinks* links = app::storedLinks(window);
        QVERIFY(links);
        Program program;
        const app::Form* figure = program.registry.form(links->figure);
        QVERIFY2(figure, qPrintable(links->figure + " is no window"));
        QCOMPARE(figure->activityWindow(), window);
        QVERIFY(program.open(links->figure));
        const Drawing drawing(program.surface(links->figure));
        QStringList absent;
        for (const app::LinkedText& text : links->texts)
            for (const QString& object : text.objects)
                if (!canvas::findObject(object, drawing.ops(), 0.5))
                    absent << toString(text.box) + ": " + object;
        QVERIFY2(absent.isEmpty(), qPrintable("not on the figure: " + absent.join("; ")));
    }
};

QTEST_MAIN(TestExplanations)
#include "tst_explanations.moc"
