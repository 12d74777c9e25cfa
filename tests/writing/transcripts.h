// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QString>
#include <vector>

// The six proof-writing windows written out a second time, by hand, apart from their stored
// files: every control with its place, text, Tag and tooltip, and the answer key. The suite
// compares the two, so a slip in either shows.
namespace transcripts {

struct Control {
    QString name;
    int index = -1;
    QRectF geometry;
    QString text;
    QString tag;
    QString toolTip;
};

struct Window {
    int example = 0;
    int slotCount = 0;
    QString sourceArray;
    std::vector<Control> controls;
    std::vector<int> key;  // for each line of the proof, the index of its sentence
};

const std::vector<Window>& windows();
const Window& window(int example);

}  // namespace transcripts
