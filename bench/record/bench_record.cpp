// SPDX-License-Identifier: GPL-3.0-or-later
// One record of example 1 made as the pupil asks for it, dialogs aside: its page laid out and
// written as a PDF in memory, with the companion's figure drawn for paper and the completed
// diagram, at scale 2; against the floor of the same page with its texts only.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>

#include "canvas/canvas.h"
#include "record/record.h"
#include "tests/support/program.h"
#include "toolkit/livewindow.h"
#include "toolkit/units.h"

namespace {

// Takes both pictures from the running program once, before any timing, so that the timed loop
// covers only the laying out and the PDF writing. The main function sets the scale, takes the
// pictures, then builds two records from the same fixed fields, one with the pictures added and
// one without. Both go through the same timed function, so the difference between their times is
// what the two pictures cost.
const QStringList kProof = {
    QStringLiteral("O est sur la médiatrice de [AB] (d'après l'énoncé)"),
    QStringLiteral("Or, si un point est sur la médiatrice d'un segment alors ce point est à la "
                   "même distance des extrémités du segment (cours)"),
    QStringLiteral("donc OA = OB"),
    QStringLiteral("De même, O est sur la médiatrice de [AC] donc OA = OC"),
    QStringLiteral("OA = OB et OA = OC donc OB = OC"),
    QStringLiteral("Or, si un point est à la même distance des extrémités d'un segment alors ce "
                   "point est sur la médiatrice du segment (cours)"),
    QStringLiteral("donc O est sur la médiatrice de [BC] (CQFD) (Ce Qu'il Fallait Démontrer)"),
};

// The figure and the diagram of example 1 as the program takes them for the record.
struct Pictures {
    record::Drawing figure;
    record::Drawing diagram;
};

// Opens the diagram's page, then the figure's, in one program that lives only for this call; what
// is returned are recorded paint commands, replayed later without its windows. A window or surface
// that is not found leaves its drawing as default-constructed, with no error reported.
Pictures takePictures() {
    support::Program program;
    Pictures taken;
    program.open(QStringLiteral("figure1sch"));
    if (toolkit::LiveWindow* diagram = program.window(QStringLiteral("exemple1sch"))) {
        std::vector<record::PlacedPicture> pieces(1);
        diagram->clientArea()->render(&pieces.front().picture);
        taken.diagram =
            record::pictureDrawing(QSizeF(diagram->clientArea()->size()), std::move(pieces));
    }
    program.open(QStringLiteral("figure1"));
    if (const canvas::Canvas* surface = program.surface(QStringLiteral("figure1"))) {
        std::vector<record::PlacedPicture> pieces(1);
        QPainter painter(&pieces.front().picture);
        surface->paintFigureOnPaper(painter, QRectF(QPointF(0, 0), QSizeF(surface->size())), {});
        // Ends the recording before the picture is moved away: a QPicture must not be moved while
        // a painter is still active on it.
        painter.end();
        taken.figure = record::pictureDrawing(QSizeF(surface->size()), std::move(pieces));
    }
    return taken;
}

record::Record exampleRecord() {
    record::Record made;
    made.example = {QStringLiteral("exemple1"),
                    QStringLiteral("Exemple 1 : les médiatrices d'un triangle")};
    // A fixed date, not the current one, so that each run lays out the same text.
    made.made = QDateTime(QDate(2024, 5, 12), QTime(14, 30));
    made.pupil = QStringLiteral("Zoé");
    made.statement = QStringLiteral(
        "Considérer un triangle ABC. Les médiatrices de [AB] et [AC] se coupent en O. Démontrer "
        "que la médiatrice de [BC] passe par O.");
    made.proofLines = kProof;
    made.mark = 18;
    made.verifications = 2;
    return made;
}

// Buffer and writer are made anew in each pass, so no pass appends to the last one's file. The
// writer is declared after the buffer and so destroyed before it, while its device still exists.
void makeRecord(benchmark::State& state, const record::Record& made) {
    for (auto _ : state) {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        QPdfWriter writer(&file);
        record::setUpA4(writer);
        record::paintRecord(writer, made);
        benchmark::DoNotOptimize(file.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Set before the QApplication is made, which is when Qt picks its platform; a value already in
    // the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", BENCH_SCREEN);
    QApplication application(argc, argv);
    // Comes before the pictures are taken, so that the program's windows are opened at this scale.
    toolkit::setScaleFactor(2);
    const Pictures pictures = takePictures();
    record::Record whole = exampleRecord();
    whole.figure = pictures.figure;
    whole.diagram = pictures.diagram;
    const record::Record textsOnly = exampleRecord();
    benchmark::RegisterBenchmark("record/exemple1/scale2", makeRecord, whole)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("floor/texts-only/scale2", makeRecord, textsOnly)
        ->Unit(benchmark::kMillisecond);
    // Reads the arguments after QApplication has removed the ones Qt recognises.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
