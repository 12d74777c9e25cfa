// SPDX-License-Identifier: GPL-3.0-or-later
// The rich-text reader: the time to read each shipped page and each of the reader's own cases
// into a document, pages of text of 1, 8 and 64 MiB against the floor of building the same
// document straight with a QTextCursor, and a page of 64 MiB made mostly of photos, with the
// memory it takes.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "rtf/reader.h"

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void readPage(benchmark::State& state, const QByteArray& rtf) {
    for (auto _ : state) {
        rtf::RichText page = rtf::readRichText(rtf);
        benchmark::DoNotOptimize(page.document.get());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

// A photo as a camera writes it: 3000 x 2000 pixels of fine detail, which JPEG cannot
// squeeze much.
QByteArray photo(quint32 seed) {
    QImage image(3000, 2000, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xff000000u | (random.generate() & 0x3f3f3fu) |
                      quint32(((x / 40 + y / 40) % 2) * 0x808080u);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// Paragraphs of text between photos shown 12 cm wide, up to 64 MiB.
QByteArray largePage() {
    QByteArray page =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs22 ";
    const QByteArray text =
        "Le parall\\'e9logramme ABCD a ses diagonales qui se coupent en leur milieu O. ";
    const qsizetype target = 64LL * 1024 * 1024;
    for (quint32 seed = 1; page.size() < target; ++seed) {
        for (int i = 0; i < 40; ++i)
            page += text + (i % 8 == 7 ? "\\par\n" : "");
        const QByteArray hex = photo(seed).toHex();
        const qsizetype room = target - page.size() - 200;
        if (room < hex.size())
            break;
        page += "{\\pict\\jpegblip\\picw3000\\pich2000\\picwgoal6804\\pichgoal4536\n";
        for (qsizetype at = 0; at < hex.size(); at += 128)
            page += hex.mid(at, 128) + '\n';
        page += "}\\par\n";
    }
    while (page.size() < target - 100)
        page += text;
    return page + "}";
}

long residentKibibytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Run as a process of its own: reads a page from its input and prints what reading it took at
// its peak beyond what the process held before (the page's bytes among it), in KiB.
int measureReaderPeak() {
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    QByteArray rtf;
    rtf.reserve(65LL * 1024 * 1024);
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(1 << 20);
        if (chunk.isEmpty())
            break;
        rtf += chunk;
    }
    const long before = residentKibibytes();
    {
        rtf::RichText page = rtf::readRichText(rtf);
        benchmark::DoNotOptimize(page.document.get());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss - before);
    return 0;
}

double readerPeakMebibytes(const QByteArray& rtf) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--reader-peak")});
    if (!child.waitForStarted())
        return -1;
    child.write(rtf);
    child.closeWriteChannel();
    child.waitForFinished(60000);
    return child.readAllStandardOutput().trimmed().toDouble() / 1024;
}

void readLargePage(benchmark::State& state) {
    static const QByteArray rtf = largePage();
    int pictures = 0;
    qsizetype warnings = 0;
    for (auto _ : state) {
        rtf::RichText page = rtf::readRichText(rtf);
        benchmark::DoNotOptimize(page.document.get());
        state.PauseTiming();
        pictures = int(page.document->toRawText().count(QChar::ObjectReplacementCharacter));
        warnings = page.warnings.size();
        page = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["page MiB"] = double(rtf.size()) / (1024 * 1024);
    state.counters["pictures"] = pictures;
    state.counters["warnings"] = double(warnings);
    state.counters["reader peak MiB"] = readerPeakMebibytes(rtf);
}

// Text as a word processor writes it: accents as \'hh, a few words in bold, a paragraph every
// eight sentences, up to the given size.
QByteArray textPage(qsizetype bytes) {
    QByteArray page =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs22 ";
    const QByteArray sentence =
        "Le parall\\'e9logramme ABCD a ses {\\b diagonales} qui se coupent "
        "en leur milieu O. ";
    for (int i = 0; page.size() < bytes - 100; ++i)
        page += sentence + (i % 8 == 7 ? "\\par\n" : "");
    return page + "}";
}

// What the reader made, paragraph by paragraph and run by run, to be built again.
struct Run {
    QString text;
    QTextCharFormat format;
};
struct Paragraph {
    QTextBlockFormat format;
    QTextCharFormat chars;
    std::vector<Run> runs;
};

std::vector<Paragraph> paragraphsOf(const QTextDocument& document) {
    std::vector<Paragraph> paragraphs;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        Paragraph p{b.blockFormat(), b.charFormat(), {}};
        for (auto it = b.begin(); !it.atEnd(); ++it)
            p.runs.push_back({it.fragment().text(), it.fragment().charFormat()});
        paragraphs.push_back(std::move(p));
    }
    return paragraphs;
}

void readTextPage(benchmark::State& state) {
    const QByteArray rtf = textPage(state.range(0) * 1024 * 1024);
    qsizetype characters = 0;
    for (auto _ : state) {
        rtf::RichText page = rtf::readRichText(rtf);
        characters = page.document->characterCount();
        benchmark::DoNotOptimize(page.document.get());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["characters"] = double(characters);
}

// The floor: the same document built straight with a QTextCursor, in one edit, from what the
// reader made of the page. Kept out of line, for a profiler to count it alone.
[[gnu::noinline]] std::unique_ptr<QTextDocument> buildDocument(
    const std::vector<Paragraph>& paragraphs) {
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    bool first = true;
    for (const Paragraph& p : paragraphs) {
        if (first)
            cursor.setBlockFormat(p.format);
        else
            cursor.insertBlock(p.format, p.chars);
        first = false;
        for (const Run& run : p.runs)
            cursor.insertText(run.text, run.format);
    }
    cursor.endEditBlock();
    return document;
}

void buildTextPage(benchmark::State& state) {
    const QByteArray rtf = textPage(state.range(0) * 1024 * 1024);
    const std::vector<Paragraph> paragraphs = paragraphsOf(*rtf::readRichText(rtf).document);
    qsizetype characters = 0;
    for (auto _ : state) {
        const std::unique_ptr<QTextDocument> document = buildDocument(paragraphs);
        characters = document->characterCount();
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["characters"] = double(characters);
}

void registerFolder(const char* kind, const QString& folder) {
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*.rtf"}, QDir::Files)) {
        const QByteArray rtf = contents(file.filePath());
        const QByteArray name = QByteArray(kind) + '/' + file.fileName().toUtf8();
        benchmark::RegisterBenchmark(name.constData(), [rtf](benchmark::State& state) {
            readPage(state, rtf);
        })->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--reader-peak") == 0)
        return measureReaderPeak();
    registerFolder("shipped", QStringLiteral(PASAPAS_SHIPPED_PAGES));
    registerFolder("case", QStringLiteral(PASAPAS_READER_CASES));
    for (const int mebibytes : {1, 8, 64}) {
        benchmark::RegisterBenchmark("text/reader", readTextPage)
            ->Arg(mebibytes)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("text/floor: QTextCursor", buildTextPage)
            ->Arg(mebibytes)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("large/64 MiB with photos", readLargePage)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
