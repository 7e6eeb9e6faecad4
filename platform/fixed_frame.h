#pragma once

class QWidget;

// Qt's X11 platform says a window of fixed size is fixed in its size hints
// (least and largest size alike), but its Motif hints, which some window
// managers read instead, always grant resizing, and maximising too unless the
// window's flags leave the maximise button out. This says in the Motif hints
// too that WINDOW can be moved, minimised and closed, and neither resized nor
// maximised, each time it is shown. Does nothing off X11. For Qt 6's X11
// platform (6.4 to 6.8 at least); it can go once Qt leaves resizing out of the
// Motif hints of a window of fixed size.
void SayFixedInMotifHints(QWidget *window);
