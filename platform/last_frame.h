#pragma once

#include <QMenu>

// Qt 6.4.2's Wayland client (Debian 12's; fixed in Qt 6.4.3) answers a
// window's frames on a thread of its own, unlocked: a window hidden or deleted
// just as the compositor answers its last frame frees that frame twice, or is
// touched after it is gone, and the program aborts. What follows lets the
// compositor answer a window's last frame before the window hides, drawing no
// other meanwhile; elsewhere it does nothing. It can go once Qt 6.4.3 or later
// is the oldest Qt supported (Debian 12 ships 6.4.2).

// From now on every window of the application waits for its last frame when it
// closes, however it closes: a box answered any way, a menu or tooltip that Qt
// closes, a window closed from its title bar or by quitting. Call it once the
// application object exists; called again, it does nothing. A window hidden
// without being closed does not wait (a Qt window sends nothing before it
// hides, and once it has begun to hide Qt no longer tells when its frames are
// answered): such a window calls AwaitLastFrame() itself, as LastFrameMenu does.
void GuardLastFrames();

// Lets the compositor answer the shown window's last frame, once the guard is
// on; the caller hides the window before events are handled again.
void AwaitLastFrame(QWidget *window);

// A menu bar's menu: the bar hides an open menu without closing it when the
// next menu opens.
class LastFrameMenu : public QMenu {
public:
    using QMenu::QMenu;

    void setVisible(bool visible) override;
};
