// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>

#include "authoring/authoredexample.h"

// An authored example turned into the stored form of the shipped ones: its figure's declaration
// (figure.json, which the figures' interpreter runs) and its entry in the catalogue
// (example.json). What the classroom words allow but the interpreter cannot draw is a finding.
namespace authoring {

struct Declared {
    QJsonObject figure;   // as content/examples/<id>/figure.json
    QJsonObject example;  // as content/examples/<id>/example.json
    Findings findings;
};

Declared declare(const AuthoredExample& example);

// Its entry alone: what the main menu needs (title, captions, window names), made without
// compiling its figure.
QJsonObject catalogueEntry(const AuthoredExample& example);

}  // namespace authoring
