// SPDX-License-Identifier: GPL-3.0-or-later
// What the pupil must see of a figure stays in sight: the sentence of a degenerate figure stands
// clear of every point, label and lit object, whole, at every scale, and is said as it appears;
// a light passes under the labels, lights a right angle's arms, and follows the keyboard only
// while the focus is shown.
#include <QFontMetricsF>
#include <QTest>

#include "canvas/explainer.h"
#include "canvas/explainerroom.h"
#include "canvas/figureobjects.h"
#include "figureprobe.h"
#include "tests/support/program.h"
#include "toolkit/accessibility.h"
#include "toolkit/livewindow.h"
#include "toolkit/units.h"

using namespace figuretest;

namespace {

canvas::OverlayPainter measuring(const canvas::Canvas* surface) {
    return {nullptr, surface->mapping(), toolkit::scaleFactor(), surface->rect(), surface->font()};
}

QImage shown(canvas::Canvas* surface) {
    return surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool litNear(const QImage& image, const canvas::Canvas* surface, QPointF unit) {
    const QPoint at = surface->toWidget(unit).toPoint();
    const QRgb lit = canvas::Explainer::litColour().rgb();
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (image.rect().contains(at + QPoint(dx, dy)) &&
                image.pixel(at + QPoint(dx, dy)) == lit)
                return true;
    return false;
}

}  // namespace

class TestWhatIsSeen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { toolkit::setScaleFactor(1); }

