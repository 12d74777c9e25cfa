// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <optional>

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

// The entry of the example in a folder, read as cheaply as the main menu's start allows: its
// file parsed and its format, title, menu and page taken, nothing else read. When one of them is
// wrong, no entry, and the findings of the whole file at their lines.
struct CatalogueEntryRead {
    std::optional<QJsonObject> entry;
    Findings findings;
};
CatalogueEntryRead readCatalogueEntry(const QString& folder);

}  // namespace authoring
