// SPDX-License-Identifier: GPL-3.0-or-later
// The figure that explains: the links from the texts of the diagrams and proofs to the objects of
// their companion figures, and what the figure lights when the pupil is on a text.
#include <QTest>
#include <cmath>

#include "app/chain.h"
#include "app/statementlinks.h"
#include "canvas/explainer.h"
#include "canvas/explainerroom.h"
#include "canvas/figureobjects.h"
#include "figureprobe.h"
#include "tests/support/program.h"
#include "toolkit/layout.h"
#include "toolkit/livewindow.h"
#include "toolkit/units.h"

using namespace figuretest;
using namespace Qt::StringLiterals;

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
    // The text is trimmed first, so a box holding " ? " counts as an unfilled one and, like a
    // blank box, needs no link.
    const QString t = c.text.trimmed();
    return !t.isEmpty() && t != QLatin1String("?");
}

void addLinkedWindows() {
    QTest::addColumn<QString>("window");
    // One row per window, named after it. Only the Diagram and Writing activities are taken from
    // each chain, so the study and wrap-up windows are not tested for links.
    for (const app::ExampleChain& chain : app::exampleChains())
        for (app::Activity activity : {app::Activity::Diagram, app::Activity::Writing}) {
            const QString name = chain[activity].window.toString();
            QTest::newRow(qPrintable(name)) << name;
        }
}

// Splits a box written as in the data rows. For "Text5(12)" the bracket is at 5 and the length is
// 9, so mid(6, 2) gives "12" and the result is {Text5, 12}. A name without a bracket, such as
// "Text2", gets index -1.
toolkit::ControlId parseId(const QString& text) {
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open < 0)
        return {text, -1};
    return {text.left(open), text.mid(open + 1, text.size() - open - 2).toInt()};
}

// What the widget shows, overlays included. The fixed format lets two images be compared whole,
// and makes pixel() return opaque values that can be compared with QColor::rgb().
QImage shown(canvas::Canvas* surface) {
    return surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The canvas's own picture, without what is laid over it: comparing it with shown() tells a light
// or a sentence on the screen from a change of the drawing itself.
QImage drawing(const canvas::Canvas* surface) {
    return surface->image().convertToFormat(QImage::Format_RGB32);
}

// Whether the lit colour is on the screen within two pixels of a point of the drawing.
bool litNear(const QImage& image, const canvas::Canvas* surface, QPointF unit) {
    // Searches the 5 x 5 pixels round the point for exactly the lit colour, so a blended edge
    // pixel does not count. Widget coordinates are used directly as image coordinates, and the
    // bounds test keeps pixel() inside the image near the borders.
    const QPoint at = surface->toWidget(unit).toPoint();
    const QRgb lit = canvas::Explainer::litColour().rgb();
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p) && image.pixel(p) == lit)
                return true;
        }
    return false;
}

