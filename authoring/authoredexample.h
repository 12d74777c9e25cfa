// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "authoring/findings.h"
#include "authoring/sourcefile.h"

// An example as a teacher writes it: one folder, one file in the words of the classroom
// (exemple.json) and the wrap-up page from a word processor. Everything refers to what it speaks
// of by its name or its text, never by a position in a list.
namespace authoring {

inline constexpr int kFormatVersion = 1;
inline const QString kExampleFileName = QStringLiteral("exemple.json");

// Where a value was written, for what is found wrong later (its path in the file).
struct Written {
    QString path;
};

struct FreePoint {
    QString name;
    QPointF place;   // its first place, in design pixels of the study window
    QString onLine;  // a point that can only move along this line ("d"), or empty
    Written written;
};

enum class ConstructionKind {
    Midpoint,               // milieu de [AB]
    PerpendicularThrough,   // perpendiculaire à (AB) passant par P
    ParallelThrough,        // parallèle à (AB) passant par P
    PerpendicularBisector,  // médiatrice de [AB]
    SymmetricPoint,         // symétrique de P par rapport au point O
    Circle,                 // cercle de centre O passant par P
    Intersection,           // point commun à deux droites
    FootOfPerpendicular,    // projeté de P sur une droite
    Line,                   // droite (AB)
};

struct Construction {
    QString name;
    ConstructionKind kind = ConstructionKind::Midpoint;
    QStringList inputs;  // the objects it is built from, in the order of its classroom sentence
    Written written;
};

// One click of the study: it places a point, or draws objects, and says something.
struct StudyStep {
    QString places;     // the free point placed by this click, or empty
    QStringList draws;  // objects drawn, in order
    QString colour;     // "rouge", "vert", "bleu", "jaune" (the pen) or empty
    QString says;       // the message line after the click
    Written written;
};

struct Situation {
    QString when;  // "A = B", "A, B, C alignés"
    QString says;
    Written written;
};

struct Figure {
    std::vector<FreePoint> points;
    std::vector<Construction> constructions;
    // What each companion figure draws: of the diagram, of the proof, of the page.
    QStringList diagramFigure, proofFigure, pageFigure;
    std::vector<Situation> situations;
};

struct Study {
    QString start;  // the message line as the study starts
    std::vector<StudyStep> steps;
    int moves = 10;       // moves of a free point before the observation
    QString observation;  // said once the figure has been moved enough
    Written written;
};

enum class BoxKind { Given, Result, Conclusion };

struct DiagramBox {
    QString name;
    QString text;
    BoxKind kind = BoxKind::Result;
    QStringList from;      // the boxes it is deduced from (empty for a given)
    QString property;      // the property of the arrow that leads to it, or empty
    bool toFill = false;   // the pupil puts its text in place
    QString hint;          // said on a box to fill
    QString propertyHint;  // said on the arrow's property box
    QStringList shows;     // objects of the figure its text speaks of
    Written written;
};

struct Property {
    QString name;
    QString label;  // "P1", what a property box shows once filled
    QString text;
    QString note;  // shown when the pointer rests on it ("Propriété déjà établie en cours")
    QStringList shows;
    Written written;
};

struct Offered {
    QString text;
    QStringList shows;
    Written written;
};

struct Diagram {
    std::vector<DiagramBox> boxes;
    std::vector<Property> properties;
    std::vector<Offered> decoys;
};

struct ProofStep {
    QString because;      // the justification line before it ("Or, … (cours)"), or empty
    QString sentence;     // the line itself
    QString establishes;  // the diagram's box it brings, or empty
    QString note;
    QStringList shows, becauseShows;
    Written written;
};

struct Proof {
    std::vector<ProofStep> steps;
    std::vector<Offered> decoys;
};

struct AuthoredExample {
    QString id;  // the folder's name: it names the windows
    QString folder;
    int version = kFormatVersion;
    QString title;
    QString menu;
    QString statement;
    QStringList statementShows;
    Figure figure;
    Study study;
    Diagram diagram;
    Proof proof;
    QString page;  // the page's file in the folder
    SourceFile source;

    const DiagramBox* box(QStringView name) const;
    const Property* property(QStringView name) const;
    // Lines of the proof in order: each step's justification, then its sentence.
    QStringList proofLines() const;
};

struct ReadExample {
    std::optional<AuthoredExample> example;  // nothing when the file could not be read at all
    Findings findings;
};

// Reads an example from the text of its file; every fault of form is a finding at its line.
// What is read is checked for meaning by `verify`.
ReadExample readAuthoredExample(const QByteArray& bytes, const QString& id,
                                const QString& folder = {});
// Reads the folder's exemple.json.
ReadExample readAuthoredFolder(const QString& folder);

}  // namespace authoring
