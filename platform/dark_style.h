#pragma once

#include <QtGlobal>

// Qt 6.8 reads the desktop's dark switch (QStyleHints::colorScheme: GNOME's
// through the desktop portal), but its GNOME and generic themes keep their
// light palette: under GNOME's "Dark" style only the frame round the window
// turned dark, over a light menu bar. Where the scheme is dark and the theme's
// palette is light, the application takes a dark palette of its own, and the
// theme's again when the switch goes back; a theme that gives a dark palette
// itself (KDE's) keeps it. The face follows as under any dark theme: fixed
// light faces keep black text, the dark keys take the light one.
// For Qt 6.8 on GNOME (Qt 6.4 reports no scheme: it does nothing there); it
// can go once Qt's own themes darken their palette with the scheme.

// Gives the application the palette for the scheme Qt reports, now and on
// every change. Call once the application object exists; calls after the
// first do nothing more.
void FollowDarkSwitch();

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <Qt>

// Gives the application the palette for SCHEME: a dark one where SCHEME is
// dark and the theme's palette is light, the theme's own otherwise.
void ApplyColorScheme(Qt::ColorScheme scheme);
#endif
