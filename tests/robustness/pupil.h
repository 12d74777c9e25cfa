// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>
#include <optional>
#include <random>

#include "tests/support/session.h"
#include "toolkit/livewindow.h"

namespace robustness {

// A pupil who does anything at all, at random but reproducibly from a seed: chooses menu entries,
// presses, moves and releases the mouse anywhere in the open windows (on the figures, on the text
// boxes, which drags them, on the buttons, outside the windows), clicks buttons, double-clicks,
// closes windows with their close box and switches between them; presses the keys a pupil would
// (Tab, Space, Enter, Escape, F6, F10, the arrows, letters, Alt+F4, Ctrl+P), and inside the
// record's dialogs presses keys and clicks their buttons. Its PDFs go to the documents folder.
class Pupil {
public:
    Pupil(Session& session, quint32 seed, QString documents = {})
        : m_session(session), m_random(seed), m_documents(std::move(documents)) {}

    // One whole event, done; what it was.
    QString act();

    bool isHolding() const { return m_hold.has_value(); }
    // Whether a printer is installed, asked each time the pupil prints: printers come and go
    // during a storm, so that the print dialog and the message that there is none both come.
    bool printerInstalled() { return chance(0.5); }
    // What the pupil saw go wrong under the mouse since the last take: a drag that ended while
    // the button was still held (a match brings the companion forward in the middle of a drag).
    QStringList takeFaults() { return std::exchange(m_faults, {}); }

private:
    struct Hold {
        QPointer<toolkit::LiveWindow> window;
        QString name;
        Qt::MouseButton button = Qt::LeftButton;
        QString dragged;  // the box the press started dragging, if any
    };

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    Qt::MouseButton anyButton();
    Qt::KeyboardModifiers anyModifiers();

    QString chooseMenuEntry();
    QString press();
    QString moveOrRelease();
    QString clickButton();
    QString doubleClick();
    QString closeBox();
    QString switchWindow();
    QString pressKey();
    // The pupil who knows the proof: every sentence of an open proof onto its line, then
    // VERIFIER; so a storm goes on to the record, its name asked first.
    QString writeProof();
    // A key or a click in the dialog that holds the program (a modal loop runs under it).
    QString actInDialog(QWidget* dialog);
    // One of the keys, sent where the keyboard's focus is.
    QString typeKey(QWindow* to);

    // A point of the window (window coordinates) where a press, move or release may land.
    QPoint pointIn(toolkit::LiveWindow* window, QString* where, bool mayLeave);
    QString randomOpenWindow();

    Session& m_session;
    std::mt19937 m_random;
    std::optional<Hold> m_hold;
    QStringList m_faults;
    QString m_documents;
};

}  // namespace robustness
