// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include "app/form.h"

namespace writing {

struct ProofData;

// One proof-writing window, exemple1 to exemple6: the pupil drags sentences into the lines of
// the proof and presses VERIFIER. Its fields belong to the form, so the count of verifications
// survives Unload; what the window shows is rebuilt from its stored layout at every Show.
class ProofWritingForm : public app::Form {
public:
    explicit ProofWritingForm(int example);

    qint16 verificationCount() const { return m_verificationCount; }
    qint16 wellPlacedCount() const { return m_wellPlacedCount; }

    void onLoad() override;
    void onActivate() override;
    void onClick() override;
    void onUnload() override;
    void onButtonClick(const toolkit::ControlId& id) override;
    void onDragDrop(const toolkit::DragArgs& args) override;

private:
    const ProofData* proof();
    void placeAtBottomRight(const app::ControlRole& role, int rightMargin, int bottomMargin);
    void verify();

    int m_example;
    QString m_companion;
    const ProofData* m_proof = nullptr;
    qint16 m_verificationCount = 0;
    qint16 m_wellPlacedCount = 0;
    // The proof in the open window is complete: CONTINUER stays, whatever activates the window.
    bool m_complete = false;
};

}  // namespace writing
