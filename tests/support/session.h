// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <optional>
#include <vector>

#include "app/windowregistry.h"
#include "canvas/canvas.h"
#include "tests/support/program.h"

namespace robustness {

extern const QString kMenu;

// An activity window that stands with a companion figure, and that companion, which must be open
// exactly while the activity window is.
struct Pair {
    QString companion;
    QString activity;
};
const std::vector<Pair>& companionPairs();

// The 24 windows that draw a figure: the six studies and the eighteen companions.
QStringList drawingWindows();

// Watches every drawing operation that any surface issues, and everything that the surfaces hand
// to the painter, and keeps the ones with a coordinate that is not a finite number (or, at the
// painter, that runs away from the surface).
class DrawWatch {
public:
    DrawWatch();
    ~DrawWatch();
    DrawWatch(const DrawWatch&) = delete;
    DrawWatch& operator=(const DrawWatch&) = delete;

    // The bad operations and paint calls seen since the last take, described.
    QStringList takeBad() { return std::exchange(m_bad, {}); }
    long long operations() const { return m_operations; }
    long long paintCalls() const { return m_paintCalls; }

    static bool isFinite(const canvas::DrawOp& op);
    static bool staysNear(const canvas::PaintCall& call);

private:
    QStringList m_bad;
    long long m_operations = 0;
    long long m_paintCalls = 0;
};

// Whether the surfaces keep every operation they issue, so that each can be checked.
enum class Recording { On, Off };

// The whole program in this process, as the executable builds it, with the checks that every
// robustness run makes after each whole event.
class Session {
public:
    explicit Session(Recording recording = Recording::On);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    app::WindowRegistry& registry() { return m_registry; }
    support::Program& program() { return m_program; }
    DrawWatch& draws() { return *m_draws; }

    // Lets every queued event run, then destroys the unloaded windows as the event loop would.
    void settle() { m_program.settle(); }

    // Everything that does not hold after a whole event; empty when the program is sound.
    QStringList check();

    // The Load, Activate and Unload handlers that ran since the last take.
    QStringList takeTrace() { return std::exchange(m_trace, {}); }
    // How many times the program would have ended.
    int ends() const { return m_ends; }

private:
    QStringList aliveFaults() const;
    QStringList companionFaults() const;
    QStringList endFaults();

    // A warning of the program (a window shown by a name that does not exist, a layout missing)
    // is a fault of its own, from the registration of the forms on.
    QStringList m_warnings;
    support::PlatformNoticeFilter m_messages;
    support::Program m_program;
    app::WindowRegistry& m_registry = m_program.registry;
    std::optional<DrawWatch> m_draws;
    QStringList m_trace;
    int m_ends = 0;
    int m_endsChecked = 0;
    bool m_openAtLastCheck = false;
    QString m_lastActivated;
    QStringList m_activateFaults;
};

// Walks the whole chain of each example in turn, from the main menu and back to it: the study
// (its figure built by a few clicks), the diagram, the proof, the wrap-up page, each left by its
// CONTINUER. Returns what went wrong, or nothing.
QString walkEveryExample(Session& session);

// The peak resident memory of this process so far, in kilobytes.
long peakResidentKilobytes();

}  // namespace robustness
