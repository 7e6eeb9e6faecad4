#pragma once

#include <QString>

// The width a window needs so that a title bar shows its whole caption beside
// the frame's buttons. The title bar's font is the window manager's, unknown to
// the program; the application's font in bold stands for it. For every window
// manager that shrinks a title bar's caption to the client's width (openbox,
// xfwm4, Qt's own Wayland title bar); it stays while such desktops are supported.
int TitleBarWidth(const QString &caption);
