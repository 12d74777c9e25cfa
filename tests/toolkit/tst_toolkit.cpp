// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "toolkit/layout.h"
#include "toolkit/livewindow.h"
#include "toolkit/presence.h"
#include "toolkit/scaledstyle.h"
#include "toolkit/storedcolor.h"
#include "toolkit/units.h"

using namespace toolkit;

namespace {

// Records what a live window reports, one line per event.
class EventLog : public WindowEvents {
public:
    // Kept in order of arrival, so tests can check the sequence as well as the content. Tests that
    // make several gestures in one window clear it between them.
    QStringList lines;
    void backgroundClicked() override { lines << QStringLiteral("click"); }
    // A control reads as its name, with the index in parentheses if it has one: Command1 for the
    // button, Text5(1) for the second Text5 box.
    void buttonClicked(const ControlId& id) override { lines << "button:" + toString(id); }
    void mousePressed(const MouseArgs& a) override {
        // The position is in the layout's units, not pixels: at scale 1 a press at pixel (38, 250)
        // is logged as down:570,3750.
        lines << QStringLiteral("down:%1,%2").arg(a.position.x()).arg(a.position.y());
    }
    void mouseReleased(const MouseArgs& a) override {
        lines << QStringLiteral("up:%1,%2").arg(a.position.x()).arg(a.position.y());
    }
    void dragOver(const DragArgs& a) override {
        // Indexed by the numeric value of the drag state, so the order must match that
        // enumeration: 0 enter, 1 leave, 2 over. Reordering or extending the enumeration means
        // changing this table too.
        static const char* states[] = {"enter", "leave", "over"};
        // The target is written first, then the dragged box. Over the window's own background the
        // target is empty, which gives lines such as over:<-Text5(0):enter.
        const QString line = QStringLiteral("over:%1<-%2:%3")
                                 .arg(toString(a.target), toString(a.source->id()),
                                      QLatin1String(states[int(a.state)]));
        // Only a line equal to the one just before it is dropped. However many moves the pointer
        // makes inside one box, they leave a single over line, so the log does not depend on the
        // number of mouse steps.
        if (lines.isEmpty() || lines.last() != line)
            lines << line;
    }
    void dragDropped(const DragArgs& a) override {
        lines << QStringLiteral("drop:%1<-%2").arg(toString(a.target), toString(a.source->id()));
    }
    void menuChosen(const MenuEntryLayout& e) override { lines << "menu:" + e.name; }
    void closeRequested() override { lines << QStringLiteral("close"); }
    void platformActivated() override {}
};

// A small window with three draggable boxes, one disabled box and a button.
const char* kDragWindow = R"({
  "name": "dragtest", "caption": "Essai", "left": 0, "top": 0, "width": 6000, "height": 4500,
  "backColor": "&H00C0C0FF&",
  "controls": [
    {"kind": "TextBox", "name": "Text5", "index": 0, "left": 300, "top": 300, "width": 1500, "height": 450,
     "text": "OA = OB\r\n", "dragMode": 1, "multiLine": true, "backColor": "&H00E0E0E0&"},
    {"kind": "TextBox", "name": "Text5", "index": 1, "left": 3000, "top": 300, "width": 1500, "height": 450,
     "text": "?\r\n", "dragMode": 1, "multiLine": true, "accessibleName": "case à compléter"},
    {"kind": "TextBox", "name": "Text5", "index": 2, "left": 3000, "top": 1500, "width": 1500, "height": 450,
     "text": "", "dragMode": 1},
    {"kind": "TextBox", "name": "Text4", "left": 300, "top": 1500, "width": 1500, "height": 450,
     "text": "SCHEMA", "enabled": false},
    {"kind": "CommandButton", "name": "Command1", "left": 300, "top": 3000, "width": 1212, "height": 492,
     "caption": "CONTINUER"},
    {"kind": "PictureBox", "name": "Picture1", "index": 0, "left": 4800, "top": 3000, "width": 132,
     "height": 372, "border": false, "backColor": "&H00C0C0FF&", "picture": "arrow.jpg", "stretch": true}
  ]})";

