// Loaded with LD_PRELOAD into the frame race probe: holds up every Wayland
// object that a thread other than the main one destroys by a millisecond
// before destroying it. The only such objects are the frames that Qt's frame
// thread answers, so their answer takes long enough for the race of Qt 6.4.2
// (platform/last_frame.h) to show in a few seconds, as it does now and then on a
// busy desktop where the frame thread is held up there by the scheduler.

#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <thread>

struct wl_proxy;

extern "C" void wl_proxy_destroy(wl_proxy *proxy)
{
    using Destroy = void (*)(wl_proxy *);
    // Qt loads the Wayland library with its platform plugin, out of the reach
    // of RTLD_NEXT; by the first call it is loaded.
    static const auto destroy = reinterpret_cast<Destroy>(
        dlsym(dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD), "wl_proxy_destroy"));
    if (syscall(SYS_gettid) != getpid())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    destroy(proxy);
}
