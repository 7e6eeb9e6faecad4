#pragma once

#include <QByteArray>

#include <chrono>

struct wl_display;

// GTK's launchers on Wayland (gtk-launch, a software centre's "Open") hand the
// program an activation token, and mutter shows the busy pointer until the
// token's window shows (`gio launch` hands none: it launches with no launch
// context, in GLib 2.74 and 2.84 alike). The calculator's window on GNOME is
// an X11 one (see platform_choice.h), which cannot answer a Wayland token: the
// pointer would stay busy for 15 s. Once the window shows, the token goes back
// to mutter over Wayland, through the gtk_shell1 request GTK 3 itself ends a
// launch with. For GNOME's mutter (43 and 48) with the X11 choice; it can go
// with platform_choice.h, or once mutter ends a token's launch for the X11
// window that carries it.

// The launch's token: XDG_ACTIVATION_TOKEN, or DESKTOP_STARTUP_ID, which GLib
// sets to the same token (alone before GLib 2.76). Read it before the
// application object exists: Qt's X11 platform takes DESKTOP_STARTUP_ID away.
QByteArray LaunchToken();

// On Qt's X11 platform under a Wayland compositor, hands TOKEN to the
// compositor on a thread of its own, so that the window's first paint never
// waits for the compositor; call once the window shows. Does nothing on Qt's
// Wayland platform, where the program's connection is Qt's own (what Qt does
// with a token there: docs/desktops.md), with no compositor or no token. The
// application object waits for the thread as it ends.
void EndLaunchOnWayland(const QByteArray &token);

// A connection of the program's own to the Wayland compositor, made as any
// Wayland client makes it: the socket handed in WAYLAND_SOCKET (taken, and
// the variable unset, so that no program started later takes a number that
// names another file by then), else the one named by WAYLAND_DISPLAY. Null
// where neither is set or the connection fails. Call it on Qt's X11 platform
// only: on its Wayland platform Qt's own connection has taken WAYLAND_SOCKET.
wl_display *ConnectToCompositor();

// The compositor answers the whole hand-off in well under a millisecond; the
// rest is headroom for a loaded machine.
constexpr std::chrono::milliseconds kHandOffDeadline{200};

// Hands TOKEN to the Wayland compositor on DISPLAY through
// gtk_shell1.set_startup_id, and waits until the compositor has read it, all
// within DEADLINE. False where it cannot: no gtk_shell1, a protocol error, a
// closed connection or no answer in time.
bool HandTokenOver(
    wl_display *display, const QByteArray &token, std::chrono::milliseconds deadline);
