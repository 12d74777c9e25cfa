// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QRectF>
#include <QString>
#include <vector>

#include "authoring/authoredexample.h"

// The windows of an authored example, laid out by the program at the 800 × 600 design size in
// the look of the six shipped examples, in the stored form of content/windows/: the study, the
// diagram, the proof and the wrap-up page, and the three companion figures. Also the stored
// hints and statement links, which name boxes by control and index.
namespace authoring {

struct WindowNames {
    QString study, diagram, proof, page;
    QString diagramFigure, proofFigure, pageFigure;
};
WindowNames windowNames(const QString& id);

// Where each companion stands, in twips on the design screen, as the six place theirs.
inline constexpr double kCompanionLeft = 4800;
inline constexpr double kPageCompanionLeft = 5200;
inline constexpr double kCompanionTop = 300;

struct AuthoredWindows {
    std::vector<QJsonObject> windows;  // in the stored form, each with its "name"
    QJsonObject hints;                 // as content/hints/<diagram>.json
    QJsonObject links;                 // as content/links/<example>.json
    Findings findings;                 // what does not fit in the design size
};

// Lays out the windows of a read example. Texts are measured in the stored font at scales 1
// and 2, so that a box holds its text whatever the screen.
AuthoredWindows layOutWindows(const AuthoredExample& example);

// The client rectangle, in twips, that a companion of the diagram and of the proof covers in its
// maximised activity window.
QRectF companionArea();

}  // namespace authoring