    // The figures where a band across the top hid what the sentence speaks of, lit or not, and
    // the studies, at both scales.
    void sentenceStandsClear_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QList<QPointF>>("construction");  // presses that build a study
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QStringList>("lit");
        const auto row = [](const char* name, const char* window, double scale,
                            QList<QPointF> construction, QPointF from, QPointF to,
                            QStringList lit = {}) {
            QTest::newRow(name) << window << scale << construction << from << to << lit;
        };
        row("figure 1: A on (BC)", "figure1", 1, {}, {100, 20}, {115, 135});
        row("figure 1: C on (AB), [AB] lit", "figure1sch", 1, {}, {200, 140}, {65, 75},
            {"[AB]", "A", "B"});
        row("figure 1: C on (AB), scale 2", "figure1sch", 2, {}, {200, 140}, {65, 75}, {"[AB]"});
        row("figure 2: E on B", "figure2", 1, {}, {160, 10}, {30, 130});
        row("figure 4: B level with A", "figure4sch", 1, {}, {30, 130}, {30, 20},
            {"[AB]", "A", "B"});
        row("figure 6: A between I and J", "figure6", 1, {}, {210, 65}, {200, 105},
            {"(CN)", "(DM)"});
        row("figure 6: A between I and J, scale 2", "figure6s", 2, {}, {210, 160}, {205, 205});
        const QList<QPointF> triangle{{100, 100}, {300, 150}, {200, 300}, {5, 5},
                                      {5, 5},     {5, 5},     {5, 5}};
        row("study 1: C on (AB)", "exemple1p", 1, triangle, {200, 300}, {500, 200});
        row("study 1: C on (AB), scale 2", "exemple1p", 2, triangle, {200, 300}, {500, 200});
    }
    void sentenceStandsClear() {
        QFETCH(QString, window);
        QFETCH(double, scale);
        QFETCH(QList<QPointF>, construction);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QStringList, lit);
        toolkit::setScaleFactor(scale);
        Program program;
        QVERIFY(program.open(window));
        canvas::Canvas* surface = program.surface(window);
        app::Form* form = program.registry.form(window);
        const canvas::Explainer* explainer = support::explainerOf(form);
        QVERIFY(surface && explainer);
        for (const QPointF& at : construction) {
            surface->press(at);
            surface->release(at);
        }
        form->onStatementLit(lit);
        QCOMPARE(int(explainer->lit().size()), int(lit.size()));
        QStringList said;
        toolkit::setAnnouncementObserver([&said](QWidget*, const QString& text) { said << text; });

        surface->press(from);
        surface->release(to);
        toolkit::setAnnouncementObserver({});
        QVERIFY(explainer->sentence());
        const QString sentence = *explainer->sentence();
        QCOMPARE(said, QStringList{sentence});

        const QRectF box = explainer->sentenceBox();
        QVERIFY2(QRectF(surface->rect()).contains(box), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                       .arg(box.x())
                                                                       .arg(box.y())
                                                                       .arg(box.width())
                                                                       .arg(box.height())));
        canvas::KeepClear keep;
        keep.addDrawing(surface->displayList(), measuring(surface));
        keep.addLit(explainer->lit(), measuring(surface));
        QCOMPARE(keep.touched(box), 0);
        // Whole: wrapped to the box's width, every line of it is inside.
        const QFontMetricsF metrics(surface->font());
        const QRectF wrapped =
            metrics.boundingRect(QRectF(0, 0, box.width(), 1e6),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, sentence);
        QVERIFY(wrapped.height() <= box.height());
        // A light that comes afterwards moves the sentence out of its way.
        form->onStatementLit({"A", "B", "C"});
        canvas::KeepClear withLight;
        withLight.addDrawing(surface->displayList(), measuring(surface));
        withLight.addLit(explainer->lit(), measuring(surface));
        QCOMPARE(withLight.touched(explainer->sentenceBox()), 0);
        form->onStatementLit({});

        // The same situation once more says nothing new; a sound figure takes the sentence away.
        said.clear();
        toolkit::setAnnouncementObserver([&said](QWidget*, const QString& text) { said << text; });
        surface->press(to);
        surface->release(to);
        QVERIFY(said.isEmpty());
        surface->press(to);
        surface->release(from);
        toolkit::setAnnouncementObserver({});
        QVERIFY(!explainer->sentence());
        QVERIFY(said.isEmpty());
    }

    // A right angle is lit along both arms, not only in its corner.
    void rightAngleLitWithItsArms() {
        Program program;
        QVERIFY(program.open("figure5sch"));
        canvas::Canvas* surface = program.surface("figure5sch");
        app::Form* form = program.registry.form("figure5sch");
        const canvas::Explainer* explainer = support::explainerOf(form);
        QVERIFY(surface && explainer);
        form->onStatementLit({"angle ABC"});
        QCOMPARE(int(explainer->lit().size()), 1);
        const canvas::FigureObject angle = explainer->lit().front();
        const QImage image = shown(surface);
        for (const QPointF end : {angle.a, angle.c})
            QVERIFY(litNear(image, surface, (angle.b + end) / 2));
    }

    // Tab onto a statement lights what it names; a press of the mouse elsewhere ends the
    // showing of the focus, and the light with it, though the focus has stayed on the statement.
    void lightFollowsTheFocusOnlyWhileShown() {
        Program program;
        QVERIFY(program.open("figure1sch"));
        toolkit::LiveWindow* diagram = program.window("exemple1sch");
        QVERIFY(diagram && QTest::qWaitForWindowExposed(diagram));
        const canvas::Explainer* explainer =
            support::explainerOf(program.registry.form("figure1sch"));
        QVERIFY(explainer);
        toolkit::TextBox* statement = nullptr;
        for (int k = 0; k < 20 && explainer->lit().empty(); ++k) {
            QTest::keyClick(diagram, Qt::Key_Tab);
            statement = qobject_cast<toolkit::TextBox*>(QApplication::focusWidget());
        }
        QVERIFY(statement);
        QVERIFY(!explainer->lit().empty());

        canvas::Canvas* surface = program.surface("figure1sch");
        const QPoint empty =
            surface->mapTo(diagram, QPoint(surface->width() - 3, surface->height() - 3));
        QTest::mousePress(diagram->windowHandle(), Qt::LeftButton, {}, empty);
        QTest::mouseMove(diagram->windowHandle(), empty + QPoint(-10, -5));
        QTest::mouseRelease(diagram->windowHandle(), Qt::LeftButton, {}, empty + QPoint(-10, -5));
        QCOMPARE(QApplication::focusWidget(), statement);
        QVERIFY(explainer->lit().empty());
        // Shown again by a key, the focus lights again.
        QTest::keyClick(statement, Qt::Key_Shift);
        QVERIFY(!explainer->lit().empty());
    }
};

QTEST_MAIN(TestWhatIsSeen)
#include "tst_whatisseen.moc"
