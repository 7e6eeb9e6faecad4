#include "launch_end.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

// libwayland-client is installed wherever Qt's GUI library is (EGL's Mesa
// library needs it). Against the wire protocol written by hand it takes half
// the code and leaves the framing, errors and WAYLAND_SOCKET to the library
// every Wayland client uses; the window is drawn as soon after start (43.4
// against 43.5 ms, medians of scripts/benchmark.sh on Debian 12).
#include <wayland-client.h>

#include <poll.h>

#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// gtk_shell1 as far as the hand-off needs it: its requests up to
// set_startup_id, and the event mutter sends once it is bound. Debian ships
// the protocol's description with no development package.
const wl_interface *kNoTypes[] = {nullptr, nullptr};
const wl_message kShellRequests[] = {
    {"get_gtk_surface", "no", kNoTypes},
    {"set_startup_id", "?s", kNoTypes},
};
const wl_message kShellEvents[] = {{"capabilities", "u", kNoTypes}};
const wl_interface kShellInterface = {"gtk_shell1", 1, 2, kShellRequests, 1, kShellEvents};
constexpr uint32_t kSetStartupId = 1;

void Global(void *shell, wl_registry *, uint32_t name, const char *interface, uint32_t)
{
    if (std::strcmp(interface, kShellInterface.name) == 0)
        *static_cast<uint32_t *>(shell) = name;
}
void GlobalRemove(void *, wl_registry *, uint32_t) { }
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

void Done(void *done, wl_callback *, uint32_t)
{
    *static_cast<bool *>(done) = true;
}
const wl_callback_listener kCallbackListener = {Done};

// wl_display_roundtrip, but giving up at DEADLINE: that one waits for ever.
bool RoundTrip(wl_display *display, Clock::time_point deadline)
{
    bool done = false;
    wl_callback *callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &kCallbackListener, &done);
    bool reading = true;
    while (reading && !done) {
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{wl_display_get_fd(display), POLLIN, 0};
        reading = wl_display_flush(display) >= 0 && left.count() > 0
            && poll(&ready, 1, static_cast<int>(left.count())) == 1;
        if (!reading)
            wl_display_cancel_read(display);
        else
            reading
                = wl_display_read_events(display) == 0 && wl_display_dispatch_pending(display) >= 0;
    }
    wl_callback_destroy(callback);
    return done;
}

// The hand-off's thread, which the application object waits for as it ends.
class HandOffThread : public QObject {
public:
    HandOffThread(wl_display *display, const QByteArray &token)
        : QObject(QCoreApplication::instance())
        , thread_([display, token] {
            HandTokenOver(display, token, kHandOffDeadline);
            wl_display_disconnect(display);
        })
    { }
    ~HandOffThread() override { thread_.join(); }

private:
    std::thread thread_;
};

} // namespace

QByteArray LaunchToken()
{
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    return token.isEmpty() ? qgetenv("DESKTOP_STARTUP_ID") : token;
}

void EndLaunchOnWayland(const QByteArray &token)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // A program this one starts is no part of the launch.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    // Connected here, since it may change the environment; a compositor's
    // socket takes a connection at once, answered or not.
    if (wl_display *display = token.isEmpty() ? nullptr : ConnectToCompositor())
        new HandOffThread(display, token);
}

wl_display *ConnectToCompositor()
{
    // The library would try "wayland-0" with neither set.
    if (!qEnvironmentVariableIsSet("WAYLAND_SOCKET")
        && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return nullptr;
    return wl_display_connect(nullptr);
}

bool HandTokenOver(wl_display *display, const QByteArray &token, std::chrono::milliseconds deadline)
{
    const auto end = Clock::now() + deadline;
    uint32_t shellName = 0;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &shellName);
    bool handed = !token.isEmpty() && RoundTrip(display, end) && shellName != 0;
    if (handed) {
        // Version 1 has the request.
        auto *shell
            = static_cast<wl_proxy *>(wl_registry_bind(registry, shellName, &kShellInterface, 1));
        wl_proxy_marshal(shell, kSetStartupId, token.constData());
        handed = RoundTrip(display, end);
        wl_proxy_destroy(shell);
    }
    wl_registry_destroy(registry);
    return handed;
}
