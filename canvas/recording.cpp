// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/recording.h"

#include <QLocale>

namespace canvas {
namespace {

// Logs drawing operations and renders them as text. The recording switch and the observer are
// shared by the whole program, and add treats them independently: the observer hears operations
// even while nothing is stored.
bool g_recording = false;
std::function<void(const DrawOp&)> g_operationObserver;

}  // namespace

void OperationLog::setRecording(bool on) {
    g_recording = on;
}

bool OperationLog::isRecording() {
    return g_recording;
}

void OperationLog::setObserver(std::function<void(const DrawOp&)> observer) {
    g_operationObserver = std::move(observer);
}

void OperationLog::add(const DrawOp& op) {
    if (g_recording)
        m_ops.push_back(op);
    if (g_operationObserver)
        g_operationObserver(op);
}

// Walks back from the end and stops just after the last Cls, which is left out: Line, Cls, PSet,
// Print gives PSet, Print. With no Cls the whole log is returned.
std::vector<DrawOp> OperationLog::sinceCls() const {
    auto it = m_ops.end();
    while (it != m_ops.begin() && std::prev(it)->kind != DrawOp::Kind::Cls)
        --it;
    return {it, m_ops.end()};
}

QString toString(const DrawOp& op) {
    auto number = [](double v) -> QString {
        // The fewest digits that read back as the same double, so 0.1 stays "0.1".
        return QString::number(v, 'g', QLocale::FloatingPointShortest);
    };
    auto pt = [&](QPointF p) -> QString {
        return QLatin1Char('(') + number(p.x()) + QLatin1String(", ") + number(p.y()) +
               QLatin1Char(')');
    };
    QString out;
    switch (op.kind) {
        case DrawOp::Kind::PSet:
            out = QLatin1String("PSet ") + pt(op.from);
            break;
        case DrawOp::Kind::Line:
            out = QLatin1String("Line ") + pt(op.from) + u'-' + pt(op.to);
            break;
        case DrawOp::Kind::Circle:
            out = QLatin1String("Circle ") + pt(op.from) + QLatin1String(" r") + number(op.radius);
            break;
        case DrawOp::Kind::Print:
            out = QLatin1String("Print ") + pt(op.from) + QLatin1String(" \"") + op.text + u'"';
            break;
        case DrawOp::Kind::Cls:
            out = QLatin1String("Cls");
            break;
    }
    // The colour is written as #rrggbb, so operations differing only in alpha read the same.
    return out + u' ' + op.color.name() + QLatin1String(" w") + QString::number(op.width);
}

}  // namespace canvas
