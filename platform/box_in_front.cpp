#include "box_in_front.h"

#include <QDialog>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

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

} // namespace

int ExecInFront(QDialog *box)
{
    bool showAgain = false;
    bool shownAgain = false; // and not yet focused since
    const QMetaObject::Connection watch
        = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, box, [&](QWindow *focus) {
              QWindow *own = box->windowHandle();
              if (!box->isVisible() || !own)
                  return;
              if (!focus)
                  focus = X11FocusWindow();
              if (OwnedBy(focus, own)) {
                  shownAgain = false;
                  return;
              }
              if (!focus || shownAgain)
                  return;
              showAgain = true;
              box->done(kShowAgain);
          });
    int result = 0;
    do {
        showAgain = false;
        result = box->exec();
        shownAgain = shownAgain || showAgain;
    } while (showAgain);
    QObject::disconnect(watch);
    return result;
}
