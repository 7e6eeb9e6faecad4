#pragma once

class QWidget;

// Qt 6.4.2's Wayland client (Debian 12's; fixed in Qt 6.4.3) answers a
// window's frames on a thread of its own, unlocked: a window hidden or deleted
// just as the compositor answers its last frame frees that frame twice, or is
// touched after it is gone, and the program aborts. Before a top-level window
// is hidden, this lets the compositor answer its last frame, drawing no other
// meanwhile; the caller hides the window before events are handled again.
// Elsewhere it does nothing. It can go once Qt 6.4.3 or later is the oldest Qt
// supported (Debian 12 ships 6.4.2).
void AwaitLastFrame(QWidget *window);
