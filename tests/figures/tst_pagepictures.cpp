// SPDX-License-Identifier: GPL-3.0-or-later
// The figure on each example's wrap-up page is the one its declaration draws: the picture the
// page holds and the one drawn from the example's "pagePicture" agree to the pixel, so a change
// of either without the other is seen. A declaration that cannot be drawn says why.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include "app/catalogue.h"
#include "canvas/pagepicture.h"
#include "tests/support/program.h"
#include "toolkit/pagefile.h"

namespace {

// The PNG picture of a page, from its hexadecimal data after "\pngblip" and its sizes.
QImage pictureOfPage(const QByteArray& page) {
    // After "\pngblip" the pattern steps over further control words with their optional signed
    // numbers, then captures hex digits and white space up to the closing brace: in
    // "\pngblip\picw40 8950}" it passes "\picw40" and captures "8950".
    static const QRegularExpression data(
        QStringLiteral("\\\\pngblip(?:\\\\[a-z]+-?\\d*)*\\s*([0-9a-fA-F\\s]+)\\}"));
    const QRegularExpressionMatch found = data.match(QString::fromLatin1(page));
    // A null image stands for no match, and stays null through the caller's convertToFormat, so
    // the caller tests for it only once.
    if (!found.hasMatch())
        return {};
    QByteArray hex = found.captured(1).toLatin1();
    hex.replace(' ', "").replace('\r', "").replace('\n', "");
    return QImage::fromData(QByteArray::fromHex(hex), "PNG");
}

// A missing file, text that is not JSON and an absent "pagePicture" all come back as the same
// empty object.
QJsonObject declarationOf(const app::Example& example) {
    QFile file(example.folder + QStringLiteral("/figure.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("pagePicture").toObject();
}

}  // namespace

// Qt Test runs each test once per row of the function of the same name ending in "_data".
class TestPagePictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pageHoldsItsDeclaredPicture_data() { support::addExampleRows(); }
    void pageHoldsItsDeclaredPicture() {
        QFETCH(int, example);
        const app::Example& shown = *app::catalogue().example(example);
        const QJsonObject declared = declarationOf(shown);
        if (declared.isEmpty())
            QSKIP("this example's page has a picture of its own, not drawn from its figure");
        QString error;
        const auto picture = canvas::PagePicture::fromJson(declared, &error);
        QVERIFY2(picture, qPrintable(error));

        const std::optional<QString> path = toolkit::findPage(shown.page);
        QVERIFY2(path, qPrintable(shown.page));
        QFile page(*path);
        QVERIFY(page.open(QIODevice::ReadOnly));
        // Both the kept and the drawn picture are read with pixel(), which gives QRgb values
        // whatever the storage; RGB32 makes the held ones opaque.
        const QImage held = pictureOfPage(page.readAll()).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!held.isNull(), "the page holds no PNG picture");
        const QImage drawn = picture->image(2);
        // Sizes come first because the loops below take their bounds from the drawn picture alone
        // and read the held one at the same places.
        QCOMPARE(held.size(), drawn.size());
        // Each comparison adds 0 or 1, and the loops run to the end so that the failure can tell
        // how many pixels differ.
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += held.pixel(x, y) != drawn.pixel(x, y);
        QVERIFY2(differing == 0,
                 qPrintable(QStringLiteral("%1 pixels differ: run tools/pagefigures after changing "
                                           "a page's figure")
                                .arg(differing)));
    }

    void declarationThatCannotBeDrawn_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("said");
        // The rows below put "{" before these points and close the object themselves, so their
        // only fault lies in what they add.
        const QByteArray points = R"("points": {"A": [0, 0], "B": [10, 0], "C": [0, 10]})";
        QTest::newRow("a point without its place")
            << QByteArray(R"({"points": {"A": [0]}})") << "the point A has no place [x, y]";
        QTest::newRow("built from an unknown name")
            << "{" + points + R"(, "objects": [{"name": "I", "construction": "midpoint",
                 "of": ["A", "Z"]}]})"
            << "I is built from Z, which is not declared before it";
        // d lies along y = 0; e passes through C (0, 10) at right angles to the vertical AC, so
        // along y = 10. Both lines can be built, and only P fails.
        QTest::newRow("parallel lines do not meet")
            << "{" + points + R"(, "objects": [
                 {"name": "d", "construction": "lineThrough", "of": ["A", "B"]},
                 {"name": "e", "construction": "perpendicularThrough", "of": ["C", "A", "C"]},
                 {"name": "P", "construction": "intersection", "of": ["d", "e"]}]})"
            << "P cannot be built: intersection of 2 inputs";
        QTest::newRow("an unknown ink") << "{" + points + R"(, "draw": [{"pen": "pink"}]})"
                                        << "draw step 1: unknown ink pink";
        // A is declared, but as a point, so looking for a line of that name fails.
        QTest::newRow("a line that is a point") << "{" + points + R"(, "draw": [{"line": "A"}]})"
                                                << "draw step 1: no line A";
        QTest::newRow("a step that draws nothing")
            << "{" + points + R"(, "draw": [{"sparkle": "A"}]})"
            << "draw step 1: a step that draws nothing known";
    }
    void declarationThatCannotBeDrawn() {
        QFETCH(QByteArray, json);
        QFETCH(QString, said);
        QString error;
        QVERIFY(!canvas::PagePicture::fromJson(QJsonDocument::fromJson(json).object(), &error));
        // The whole message is compared, so rewording an error in PagePicture means changing its
        // row here too.
        QCOMPARE(error, said);
    }
};

QTEST_MAIN(TestPagePictures)
#include "tst_pagepictures.moc"
