// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program, shown as the menu or the chain shows it, on a screen of the design
// size (and of twice that at scale 2), is the picture it was: each screen's pixels are compared
// with the fingerprint kept in tests/figures/screens, and a few of them with the picture kept
// beside it, which says where they differ.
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
#include <QScreen>
#include <QTest>

#include "tests/support/program.h"
#include "toolkit/livewindow.h"
#include "toolkit/units.h"

namespace {

const QString kFolder = QStringLiteral(PASAPAS_SCREENS);

bool writing() {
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
                                     QStringLiteral("exemple1")};
    return toolkit::scaleFactor() == 1 && kept.contains(name);
}
QString picturePath(const QString& name) {
    return kFolder + QStringLiteral("/%1-%2.png").arg(name, scaleName());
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

// The screen once the window is drawn whole: a page may still be reading when it first shows.
QImage settledScreen(support::Program& program) {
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
        const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
        if (fields.size() == 2)
            prints[QString::fromUtf8(fields[0])] = fields[1];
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

private Q_SLOTS:
    void initTestCase() {
        if (!writing())
            m_kept = readFingerprints();
    }

    void cleanupTestCase() {
        if (!writing())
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
        const QImage screen = settledScreen(program);
        const QByteArray print = fingerprint(screen);
        m_taken[name] = print;
        if (writing()) {
            if (pictureKept(name))
                QVERIFY(screen.save(picturePath(name)));
            return;
        }
        const auto kept = m_kept.find(name);
        QVERIFY2(kept != m_kept.end(), "no fingerprint kept for this window");
        if (kept->second == print)
            return;
        const QString shown = QDir::temp().filePath(
            QStringLiteral("pasapas-screen-%1-%2.png").arg(name, scaleName()));
        screen.save(shown);
        QString message = QStringLiteral("the screen differs; it is in ") + shown;
        if (pictureKept(name))
            message +=
                QStringLiteral("; ") +
                difference(QImage(picturePath(name)).convertToFormat(QImage::Format_RGB32), screen);
        QFAIL(qPrintable(message));
    }
};

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
