#include "box_in_front.h"

#include <QAbstractNativeEventFilter>
#include <QDialog>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace {

// The result that ends a box's run so that it shows again.
constexpr int kShowAgain = -1;

bool OwnedBy(const QWindow *window, const QWindow *box)
{
    for (; window; window = window->transientParent())
        if (window == box)
            return true;
    return false;
}

// The window of this program that the X server gives the keyboard focus to,
// if any; nullptr elsewhere.
QWindow *X11FocusWindow()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return nullptr;
    xcb_connection_t *connection = x11->connection();
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &free);
    if (!reply)
        return nullptr;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window->handle() && window->winId() == reply->focus)
            return window;
    return nullptr;
}

// Whether a button of the pointer is down, as the X server has it.
bool X11ButtonDown()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t *connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr), &free);
    constexpr uint16_t kButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3
        | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
    return reply && (reply->mask & kButtons) != 0;
}

// The opcode of the X server's input extension, XInput 2, from whose events
// Qt's X11 platform takes the pointer's buttons; 0 where there is none.
uint8_t XInputOpcode()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return 0;
    xcb_connection_t *connection = x11->connection();
    constexpr char kName[] = "XInputExtension";
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&free)> reply(
        xcb_query_extension_reply(
            connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr),
        &free);
    return reply && reply->present ? reply->major_opcode : 0;
}

// Whether EVENT lets go of a button of the pointer: a core event, or XInput
// 2's, which Qt's X11 platform asks for in place of the core ones.
bool ButtonReleased(const xcb_generic_event_t *event, uint8_t xinput)
{
    constexpr uint16_t kXiButtonRelease = 5;
    const uint8_t kind = event->response_type & 0x7f;
    if (kind == XCB_BUTTON_RELEASE)
        return true;
    const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
    return kind == XCB_GE_GENERIC && xinput != 0 && generic->extension == xinput
        && generic->event_type == kXiButtonRelease;
}

// KWin (5.27, X11) gives the focus to a window that is clicked while its modal
// box is up, and keeps it there: Qt's X11 platform then hands the focus on to
// the box in its own books only, asks the window manager to activate the box,
// which KWin declines, and tells the program of no change at all. So a FocusIn
// from the X server says when to look which window has the focus: at once, or,
// where a click brought it, once the click is over, so that the click still
// finds its window blocked (other managers give the window the focus for a
// moment while they hand it on to the box).
class FocusInFilter : public QAbstractNativeEventFilter {
public:
    explicit FocusInFilter(std::function<void()> look)
        : look_(std::move(look))
    { }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_FOCUS_IN) {
            const auto *focus = static_cast<const xcb_focus_in_event_t *>(message);
            // A focus moved while the click's own grab holds the pointer
            // comes "while grabbed" (sway's Xwayland, now and then under
            // load); the focus of a grab itself is no move.
            const bool moved = focus->mode == XCB_NOTIFY_MODE_NORMAL
                || focus->mode == XCB_NOTIFY_MODE_WHILE_GRABBED;
            if (!moved || focus->detail == XCB_NOTIFY_DETAIL_INFERIOR
                || focus->detail == XCB_NOTIFY_DETAIL_POINTER)
                return false;
            afterClick_ = X11ButtonDown();
            if (!afterClick_)
                QTimer::singleShot(0, &scope_, look_);
        } else if (afterClick_ && ButtonReleased(event, xinput_)) {
            afterClick_ = false;
            QTimer::singleShot(0, &scope_, look_);
        }
        return false;
    }

private:
    std::function<void()> look_;
    const uint8_t xinput_ = XInputOpcode();
    bool afterClick_ = false;
    QObject scope_; // drops a look still due once the box has run
};

} // namespace

int ExecInFront(QDialog *box)
{
    bool showAgain = false;
    bool shownAgain = false; // and not yet focused since
    bool boxFocused = false; // since it was last shown
    // The window keeps the focus it had as the box opens until the window
    // manager gives the box the focus, and may be told of it late on a loaded
    // machine (sway's Xwayland): only a focus that left the box counts.
    const auto focused = [&](QWindow *focus) {
        QWindow *own = box->windowHandle();
        if (!box->isVisible() || !own)
            return;
        if (!focus)
            focus = X11FocusWindow();
        if (OwnedBy(focus, own)) {
            shownAgain = false;
            boxFocused = true;
            return;
        }
        if (!focus || shownAgain || !boxFocused)
            return;
        showAgain = true;
        box->done(kShowAgain);
    };
    const QMetaObject::Connection watch
        = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, box, focused);
    FocusInFilter focusIn([&] {
        if (QWindow *focus = X11FocusWindow())
            focused(focus);
    });
    qGuiApp->installNativeEventFilter(&focusIn);
    // Whoever watches the box (the window tests) can tell the same box shown
    // anew from a new one: each run has a number of its own.
    static int runs = 0;
    box->setProperty("boxRun", ++runs);
    int result = 0;
    do {
        showAgain = false;
        boxFocused = false;
        result = box->exec();
        shownAgain = shownAgain || showAgain;
    } while (showAgain);
    qGuiApp->removeNativeEventFilter(&focusIn);
    QObject::disconnect(watch);
    return result;
}
