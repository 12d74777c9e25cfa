// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/diagramforms.h"

#include <set>

#include "app/windowregistry.h"
#include "diagram/answerkey.h"

namespace diagram {
namespace {

const QString kInstruction = QStringLiteral(
    "En appuyant sur le bouton gauche de la souris, on doit remplacer chacun des ? par l'un des "
    "textes en grisé");

// A proof diagram: the pupil drags grey statements onto the "?" boxes and properties onto the
// "?" beside the arrows. The diagram's progress is only in its boxes, so each Show starts it
// again from the stored layout. Its companion figure comes back on a background click and on
// every match, and goes with it; CONTINUER leads to the proof writing.
class DiagramForm : public app::Form {
public:
    explicit DiagramForm(int example)
        : Form(QStringLiteral("exemple%1sch").arg(example), app::roles::kDiagram),
          m_example(example),
          m_companion(QStringLiteral("figure%1sch").arg(example)),
          m_key(storedAnswerKey(name())) {}

    void onLoad() override { prepareKeyboard(); }

    void onActivate() override {
        if (toolkit::TextBox* message = textBox(app::roles::kMessage))
            message->setText(kInstruction);
    }
    void onClick() override { show(m_companion); }
    void onUnload() override { unload(m_companion); }
    void onButtonClick(const toolkit::ControlId& id) override {
        if (id.name != app::roles::kContinue.name)
            return;
        if (m_example <= 4) {
            unload(m_companion);
            unload(name());
        } else {
            unload(name());
            unload(m_companion);
        }
        show(QStringLiteral("figure%1").arg(m_example));
    }

    // A match fills the box the moment the right box enters it, and again at every move over
    // it; the drop that follows has nothing left to do.
    void onDragOver(const toolkit::DragArgs& args) override {
        if (!args.source)
            return;
        const SourceText sourceText = [this](int index) -> std::optional<QString> {
            if (const toolkit::TextBox* box = textBox(m_key.sources, index))
                return box->text();
            return std::nullopt;
        };
        for (const Match& match : matchDrag(m_key, args.target, args.source->text(), sourceText)) {
            if (toolkit::TextBox* slot = textBox(match.slot.name, match.slot.index))
                slot->setText(match.text);
            if (match.hidden) {
                if (toolkit::TextBox* source = textBox(match.hidden->name, match.hidden->index))
                    source->hide();
            }
            show(m_companion);
        }
    }

private:
    // Tab goes through the grey boxes, then the diagram, then CONTINUER; each "?" box is named by
    // its place among them, for a screen reader.
    void prepareKeyboard() {
        if (toolkit::TextBox* message = textBox(app::roles::kMessage))
            message->setUse(toolkit::TextUse::Message);
        std::set<int> sources, statementSlots, propertySlots;
        for (const StatementRow& row : m_key.statements) {
            sources.insert(row.source);
            statementSlots.insert(row.slot);
        }
        for (const PropertyRow& row : m_key.properties) {
            sources.insert(row.source);
            propertySlots.insert(row.slot);
        }
        std::vector<QWidget*> grey, diagram, slots, buttons;
        for (toolkit::TextBox* box : window()->controlsOf<toolkit::TextBox>()) {
            if (!box->isDraggable())
                continue;
            const toolkit::ControlId& id = box->id();
            const bool isSource = id.name == m_key.sources && sources.contains(id.index);
            (isSource ? grey : diagram).push_back(box);
            if ((id.name == QLatin1String("Text5") && statementSlots.contains(id.index)) ||
                (id.name == QLatin1String("Text6") && propertySlots.contains(id.index)))
                if (!isSource)
                    slots.push_back(box);
        }
        for (toolkit::CommandButton* b : window()->controlsOf<toolkit::CommandButton>())
            buttons.push_back(b);
        toolkit::sortInReadingOrder(slots);
        for (std::size_t i = 0; i < slots.size(); ++i) {
            auto* slot = static_cast<toolkit::TextBox*>(slots[i]);
            const QString place = QStringLiteral("case %1 sur %2").arg(i + 1).arg(slots.size());
            const bool property = slot->id().name == QLatin1String("Text6");
            slot->setSpokenPlace(place, place + (property ? QStringLiteral(" : propriété")
                                                          : QStringLiteral(" : affirmation")));
        }
        window()->setKeyboardGroups({grey, diagram, buttons});
    }

    int m_example;
    QString m_companion;
    AnswerKey m_key;
};

}  // namespace

void registerDiagramForms(app::WindowRegistry& registry) {
    for (int n = 1; n <= 6; ++n)
        registry.add(std::make_unique<DiagramForm>(n));
}

}  // namespace diagram
