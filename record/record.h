// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QPageLayout>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPagedPaintDevice;

// The pupil's record of a finished proof: what it holds and how it is laid out on one A4 page, in
// French, as a worksheet the teacher can collect. No dialog and no file here.
namespace record {

// A picture that can be painted again at any size, sharp: the figure of a companion window, the
// completed diagram. It paints within QRectF(QPointF(0, 0), size).
struct Drawing {
    QSizeF size;
    std::function<void(QPainter&)> paint;
};

// Painting commands recorded now, each set at its place, to be played later at any size: a
// figure or a diagram as it stood when it was taken.
struct PlacedPicture {
    QPointF at;
    QPicture picture;
};
Drawing pictureDrawing(QSizeF size, std::vector<PlacedPicture> pieces);

// Which example a record or a printed page is of, as the catalogue of the examples names it.
struct ExampleName {
    QString id;     // the example's id, in the file's name
    QString title;  // "Exemple 1 : les médiatrices d'un triangle", at the top of the paper
};

struct Record {
    ExampleName example;
    QDateTime made;
    QString pupil;           // may be empty
    QString statement;       // as stored
    QStringList proofLines;  // as placed, in the proof's order
    int mark = 0;            // out of 20
    int verifications = 0;
    std::optional<Drawing> figure;
    std::optional<Drawing> diagram;  // when the pupil completed this example's diagram in this run
};

QString markText(int mark);                // "18 sur 20"
QString verificationsText(int count);      // "2 vérifications", "1 vérification"
QString dateText(const QDateTime& when);   // "12 mai 2024 à 14:30"
QString paperText(const QString& stored);  // a stored text as one paragraph on paper

// The name of a record's file: pasapas-<id>-<nom>-<AAAA-MM-JJ-HHMM>.pdf. The name keeps its
// accents; what a file system refuses in a name becomes "-"; an empty name is left out.
QString recordFileName(const QString& exampleId, const QString& pupil, const QDateTime& when);
// The name of a printed wrap-up page: pasapas-<id>-mise-au-point-<AAAA-MM-JJ-HHMM>.pdf.
QString pageFileName(const QString& exampleId, const QDateTime& when);

// A4, portrait, the margins of a worksheet.
QPageLayout a4Layout();
void setUpA4(QPagedPaintDevice& device);
// Lays the record out on the device's one page.
void paintRecord(QPagedPaintDevice& device, const Record& record);

}  // namespace record
