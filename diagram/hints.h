// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "toolkit/controls.h"

// The help a diagram gives a pupil who keeps dropping the wrong box on a "?": after a few
// refusals a hint in the tooltip, after a few more a glimpse of the right box. The hints are
// stored per window, one per "?" box; the counting is a plain class, kept apart from the widgets.
namespace diagram {

struct BoxHint {
    toolkit::ControlId box;
    QString text;
};

// Reads a stored hints file; an error names what is wrong.
std::optional<std::vector<BoxHint>> parseHints(const QByteArray& json, QString* error = nullptr);

// The hints stored for this window; none if it has none.
std::vector<BoxHint> storedHints(const QString& windowName);

// What the refusals so far on one box call for.
enum class Help { None, Hint, ShowAnswer };

// The refused drops of each "?" box since the diagram was opened.
class MistakeCount {
public:
    static constexpr int kDropsBeforeHint = 2;
    static constexpr int kDropsBeforeAnswer = 4;

    // One more refused drop on this box; the help it calls for from now on.
    Help refused(const toolkit::ControlId& box);
    Help helpFor(const toolkit::ControlId& box) const;
    void clear() { m_counts.clear(); }

private:
    struct Entry {
        toolkit::ControlId box;
        int drops = 0;
    };
    std::vector<Entry> m_counts;
};

}  // namespace diagram
