// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/structure.h"

#include <QStringList>
#include <algorithm>

#include "toolkit/arrows.h"

namespace diagram {
namespace {

using toolkit::ControlId;
using toolkit::ControlLayout;

// How far apart, in twips, an arrow and the box or line it touches may stand: the stored
// diagrams leave 70 to 120 twips between them, and let an arrow's head reach into its box.
constexpr double kTouch = 160;
// How far above its arrow or its line a box may end, and how far right of its arrow a property
// box may begin.
constexpr double kReach = 420;

// Keeps a box's identity next to its rectangle, so that the searches below can compare positions
// in twips and still hand back an id for the step.
struct Placed {
    ControlId id;
    QRectF rect;
};

// Both comparisons are strict, so a box that merely shares an edge does not count: a box from 0 to
// 500 is not across from an arrow from 500 to 600.
bool overlapsAcross(const QRectF& a, double left, double right) {
    return a.left() < right && a.right() > left;
}

// The top edge decides and the left edge only breaks exact ties: a box at top 100, left 900 comes
// before one at top 101, left 50.
bool readsBefore(const QRectF& a, const QRectF& b) {
    return std::pair(a.top(), a.left()) < std::pair(b.top(), b.left());
}

// The box just above the arrow, across from it.
std::optional<Placed> boxAbove(const std::vector<Placed>& boxes, const QRectF& arrow) {
    std::optional<Placed> best;
    for (const Placed& box : boxes) {
        if (!overlapsAcross(box.rect, arrow.left(), arrow.right()))
            continue;
        // Positive when the box ends above the arrow, negative when it reaches past the arrow's
        // top. A box ending at 1000 over an arrow starting at 1100 gives 100 and is kept; one
        // ending at 1300 gives -200 and is passed over.
        const double gap = arrow.top() - box.rect.bottom();
        if (gap < -kTouch || gap > kReach)
            continue;
        // The lowest bottom edge wins, which is the box nearest the tail; on a tie the earlier box
        // in the list stays.
        if (!best || box.rect.bottom() > best->rect.bottom())
            best = box;
    }
    return best;
}

// The box the arrow points into.
std::optional<Placed> boxBelow(const std::vector<Placed>& boxes, const QRectF& arrow) {
    std::optional<Placed> best;
    for (const Placed& box : boxes) {
        if (!overlapsAcross(box.rect, arrow.left(), arrow.right()))
            continue;
        // Mirror of the test in boxAbove: a negative gap means the arrow's head reaches into the
        // box, which is accepted down to -kTouch.
        const double gap = box.rect.top() - arrow.bottom();
        if (gap < -kTouch || gap > kReach)
            continue;
        if (!best || box.rect.top() < best->rect.top())
            best = box;
    }
    return best;
}

// The boxes a line joins above the arrow that starts from it.
std::vector<Placed> boxesJoined(const std::vector<Placed>& boxes, const QLineF& line) {
    const double left = std::min(line.x1(), line.x2()), right = std::max(line.x1(), line.x2());
    std::vector<Placed> joined;
    for (const Placed& box : boxes) {
        // One end's height is enough, because lineAtTail only returns lines whose two ends differ
        // by less than one twip. Every box in range is kept, in list order; diagramSteps sorts
        // them afterwards.
        const double gap = line.y1() - box.rect.bottom();
        if (overlapsAcross(box.rect, left, right) && gap >= -kTouch && gap <= kReach)
            joined.push_back(box);
    }
    return joined;
}

// Finds the horizontal line the arrow starts from: its height must be within kTouch of the arrow's
// top, and the arrow's middle may overshoot either end by kTouch. The first match in layout order
// is taken, not the nearest.
std::optional<QLineF> lineAtTail(const std::vector<QLineF>& lines, const QRectF& arrow) {
    const double middle = arrow.center().x();
    for (const QLineF& line : lines) {
        // A line may be stored in either direction, so its ends are put in order before the
        // comparison.
        const double left = std::min(line.x1(), line.x2()), right = std::max(line.x1(), line.x2());
        if (std::abs(line.y1() - line.y2()) < 1 && std::abs(line.y1() - arrow.top()) <= kTouch &&
            middle >= left - kTouch && middle <= right + kTouch)
            return line;
    }
    return std::nullopt;
}

// Finds the property box level with the arrow, the leftmost if several qualify.
std::optional<ControlId> propertyBeside(const std::vector<Placed>& properties,
                                        const QRectF& arrow) {
    std::optional<Placed> best;
    for (const Placed& box : properties) {
        const bool across = box.rect.top() < arrow.bottom() && box.rect.bottom() > arrow.top();
        // Allowing minus the arrow's width lets the box begin anywhere from the arrow's left edge
        // onwards: for an arrow from 1000 to 1200, left edges from 1000 to 1620 are accepted.
        const double gap = box.rect.left() - arrow.right();
        if (!across || gap < -arrow.width() || gap > kReach)
            continue;
        if (!best || box.rect.left() < best->rect.left())
            best = box;
    }
    return best ? std::optional(best->id) : std::nullopt;
}

// French enumeration: "a", "a et b", "a, b et c". The early return also covers the empty list, on
// which back() must not be called.
QString joined(const QStringList& parts) {
    if (parts.size() <= 1)
        return parts.join(QString());
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") +
           parts.back();
}

// The boxes of a sentence, those that show their statement first, then those to fill together:
// with "de", "de « … » et des cases 2 et 3"; with "à", "à la case 7", "aux cases 4 et 5".
QString boxesAfter(const std::vector<BoxReference>& refs, const QString& single,
                   const QString& plural) {
    QStringList parts, numbers;
    for (const BoxReference& r : refs) {
        // A number takes precedence: the text of a numbered box is not used.
        if (r.number)
            numbers << QString::number(*r.number);
        else
            parts << single + QStringLiteral("« %1 »").arg(r.text);
    }
    // The numbered boxes are enumerated first and then count as one part, so the outer enumeration
    // can still add its own "et" before them.
    if (numbers.size() == 1)
        parts << single + QStringLiteral("la case ") + numbers.front();
    else if (numbers.size() > 1)
        parts << plural + QStringLiteral("cases ") + joined(numbers);
    return joined(parts);
}

QString fromBoxes(const std::vector<BoxReference>& refs) {
    return boxesAfter(refs, QStringLiteral("de "), QStringLiteral("des "));
}

QString toBoxes(const std::vector<BoxReference>& refs) {
    return boxesAfter(refs, QStringLiteral("à "), QStringLiteral("aux "));
}

// A filled property is named by what it shows, "par la propriété P1"; one still to fill is named
// by its box, "par la propriété de la case 5".
QString byProperty(const ControlId& property, const ReferenceOf& referenceOf,
                   const PropertyShown& propertyShown) {
    if (const std::optional<QString> shown = propertyShown(property))
        return QStringLiteral("par la propriété ") + *shown;
    return QStringLiteral("par la propriété ") + fromBoxes({referenceOf(property)});
}

// Keeps the order of first appearance, which becomes the order of the spoken sentence.
template <typename T>
void addOnce(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

}  // namespace

std::vector<DiagramStep> diagramSteps(const toolkit::WindowLayout& layout,
                                      const BoxKindOf& kindOf) {
    std::vector<Placed> boxes, properties;
    std::vector<QRectF> arrows;
    std::vector<QLineF> lines;
    for (const ControlLayout& control : layout.controls) {
        if (!control.visible)
            continue;
        if (control.kind == toolkit::ControlKind::Line) {
            lines.push_back(control.line);
            continue;
        }
        // Arrows are recognised by their picture before kindOf is asked, so a control drawn as an
        // arrow can't also become a box.
        if ((control.kind == toolkit::ControlKind::PictureBox ||
             control.kind == toolkit::ControlKind::Image) &&
            toolkit::arrowShape(control.picture)) {
            arrows.push_back(control.geometry);
            continue;
        }
        switch (kindOf(control)) {
            case BoxKind::Statement:
                boxes.push_back({{control.name, control.index}, control.geometry});
                break;
            case BoxKind::Property:
                properties.push_back({{control.name, control.index}, control.geometry});
                break;
            case BoxKind::None:
                break;
        }
    }
    // Steps are made in this order, and spokenStructure goes through them in turn, so it also sets
    // the order of the clauses it speaks.
    std::sort(arrows.begin(), arrows.end(), readsBefore);
    std::vector<DiagramStep> steps;
    for (const QRectF& arrow : arrows) {
        const std::optional<Placed> head = boxBelow(boxes, arrow);
        if (!head)
            continue;
        std::vector<Placed> tail;
        // A joining line takes precedence over a box directly above: once one is found, boxAbove
        // is not tried, even if the line joins no box.
        if (const std::optional<QLineF> line = lineAtTail(lines, arrow))
            tail = boxesJoined(boxes, *line);
        else if (const std::optional<Placed> above = boxAbove(boxes, arrow))
            tail.push_back(*above);
        // The tolerances let a small box near a short arrow pass both searches: with an arrow from
        // 1000 to 1100 and a box from 980 to 1140, the gaps are -140 above and -120 below.
        // Removing it keeps a box from being its own premise.
        std::erase_if(tail, [&](const Placed& p) { return p.id == head->id; });
        if (tail.empty())
            continue;
        std::sort(tail.begin(), tail.end(),
                  [](const Placed& a, const Placed& b) { return readsBefore(a.rect, b.rect); });
        DiagramStep& step = steps.emplace_back();
        for (const Placed& p : tail)
            step.premises.push_back(p.id);
        step.property = propertyBeside(properties, arrow);
        step.conclusion = head->id;
    }
    return steps;
}

QString spokenStructure(const toolkit::ControlId& box, const std::vector<DiagramStep>& steps,
                        const ReferenceOf& referenceOf, const PropertyShown& propertyShown) {
    QStringList said;
    // A property box: the step it justifies.
    for (const DiagramStep& step : steps) {
        // A step without a property compares unequal to any box, so it is skipped here.
        if (step.property != box)
            continue;
        std::vector<BoxReference> from;
        for (const ControlId& id : step.premises)
            from.push_back(referenceOf(id));
        said << QStringLiteral("justifie le passage ") + fromBoxes(from) + QLatin1Char(' ') +
                    toBoxes({referenceOf(step.conclusion)});
    }
    if (!said.isEmpty())
        return said.join(QStringLiteral(" ; "));

    // A statement box: what it is deduced from, then where it leads.
    std::vector<ControlId> premises, properties, leadsTo;
    // Several arrows may end at the same box; their premises merge into one clause. Steps 2, 3 to
    // 7 by P1 and 3, 4 to 7 by P2 give "déduite des cases 2, 3 et 4 par la propriété P1 et par la
    // propriété P2".
    for (const DiagramStep& step : steps) {
        if (step.conclusion == box) {
            for (const ControlId& id : step.premises)
                addOnce(premises, id);
            if (step.property)
                addOnce(properties, *step.property);
        }
        if (std::find(step.premises.begin(), step.premises.end(), box) != step.premises.end())
            addOnce(leadsTo, step.conclusion);
    }
    if (!premises.empty()) {
        std::vector<BoxReference> from;
        for (const ControlId& id : premises)
            from.push_back(referenceOf(id));
        QString deduced = QStringLiteral("déduite ") + fromBoxes(from);
        QStringList by;
        for (const ControlId& property : properties)
            by << byProperty(property, referenceOf, propertyShown);
        if (!by.isEmpty())
            deduced += QLatin1Char(' ') + joined(by);
        said << deduced;
    }
    if (!leadsTo.empty()) {
        std::vector<BoxReference> to;
        for (const ControlId& id : leadsTo)
            to.push_back(referenceOf(id));
        said << QStringLiteral("mène ") + toBoxes(to);
    }
    // A box in no step has added nothing, so the result is empty.
    return said.join(QStringLiteral(" ; "));
}

// In a chain 1 to 2 to 3, box 1 is the "hypothèse" and box 3 the "conclusion"; box 2 does both and
// gets no role, like a box in no step.
QString structuralRole(const toolkit::ControlId& box, const std::vector<DiagramStep>& steps) {
    bool follows = false, leads = false;
    for (const DiagramStep& step : steps) {
        follows = follows || step.conclusion == box;
        leads = leads ||
                std::find(step.premises.begin(), step.premises.end(), box) != step.premises.end();
    }
    if (leads && !follows)
        return QStringLiteral("hypothèse");
    if (follows && !leads)
        return QStringLiteral("conclusion");
    return {};
}

}  // namespace diagram
