// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the examples teachers drop in the data folders: the order, the user's folder before
// the system's, and every hostile entry left out with one French line, without waiting on it.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "app/teacherexamples.h"
#include "authoring/sourcefile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds small data folders in temporary directories, runs app::findTeacherExamples on them and
// checks both halves of the result: the examples found and the lines about entries skipped. The
// helpers write an example as a folder holding exemple.json, with "{}" as content enough for it to
// be found. The table of hostile entries names a kind of obstacle, which the matching test creates
// on disk beside a sound example before searching. Files and permissions must therefore be in
// place before the finder is called.
void writeFile(const QString& path, const QByteArray& bytes = "{}") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The folder's name is what the finder later reports as the example's id; writeFile creates the
// missing folders on the way.
void makeExample(const QString& root, const QString& name) {
    writeFile(QDir(root).filePath(name + QStringLiteral("/exemple.json")));
}

// Keeps the order in which the finder returned the examples, so comparing the ids also checks the
// sorting.
QStringList idsOf(const app::TeacherExamplesFound& found) {
    QStringList ids;
    for (const app::TeacherExampleFolder& example : found.examples)
        ids << example.id;
    return ids;
}

}  // namespace

// Only userDataFolderFirst goes through the environment, and its variables stay set afterwards.
// The other tests hand their roots to the finder directly, so they do not depend on it.
class TestTeacherExamples : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void userDataFolderFirst();
    void orderAndUserWins();
    void hostileEntryLeftOut_data();
    void hostileEntryLeftOut();
    void folderOfTooManyExamples();
};

// XDG_DATA_HOME and XDG_DATA_DIRS give the folders, the user's first.
void TestTeacherExamples::userDataFolderFirst() {
    QTemporaryDir home, system;
    // Both variables are set before the roots are asked for, because the paths are derived from
    // them.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_DIRS", system.path().toUtf8());
    const QStringList roots = app::teacherExampleRoots();
    // value(0) gives an empty string for an empty list, so having no roots fails the comparison
    // instead of reading out of bounds.
    QCOMPARE(roots.value(0), home.path() + QStringLiteral("/pasapas/exemples"));
    QVERIFY(roots.contains(system.path() + QStringLiteral("/pasapas/exemples")));
}

void TestTeacherExamples::orderAndUserWins() {
    QTemporaryDir user, system;
    // "b-cercles" is in both roots and must come out once, from the user's. "aa-angles" exists
    // only in the system's, yet must be sorted in among the user's examples.
    for (const char* name : {"b-cercles", "A-triangles", "10-thales", "02-pythagore"})
        makeExample(user.path(), QString::fromUtf8(name));
    for (const char* name : {"b-cercles", "aa-angles", ".cache"})
        makeExample(system.path(), QString::fromUtf8(name));
    // The third root does not exist. Neither it nor the hidden ".cache" folder may produce an
    // example or a skipped line.
    const app::TeacherExamplesFound found =
        app::findTeacherExamples({user.path(), system.path(), user.path() + u"/absent"});
    QCOMPARE(idsOf(found),
             (QStringList{"02-pythagore", "10-thales", "A-triangles", "aa-angles", "b-cercles"}));
    // Index 4 is "b-cercles"; the comparison above has already ended the test if the list is
    // shorter.
    QCOMPARE(found.examples[4].folder, user.path() + QStringLiteral("/b-cercles"));
    QCOMPARE(found.examples[4].file, user.path() + QStringLiteral("/b-cercles/exemple.json"));
    QVERIFY2(found.skipped.isEmpty(), qPrintable(found.skipped.join(u'\n')));
}

// Each row puts one hostile entry "x" beside a sound example; the sound one is found, the
// hostile one gives one French line naming it, and nothing waits on it.
void TestTeacherExamples::hostileEntryLeftOut_data() {
    // "make" selects what the test creates: a value ending in " file" with a space concerns
    // exemple.json inside x, while most others concern x itself. "said" is a fragment expected in
    // the skipped line.
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("said");
    QTest::newRow("FIFO as the folder") << "fifo"
                                        << "tube nommé";
    QTest::newRow("FIFO as exemple.json") << "fifo file"
                                          << "tube nommé";
    QTest::newRow("link loop") << "loop"
                               << "renvoie à lui-même";
    QTest::newRow("broken link") << "broken"
                                 << "lien symbolique vers rien";
    QTest::newRow("device as exemple.json") << "device file"
                                            << "périphérique";
    QTest::newRow("a file, not a folder") << "file"
                                          << "c'est un fichier";
    QTest::newRow("no exemple.json") << "empty"
                                     << "ne contient pas de fichier exemple.json";
    QTest::newRow("exemple.json a folder") << "folder file"
                                           << "c'est un dossier";
    QTest::newRow("huge exemple.json") << "huge"
                                       << "trop grand";
    QTest::newRow("thousands of files") << "crowded"
                                        << "plus de 1000 fichiers";
    QTest::newRow("unreadable folder") << "unreadable"
                                       << "ne peut pas être lu";
    QTest::newRow("unreadable exemple.json") << "unreadable file"
                                             << "ne peut pas être lu";
}

