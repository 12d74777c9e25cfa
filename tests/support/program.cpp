// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/program.h"

#include <QCoreApplication>
#include <QTest>
#include <QWindow>

#include "app/catalogue.h"
#include "canvas/canvas.h"
#include "figures/companion.h"
#include "program/program.h"
#include "record/builtinprinting.h"
#include "study/studyform.h"

namespace support {

// Gives a data-driven test one row per catalogue example, tagged with its id; the test fetches the
// number from the "example" column.
void addExampleRows() {
    QTest::addColumn<int>("example");
    for (const auto& example : app::catalogue().examples())
        QTest::newRow(qPrintable(example->id)) << example->number;
}

QString windowOf(int example, app::Activity activity) {
    return app::activityWindows(example, activity).window.toString();
}

QString companionOf(int example, app::Activity activity) {
    return app::activityWindows(example, activity).companion.toString();
}

Program::Program() {
    // The program loads its print support from beside itself; a suite has it linked in.
    record::usePrintSupport(record::builtInPrintSupport());
    program::registerAllForms(registry);
}

// The body runs before the members are destroyed, so windows still waiting for deletion go first.
Program::~Program() {
    deleteUnloadedWindows();
}

canvas::Canvas* Program::surface(const QString& name) const {
    const app::Form* form = registry.form(name);
    return form ? form->surface() : nullptr;
}

// False when showing the name leaves no window under it, or when the window is not exposed before
// the wait times out.
bool Program::open(const QString& name) {
    registry.show(name);
    toolkit::LiveWindow* live = window(name);
    return live && QTest::qWaitForWindowExposed(live);
}

void Program::press(const QString& name, QPoint at, Qt::MouseButton button) {
    if (toolkit::LiveWindow* live = window(name))
        // A companion is a panel of its activity window: the press reaches it through that window.
        QTest::mousePress(live->window()->windowHandle(), button, {},
                          live->mapTo(live->window(), at));
}

void Program::release(const QString& name, QPoint at, Qt::MouseButton button) {
    if (toolkit::LiveWindow* live = window(name))
        QTest::mouseRelease(live->window()->windowHandle(), button, {},
                            live->mapTo(live->window(), at));
}

// Events come first because handling them may unload a window, whose pending deletion is then
// carried out too.
void Program::settle() {
    QCoreApplication::processEvents();
    deleteUnloadedWindows();
}

// A null form gives null, as dynamic_cast passes null through.
const canvas::Explainer* explainerOf(const app::Form* form) {
    if (const auto* companion = dynamic_cast<const figures::CompanionForm*>(form))
        return companion->explainer();
    if (const auto* study = dynamic_cast<const study::StudyForm*>(form))
        return study->explainer();
    return nullptr;
}

// Both centres are mapped to `window`, whose native handle receives the events. The short first
// move lets `from` see motion with the button held before the pointer reaches `onto`.
void dragOnto(QWidget* window, QWidget* from, QWidget* onto) {
    QWindow* handle = window->windowHandle();
    const QPoint grip = from->mapTo(window, from->rect().center());
    const QPoint drop = onto->mapTo(window, onto->rect().center());
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(4, 3));
    QTest::mouseMove(handle, drop);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, drop);
}

// A null receiver means every object. processEvents() alone does not carry out deleteLater(), so
// these events are sent explicitly.
void deleteUnloadedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool isPlatformNotice(const QString& text) {
    return text.startsWith(QLatin1String("This plugin does not support")) ||
           (text.startsWith(QLatin1String("Mouse event at")) &&
            text.contains(QLatin1String("outside target window")));
}

namespace {
// The innermost live filter. A message handler is a plain function without context, so onMessage
// finds its object here.
PlatformNoticeFilter* g_filter = nullptr;
}

PlatformNoticeFilter::PlatformNoticeFilter(std::function<void(const QString&)> warned)
    : m_warned(std::move(warned)), m_outer(g_filter) {
    g_filter = this;
    m_previous = qInstallMessageHandler(&PlatformNoticeFilter::onMessage);
}

// Each filter puts back what it found, so nested filters must be destroyed in reverse order of
// creation.
PlatformNoticeFilter::~PlatformNoticeFilter() {
    qInstallMessageHandler(m_previous);
    g_filter = m_outer;
}

void PlatformNoticeFilter::onMessage(QtMsgType type, const QMessageLogContext& context,
                                     const QString& text) {
    if (g_filter)
        g_filter->deliver(type, context, text);
}

void PlatformNoticeFilter::deliver(QtMsgType type, const QMessageLogContext& context,
                                   const QString& text) const {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        // A notice stops here: neither the callback, an outer filter nor the previous handler gets
        // it.
        if (isPlatformNotice(text))
            return;
        if (m_warned)
            m_warned(text);
    }
    // With two filters nested, the inner one's m_previous is onMessage itself. Calling it would
    // find the inner filter again and recurse without end, so the outer is called directly; only
    // the outermost uses m_previous.
    if (m_outer)
        m_outer->deliver(type, context, text);
    else if (m_previous)
        m_previous(type, context, text);
}

}  // namespace support
