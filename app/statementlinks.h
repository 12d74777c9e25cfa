// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/layout.h"

// The links from the stored texts of the diagrams and proofs to the objects of their companion
// figure, written by hand per example: "[AB]", "(AH)", "médiatrice [AB]", "cercle I",
// "angle ABC", or a point's name. A text that names nothing drawable links to nothing.
namespace app {

struct LinkedText {
    toolkit::ControlId box;  // the box that stores the text
    QStringList objects;
};

struct WindowLinks {
    QString window;
    QString figure;  // the companion figure that shows the objects
    std::vector<LinkedText> texts;
};

// Reads a stored links file (one example); an error names what is wrong.
std::optional<std::vector<WindowLinks>> parseLinks(const QByteArray& json,
                                                   QString* error = nullptr);

// The links stored for this window; null when it has none.
const WindowLinks* storedLinks(const QString& window);

// What a box of the live window speaks of now. A box keeps its own link while it shows its stored
// text; a box that received a text (a filled "?" box, a proof line) links by the Tag it carries,
// else by its text, to the stored box it came from. Nothing for an empty box or an unknown text.
std::optional<QStringList> objectsNamedBy(const WindowLinks& links,
                                          const toolkit::WindowLayout& layout,
                                          const toolkit::TextBox& box);

// "le segment [AB]", "la médiatrice de [AB]", "le point O": how an object is said.
QString spokenName(const QString& object);

}  // namespace app