void TestTeacherExamples::hostileEntryLeftOut() {
    QFETCH(QString, make);
    QFETCH(QString, said);
    // Permission bits do not stop the superuser from reading, so both unreadable rows would find a
    // readable example.
    if (make.startsWith(u"unreadable") && geteuid() == 0)
        QSKIP("Everything may be read by the superuser.");
    QTemporaryDir root;
    makeExample(root.path(), QStringLiteral("sain"));
    const QString x = root.filePath(QStringLiteral("x"));
    const QString file = x + QStringLiteral("/exemple.json");
    const QByteArray nativeX = QFile::encodeName(x), nativeFile = QFile::encodeName(file);
    // These rows need x as a real folder. The others create x themselves as a FIFO, link or plain
    // file, which would fail if it existed; plain "file" has no leading space and so is not
    // matched here.
    if (make.endsWith(u" file") || make == u"empty" || make == u"crowded" || make == u"huge" ||
        make == u"unreadable")
        QVERIFY(QDir().mkpath(x));
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here: a
    // finder that opened it would hang.
    if (make == u"fifo")
        QCOMPARE(::mkfifo(nativeX.constData(), 0600), 0);
    else if (make == u"fifo file")
        QCOMPARE(::mkfifo(nativeFile.constData(), 0600), 0);
    else if (make == u"loop")
        QVERIFY(QFile::link(x, x));
    else if (make == u"broken")
        QVERIFY(QFile::link(root.filePath(QStringLiteral("nulle-part")), x));
    else if (make == u"device file")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
    else if (make == u"file")
        writeFile(x);
    else if (make == u"folder file")
        QVERIFY(QDir().mkpath(file));
    else if (make == u"huge") {
        writeFile(file);
        // One byte over the limit is enough to be refused. The file is written first because
        // resize needs it to exist.
        QVERIFY(QFile::resize(file, authoring::kMaxSourceBytes + 1));
    } else if (make == u"crowded") {
        writeFile(file);
        // The loop adds as many files as the limit allows and exemple.json is one more: with a
        // limit of 1000, 0.txt to 999.txt make 1001 entries.
        for (int i = 0; i < app::kMaxEntriesInExample; ++i)
            writeFile(x + QStringLiteral("/%1.txt").arg(i), {});
    } else if (make == u"unreadable") {
        // The file goes in before the permissions change, since a folder without its execute bit
        // cannot be entered.
        writeFile(file);
        QVERIFY(QFile::setPermissions(x, QFileDevice::WriteOwner));
    } else if (make == u"unreadable file") {
        writeFile(file);
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
    }
    const app::TeacherExamplesFound found = app::findTeacherExamples({root.path()});
    // Restored before the first comparison, because a failed one returns at once and the temporary
    // directory could not then empty x. The result is ignored, as x may be a link leading nowhere.
    QFile::setPermissions(x,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(idsOf(found), QStringList{QStringLiteral("sain")});
    QCOMPARE(found.skipped.size(), 1);
    const QString line = found.skipped.first();
    QVERIFY2(line.startsWith(QStringLiteral("Exemple laissé de côté : %1 : ").arg(x)) &&
                 line.contains(said) && !line.contains(u'\n'),
             qPrintable(line));
}

// A data folder with more entries than any teacher writes examples is not read to its end.
void TestTeacherExamples::folderOfTooManyExamples() {
    QTemporaryDir crowded, other;
    // The bound is inclusive, so there is one folder more than the limit. None holds an
    // exemple.json, yet a single line is expected: the root is given up as a whole, and the next
    // root is still searched.
    for (int i = 0; i <= app::kMaxExampleFolders; ++i)
        QVERIFY(QDir().mkpath(crowded.filePath(QString::number(i))));
    makeExample(other.path(), QStringLiteral("sain"));
    const app::TeacherExamplesFound found =
        app::findTeacherExamples({crowded.path(), other.path()});
    QCOMPARE(idsOf(found), QStringList{QStringLiteral("sain")});
    QCOMPARE(found.skipped.size(), 1);
    QVERIFY2(found.skipped.first().contains(
                 QStringLiteral("plus de %1 entrées").arg(app::kMaxExampleFolders)),
             qPrintable(found.skipped.first()));
}

// No widgets are used, so the tests run without a display.
QTEST_GUILESS_MAIN(TestTeacherExamples)
#include "tst_teacherexamples.moc"
