// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QtGlobal>
#include <optional>

#include "app/form.h"

class QShortcut;

namespace writing {

struct ProofData;

// The proof-writing window of an example: the pupil drags sentences into the lines of
// the proof and presses VERIFIER. Its fields belong to the form, so the count of verifications
// survives Unload; what the window shows is rebuilt from its stored layout at every Show.
class ProofWritingForm : public app::Form {
public:
    explicit ProofWritingForm(int example);

    qint16 verificationCount() const { return m_verificationCount; }
    qint16 wellPlacedCount() const { return m_wellPlacedCount; }
    // The proof in the open window is complete: its record can be made.
    bool isComplete() const { return m_complete; }

    void onLoad() override;
    void onActivate() override;
    void onClick() override;
    void onUnload() override;
    void onButtonClick(const toolkit::ControlId& id) override;
    void onDragDrop(const toolkit::DragArgs& args) override;

private:
    const ProofData* proof();
    // The rule for the controls at the bottom of the window, from the stored margins.
    void placeAtBottom(const QString& name, const QRectF& stored, std::optional<double> rightMargin,
                       double bottomMargin);
    void placeAtBottom(const app::ControlRole& role, std::optional<int> rightMargin,
                       int bottomMargin);
    void verify();
    void addRecordControls();
    void placePrintButton();
    void makeRecord();

    int m_example;
    QString m_companion;
    const ProofData* m_proof = nullptr;
    qint16 m_verificationCount = 0;
    qint16 m_wellPlacedCount = 0;
    // The proof in the open window is complete: CONTINUER stays, whatever activates the window.
    bool m_complete = false;
    // What the final verification gave, for the record.
    int m_mark = 0;
    int m_verificationsTaken = 0;
    QPointer<QShortcut> m_printShortcut;
};

}  // namespace writing
