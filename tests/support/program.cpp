// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/program.h"

#include <QCoreApplication>
#include <QTest>
#include <QWindow>

#include "canvas/canvas.h"
#include "program/program.h"

namespace support {

Program::Program() {
    program::registerAllForms(registry);
}

Program::~Program() {
    deleteUnloadedWindows();
}

canvas::Canvas* Program::surface(const QString& name) const {
    const app::Form* form = registry.form(name);
    return form ? form->surface() : nullptr;
}

bool Program::open(const QString& name) {
    registry.show(name);
    toolkit::LiveWindow* live = window(name);
    return live && QTest::qWaitForWindowExposed(live);
}

void Program::press(const QString& name, QPoint at, Qt::MouseButton button) {
    if (toolkit::LiveWindow* live = window(name))
        QTest::mousePress(live->windowHandle(), button, {}, at);
}

void Program::release(const QString& name, QPoint at, Qt::MouseButton button) {
    if (toolkit::LiveWindow* live = window(name))
        QTest::mouseRelease(live->windowHandle(), button, {}, at);
}

void Program::settle() {
    QCoreApplication::processEvents();
    deleteUnloadedWindows();
}

void deleteUnloadedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool isPlatformNotice(const QString& text) {
    return text.startsWith(QLatin1String("This plugin does not support")) ||
           (text.startsWith(QLatin1String("Mouse event at")) &&
            text.contains(QLatin1String("outside target window")));
}

namespace {
PlatformNoticeFilter* g_filter = nullptr;
}

PlatformNoticeFilter::PlatformNoticeFilter(std::function<void(const QString&)> warned)
    : m_warned(std::move(warned)), m_outer(g_filter) {
    g_filter = this;
    m_previous = qInstallMessageHandler(&PlatformNoticeFilter::onMessage);
}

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
        if (isPlatformNotice(text))
            return;
        if (m_warned)
            m_warned(text);
    }
    if (m_outer)
        m_outer->deliver(type, context, text);
    else if (m_previous)
        m_previous(type, context, text);
}

}  // namespace support