// Where a lit object shows, best first: a point's ring, a segment or a drawn line from its middle
// outwards, a circle round from its rightmost point, a right angle's square and then its arms.
std::vector<QPointF> probesOf(const canvas::FigureObject& o, const canvas::Canvas* surface) {
    using Kind = canvas::FigureObject::Kind;
    // Six widget pixels as a length in figure units. Subtracting the two converted points cancels
    // the origin of the mapping: at 50 pixels to the unit the result is 0.12.
    const double ring = surface->toUnit({6, 0}).x() - surface->toUnit({0, 0}).x();
    // What is seen of a line, from its middle outwards.
    const auto along = [surface](QPointF a, QPointF b) {
        // The line is sampled at 1001 evenly spaced places and only those in the visible area are
        // kept, so its middle is the middle of the part on view, not of the whole line. A line
        // wholly out of view gives no probe.
        const QRectF area = canvas::frameOf(*surface).visible;
        const QLineF l(a, b);
        std::vector<QPointF> seen;
        for (int k = 0; k <= 1000; ++k)
            if (area.contains(l.pointAt(k / 1000.0)))
                seen.push_back(l.pointAt(k / 1000.0));
        std::vector<QPointF> outwards;
        for (std::size_t k = 0; k < seen.size(); ++k)
            outwards.push_back(seen[seen.size() / 2 + (k % 2 ? (k + 1) / 2 : -(k / 2))]);
        return outwards;
    };
    switch (o.kind) {
        case Kind::Point:
            // The probes stand on the ring, six pixels from the point and not on the point itself.
            // Three sides are offered, so that a label beside the point can hide one and leave
            // another.
            return {o.a + QPointF(ring, 0), o.a - QPointF(ring, 0), o.a - QPointF(0, ring)};
        case Kind::Segment:
        case Kind::Line:
            return along(o.a, o.b);
        case Kind::Circle: {
            // Sixteen places, 22.5 degrees apart: k = 0 is at the centre plus (radius, 0), k = 4
            // at the centre plus (0, radius). They are not limited to the visible area.
            std::vector<QPointF> round;
            for (int k = 0; k < 16; ++k)
                round.push_back(o.a +
                                o.radius * QPointF(std::cos(k * M_PI / 8), std::sin(k * M_PI / 8)));
            return round;
        }
        case Kind::RightAngle: {
            // Both lines start at the vertex o.b, so their unit vectors give the directions of the
            // two arms.
            const QLineF u(o.b, o.a), v(o.b, o.c);
            // The square's side, nine pixels in figure units since ring is six. The first probe
            // goes nine pixels along one arm and four and a half along the other, which is the
            // middle of a far side of the square, clear of both arms.
            const double side = 9 * ring / 6;
            std::vector<QPointF> probes{o.b + (u.unitVector().p2() - u.p1()) * side +
                                        (v.unitVector().p2() - v.p1()) * (side / 2)};
            // The arms come after the square, to be used only when a label covers the square's
            // probe.
            for (const QPointF& p : along(o.b, o.a))
                probes.push_back(p);
            for (const QPointF& p : along(o.b, o.c))
                probes.push_back(p);
            return probes;
        }
    }
    // Each kind listed above returns from the switch; this line gives a result for a value that
    // matches none of them.
    return {o.a};
}

// The printed texts of a figure as the light leaves them: its labels and hint line.
std::vector<QRectF> labelsOf(canvas::Canvas* surface) {
    // This painter serves only to measure, with nothing to paint on. It takes the surface's own
    // mapping, rectangle and font and the current scale factor, so that the rectangles fit the
    // texts as the surface places them.
    const canvas::OverlayPainter measuring(nullptr, surface->mapping(), toolkit::scaleFactor(),
                                           surface->rect(), surface->font());
    return canvas::KeepClear::labels(surface->displayList(), measuring);
}

// The first probe that no label covers, within two pixels.
QPointF probeOf(const canvas::FigureObject& o, canvas::Canvas* surface) {
    const std::vector<QRectF> labels = labelsOf(surface);
    const std::vector<QPointF> probes = probesOf(o, surface);
    for (const QPointF& p : probes) {
        const QPointF at = surface->toWidget(p);
        // The margin of two pixels matches the reach of litNear: a probe just outside a label
        // would otherwise have part of its searched square under the text.
        if (std::none_of(labels.begin(), labels.end(), [at](const QRectF& label) {
                return label.adjusted(-2, -2, 2, 2).contains(at);
            }))
            return p;
    }
    // When labels cover all the probes the first one is used all the same, and an object without
    // probes, such as a line out of view, falls back to its first point.
    return probes.empty() ? o.a : probes.front();
}

}  // namespace

