// SPDX-License-Identifier: GPL-3.0-or-later
// A long page shown in the wrap-up page's view: the longest time the window's event loop is
// kept from answering, from the view's making until its page is shown whole and laid out,
// with the pupil scrolling to the end meanwhile. Printed per page, in milliseconds, with the
// times until the page is whole and until it is laid out.
//   bench_pageview [CHARACTERS | tableCHARACTERS ...]
// (default: text of 100000, 1000000 and 8000000 characters, tables of 100000 and 1000000)
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "toolkit/controls.h"
#include "toolkit/layout.h"

namespace {

// Text as a word processor writes it, as the reader's own benchmark makes it.
QByteArray textPage(qsizetype characters) {
    QByteArray page =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs22 ";
    const QByteArray sentence =
        "Le parall\\'e9logramme ABCD a ses {\\b diagonales} qui se coupent en leur milieu O. ";
    constexpr qsizetype kSentenceCharacters = 78;
    for (qsizetype i = 0; i * kSentenceCharacters < characters; ++i)
        page += sentence + (i % 8 == 7 ? "\\par\n" : "");
    return page + "}";
}

// The same sentences in a table of three columns, a sentence a cell, as long.
QByteArray tablePage(qsizetype characters) {
    QByteArray page =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs22 ";
    const QByteArray row = "\\trowd\\cellx1500\\cellx3000\\cellx4500";
    const QByteArray cell =
        "\\pard\\intbl Le parall\\'e9logramme ABCD a ses {\\b diagonales} qui se coupent.\\cell ";
    constexpr qsizetype kRowCharacters = 3 * 62;
    for (qsizetype i = 0; i * kRowCharacters < characters; ++i)
        page += row + cell + cell + cell + "\\row\n";
    return page + "\\pard}";
}

struct Measure {
    qint64 made = 0;          // ms to make the view, waiting for its page a moment
    qint64 longestBlock = 0;  // ms, afterwards
    qint64 whole = -1;        // ms until the page is shown whole
    qint64 laidOut = -1;      // ms until it is laid out whole
};

enum class Kind { Text, Table };

Measure showPage(const QString& folder, qsizetype characters, Kind kind = Kind::Text) {
    QFile file(folder + QStringLiteral("/pasapas/bench.rtf"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(kind == Kind::Table ? tablePage(characters) : textPage(characters)) < 0)
        return {};
    file.close();

    QWidget window;
    window.resize(800, 600);
    window.show();
    toolkit::ControlLayout layout;
    layout.kind = toolkit::ControlKind::RichTextBox;
    layout.name = QStringLiteral("RichTextBox1");
    layout.geometry = QRectF(120, 120, 310 * 15, 520 * 15);
    layout.fileName = QStringLiteral("bench.rtf");

    Measure measure;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        measure.longestBlock = std::max(measure.longestBlock, now - last);
        last = now;
    });
    beat.start(1);
    const qint64 making = clock.elapsed();
    auto* view = new toolkit::RichTextView(layout, &window);
    // Made on the interface's thread, as a window makes it, waiting a moment for its page.
    measure.made = clock.elapsed() - making;
    last = clock.elapsed();
    QScrollBar* bar = view->verticalScrollBar();
    // The pupil goes to the end of what is shown, again and again, as it grows.
    QTimer scrolling;
    QObject::connect(&scrolling, &QTimer::timeout, [&] { bar->setValue(bar->maximum()); });
    scrolling.start(50);
    QEventLoop loop;
    QTimer done;
    // Until the page is whole and its height has stopped growing for a second: laid out.
    int lastMaximum = -1;
    qint64 grewAt = 0;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (measure.whole < 0 && view->isWhole())
            measure.whole = clock.elapsed();
        if (bar->maximum() != lastMaximum) {
            lastMaximum = bar->maximum();
            grewAt = clock.elapsed();
        }
        if (measure.whole >= 0 && clock.elapsed() > grewAt + 1000) {
            measure.laidOut = grewAt;
            loop.quit();
        }
        if (clock.elapsed() > 180000)
            loop.quit();
    });
    done.start(20);
    loop.exec();
    return measure;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    QDir().mkpath(data.path() + QStringLiteral("/pasapas"));
    QList<std::pair<qsizetype, Kind>> sizes;
    for (int i = 1; i < argc; ++i) {
        const QByteArray asked(argv[i]);
        const bool table = asked.startsWith("table");
        sizes.append({asked.mid(table ? 5 : 0).toLongLong(), table ? Kind::Table : Kind::Text});
    }
    if (sizes.isEmpty())
        sizes = {{100000, Kind::Text},
                 {1000000, Kind::Text},
                 {8000000, Kind::Text},
                 {100000, Kind::Table},
                 {1000000, Kind::Table}};
    // The first page shown loads the fonts: a cost of the program's start, not of pages.
    showPage(data.path(), 2000);
    std::printf("%-14s %10s %18s %16s %18s\n", "characters", "made ms", "longest block ms",
                "whole after ms", "laid out after ms");
    for (const auto& [characters, kind] : sizes) {
        const Measure m = showPage(data.path(), characters, kind);
        std::printf("%-14s %10lld %18lld %16lld %18lld\n",
                    qPrintable(QString::number(characters) +
                               (kind == Kind::Table ? QStringLiteral(" table") : QString())),
                    static_cast<long long>(m.made), static_cast<long long>(m.longestBlock),
                    static_cast<long long>(m.whole), static_cast<long long>(m.laidOut));
        std::fflush(stdout);
    }
    return 0;
}
