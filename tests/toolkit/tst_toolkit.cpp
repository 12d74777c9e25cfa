// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include "toolkit/layout.h"
#include "toolkit/livewindow.h"
#include "toolkit/storedcolor.h"
#include "toolkit/units.h"

using namespace toolkit;

namespace {

// Records what a live window reports, one line per event.
class EventLog : public WindowEvents {
public:
    QStringList lines;
    void backgroundClicked() override { lines << QStringLiteral("click"); }
    void buttonClicked(const ControlId& id) override { lines << "button:" + toString(id); }
    void mousePressed(const MouseArgs& a) override {
        lines << QStringLiteral("down:%1,%2").arg(a.position.x()).arg(a.position.y());
    }
    void mouseReleased(const MouseArgs& a) override {
        lines << QStringLiteral("up:%1,%2").arg(a.position.x()).arg(a.position.y());
    }
    void dragOver(const DragArgs& a) override {
        static const char* states[] = {"enter", "leave", "over"};
        const QString line = QStringLiteral("over:%1<-%2:%3")
                                 .arg(toString(a.target), toString(a.source->id()),
                                      QLatin1String(states[int(a.state)]));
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
     "caption": "CONTINUER"}
  ]})";

// The drag window on screen, with its events written down.
struct ShownDragWindow {
    EventLog log;
    LiveWindow window{*parseWindowLayout(kDragWindow), &log};
    ShownDragWindow() { window.show(); }
};

QPoint centreInWindow(QWidget* w) {
    return w->mapTo(w->window(), w->rect().center());
}

void dragBetween(QWindow* handle, QPoint from, QPoint to) {
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(handle, from + (to - from) * (i / 8.0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
}

}  // namespace

class TestToolkit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setScaleFactor(1); }

    void storedColors_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QColor>("color");
        QTest::newRow("yellow") << "&H0000FFFF&" << true << QColor(255, 255, 0);
        QTest::newRow("light pink") << "&H00C0C0FF&" << true << QColor(255, 192, 192);
        QTest::newRow("orange") << "&H000080FF&" << true << QColor(255, 128, 0);
        QTest::newRow("light yellow") << "&H0080FFFF&" << true << QColor(255, 255, 128);
        QTest::newRow("no closing ampersand") << "&H0000FFFF" << false << QColor();
        QTest::newRow("not hexadecimal") << "&H00GGFFFF&" << false << QColor();
        QTest::newRow("empty") << "" << false << QColor();
    }
    void storedColors() {
        QFETCH(QString, stored);
        QFETCH(bool, valid);
        QFETCH(QColor, color);
        const auto parsed = parseStoredColor(stored);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, color);
    }

    // Every window the program carries has a layout that parses and names itself.
    void everyStoredLayoutParses() {
        const QStringList names = storedWindowNames();
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            QFile file(layoutResourcePath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            LayoutError error;
            const auto layout = parseWindowLayout(file.readAll(), &error);
            QVERIFY2(layout, qPrintable(name + ": " + error.message));
            QCOMPARE(layout->name, name);
            QVERIFY(storedLayout(name) != nullptr);
        }
        QVERIFY(storedLayout(QString::fromUtf8("sommairedémo")) != nullptr);
        QVERIFY(storedLayout(QStringLiteral("nowhere")) == nullptr);
    }

    void malformedLayoutsAreRefused_data() {
        QTest::addColumn<QByteArray>("json");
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
        QVERIFY(!error.message.isEmpty());
    }

    void textBoxKeepsTheStoredText() {
        const auto layout = parseWindowLayout(kDragWindow);
        QVERIFY(layout);
        EventLog log;
        LiveWindow window(*layout, &log);
        TextBox* source = window.textBox(QStringLiteral("Text5"), 0);
        QVERIFY(source);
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
        setScaleFactor(scale);
        const auto layout = parseWindowLayout(kDragWindow);
        EventLog log;
        LiveWindow window(*layout, &log);
        QWidget* slot = window.textBox(QStringLiteral("Text5"), 1);
        QCOMPARE(slot->geometry(),
                 QRect(int(200 * scale), int(20 * scale), int(100 * scale), int(30 * scale)));
        QCOMPARE(window.controlGeometry(slot), QRectF(3000, 300, 1500, 450));
        setScaleFactor(1);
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
        QVERIFY(!window.findChild<QFrame*>(QStringLiteral("dragOutline")));
        QVERIFY2(log.lines.contains(QStringLiteral("over:Text5(1)<-Text5(0):enter")),
                 qPrintable(log.lines.join('|')));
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
        const QPoint to =
            where.isEmpty() ? QPoint(350, 250) : centreInWindow(window.textBox(where));
        dragBetween(window.windowHandle(), centreInWindow(source), to);
        QCOMPARE(log.lines.last(), QStringLiteral("drop:<-Text5(0)"));
    }

    void clicksReachTheWindow() {
        ShownDragWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        LiveWindow& window = shown.window;
        EventLog& log = shown.log;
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
        QCOMPARE(log.lines, QStringList{"button:Command1"});
    }

    void keyboardCanDriveTheSameDrag() {
        ShownDragWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        LiveWindow& window = shown.window;
        EventLog& log = shown.log;
        TextBox* source = window.textBox(QStringLiteral("Text5"), 0);
        TextBox* target = window.textBox(QStringLiteral("Text5"), 2);
        window.beginDrag(source, source->mapToGlobal(source->rect().center()));
        window.moveDrag(target->mapToGlobal(target->rect().center()));
        window.endDrag(target->mapToGlobal(target->rect().center()));
        QCOMPARE(log.lines.last(), QStringLiteral("drop:Text5(2)<-Text5(0)"));
    }
};

QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
