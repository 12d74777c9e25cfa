#include <QTest>

#include "toolkit/layout.h"
#include "toolkit/storedcolor.h"
#include "transcripts.h"
#include "writing/marking.h"
#include "writing/proofdata.h"

namespace {

QString finalMessage(const char* presses, const char* mark) {
    return QStringLiteral("Tous les textes ont été bien placés après ") +
           QString::fromUtf8(presses) + QString::fromUtf8(mark) + QStringLiteral("  sur 20");
}

void addWindowRows() {
    QTest::addColumn<int>("example");
    for (int n = 1; n <= 6; ++n)
        QTest::newRow(qPrintable(QStringLiteral("exemple%1").arg(n))) << n;
}

}  // namespace

class TestWriting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- the marking, on its own ----

    void verdicts_data() {
        QTest::addColumn<int>("wellPlaced");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("mark");  // -1: the proof is not complete

        QTest::newRow("nothing placed") << 0 << 7 << 1 << "Aucun texte n'est bien placé" << -1;
        QTest::newRow("one line") << 1 << 7 << 3 << " 1 texte est bien placé" << -1;
        QTest::newRow("two lines") << 2 << 7 << 1 << " 2  textes bien placés " << -1;
        QTest::newRow("three lines") << 3 << 7 << 1 << " 3  textes bien placés " << -1;
        QTest::newRow("all but one of seven") << 6 << 7 << 2 << " 6  textes bien placés " << -1;
        QTest::newRow("ten of eleven") << 10 << 11 << 1 << " 10  textes bien placés " << -1;
        QTest::newRow("all at the first press")
            << 7 << 7 << 1 << finalMessage(" 1   vérification:   ", " 20") << 20;
        QTest::newRow("all at the second press")
            << 7 << 7 << 2 << finalMessage(" 2   vérifications:   ", " 18") << 18;
        QTest::newRow("all at the 11th press")
            << 12 << 12 << 11 << finalMessage(" 11   vérifications:   ", " 0") << 0;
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
        QCOMPARE(verdict.mark.value_or(-1), mark);
    }

    void marksLoseTwoPointsAPress() {
        QList<int> marks;
        for (int presses = 1; presses <= 14; ++presses)
            marks << writing::markOutOf20(presses);
        QCOMPARE(marks, (QList<int>{20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0, 0, 0, 0}));
    }

    void countersStopAtTheirLimit() {
        QCOMPARE(writing::countOneMore(0), qint16(1));
        QCOMPARE(writing::countOneMore(32766), qint16(32767));
        QCOMPARE(writing::countOneMore(32767), qint16(32767));
    }

    // ---- the stored windows against their second transcription ----

    void storedWindows_data() { addWindowRows(); }
    void storedWindows() {
        QFETCH(int, example);
        const transcripts::Window& expected = transcripts::window(example);
        const QString name = QStringLiteral("exemple%1").arg(example);
        const toolkit::WindowLayout* layout = toolkit::storedLayout(name);
        QVERIFY(layout);
        QCOMPARE(int(layout->controls.size()), int(expected.controls.size()));

        const QColor grey = *toolkit::parseStoredColor(QStringLiteral("&H00E0E0E0&"));
        for (const transcripts::Control& want : expected.controls) {
            const QString where = QStringLiteral("%1(%2)").arg(want.name).arg(want.index);
            const toolkit::ControlLayout* got = layout->control(want.name, want.index);
            QVERIFY2(got, qPrintable(where));
            QCOMPARE(got->geometry, want.geometry);
            QCOMPARE(got->text, want.text);
            QCOMPARE(got->tag, want.tag);
            QCOMPARE(got->toolTip, want.toolTip);

            const bool isSlot = want.name == QLatin1String("Text5") && want.index >= 0 &&
                                want.index < expected.slotCount;
            const bool isSource = want.name == expected.sourceArray && !isSlot;
            if (isSlot) {
                QVERIFY2(got->draggable && got->multiLine && got->enabled, qPrintable(where));
                QCOMPARE(got->backColor.value_or(Qt::white), QColor(Qt::white));
                QCOMPARE(got->accessibleName,
                         QStringLiteral("ligne %1 de la démonstration").arg(want.index + 1));
            } else if (isSource) {
                QVERIFY2(got->draggable && got->multiLine && got->enabled, qPrintable(where));
                QCOMPARE(got->backColor, grey);
                QVERIFY2(!got->tag.isEmpty(), qPrintable(where));
            } else if (got->kind == toolkit::ControlKind::TextBox) {
                QVERIFY2(!got->enabled && !got->draggable, qPrintable(where));
            }
        }

        const writing::ProofData* proof = writing::storedProof(name);
        QVERIFY(proof);
        QCOMPARE(proof->slotArray, QStringLiteral("Text5"));
        QCOMPARE(proof->slotCount, expected.slotCount);
        QCOMPARE(proof->sourceArray, expected.sourceArray);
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
        const QString pink = QStringLiteral("&H00C0C0FF&");
        const QString black = QStringLiteral("&H00000000&");
        const QString yellow = QStringLiteral("&H0000FFFF&");
        QTest::newRow("exemple1") << 1 << pink << black << false << 9.6;
        QTest::newRow("exemple2") << 2 << pink << black << false << 9.6;
        QTest::newRow("exemple3") << 3 << pink << yellow << false << 9.6;
        QTest::newRow("exemple4") << 4 << QStringLiteral("&H00FFFFFF&") << yellow << true << 8.25;
        QTest::newRow("exemple5") << 5 << pink << black << false << 9.6;
        QTest::newRow("exemple6") << 6 << pink << black << false << 9.6;
    }
    void messageLineLooks() {
        QFETCH(int, example);
        QFETCH(QString, back);
        QFETCH(QString, fore);
        QFETCH(bool, border);
        QFETCH(double, fontSize);
        const toolkit::ControlLayout* line =
            toolkit::storedLayout(QStringLiteral("exemple%1").arg(example))->control(u"Text1");
        QVERIFY(line);
        QVERIFY(!line->enabled && line->multiLine);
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
        QTest::newRow("key beyond the lines") << QByteArray(
            R"({"proof": {"slots": {"array": "Text5", "count": 2}, "sourceArray": "Text5",
                "answerKey": [{"slot": 2, "source": 3}]}})");
        QTest::newRow("key source not a number") << QByteArray(
            R"({"proof": {"slots": {"array": "Text5", "count": 2}, "sourceArray": "Text5",
                "answerKey": [{"slot": 0, "source": "3"}]}})");
    }
    void malformedProofsAreRefused() {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!writing::parseProofData(json, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(TestWriting)
#include "tst_writing.moc"
