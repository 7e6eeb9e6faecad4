#pragma once

#include <QString>

// The width a window needs so that a title bar shows its whole caption beside
// the frame's buttons. The title bar's font is the window manager's, unknown to
// the program; the application's font in bold stands for it.
int TitleBarWidth(const QString &caption);
