// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QString>
#include <functional>

#include "app/windowregistry.h"

namespace canvas {
class Canvas;
class Explainer;
}  // namespace canvas

// What the suites and the benchmarks share to run the whole program in their own process.
namespace support {

// The whole program as the executable builds it: the forms of every window in one registry,
// driven through the windows as the pupil drives them, at pixels of a window.
class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    app::WindowRegistry registry;

    toolkit::LiveWindow* window(const QString& name) const { return registry.liveWindow(name); }
    canvas::Canvas* surface(const QString& name) const;

    // Shows the window and waits until the platform shows it too.
    bool open(const QString& name);
    void press(const QString& name, QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void release(const QString& name, QPoint at, Qt::MouseButton button = Qt::LeftButton);

    // Lets every queued event run, then destroys the unloaded windows as the event loop would.
    void settle();
};

// A table's rows, one per example of the catalogue in its order, named by its id, with its place
// in the menu in the column "example": a test of structure covers a new example unchanged.
void addExampleRows();

// The window of an example's activity, and its companion, as the catalogue's chain names them.
QString windowOf(int example, app::Activity activity);
QString companionOf(int example, app::Activity activity);

// What explains the figure of a study or a companion window; none for other windows.
const canvas::Explainer* explainerOf(const app::Form* form);

// A text box pressed, moved a little, carried onto another box of the same window and released
// there, as the pupil's mouse drags it.
void dragOnto(QWidget* window, QWidget* from, QWidget* onto);

// Drops every window unloaded so far, as returning to the event loop does.
void deleteUnloadedWindows();

// Whether a message is the offscreen platform or the test library speaking of its own limits
// ("This plugin does not support raise()"), and so says nothing about the program.
bool isPlatformNotice(const QString& text);

// While it lives, Qt's messages go through it: the platform's notices are dropped, every other
// warning is handed to `warned` (when given) and passed on to the handler it replaced.
class PlatformNoticeFilter {
public:
    explicit PlatformNoticeFilter(std::function<void(const QString&)> warned = {});
    ~PlatformNoticeFilter();
    PlatformNoticeFilter(const PlatformNoticeFilter&) = delete;
    PlatformNoticeFilter& operator=(const PlatformNoticeFilter&) = delete;

private:
    static void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);
    void deliver(QtMsgType type, const QMessageLogContext& context, const QString& text) const;

    std::function<void(const QString&)> m_warned;
    QtMessageHandler m_previous = nullptr;
    PlatformNoticeFilter* m_outer = nullptr;  // a filter that was already installed
};

}  // namespace support
