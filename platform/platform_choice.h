#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>

// On a GNOME session under Wayland, Qt draws the window's title bar itself, and
// mutter maximises a window through it whatever size the window fixes; through
// Xwayland, mutter frames the window itself and keeps it fixed, centres its
// message boxes on it and ends the launch's busy cursor when it shows. There the
// calculator asks Qt for X11 first, and for Wayland where no X server answers.
// The user's own QT_QPA_PLATFORM, or a -platform on the command line, wins.
// For GNOME on Wayland with Qt 6.4 and 6.8; it can go once Qt's own title bar
// keeps a fixed window fixed under mutter and ends the launch itself.

// The platform list to ask Qt for, given the environment's variables and the
// command line (the program's name first); empty where Qt's own choice stands.
QByteArray PlatformFor(
    const QHash<QByteArray, QByteArray> &environment, const QByteArrayList &arguments);

// Sets QT_QPA_PLATFORM to PlatformFor's answer, if any. Call before the
// application object exists.
void ChoosePlatform(int argc, char **argv);
