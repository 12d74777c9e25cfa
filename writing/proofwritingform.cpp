// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/proofwritingform.h"

#include "toolkit/units.h"
#include "writing/marking.h"
#include "writing/proofdata.h"

namespace writing {
namespace {

using app::roles::kContinue;
using app::roles::kMessage;
using app::roles::kVerify;

const QString kInstruction = QStringLiteral(
    "En appuyant sur le bouton gauche de la souris, on doit déplacer chacun des textes en grisé "
    "dans un cadre de gauche pour rédiger la démonstration. On peut appuyer sur le bouton "
    "'vérifier' quand tous les textes ne sont pas placés mais on perd 2 points");

}  // namespace

ProofWritingForm::ProofWritingForm(int example)
    : Form(app::activityWindows(example, app::Activity::Writing).window.toString(),
           app::roles::kWriting),
      m_example(example),
      m_companion(app::activityWindows(example, app::Activity::Writing).companion.toString()) {}

const ProofData* ProofWritingForm::proof() {
    if (!m_proof)
        m_proof = storedProof(name());
    return m_proof;
}

void ProofWritingForm::onLoad() {
    m_complete = false;
    if (toolkit::TextBox* message = textBox(kMessage))
        message->setUse(toolkit::TextUse::Message);
    // Tab goes through the grey sentences, then the lines of the proof, then the buttons.
    const ProofData* data = proof();
    if (!data)
        return;
    std::vector<QWidget*> sentences, lines, buttons;
    for (toolkit::TextBox* box : window()->controlsOf<toolkit::TextBox>()) {
        const toolkit::ControlId& id = box->id();
        const bool line = id.name == data->slotArray && id.index >= 0 && id.index < data->slotCount;
        if (line)
            lines.push_back(box);
        else if (id.name == data->sourceArray && box->isDraggable())
            sentences.push_back(box);
    }
    for (toolkit::CommandButton* b : window()->controlsOf<toolkit::CommandButton>())
        buttons.push_back(b);
    window()->setKeyboardGroups({sentences, lines, buttons});
}

void ProofWritingForm::placeAtBottomRight(const app::ControlRole& role, int rightMargin,
                                          int bottomMargin) {
    placeAtBottom(role, rightMargin, bottomMargin);
}

void ProofWritingForm::placeAtBottom(const app::ControlRole& role, std::optional<int> rightMargin,
                                     int bottomMargin) {
    const toolkit::ControlLayout* stored = window()->layout().control(role.name);
    QWidget* widget = control(role);
    if (!stored || !widget)
        return;
    // The stored margins are from the edges of the 800 x 600 screen, where the client area of
    // the maximised window lay under a title bar: from the edges of the client area the window
    // really has, they are the same distances less that title bar (the right edges are one).
    window()->anchorToBottom(widget, stored->geometry, rightMargin,
                             bottomMargin - toolkit::kDesignTitleBarTwips);
}

void ProofWritingForm::onActivate() {
    placeAtBottomRight(kContinue, 200, 1400);
    placeAtBottomRight(kVerify, 200, 600);
    placeAtBottom(kMessage, std::nullopt, 300);
    toolkit::TextBox* message = textBox(kMessage);
    // Once the proof is complete the pupil's way on is CONTINUER; coming back from the companion
    // must not take it away.
    if (!m_complete)
        if (auto* next = button(kContinue))
            next->hide();
    if (message)
        message->setText(kInstruction);
}

void ProofWritingForm::onClick() {
    show(m_companion);
}

void ProofWritingForm::onUnload() {
    unload(m_companion);
}

void ProofWritingForm::onButtonClick(const toolkit::ControlId& id) {
    if (id.name == kVerify.name) {
        verify();
    } else if (id.name == kContinue.name) {
        continueFrom(m_example, app::Activity::Writing);
    }
}

void ProofWritingForm::onDragDrop(const toolkit::DragArgs& args) {
    const ProofData* data = proof();
    if (!data || !args.source || args.target.name != data->slotArray || args.target.index < 0 ||
        args.target.index >= data->slotCount)
        return;
    toolkit::TextBox* slot = textBox(data->slotArray, args.target.index);
    if (!slot || !slot->isEnabled())
        return;
    slot->setText(args.source->text());
    slot->setTag(args.source->tag());
    show(m_companion);
}

void ProofWritingForm::verify() {
    const ProofData* data = proof();
    if (!data)
        return;
    show(m_companion);
    if (!isOpen())
        return;
    m_wellPlacedCount = 0;
    m_verificationCount = countOneMore(m_verificationCount);
    for (const AnswerRow& row : data->answerKey) {
        toolkit::TextBox* slot = textBox(data->slotArray, row.slot);
        toolkit::TextBox* key = textBox(data->sourceArray, row.source);
        if (!slot || !key || slot->tag().isEmpty() || slot->tag() != key->tag())
            continue;
        slot->setEnabled(false);
        // Kept as it is from now on, and heard as right.
        if (const toolkit::ControlLayout* stored =
                window()->layout().control(data->slotArray, row.slot))
            slot->setSpokenPlace(stored->accessibleName + QStringLiteral(", juste"));
        key->hide();
    }
    for (int i = 0; i < data->slotCount; ++i) {
        toolkit::TextBox* slot = textBox(data->slotArray, i);
        if (!slot)
            continue;
        // A wrong line is emptied but keeps its Tag: it is right again only after a new drop.
        if (slot->isEnabled())
            slot->setText(QString());
        else
            m_wellPlacedCount = countOneMore(m_wellPlacedCount);
    }
    const Verdict verdict = verdictFor(m_wellPlacedCount, data->slotCount, m_verificationCount);
    if (auto* message = textBox(kMessage))
        message->setText(verdict.message);
    if (!verdict.mark)
        return;
    if (auto* check = button(kVerify))
        check->hide();
    if (auto* next = button(kContinue))
        next->show();
    m_verificationCount = 0;
    m_complete = true;
}

}  // namespace writing