// The class keeps no state between tests: those that need windows build a Program of their own, so
// each row starts from freshly opened windows. Texts are checked against the stored links first
// without any window, then against the figures, then by pointer and keyboard.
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
        // The check runs both ways: each link must lead to one box with a text, and each such box
        // must have a link. Link errors stop the test at once, while boxes without a link are
        // gathered so that the message names them all.
        QStringList linked, missing;
        for (const app::LinkedText& text : links->texts) {
            const QString id = toString(text.box);
            QVERIFY2(!linked.contains(id), qPrintable(id + " is linked twice"));
            linked << id;
            // Name and index must both match, since the boxes of an array share their name;
            // Text5(0) does not stand for Text5(12).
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
        // The tie is checked in both directions: the links name the figure, and the figure must
        // name this same window as its activity.
        QCOMPARE(figure->activityWindow(), window);
        QVERIFY(program.open(links->figure));
        // Read after the window is open and before any press, so the objects are looked for in the
        // figure's first state. The Program above must exist by then, since it turns recording on.
        const Drawing drawing(program.surface(links->figure));
        QStringList absent;
        for (const app::LinkedText& text : links->texts)
            for (const QString& object : text.objects)
                if (!canvas::findObject(object, drawing.ops(), 0.5))
                    absent << toString(text.box) + ": " + object;
        QVERIFY2(absent.isEmpty(), qPrintable("not on the figure: " + absent.join("; ")));
    }

    // The pupil's pointer on a text lights on the figure what the text names, and only that;
    // off the text, the figure is as it was, pixel for pixel.
    void hoveringLightsTheFigure_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("placedFrom");  // a sentence dropped into the box first
        QTest::addColumn<QStringList>("lit");
        // The objects in lit are given in the order in which the explainer lists them, because the
        // test compares the two lists position by position.
        const auto row = [](const char* name, const char* window, const char* box,
                            const char* placedFrom, QStringList lit) {
            QTest::newRow(name) << window << box << placedFrom << lit;
        };
        row("a given statement and a bisector", "exemple1sch", "Text5(12)", "",
            {"O", QString::fromUtf8("médiatrice [AC]")});
        // The box is filled from Text5(12), the statement of the row above, and must light the
        // same objects: the light follows the text now in the box, not the box's own place.
        row("a filled \"?\" box", "exemple1sch", "Text5(6)", "Text5(12)",
            {"O", QString::fromUtf8("médiatrice [AC]")});
        row("a proof line", "exemple1", "Text5(0)", "Text5(9)",
            {"O", QString::fromUtf8("médiatrice [AB]")});
        row("three segments", "exemple1", "Text5(8)", "", {"[OA]", "[OB]", "[OC]"});
        row("midpoints and sides", "exemple3", "Text6(9)", "",
            {"K", "[CD]", "L", "[AD]", "[KL]", "[AC]"});
        row("an altitude, part of a diagonal", "exemple4sch", "Text7(2)", "",
            {"(AH)", "[AB]", "[AO]", "[BO]"});
        row("a circle", "exemple5sch", "Text5(0)", "", {"B", "cercle I", "[AC]"});
        row("a right angle", "exemple5sch", "Text5(2)", "", {"angle ABC"});
        row("three lines", "exemple6", "Text5(11)", "", {"(DM)", "(CN)", "(AB)"});
        // An empty list is a case of its own: the pointer on this text must leave both the screen
        // and the spoken description untouched.
        row("a property names nothing drawable", "exemple6", "Text5(15)", "", {});
        row("the statement of the exercise", "exemple2sch", "Text2", "",
            {"[AB]", "[BC]", "[CD]", "[AD]", "[AE]", "[EC]", "[CF]", "[AF]", "O", "[AC]", "[BF]",
             "[FD]", "[DE]", "[EB]"});
    }
    void hoveringLightsTheFigure() {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, placedFrom);
        QFETCH(QStringList, lit);
        Program program;
        const app::WindowLinks* links = app::storedLinks(window);
        QVERIFY(links);
        QVERIFY(program.open(links->figure));
        // Only the companion was opened by name; the activity window is expected to be there as
        // well, and a null pointer stops the test here.
        toolkit::LiveWindow* activity = program.window(window);
        QVERIFY(activity && QTest::qWaitForWindowExposed(activity));
        const toolkit::ControlId id = parseId(box);
        toolkit::TextBox* text = activity->textBox(id.name, id.index);
        QVERIFY(text);
        // Mouse events go to the native window, in the activity's coordinates, so Qt picks the
        // widget under the pointer itself; centre() maps each box's middle into those coordinates.
        QWindow* handle = activity->windowHandle();
        const auto centre = [&](QWidget* w) { return w->mapTo(activity, w->rect().center()); };
        if (!placedFrom.isEmpty()) {
            const toolkit::ControlId from = parseId(placedFrom);
            toolkit::TextBox* source = activity->textBox(from.name, from.index);
            QVERIFY(source);
            // The drag is played as a whole path: press on the source, a small step, the way to
            // the target, one more step there and the release. The source keeps its text, which is
            // why the two boxes can be compared afterwards.
            QTest::mousePress(handle, Qt::LeftButton, {}, centre(source));
            QTest::mouseMove(handle, centre(source) + QPoint(2, 1));
            QTest::mouseMove(handle, centre(text));
            QTest::mouseMove(handle, centre(text) + QPoint(1, 1));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, centre(text) + QPoint(1, 1));
            QVERIFY(text->text() == source->text());
        }
        // A corner over no statement: the message line may lie along the bottom edge.
        QPoint away;
        // Tries the bottom left, top left and top right corners, each two pixels inside. childAt
        // may return a widget inside a text box, so the parent is looked at too. If no corner is
        // free, away keeps the last one tried.
        for (const QPoint corner :
             {QPoint(2, activity->height() - 2), QPoint(2, 2), QPoint(activity->width() - 2, 2)}) {
            away = corner;
            const QWidget* under = activity->childAt(corner);
            if (!under || (!qobject_cast<const toolkit::TextBox*>(under) &&
                           !qobject_cast<const toolkit::TextBox*>(under->parentWidget())))
                break;
        }
        // The pointer may still be on the text after the drag, so it has to leave before the
        // reference images are taken; otherwise the unlit state would be recorded with the light
        // on.
        QTest::mouseMove(handle, away);
        canvas::Canvas* surface = program.surface(links->figure);
        const canvas::Explainer* explainer =
            support::explainerOf(program.registry.form(links->figure));
        QVERIFY(surface && explainer);
        const QImage before = shown(surface);
        const QImage persistent = drawing(surface);
        const QString description = surface->accessibleDescription();

        QTest::mouseMove(handle, centre(text));
        // Equal sizes are required first, because the loop below indexes the explainer's list by
        // the positions of the expected one.
        QCOMPARE(int(explainer->lit().size()), int(lit.size()));
        const QImage lighted = shown(surface);
        QStringList dark;
        for (qsizetype k = 0; k < lit.size(); ++k) {
            const canvas::FigureObject& object = explainer->lit()[std::size_t(k)];
            // The expected name is looked up in what the surface displays now, and the object
            // found must be of the same kind as the lit one. Objects without the lit colour at
            // their probe are gathered, so that one run reports them all.
            const auto expected = canvas::findObject(lit[k], surface->displayList(), 0.5);
            QVERIFY(expected);
            QCOMPARE(int(object.kind), int(expected->kind));
            if (!litNear(lighted, surface, probeOf(object, surface)))
                dark << lit[k];
        }
        QVERIFY2(dark.isEmpty(), qPrintable("not lit on the screen: " + dark.join(", ")));
        // The labels stay readable: the light passes under them.
        const QRgb litColour = canvas::Explainer::litColour().rgb();
        // Only a pixel that has the lit colour now and did not have it before counts as covered,
        // so a label over something already in that colour raises no false alarm. Clipping to the
        // image keeps pixel() in range, and the bounds are inclusive because QRect's right() and
        // bottom() are.
        for (const QRectF& label : labelsOf(surface)) {
            const QRect inside = label.toAlignedRect() & lighted.rect();
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    if (lighted.pixel(x, y) == litColour && before.pixel(x, y) != litColour)
                        QFAIL(qPrintable(
                            QStringLiteral("a label is covered at (%1, %2)").arg(x).arg(y)));
        }
        if (lit.isEmpty()) {
            QCOMPARE(lighted, before);
            QCOMPARE(surface->accessibleDescription(), description);
        } else {
            QVERIFY(lighted != before);
            // Only the first lit object is looked for in the description, by its spoken name.
            QVERIFY(surface->accessibleDescription().contains(canvas::spokenName(lit.front())));
        }
        // The figure's own drawing never changes.
        QCOMPARE(drawing(surface), persistent);

        // Leaving the text must restore the picture and the description exactly, which also gives
        // the keyboard check below a clean start.
        QTest::mouseMove(handle, away);
        QVERIFY(explainer->lit().empty());
        QCOMPARE(shown(surface), before);
        QCOMPARE(surface->accessibleDescription(), description);

        // The keyboard's way onto the text lights it too, the focus shown.
        activity->setKeyboardInUse(true);
        // The focus events are sent straight to the box, so the check does not depend on the test
        // window being active on the desktop. The pointer stays away meanwhile, so the light can
        // only come from the focus.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(text, &focusIn);
        QCOMPARE(int(explainer->lit().size()), int(lit.size()));
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(text, &focusOut);
        QCOMPARE(shown(surface), before);
    }

    // A degenerate placement writes its sentence over the figure, never into it; a sound one
    // takes it away and leaves the figure exactly as drawn.
    // What a screen reader hears of a figure: its own objects as the statements name them, and
    // the sentence of a degenerate figure while it is shown.
    void description_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QList<QPointF>>("construction");  // presses that build a study
        QTest::addColumn<QList<QPointF>>("moves");         // from, to, from, to...
        QTest::addColumn<QString>("description");
        // Presses in the study's own units. The fourth, (5, 5), places E and the second, (4, 2),
        // places B, which is why the next row but one drags from (5, 5) to (4, 2).
        const QList<QPointF> parallelograms{{2, 4}, {4, 2}, {8, 3}, {5, 5}, {9, 9}};
        QTest::newRow("study 2, sound")
            << "exemple2p" << parallelograms << QList<QPointF>{}
            << u"parallélogramme ABCD ; parallélogramme AECF ; quadrilatère BEDF"_s;
        // The expected text is that of the sound figure, then a full stop and the sentence of the
        // degenerate case.
        QTest::newRow("study 2, E on B")
            << "exemple2p" << parallelograms << QList<QPointF>{{5, 5}, {4, 2}}
            << u"parallélogramme ABCD ; parallélogramme AECF ; quadrilatère BEDF. B et E sont au "
               "même endroit : BEDF est aplati, ABCD et AECF restent des parallélogrammes."_s;
        QTest::newRow("figure 3, D on B")
            << "figure3" << QList<QPointF>{} << QList<QPointF>{{220, 50}, {30, 130}}
            << u"quadrilatère ABCD ; I milieu de [AB] ; J milieu de [BC] ; K milieu de [CD] ; L "
               "milieu de [DA] ; quadrilatère IJKL ; diagonales [AC] et [BD]. B et D sont au même "
               "endroit : I et L sont confondus, J et K aussi ; IJKL est aplati."_s;
        QTest::newRow("figure 1 of the wrap-up page")
            << "figure1s" << QList<QPointF>{} << QList<QPointF>{}
            << u"triangle ABC ; médiatrice de [AB] ; médiatrice de [AC] ; médiatrice de [BC] ; "
               "point O, où les médiatrices semblent se couper ; cercle de centre O passant par "
               "A, B et C"_s;
    }
    void description() {
        QFETCH(QString, window);
        QFETCH(QList<QPointF>, construction);
        QFETCH(QList<QPointF>, moves);
        QFETCH(QString, description);
        Program program;
        QVERIFY(program.open(window));
        canvas::Canvas* surface = program.surface(window);
        QVERIFY(surface);
        // The presses are given to the canvas itself in figure units, without passing through
        // window events. A figure that opens already built has an empty list here.
        for (const QPointF& at : construction) {
            surface->press(at);
            surface->release(at);
        }
        // The list is read in pairs: two points make one drag, an empty list makes none, and an
        // odd point at the end would be ignored.
        for (qsizetype k = 0; k + 1 < moves.size(); k += 2) {
            surface->press(moves[k]);
            surface->release(moves[k + 1]);
        }
        QCOMPARE(surface->accessibleDescription(), description);
    }

    void degenerateSentence_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QList<QPointF>>("construction");  // presses that build a study
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QString>("sentence");
        // Here from and to are one drag in figure units, and sentence is what it must bring up. An
        // empty sentence marks a sound move, after which nothing may be shown.
        const auto row = [](const char* name, const char* window, QList<QPointF> construction,
                            QPointF from, QPointF to, const char* sentence) {
            QTest::newRow(name) << window << construction << from << to
                                << QString::fromUtf8(sentence);
        };
        row("figure 1: C on (AB)", "figure1sch", {}, {200, 140}, {65, 75},
            "A, B et C sont alignés : il n'y a plus de triangle, les médiatrices sont "
            "parallèles.");
        row("figure 1: B level with A", "figure1", {}, {30, 130}, {30, 20},
            "[AB] est horizontal : sa médiatrice et O ne se calculent plus ; une droite verte, O, "
            "[OA], [OB] et [OC] restent à leur ancienne place.");
        row("figure 1: a sound move", "figure1s", {}, {200, 140}, {210, 140}, "");
        row("figure 2: E on [AC]", "figure2", {}, {160, 10}, {150, 80},
            "A, E et C sont alignés : le parallélogramme AECF est aplati sur une droite.");
        row("figure 3: parallel diagonals", "figure3sch", {}, {220, 50}, {30, 10},
            "Les diagonales (AC) et (BD) sont parallèles : le parallélogramme IJKL est aplati "
            "sur une droite.");
        row("figure 4: C on (AB)", "figure4s", {}, {200, 140}, {65, 75},
            "A, B et C sont alignés : ABCD est aplati, il n'y a plus de triangle ABO et ses "
            "hauteurs sont parallèles.");
        row("figure 5: J on I", "figure5", {}, {250, 100}, {150, 100},
            "I et J sont au même endroit : un seul cercle, pas de second point commun ; le point B "
            "reste à son ancienne place.");
        row("figure 6: A between I and J", "figure6sch", {}, {210, 65}, {200, 105},
            "A, I et J sont alignés : B, N et M sont en A, C et D ; les droites rouges (AB), (CN) "
            "et (DM) ne sont plus définies.");
        // The first three presses place A, B and C. The line from (100, 100) to (300, 150) rises
        // 50 for 200, so it reaches y = 200 at x = 500: the row below drags C to (500, 200), on
        // the line but beyond B.
        const QList<QPointF> triangle{{100, 100}, {300, 150}, {200, 300}, {5, 5},
                                      {5, 5},     {5, 5},     {5, 5}};
        row("study 1: C on (AB)", "exemple1p", triangle, {200, 300}, {500, 200},
            "A, B et C sont alignés : il n'y a plus de triangle, les médiatrices sont "
            "parallèles.");
        const QList<QPointF> circles{{5, 5}, {4, 6}, {1, 1}, {7, 6},
                                     {1, 1}, {1, 1}, {1, 1}, {1, 1}};
        row("study 5: J on I, in centimetres", "exemple5p", circles, {7, 6}, {4.01, 6},
            "I et J sont au même endroit : un seul cercle, pas de second point commun ; le point B "
            "reste à son ancienne place.");
    }
    void degenerateSentence() {
        QFETCH(QString, window);
        QFETCH(QList<QPointF>, construction);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QString, sentence);
        Program program;
        QVERIFY(program.open(window));
        canvas::Canvas* surface = program.surface(window);
        const canvas::Explainer* explainer = support::explainerOf(program.registry.form(window));
        QVERIFY(surface && explainer);
        for (const QPointF& at : construction) {
            surface->press(at);
            surface->release(at);
        }
        // The construction must end on a sound figure with nothing laid over it; otherwise the
        // sentence seen after the drag could not be put down to the drag.
        QVERIFY(!explainer->sentence());
        QCOMPARE(shown(surface), drawing(surface));

        surface->press(from);
        surface->release(to);
        // A missing sentence is read as an empty string, so the row of the sound move passes
        // through the same comparison as the others.
        QCOMPARE(explainer->sentence().value_or(QString()), sentence);
        // Only the sentence is added: the drawing holds no trace of it, and the screen shows the
        // drawing everywhere else.
        for (const canvas::DrawOp& op : surface->displayList())
            QVERIFY(op.text != sentence || sentence.isEmpty());
        const QImage screen = shown(surface), figure = drawing(surface);
        // The area is rounded outwards to whole pixels, so the edges of the sentence do not count
        // as changes of the figure. It must be empty exactly when no sentence is expected.
        const QRect said = surface->overlayArea("degenerate").toAlignedRect();
        QCOMPARE(said.isEmpty(), sentence.isEmpty());
        // Every third pixel in each direction is compared, one in nine, which keeps the loop
        // short.
        for (int y = 0; y < screen.height(); y += 3)
            for (int x = 0; x < screen.width(); x += 3)
                if (!said.contains(x, y) && screen.pixel(x, y) != figure.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) changed").arg(x).arg(y)));
        // Only the study rows have construction presses, so this tells the studies from the
        // ready-made figures. The sentence's area is in canvas coordinates and the controls'
        // geometry in those of the client area, hence the shift by the canvas's position.
        if (construction.size() > 0) {
            // In a study, nothing of the window's controls lies over the sentence.
            for (const QWidget* control :
                 program.window(window)->clientArea()->findChildren<QWidget*>(
                     QString(), Qt::FindDirectChildrenOnly))
                if (control != surface && control->isVisible())
                    QVERIFY(!control->geometry().intersects(said.translated(surface->pos())));
        }

        // The drag is played backwards: the press takes the point where it was dropped and the
        // release puts it back. The sentence must go, and the screen must again equal the bare
        // drawing.
        surface->press(to);
        surface->release(from);
        QVERIFY(!explainer->sentence());
        QCOMPARE(shown(surface), drawing(surface));
    }
};

QTEST_MAIN(TestExplanations)
#include "tst_explanations.moc"
