// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/diagramforms.h"

#include <QFrame>
#include <QPainter>
#include <QPicture>
#include <QPointer>
#include <map>
#include <optional>
#include <set>

#include "app/catalogue.h"
#include "app/windowregistry.h"
#include "diagram/answerkey.h"
#include "diagram/hints.h"
#include "diagram/structure.h"
#include "record/recorder.h"
#include "toolkit/accessibility.h"
#include "toolkit/presence.h"
#include "toolkit/units.h"

namespace diagram {
namespace {

const QString kInstruction = QStringLiteral(
    "En appuyant sur le bouton gauche de la souris, on doit remplacer chacun des ? par l'un des "
    "textes en grisé");

// The window's own grey heading, "SCHEMA DE LA DEMONSTRATION": the record has its own.
const QString kDiagramTitle = QStringLiteral("Text4");

// The diagram as it stands, for the pupil's record: its boxes, arrows and lines, without the
// buttons, the message line, the heading and the statement (the record has them), recorded as
// painting commands so that paper shows it sharp.
record::Drawing diagramDrawing(const toolkit::LiveWindow& window) {
    std::vector<record::PlacedPicture> pieces(1);
    QRect area;
    for (QWidget* control : window.controlsOf<QWidget>()) {
        const QString name = window.idOf(control).name;
        if (control->isHidden() || qobject_cast<toolkit::CommandButton*>(control) ||
            name == app::roles::kMessage.name || name == app::roles::kStatement.name ||
            name == app::roles::kStatementLabel.name || name == kDiagramTitle)
            continue;
        area |= control->geometry();
        // One control at a time, so that a box being dragged leaves its outline out.
        record::PlacedPicture& piece = pieces.emplace_back();
        piece.at = control->pos();
        control->render(&piece.picture, QPoint(), QRegion(),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    // The controls from the area's corner; the background, painted there already, stays.
    for (auto piece = pieces.begin() + 1; piece != pieces.end(); ++piece)
        piece->at -= area.topLeft();
    // First, under the controls, the window's own colour.
    QPainter background(&pieces.front().picture);
    background.fillRect(QRect(QPoint(0, 0), area.size()),
                        window.clientArea()->palette().color(QPalette::Window));
    background.end();
    return record::pictureDrawing(QSizeF(area.size()), std::move(pieces));
}

// A proof diagram: the pupil drags grey statements onto the "?" boxes and properties onto the
// "?" beside the arrows. The diagram's progress is only in its boxes, so each Show starts it
// again from the stored layout. Its companion figure comes back on a background click and on
// every match, and goes with it; CONTINUER leads to the proof writing.
class DiagramForm : public app::Form {
public:
    explicit DiagramForm(int example)
        : Form(windows(example).window.toString(), app::roles::kDiagram),
          m_example(example),
          m_companion(windows(example).companion.toString()) {}

    // Each opening of the diagram starts the help again, like the diagram itself. The key and the
    // hints are read when the diagram is first shown, not when the program starts.
    void onLoad() override {
        if (!m_read) {
            m_key = storedAnswerKey(name());
            m_hints = storedHints(name());
            m_read = true;
        }
        m_mistakes.clear();
        m_filled.clear();
        m_hinted.clear();
        m_hintOnMessage.reset();
        auto* presence = new toolkit::Presence(window(), [this](QWidget* box) {
            if (auto* slot = qobject_cast<toolkit::TextBox*>(box))
                pupilOnSlot(*slot);
        });
        for (const BoxHint& hint : m_hints)
            presence->watch(textBox(hint.box.name, hint.box.index));
        prepareKeyboard();
    }

    // The message line gives the instruction, or the hint the pupil was last given, still due.
    void onActivate() override {
        toolkit::TextBox* message = textBox(app::roles::kMessage);
        if (!message)
            return;
        const BoxHint* hint = m_hintOnMessage ? hintOf(*m_hintOnMessage) : nullptr;
        message->setText(hint ? hintLine(*hint) : kInstruction);
    }
    void onClick() override { show(m_companion); }
    void onUnload() override { unload(m_companion); }
    void onButtonClick(const toolkit::ControlId& id) override {
        if (id.name != app::roles::kContinue.name)
            return;
        continueFrom(m_example, app::Activity::Diagram);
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
        bool matched = false;
        for (const Match& match : matchDrag(m_key, args.target, args.source->text(), sourceText)) {
            if (toolkit::TextBox* slot = textBox(match.slot.name, match.slot.index)) {
                slot->setText(match.text);
                dropHint(*slot);
                toolkit::announce(slot, slot->spokenText());
                m_filled.insert(toString(match.slot));
                matched = true;
            }
            if (match.hidden) {
                if (toolkit::TextBox* source = textBox(match.hidden->name, match.hidden->index))
                    source->hide();
            }
            show(m_companion);
        }
        if (matched)
            nameBoxesByTheirPlace();
        // Every box filled: the diagram goes into the pupil's record as it now stands.
        if (matched && isOpen() && m_filled.size() == slotCount(m_key))
            record::Recorder::instance().keepDiagram(m_example, diagramDrawing(*window()));
    }

    // A drop that left a "?" box as it was counts as a refusal of that box. The right box shown
    // after the last refusals stays outlined until this next drop.
    void onDragDrop(const toolkit::DragArgs& args) override {
        if (m_answerShown)
            m_answerShown->deleteLater();
        m_answerShown = nullptr;
        if (!args.source || args.targetWidget == args.source)
            return;
        const BoxHint* hint = hintOf(args.target);
        toolkit::TextBox* slot = textBox(args.target.name, args.target.index);
        if (!hint || !slot || !stillUnfilled(*slot))
            return;
        if (m_mistakes.refused(args.target) != Help::None)
            giveHint(*slot, *hint);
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
        m_slotNumbers.clear();
        for (std::size_t i = 0; i < slots.size(); ++i)
            m_slotNumbers.emplace_back(static_cast<toolkit::TextBox*>(slots[i])->id(), int(i) + 1);
        m_steps = diagramSteps(window()->layout(), [&](const toolkit::ControlLayout& c) {
            if (c.name == QLatin1String("Text6"))
                return BoxKind::Property;
            const bool isSource = c.name == m_key.sources && sources.contains(c.index);
            return c.name == QLatin1String("Text5") && !isSource ? BoxKind::Statement
                                                                 : BoxKind::None;
        });
        nameBoxesByTheirPlace();
        std::vector<QWidget*> statement;
        if (toolkit::TextBox* box = textBox(app::roles::kStatement)) {
            box->setUse(toolkit::TextUse::Statement);
            box->setSpokenPlace(QStringLiteral("énoncé"));
            statement.push_back(box);
        }
        window()->setKeyboardGroups({statement, grey, diagram, buttons});
    }

    std::optional<int> slotNumber(const toolkit::ControlId& id) const {
        for (const auto& [slot, number] : m_slotNumbers)
            if (slot == id)
                return number;
        return std::nullopt;
    }

    // Each box says where it stands in the diagram: a box to fill by its number among them, the
    // others by what they are; each then says where it comes from and where it leads, with the
    // properties the pupil has placed so far.
    void nameBoxesByTheirPlace() {
        const std::size_t count = m_slotNumbers.size();
        const ReferenceOf referenceOf = [this](const toolkit::ControlId& id) {
            const toolkit::TextBox* box = textBox(id.name, id.index);
            return BoxReference{slotNumber(id),
                                box ? toolkit::displayText(box->text()).simplified() : QString()};
        };
        const PropertyShown propertyShown =
            [this](const toolkit::ControlId& id) -> std::optional<QString> {
            const toolkit::TextBox* box = textBox(id.name, id.index);
            if (!box || stillUnfilled(*box))
                return std::nullopt;
            return toolkit::displayText(box->text()).simplified();
        };
        for (toolkit::TextBox* box : window()->controlsOf<toolkit::TextBox>()) {
            const toolkit::ControlId& id = box->id();
            const QString structure = spokenStructure(id, m_steps, referenceOf, propertyShown);
            if (const std::optional<int> number = slotNumber(id)) {
                const QString place = QStringLiteral("case %1 sur %2").arg(*number).arg(count);
                const bool property = id.name == QLatin1String("Text6");
                box->setSpokenPlace(place, place + (property ? QStringLiteral(" : propriété")
                                                             : QStringLiteral(" : affirmation")));
            } else if (!structure.isEmpty()) {
                box->setSpokenPlace(structuralRole(id, m_steps));
            }
            if (!structure.isEmpty())
                box->setSpokenStructure(structure);
        }
    }

    static const app::ActivityWindows& windows(int example) {
        return app::activityWindows(example, app::Activity::Diagram);
    }

    const BoxHint* hintOf(const toolkit::ControlId& box) const {
        for (const BoxHint& hint : m_hints)
            if (hint.box == box)
                return &hint;
        return nullptr;
    }

    // The hint goes on the box (its tooltip and what a screen reader says of it) and on the
    // message line, where it is seen without looking for it and heard as it comes.
    void giveHint(toolkit::TextBox& slot, const BoxHint& hint) {
        const QString id = toString(slot.id());
        if (!m_hinted.contains(id))
            m_hinted[id] = {slot.toolTip(), slot.accessibleDescription()};
        slot.setToolTip(hint.text);
        slot.setAccessibleDescription(hint.text);
        if (toolkit::TextBox* message = textBox(app::roles::kMessage)) {
            message->setText(hintLine(hint));
            m_hintOnMessage = slot.id();
        }
    }

    static QString hintLine(const BoxHint& hint) { return QStringLiteral("Indice : ") + hint.text; }

    // A box filled right needs its hint no more: it gets back what it said before.
    void dropHint(toolkit::TextBox& slot) {
        const auto it = m_hinted.find(toString(slot.id()));
        if (it != m_hinted.end()) {
            slot.setToolTip(it->second.toolTip);
            slot.setAccessibleDescription(it->second.description);
            m_hinted.erase(it);
        }
        if (m_hintOnMessage && *m_hintOnMessage == slot.id()) {
            m_hintOnMessage.reset();
            if (toolkit::TextBox* message = textBox(app::roles::kMessage))
                message->setText(kInstruction);
        }
    }

    bool stillUnfilled(const toolkit::TextBox& slot) const {
        for (const toolkit::ControlLayout& stored : window()->layout().controls)
            if (stored.name == slot.id().name && stored.index == slot.id().index)
                return slot.text() == stored.text;
        return false;
    }

    // The box whose text belongs in this slot, while it can still be dragged there.
    toolkit::TextBox* answerOf(const toolkit::ControlId& slot) const {
        std::optional<int> source;
        for (const StatementRow& row : m_key.statements)
            if (slot.name == QLatin1String("Text5") && row.slot == slot.index)
                source = row.source;
        for (const PropertyRow& row : m_key.properties)
            if (slot.name == QLatin1String("Text6") && row.slot == slot.index)
                source = row.source;
        toolkit::TextBox* box = source ? textBox(m_key.sources, *source) : nullptr;
        return box && box->isVisible() ? box : nullptr;
    }

    void pupilOnSlot(const toolkit::TextBox& slot) {
        if (m_mistakes.helpFor(slot.id()) != Help::ShowAnswer || !stillUnfilled(slot))
            return;
        toolkit::TextBox* answer = answerOf(slot.id());
        if (!answer || m_answerShown)
            return;
        const int width = std::max(2, int(2 * toolkit::scaleFactor()));
        auto* outline = new QFrame(answer->parentWidget());
        outline->setObjectName(QStringLiteral("answerOutline"));
        outline->setStyleSheet(
            QStringLiteral("QFrame { border: %1px solid #000080; background: transparent; }")
                .arg(width));
        outline->setAttribute(Qt::WA_TransparentForMouseEvents);
        outline->setGeometry(answer->geometry().adjusted(-width, -width, width, width));
        outline->show();
        outline->raise();
        m_answerShown = outline;
        toolkit::announce(answer, QStringLiteral("La bonne réponse est encadrée : ") +
                                      toolkit::displayText(answer->text()).simplified());
    }

    int m_example;
    QString m_companion;
    bool m_read = false;
    AnswerKey m_key;
    std::vector<BoxHint> m_hints;
    MistakeCount m_mistakes;
    QPointer<QFrame> m_answerShown;
    std::set<QString> m_filled;  // the boxes matched since the window was shown
    std::vector<DiagramStep> m_steps;
    std::vector<std::pair<toolkit::ControlId, int>> m_slotNumbers;
    struct BeforeHint {
        QString toolTip;
        QString description;
    };
    std::map<QString, BeforeHint> m_hinted;             // the boxes that show their hint
    std::optional<toolkit::ControlId> m_hintOnMessage;  // whose hint the message line shows
};

}  // namespace

void registerDiagramForms(app::WindowRegistry& registry) {
    for (const auto& example : app::catalogue().examples())
        registry.add(std::make_unique<DiagramForm>(example->number));
}

}  // namespace diagram
