#pragma once

// Qt 6.4.2's Wayland client (Debian 12's; fixed in Qt 6.4.3) answers a
// window's frames on a thread of its own, unlocked: a window hidden or deleted
// just as the compositor answers its last frame frees that frame twice, or is
// touched after it is gone, and the program aborts. This lets the compositor
// answer a window's last frame before the window hides, drawing no other
// meanwhile. Elsewhere it does nothing. It can go once Qt 6.4.3 or later is
// the oldest Qt supported (Debian 12 ships 6.4.2).

// From now on every window of the application waits for its last frame when it
// closes, however it closes: a box answered any way, a menu or tooltip that Qt
// closes itself, a window closed from its title bar. A window hidden with
// hide(), or deleted while shown, is not closed and does not wait: close it
// first. Call it once the application object exists; again, it does nothing.
void GuardLastFrames();
