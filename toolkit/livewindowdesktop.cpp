// SPDX-License-Identifier: GPL-3.0-or-later
// What a live window asks the X server itself, where the window manager tells Qt less than the
// truth.
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>

#include "toolkit/livewindowparts.h"

#if PASAPAS_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace toolkit {

#if PASAPAS_HAVE_XCB

namespace {

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto reply = owned(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray windowManagerName(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return {};
    const auto check = owned(xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, screen->root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW,
                         0, 1),
        nullptr));
    if (!check || check->format != 32 || xcb_get_property_value_length(check.get()) < 4)
        return {};
    const xcb_window_t wm = *static_cast<xcb_window_t*>(xcb_get_property_value(check.get()));
    const auto name = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, wm, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 64),
        nullptr));
    if (!name)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(name.get())),
                      xcb_get_property_value_length(name.get()));
}

}  // namespace

std::optional<QPoint> x11ScreenPosition(const QWidget* window) {
    xcb_connection_t* c = x11Connection();
    if (!c || !window || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto id = xcb_window_t(window->internalWinId());
    const auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!geometry)
        return std::nullopt;
    const auto place = owned(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, id, geometry->root, 0, 0), nullptr));
    if (!place)
        return std::nullopt;
    return QPoint(place->dst_x, place->dst_y);
}

bool x11KeysWaitForFade() {
    // Weston's X window manager hands the keys on to the window left only once the one that
    // closed has faded out, whatever the X server's focus says meanwhile.
    static const bool waits = [] {
        xcb_connection_t* c = x11Connection();
        return c && windowManagerName(c) == "Weston WM";
    }();
    return waits;
}

#else

std::optional<QPoint> x11ScreenPosition(const QWidget*) {
    return std::nullopt;
}

bool x11KeysWaitForFade() {
    return false;
}

#endif

namespace {

// Qt opens a menu under its title where it believes the window to be: moved by what that belief
// is off, it opens under its title on the screen.
class MenusUnderTheirTitles : public QObject {
public:
    explicit MenusUnderTheirTitles(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* menu = static_cast<QWidget*>(watched);
        if (const std::optional<QPoint> truth = x11ScreenPosition(m_window)) {
            const QPoint off = *truth - m_window->mapToGlobal(QPoint(0, 0));
            if (!off.isNull())
                menu->move(menu->pos() + off);
        }
        return false;
    }

private:
    QWidget* m_window;
};

}  // namespace

void openUnderItsTitle(QMenu* menu, QWidget* window) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("xcb")))
        return;
    static const char* const kFilter = "pasapasMenusUnderTheirTitles";
    auto* filter = window->property(kFilter).value<QObject*>();
    if (!filter) {
        filter = new MenusUnderTheirTitles(window);
        window->setProperty(kFilter, QVariant::fromValue(filter));
    }
    menu->installEventFilter(filter);
}

}  // namespace toolkit
