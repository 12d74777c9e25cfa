// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program, shown as the menu or the chain shows it, on a screen of the design
// size (and of twice that at scale 2), is the picture it was, and so is the record of each
// example's finished proof as its PDF shows it: each picture's pixels are compared with the
// fingerprint kept in tests/figures/screens, and a few of them with the picture kept beside it,
// which says where they differ.
//
// When the examples became data, the program as it was before showed its 45 windows at 800 x 600
// with these very fingerprints, but for the three stored texts mended then (two windows of the
// fourth example and the proof of the fifth, with their companions); at scale 2 the style grown
// with the program has changed scroll bars and menus since. PASAPAS_WRITE_SCREENS=1 writes the
// fingerprints (and the kept pictures) instead of comparing: only for a change of the windows that
// is meant, whose diff then names the windows it changed.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "app/catalogue.h"
#include "record/recorder.h"
#include "tests/support/pdfpupil.h"
#include "tests/support/program.h"
#include "toolkit/livewindow.h"
#include "toolkit/units.h"
#include "writing/proofdata.h"

namespace {

const QString kFolder = QStringLiteral(PASAPAS_SCREENS);

bool writingFingerprints() {
    return qEnvironmentVariableIntValue("PASAPAS_WRITE_SCREENS") == 1;
}

QString scaleName() {
    return QStringLiteral("x%1").arg(toolkit::scaleFactor());
}
QString fingerprintFile() {
    return kFolder + QStringLiteral("/screens-%1.txt").arg(scaleName());
}
// The windows whose picture is kept too, at the design size: one of each kind of activity is
// enough to show where a change is.
bool pictureKept(const QString& name) {
    static const QStringList kept = {QStringLiteral("exemple1s"), QStringLiteral("exemple1sch"),
                                     QStringLiteral("exemple1"), QStringLiteral("record exemple1")};
    return toolkit::scaleFactor() == 1 && kept.contains(name);
}
QString picturePath(const QString& name) {
    return kFolder +
           QStringLiteral("/%1-%2.png").arg(QString(name).replace(u' ', u'-'), scaleName());
}

// What the screen shows: every open window where it stands, companions above their windows.
QImage screenOf(const support::Program& program) {
    QImage screen(QGuiApplication::primaryScreen()->size(), QImage::Format_RGB32);
    screen.fill(Qt::darkGray);
    QPainter painter(&screen);
    QStringList order = program.registry.openWindows();
    std::stable_sort(order.begin(), order.end(), [&](const QString& a, const QString& b) {
        return program.window(a)->isWindow() > program.window(b)->isWindow();
    });
    for (const QString& name : order) {
        QWidget* window = program.window(name);
        painter.drawPixmap(window->mapTo(window->window(), QPoint()) + window->window()->pos(),
                           window->grab());
    }
    return screen;
}

// Whether a page is still being read in one of the open windows: its progress bar shows.
bool readingAPage(const support::Program& program) {
    for (const QString& name : program.registry.openWindows())
        for (const QProgressBar* bar : program.window(name)->findChildren<QProgressBar*>())
            if (bar->isVisible())
                return true;
    return false;
}

// The screen once the window is drawn whole: a page may still be reading when it first shows,
// the longer under the sanitizers.
QImage settledScreen(support::Program& program) {
    // A page still reading after a minute shows its progress, and the fingerprint says so.
    (void)QTest::qWaitFor([&] { return !readingAPage(program); }, 60000);
    QImage before = screenOf(program);
    for (int tries = 0; tries < 40; ++tries) {
        QTest::qWait(50);
        QImage now = screenOf(program);
        if (now == before)
            return now;
        before = now;
    }
    return before;
}

// The first page of a PDF as poppler shows it, fine enough for a changed letter to show.
QImage firstPageOf(const QString& pdf) {
    QProcess renderer;
    renderer.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), pdf, pdf});
    if (!renderer.waitForFinished(60000) || renderer.exitCode() != 0)
        return {};
    return QImage(pdf + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QByteArray fingerprint(const QImage& screen) {
    return QCryptographicHash::hash(
               QByteArrayView(reinterpret_cast<const char*>(screen.constBits()),
                              screen.sizeInBytes()),
               QCryptographicHash::Sha256)
        .toHex();
}

std::map<QString, QByteArray> readFingerprints() {
    std::map<QString, QByteArray> prints;
    QFile file(fingerprintFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return prints;
    while (!file.atEnd()) {
        // A name may hold spaces: the fingerprint is the last word.
        const QByteArray line = file.readLine().trimmed();
        const qsizetype space = line.lastIndexOf(' ');
        if (space > 0)
            prints[QString::fromUtf8(line.left(space))] = line.mid(space + 1);
    }
    return prints;
}

// Where two pictures of one size differ: how many pixels, inside which rectangle.
QString difference(const QImage& kept, const QImage& now) {
    if (kept.size() != now.size())
        return QStringLiteral("the kept picture is %1 x %2").arg(kept.width()).arg(kept.height());
    int count = 0;
    QRect where;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            if (kept.pixel(x, y) != now.pixel(x, y)) {
                ++count;
                where |= QRect(x, y, 1, 1);
            }
    return QStringLiteral("%1 pixels differ within (%2, %3) %4 x %5")
        .arg(count)
        .arg(where.x())
        .arg(where.y())
        .arg(where.width())
        .arg(where.height());
}

}  // namespace

class TestScreens : public QObject {
    Q_OBJECT

    std::map<QString, QByteArray> m_kept;
    std::map<QString, QByteArray> m_taken;

    // The picture's fingerprint kept, or compared with the one kept; for a few, the picture too.
    void compare(const QString& name, const QImage& shown) {
        const QByteArray print = fingerprint(shown);
        m_taken[name] = print;
        if (writingFingerprints()) {
            if (pictureKept(name))
                QVERIFY(shown.save(picturePath(name)));
            return;
        }
        const auto kept = m_kept.find(name);
        QVERIFY2(kept != m_kept.end(), "no fingerprint kept for this picture");
        if (kept->second == print)
            return;
        const QString path =
            QDir::temp().filePath(QStringLiteral("pasapas-screen-%1-%2.png")
                                      .arg(QString(name).replace(u' ', u'-'), scaleName()));
        shown.save(path);
        QString message = QStringLiteral("the picture differs; it is in ") + path;
        if (pictureKept(name))
            message +=
                QStringLiteral("; ") +
                difference(QImage(picturePath(name)).convertToFormat(QImage::Format_RGB32), shown);
        QFAIL(qPrintable(message));
    }

private Q_SLOTS:
    void initTestCase() {
        if (!writingFingerprints())
            m_kept = readFingerprints();
    }

    void cleanupTestCase() {
        if (!writingFingerprints())
            return;
        QFile file(fingerprintFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
        for (const auto& [name, print] : m_taken)
            file.write(name.toUtf8() + ' ' + print + '\n');
    }

    void windowAsShown_data() {
        QTest::addColumn<QString>("name");
        const support::Program program;
        for (const QString& name : program.registry.formNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void windowAsShown() {
        QFETCH(QString, name);
        support::Program program;
        QVERIFY(program.open(name));
        compare(name, settledScreen(program));
    }

    // Each example's proof finished in its rédaction, then IMPRIMER, a name and a PDF: the
    // record's first page as it prints.
    void recordAsPrinted_data() { support::addExampleRows(); }
    void recordAsPrinted() {
        QFETCH(int, example);
        if (toolkit::scaleFactor() != 1)
            QSKIP("a record is the same paper at any scale");
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("record.pdf"));
        auto pupil = std::make_unique<support::PdfPupil>(pdf);
        support::PdfPupil* answers = pupil.get();
        record::Recorder& recorder = record::Recorder::instance();
        recorder.forget();
        recorder.setDialogs(std::move(pupil));
        recorder.setClock([] { return QDateTime(QDate(2024, 5, 12), QTime(14, 30)); });
        recorder.setDocumentsFolder(folder.path());

        support::Program program;
        const QString name = support::windowOf(example, app::Activity::Writing);
        program.registry.show(app::entryWindow(example, app::Activity::Writing));
        toolkit::LiveWindow* window = program.window(name);
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        const writing::ProofData* proof = writing::storedProof(name);
        QVERIFY(proof);
        for (const writing::AnswerRow& row : proof->answerKey)
            support::dragOnto(window, window->textBox(proof->sourceArray, row.source),
                              window->textBox(proof->slotArray, row.slot));
        window->button(QStringLiteral("Command2"))->click();
        QPushButton* print = window->button(QStringLiteral("Imprimer"));
        QVERIFY(print && print->isVisible());
        print->click();
        QVERIFY2(answers->warnings.isEmpty(), qPrintable(answers->warnings.join(u'\n')));
        const QImage page = firstPageOf(pdf);
        QVERIFY2(!page.isNull(), "the record's PDF could not be shown");
        compare(QStringLiteral("record ") + app::catalogue().example(example)->id, page);
    }
};

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