// The drag window on screen, with its events written down.
struct ShownDragWindow {
    // Must stay declared before the window: members are built in order and destroyed in reverse,
    // so the log exists when its address is handed over and is still there while the window is
    // torn down.
    EventLog log;
    // The parse result is dereferenced unchecked, so kDragWindow has to remain a valid layout.
    LiveWindow window{*parseWindowLayout(kDragWindow), &log};
    ShownDragWindow() { window.show(); }
};

// Gives window coordinates because the tests send their mouse events to the window's native
// handle, not to the widget. Finding the control under the point is then part of what is tested.
QPoint centreInWindow(QWidget* w) {
    return w->mapTo(w->window(), w->rect().center());
}

// Moves in eight equal steps so that the drag crosses whatever lies between the two points. From
// the centre of Text5(0) at (69, 34) to that of Text5(1) at (249, 34), each step is 22.5 pixels
// before rounding. The eighth has a factor of exactly 1, so the pointer is on the target before
// the release.
void dragBetween(QWindow* handle, QPoint from, QPoint to) {
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(handle, from + (to - from) * (i / 8.0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
}

}  // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name ending in
// _data supplies rows. A failed QVERIFY or QCOMPARE returns from the function at once, so later
// checks may rely on earlier ones.
class TestToolkit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The scale factor is shared by the whole program. The pixel positions written in these tests
    // assume 1, where 15 layout units make one pixel, so tests that change the factor set it back
    // to 1.
    void initTestCase() { setScaleFactor(1); }

    void storedColors_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QColor>("color");
        // The digits hold blue, green, red from left to right, so red is the last pair. 0000FFFF
        // has blue 00, green FF and red FF, which is yellow; 000080FF below gives red 255, green
        // 128, blue 0.
        QTest::newRow("yellow") << "&H0000FFFF&" << true << QColor(255, 255, 0);
        QTest::newRow("light pink") << "&H00C0C0FF&" << true << QColor(255, 192, 192);
        QTest::newRow("orange") << "&H000080FF&" << true << QColor(255, 128, 0);
        QTest::newRow("light yellow") << "&H0080FFFF&" << true << QColor(255, 255, 128);
        // Both ampersands belong to the format: the digits are the same as for yellow, yet the
        // value is refused.
        QTest::newRow("no closing ampersand") << "&H0000FFFF" << false << QColor();
        QTest::newRow("not hexadecimal") << "&H00GGFFFF&" << false << QColor();
        QTest::newRow("empty") << "" << false << QColor();
    }
    void storedColors() {
        QFETCH(QString, stored);
        QFETCH(bool, valid);
        QFETCH(QColor, color);
        const auto parsed = parseStoredColor(stored);
        // Compared before the value is read: if a valid row failed to parse, the test stops here
        // and the empty optional is not dereferenced.
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, color);
    }

    // Every window the program carries has a layout that parses and names itself.
    void everyStoredLayoutParses() {
        const QStringList names = storedWindowNames();
        // Without this check an empty list would let the loop pass without testing anything.
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            QFile file(layoutResourcePath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            LayoutError error;
            const auto layout = parseWindowLayout(file.readAll(), &error);
            QVERIFY2(layout, qPrintable(name + ": " + error.message));
            // The name inside the layout must equal the one it is stored under, so renaming a
            // window means changing both.
            QCOMPARE(layout->name, name);
            QVERIFY(storedLayout(name) != nullptr);
        }
        // An accented name must be found as well; fromUtf8 decodes the literal's bytes explicitly.
        // An unknown name, on the next line, gives a null pointer.
        QVERIFY(storedLayout(QString::fromUtf8("sommairedémo")) != nullptr);
        QVERIFY(storedLayout(QStringLiteral("nowhere")) == nullptr);
    }

    void malformedLayoutsAreRefused_data() {
        QTest::addColumn<QByteArray>("json");
        // Apart from this row, the inputs are well-formed JSON, so it is the layout's own rules
        // that must refuse them: a missing width and height, a colour not in the stored form, an
        // unknown kind of control, a scale width of zero.
        QTest::newRow("not json") << QByteArray("{ name: ");
        QTest::newRow("no size") << QByteArray(R"({"name": "x", "left": 0, "top": 0})");
        QTest::newRow("bad colour") << QByteArray(
            R"({"name": "x", "left": 0, "top": 0, "width": 1, "height": 1, "backColor": "red"})");
        QTest::newRow("unknown control") << QByteArray(
            R"({"name": "x", "left": 0, "top": 0, "width": 1, "height": 1,
                "controls": [{"kind": "Slider", "name": "a", "left": 0, "top": 0, "width": 1, "height": 1}]})");
        QTest::newRow("empty user scale") << QByteArray(
            R"({"name": "x", "left": 0, "top": 0, "width": 1, "height": 1,
                "drawing": {"scaleMode": 0, "scaleWidth": 0}})");
    }
    void malformedLayoutsAreRefused() {
        QFETCH(QByteArray, json);
        LayoutError error;
        QVERIFY(!parseWindowLayout(json, &error));
        // A refusal must also say why, since everyStoredLayoutParses prints this message when a
        // layout fails.
        QVERIFY(!error.message.isEmpty());
    }

    void textBoxKeepsTheStoredText() {
        const auto layout = parseWindowLayout(kDragWindow);
        QVERIFY(layout);
        EventLog log;
        LiveWindow window(*layout, &log);
        TextBox* source = window.textBox(QStringLiteral("Text5"), 0);
        QVERIFY(source);
        // The box has two views of its text: text() returns the stored string with its carriage
        // return, while toPlainText() returns the editor's version, where a line ends in a bare
        // newline. Code that compares with stored text must not mix them.
        QCOMPARE(source->text(), QStringLiteral("OA = OB\r\n"));
        QCOMPARE(source->toPlainText(), QStringLiteral("OA = OB\n"));
        QVERIFY(source->isReadOnly());
        QVERIFY(!window.textBox(QStringLiteral("Text4"))->isEnabled());
        // An empty box is named by its role for screen readers.
        QCOMPARE(window.textBox(QStringLiteral("Text5"), 1)->accessibleName(),
                 QStringLiteral("case à compléter"));
    }

    void geometryFollowsTheScale_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("scale 2") << 2.0;
    }
    void geometryFollowsTheScale() {
        QFETCH(double, scale);
        // Set before the window is built, so the controls are laid out at this factor from the
        // start.
        setScaleFactor(scale);
        const auto layout = parseWindowLayout(kDragWindow);
        EventLog log;
        LiveWindow window(*layout, &log);
        QWidget* slot = window.textBox(QStringLiteral("Text5"), 1);
        // Fifteen units make a pixel, times the scale: left 3000 is 200 pixels at scale 1 and 400
        // at scale 2, and height 450 is 30, then 60.
        QCOMPARE(slot->geometry(),
                 QRect(int(200 * scale), int(20 * scale), int(100 * scale), int(30 * scale)));
        // controlGeometry answers in layout units, so the result is the stored rectangle whatever
        // the scale.
        QCOMPARE(window.controlGeometry(slot), QRectF(3000, 300, 1500, 450));
        setScaleFactor(1);
    }

    // What PASAPAS_SCALE may force: a factor a screen can use; anything else is refused aloud,
    // and the screen's own factor is kept.
    void scaleSettingIsBounded_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<double>("forced");  // 0: none
        QTest::addColumn<bool>("complains");
        // Unset and blank both mean that nothing was asked for: no factor and no complaint, unlike
        // the refused values further down.
        QTest::newRow("unset") << QString() << 0.0 << false;
        QTest::newRow("blank") << QStringLiteral("  ") << 0.0 << false;
        QTest::newRow("one") << QStringLiteral("1") << 1.0 << false;
        // A comma is accepted as the decimal sign, as in French usage; the complaint writes its
        // bounds the same way.
        QTest::newRow("decimal comma") << QStringLiteral("2,5") << 2.5 << false;
        QTest::newRow("upper bound") << QStringLiteral("8") << 8.0 << false;
        QTest::newRow("lower bound") << QStringLiteral("0.5") << 0.5 << false;
        QTest::newRow("too large") << QStringLiteral("100") << 0.0 << true;
        QTest::newRow("far too large") << QStringLiteral("1e7") << 0.0 << true;
        QTest::newRow("too small") << QStringLiteral("0.01") << 0.0 << true;
        QTest::newRow("zero") << QStringLiteral("0") << 0.0 << true;
        QTest::newRow("negative") << QStringLiteral("-2") << 0.0 << true;
        QTest::newRow("infinite") << QStringLiteral("inf") << 0.0 << true;
        // Every comparison with nan is false, so a test for values below 0.5 or above 8 would let
        // it through. The bounds have to be checked in a way that refuses it.
        QTest::newRow("not a number") << QStringLiteral("nan") << 0.0 << true;
        QTest::newRow("words") << QStringLiteral("grand") << 0.0 << true;
    }
    void scaleSettingIsBounded() {
        QFETCH(QString, setting);
        QFETCH(double, forced);
        QFETCH(bool, complains);
        QString complaint;
        const std::optional<double> factor = forcedScale(setting, &complaint);
        // No factor is folded into 0, which cannot be mistaken for an accepted one because the
        // lowest allowed is 0.5.
        QCOMPARE(factor.value_or(0.0), forced);
        QCOMPARE(!complaint.isEmpty(), complains);
        if (complains)
            QVERIFY2(complaint.contains(QStringLiteral("entre 0,5 et 8")), qPrintable(complaint));
    }

    // The automatic drag: DragOver reaches the box under the pointer, the release drops there,
    // and the dragged box stays where it was.
    void dragReachesTheBoxUnderThePointer() {
        ShownDragWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        LiveWindow& window = shown.window;
        EventLog& log = shown.log;
        TextBox* source = window.textBox(QStringLiteral("Text5"), 0);
        TextBox* slot = window.textBox(QStringLiteral("Text5"), 1);
        const QRect before = source->geometry();
        dragBetween(window.windowHandle(), centreInWindow(source), centreInWindow(slot));
        QCOMPARE(source->geometry(), before);
        QVERIFY(!window.isDragging());
        // The outline is a child frame that exists only during a drag, so finding none shows that
        // the drag has cleaned up after itself.
        QVERIFY(!window.findChild<QFrame*>(QStringLiteral("dragOutline")));
        QVERIFY2(log.lines.contains(QStringLiteral("over:Text5(1)<-Text5(0):enter")),
                 qPrintable(log.lines.join('|')));
        // The dragged box is itself a target: the drag starts over it, so it gets a leave once the
        // pointer moves off.
        QVERIFY(log.lines.contains(QStringLiteral("over:Text5(0)<-Text5(0):leave")));
        QCOMPARE(log.lines.last(), QStringLiteral("drop:Text5(1)<-Text5(0)"));
    }

    void dropOnTheBackgroundOrADisabledBox_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("background") << QString();
        QTest::newRow("disabled label") << QStringLiteral("Text4");
    }
    void dropOnTheBackgroundOrADisabledBox() {
        QFETCH(QString, where);
        ShownDragWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        LiveWindow& window = shown.window;
        EventLog& log = shown.log;
        TextBox* source = window.textBox(QStringLiteral("Text5"), 0);
        // At scale 1 this point is clear of all the controls: the button ends at about x 101, and
        // the picture, the nearest one, covers roughly x 320 to 329 and y 200 to 225.
        const QPoint to =
            where.isEmpty() ? QPoint(350, 250) : centreInWindow(window.textBox(where));
        dragBetween(window.windowHandle(), centreInWindow(source), to);
        // Both rows expect an empty target: a disabled box takes no drop, and the window receives
        // it instead.
        QCOMPARE(log.lines.last(), QStringLiteral("drop:<-Text5(0)"));
    }

    void clicksReachTheWindow() {
        ShownDragWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        LiveWindow& window = shown.window;
        EventLog& log = shown.log;
        // Below the button, which ends near y 233, so the click lands on bare background. Times
        // 15, the point becomes 570,3750 in layout units.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(38, 250));
        QCOMPARE(log.lines, (QStringList{"down:570,3750", "up:570,3750", "click"}));
        log.lines.clear();
        // A press on a disabled label belongs to the window's background.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          centreInWindow(window.textBox(QStringLiteral("Text4"))));
        QCOMPARE(log.lines.last(), QStringLiteral("click"));
        log.lines.clear();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          centreInWindow(window.button(QStringLiteral("Command1"))));
        // The whole log is compared: a button reports its own click and no press, release or
        // background click alongside it.
        QCOMPARE(log.lines, QStringList{"button:Command1"});
        log.lines.clear();
        // A diagram's arrow is a control: a click on it is no click on the background.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          centreInWindow(window.control(QStringLiteral("Picture1"), 0)));
        QCOMPARE(log.lines, QStringList{});
    }

    // Scaled, an arrow is drawn at the size it is shown: solid black and clean background, with
    // at most one blended pixel at each edge of its shaft, where an enlarged picture would blur
    // over several. At scale 1 it is the stored picture.
    void arrowsStaySharpWhenScaled_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("scale 2.4") << 2.4;
        QTest::newRow("scale 3.6") << 3.6;
    }
    void arrowsStaySharpWhenScaled() {
        QFETCH(double, scale);
        setScaleFactor(scale);
        EventLog log;
        LiveWindow window(*parseWindowLayout(kDragWindow), &log);
        QWidget* arrow = window.control(QStringLiteral("Picture1"), 0);
        // RGB32 gives every pixel full alpha, so colours can be compared directly with qRgb values
        // and with the reference image.
        const QImage shot = arrow->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Set back as soon as the picture is taken, before any check that could leave the function
        // early.
        setScaleFactor(1);
        if (scale == 1.0) {
            QImage stored(shot.size(), QImage::Format_RGB32);
            // The picture box's stored background, &H00C0C0FF&, as red, green and blue.
            stored.fill(QColor(255, 192, 192));
            QPainter p(&stored);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(stored.rect(), storedPicture(QStringLiteral("arrow.jpg")));
            p.end();
            QCOMPARE(shot, stored);
            return;
        }
        const int row = shot.height() / 3;  // across the shaft
        int blended = 0;
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb c = shot.pixel(x, row);
            if (c != qRgb(0, 0, 0) && c != qRgb(255, 192, 192))
                ++blended;
        }
        QVERIFY2(blended <= 2, qPrintable(QString::number(blended)));
        // A picture with no arrow at all would have no blended pixels and pass the check above, so
        // the middle of the row must be black.
        QCOMPARE(shot.pixel(shot.width() / 2, row), qRgb(0, 0, 0));
    }

    // The style's own pixels round a menu entry's or a menu title's text grow with the
    // program: each grows as its text does, so that no entry is elided on a large screen and
    // titles and entries keep one proportion.
    void menusGrowWithTheirText_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 2") << 2.0;
        QTest::newRow("scale 2.4") << 2.4;
        QTest::newRow("scale 3.6") << 3.6;
    }
    void menusGrowWithTheirText() {
        QFETCH(double, scale);
        const auto widths = [](double factor) {
            setScaleFactor(factor);
            // Declared before the menu bar so that it is destroyed after it: setStyle does not
            // take ownership.
            ScaledStyle style(QStringLiteral("fusion"));
            QMenuBar bar;
            bar.setStyle(&style);
            QFont font = bar.font();
            // The font is enlarged by hand by the same factor as the style, so the measured widths
            // show whether the space round the text keeps up with the text.
            font.setPointSizeF(font.pointSizeF() * factor);
            bar.setFont(font);
            // Wide enough for the title to be laid out in full at every scale tested.
            bar.resize(4000, 200);
            QMenu* menu = bar.addMenu(QStringLiteral("EXEMPLE 1"));
            // A widget's style is not passed on to its children, and a menu is a window of its
            // own, so style and font are both set again here.
            menu->setStyle(&style);
            menu->setFont(font);
            QAction* entry = menu->addAction(QString::fromUtf8("Rédaction de la démonstration"));
            const std::pair measured(bar.actionGeometry(menu->menuAction()).width(),
                                     menu->actionGeometry(entry).width());
            setScaleFactor(1);
            return measured;
        };
        const auto [title1, entry1] = widths(1.0);
        const auto [title, entry] = widths(scale);
        // Text is not laid out quite in proportion to its size.
        const double least = 0.97 * scale;
        QVERIFY2(title >= least * title1,
                 qPrintable(QStringLiteral("title %1 px, %2 at scale 1").arg(title).arg(title1)));
        QVERIFY2(entry >= least * entry1,
                 qPrintable(QStringLiteral("entry %1 px, %2 at scale 1").arg(entry).arg(entry1)));
    }

    // Space on a box picks it up, Space on another drops it there: the window reports what a
    // pointer pressed on the first box's centre, moved straight to the other's and released
    // there reports. Escape puts the box back with no drop.
    void keyboardDrivesTheSameDrag_data() {
        QTest::addColumn<int>("tabs");  // from the picked box to the drop
        QTest::addColumn<QString>("target");
        QTest::newRow("onto a slot") << 1 << "Text5(1)";
        QTest::newRow("onto the empty box") << 2 << "Text5(2)";
        QTest::newRow("onto itself") << 0 << "Text5(0)";
        QTest::newRow("onto the button") << 3 << "Command1";
        // A negative count stands for Escape: there is no mouse run to compare with, and no
        // target.
        QTest::newRow("put back") << -1 << "";
    }
    void keyboardDrivesTheSameDrag() {
        QFETCH(int, tabs);
        QFETCH(QString, target);
        QStringList byMouse;
        if (tabs >= 0) {
            // This window lives only inside the block, so it is gone before the keyboard's window
            // is shown. Its log is copied out first.
            ShownDragWindow shown;
            QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
            QWidget* to = shown.window.findChild<QWidget*>(target);
            QVERIFY(to);
            QWindow* handle = shown.window.windowHandle();
            const QPoint from = centreInWindow(shown.window.textBox(QStringLiteral("Text5"), 0));
            QTest::mousePress(handle, Qt::LeftButton, {}, from);
            // One direct move, not the steps of dragBetween, which would add lines for the
            // background crossed on the way. The keyboard goes from box to box without crossing
            // any.
            QTest::mouseMove(handle, centreInWindow(to));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, centreInWindow(to));
            byMouse = shown.log.lines;
        }
        ShownDragWindow shown;
        // Active, not merely exposed, because key presses and focus need the active window.
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        LiveWindow& window = shown.window;
        QWindow* handle = window.windowHandle();
        QTest::keyClick(handle, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.textBox(QStringLiteral("Text5"), 0));
        QTest::keyClick(handle, Qt::Key_Space);
        QVERIFY(window.isCarrying());
        QVERIFY(window.findChild<QFrame*>(QStringLiteral("dragOutline")));
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(handle, Qt::Key_Tab);
        QTest::keyClick(handle, tabs < 0 ? Qt::Key_Escape : Qt::Key_Space);
        QVERIFY(!window.isDragging());
        QVERIFY(!window.findChild<QFrame*>(QStringLiteral("dragOutline")));
        if (tabs >= 0) {
            // With two tabs the carried box passes over Text5(1), yet the log must equal that of a
            // mouse that went straight to Text5(2). Boxes passed by Tab must therefore leave no
            // lines.
            QCOMPARE(shown.log.lines, byMouse);
            QCOMPARE(shown.log.lines.last(), "drop:" + target + "<-Text5(0)");
        } else {
            // Picking the box up reports an enter on the box itself; putting it back adds neither
            // a leave nor a drop.
            QCOMPARE(shown.log.lines, QStringList{"over:Text5(0)<-Text5(0):enter"});
        }
    }

    // Tab goes through the draggable boxes in reading order, then the button; the disabled label
    // is skipped. The focus is framed once the keyboard is used, and a press of the mouse hides
    // the frame again.
    void tabFollowsTheReadingOrder() {
        ShownDragWindow shown;
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        LiveWindow& window = shown.window;
        QWidget* frame = window.findChild<QWidget*>(QStringLiteral("focusFrame"));
        QVERIFY(frame);
        QVERIFY(!frame->isVisible());
        QStringList order;
        // One press more than there are stops, to show that Tab wraps from the button to the first
        // box.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"Text5(0)", "Text5(1)", "Text5(2)", "Command1", "Text5(0)"}));
        QVERIFY(frame->isVisible());
        QVERIFY(frame->geometry().contains(window.textBox(QStringLiteral("Text5"), 0)->geometry()));
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(38, 250));
        QVERIFY(!frame->isVisible());
        QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        QVERIFY(frame->isVisible());
    }

    // The pupil is on the box they went to last: the keys' box even while the pointer rests on
    // another, none when the keys go on to a control that is no box, the pointer's again once it
    // goes onto a box.
    void presenceFollowsTheLastOfKeysAndPointer() {
        QStringList on;  // outlives the window, which reports its boxes going
        QWidget window;
        auto* hovered = new QLineEdit(&window);
        auto* tabbed = new QLineEdit(&window);
        tabbed->move(0, 40);
        auto* button = new QPushButton(QStringLiteral("CONTINUER"), &window);
        button->move(0, 80);
        // Called with the box now attended to, or with null when there is none, which is logged as
        // none.
        auto* presence = new toolkit::Presence(&window, [&](QWidget* box) {
            on << (box == hovered ? "hovered" : box == tabbed ? "tabbed" : "none");
        });
        // Only the two line edits are watched. The button is not, so it counts as a control that
        // is no box.
        presence->watch(hovered);
        presence->watch(tabbed);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Sent by hand, so the real pointer plays no part. No leave event is ever sent: for the
        // rest of the test the pointer still rests on the first box.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(hovered, &enter);
        tabbed->setFocus(Qt::TabFocusReason);
        QCOMPARE(presence->current(), tabbed);
        button->setFocus(Qt::TabFocusReason);
        QCOMPARE(presence->current(), nullptr);
        QApplication::sendEvent(hovered, &enter);
        QCOMPARE(presence->current(), hovered);
        // A click's focus does not outrank the pointer.
        hovered->setFocus(Qt::MouseFocusReason);
        tabbed->setFocus(Qt::MouseFocusReason);
        QCOMPARE(presence->current(), hovered);
        // Four changes, four reports: the two mouse focus changes add nothing, since the current
        // box stayed the same.
        QCOMPARE(on, (QStringList{"hovered", "tabbed", "none", "hovered"}));
    }
};

// Creates the QApplication that widgets need, then runs the slots. As the class is declared in a
// .cpp file, its moc output has to be included after it.
QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
