#pragma once

// On a GTK desktop Qt's platform theme starts GTK, which probes the display's
// OpenGL visuals (loading the GL driver) unless an earlier GTK program has left
// them cached on the display. Nothing of the calculator is drawn by GTK, so this
// turns GTK's OpenGL off (GDK_GL=disable) unless the user has set GDK_GL. Call
// before the application object exists. For Qt's GTK platform theme on GNOME and
// other GTK desktops; it can go once that theme no longer starts GTK's drawing.
void TurnOffGtkGl();
