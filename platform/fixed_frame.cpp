#include "fixed_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The fields of _MOTIF_WM_HINTS, and the bits this uses.
constexpr uint32_t kFunctionsField = 1U << 0;
constexpr uint32_t kMove = 1U << 2;
constexpr uint32_t kMinimise = 1U << 3;
constexpr uint32_t kClose = 1U << 5;

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name), nullptr),
        &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Rewrites the hints Qt has given the window with the functions above; its
// decorations stay as Qt chose them.
void WriteHints(QWidget *window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t hints = Atom(connection, "_MOTIF_WM_HINTS");
    if (hints == XCB_ATOM_NONE)
        return;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, hints, hints, 0, 5), nullptr),
        &free);
    std::array<uint32_t, 5> fields = {};
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 20)
        memcpy(fields.data(), xcb_get_property_value(reply.get()), sizeof fields);
    fields[0] |= kFunctionsField;
    fields[1] = kMove | kMinimise | kClose;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, hints, hints, 32, 5, fields.data());
    xcb_flush(connection);
}

// Qt writes its hints as the window's native window is made and as its flags
// change; a window is shown, and mapped, after either.
class MotifHints : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            WriteHints(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void SayFixedInMotifHints(QWidget *window)
{
    if (QGuiApplication::platformName() != "xcb")
        return;
    window->installEventFilter(new MotifHints(window));
}
