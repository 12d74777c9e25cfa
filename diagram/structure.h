// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/layout.h"

// How a proof diagram's boxes lead to one another, read from where its boxes, arrows and joining
// lines stand in the stored layout: what a sighted pupil sees at a glance, for a screen reader.
namespace diagram {

// One arrow of the diagram: the boxes it starts from (several when a line joins them above it),
// the property box beside it, if any, and the box it points to.
struct DiagramStep {
    std::vector<toolkit::ControlId> premises;  // in reading order
    std::optional<toolkit::ControlId> property;
    toolkit::ControlId conclusion;
};

// What a control of the layout is to the diagram.
enum class BoxKind { None, Statement, Property };
using BoxKindOf = std::function<BoxKind(const toolkit::ControlLayout&)>;

// The steps of the diagram, one per arrow that joins two statement boxes, in reading order of
// their arrows. An arrow that starts or ends at no box is left out.
std::vector<DiagramStep> diagramSteps(const toolkit::WindowLayout& layout, const BoxKindOf& kindOf);

// How one box is referred to in another's sentence: a box to fill by its number, a box that shows
// its statement by its text.
struct BoxReference {
    std::optional<int> number;  // "la case 3"
    QString text;               // "« ABCD est un parallélogramme »"
};
using ReferenceOf = std::function<BoxReference(const toolkit::ControlId&)>;
// What a property box shows once filled ("P1"); nothing while it is still to fill.
using PropertyShown = std::function<std::optional<QString>(const toolkit::ControlId&)>;

// What a screen reader says of a box's place in the diagram, after its own text: where it comes
// from and where it leads ("déduite des cases 2 et 3 par la propriété P1 ; mène à la case 7"),
// or, for a property box, the step it justifies. Empty for a box no arrow touches.
QString spokenStructure(const toolkit::ControlId& box, const std::vector<DiagramStep>& steps,
                        const ReferenceOf& referenceOf, const PropertyShown& propertyShown);

// "hypothèse" for a box that only leads, "conclusion" for one that only follows; else nothing.
QString structuralRole(const toolkit::ControlId& box, const std::vector<DiagramStep>& steps);

}  // namespace diagram
