// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

// What is wrong in an author's example, said to the author in French, at the place of the file
// where it is written.
namespace authoring {

struct Finding {
    QString file;  // the file's name within the example's folder: "exemple.json"
    int line = 0;  // from 1; 0 when the whole file is meant
    QString message;
};

using Findings = std::vector<Finding>;

// "exemple.json, ligne 12 : …", the form an editor's error list reads as well as a person.
QString toString(const Finding& finding);

}  // namespace authoring
