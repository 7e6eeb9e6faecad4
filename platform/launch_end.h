#pragma once

#include <QByteArray>
#include <QString>

// A launcher on Wayland (GTK's, gtk-launch, gio launch) hands the program an
// activation token, and mutter shows the busy pointer until the token's
// window shows. The calculator's window on GNOME is an X11 one (see
// platform_choice.h), which cannot answer a Wayland token: the pointer would
// stay busy for 15 s. Once the window shows, the token goes back to mutter over
// Wayland, through the gtk_shell1 request GTK 3 itself ends a launch with.
// For GNOME's mutter (43 and 48) with the X11 choice; it can go with
// platform_choice.h, or once mutter ends a token's launch for the X11 window
// that carries it.

// The launch's token: XDG_ACTIVATION_TOKEN, or DESKTOP_STARTUP_ID, which GLib
// sets to the same token (alone before GLib 2.76). Read it before the
// application object exists: Qt's X11 platform takes DESKTOP_STARTUP_ID away.
QByteArray LaunchToken();

// On Qt's X11 platform under a Wayland compositor (WAYLAND_DISPLAY set), hands
// TOKEN to the compositor; call once the window shows. Does nothing elsewhere,
// with no token, or where the compositor has no gtk_shell1.
void EndLaunchOnWayland(const QByteArray &token);

// Hands TOKEN to the Wayland compositor listening at SOCKET_PATH through
// gtk_shell1.set_startup_id, and waits until the compositor has read it.
// False where it cannot: no compositor, no gtk_shell1, a protocol error or no
// answer within a second.
bool HandTokenToCompositor(const QString &socketPath, const QByteArray &token);
