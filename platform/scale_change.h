#pragma once

class QWidget;

// A change of the screen's scale while the calculator runs (GNOME 48's
// Settings, with mutter's Xwayland native scaling): Qt's X11 platform takes the
// new scale and draws the window at it, but leaves the window's size and its
// fixed-size hints in the X server's pixels of the old scale, so mutter keeps
// the window at its old size and shows a quarter of the face at twice the
// size, or the face small in a frame too big. Once the scale changes, and
// whenever the X server then tells of a size that is not the fixed size at the
// scale Qt has, the fixed size goes to the X server again at that scale (by a
// step a pixel smaller, which mutter needs; a manager that answers the step
// with another size, or not at all, has the window back at its size within
// a few hundred milliseconds).
// For Qt 6.8's X11 platform (Qt 6.4 takes no scale change while running); it
// can go once Qt resizes a window whose scale changes.

// Keeps WINDOW, a top-level widget of fixed size, at its size through a
// change of scale.
void KeepSizeThroughScaleChanges(QWidget *window);
