/*
 * Starts a thread on Wayland that ends the process with the given status unless the destructor
 * signals it within five seconds.
 */
#include "wayland_exit.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A window test's teardown took under 0.1 s under the sanitizers with every
// core busy; the hang never ends.
constexpr std::chrono::seconds kDeadline(5);

} // namespace

int TeardownWatchdog::Watch(int status)
{
    // Assigning to a joinable std::thread would call std::terminate, so a second call keeps the
    // first watch and its status.
    if (thread_.joinable() || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return status;
    // Copied now, since the application object may be half destroyed when the thread prints.
    std::string name = QCoreApplication::applicationName().toStdString();
    thread_ = std::thread([this, status, name = std::move(name)] {
        std::unique_lock lock(mutex_);
        if (ended_.wait_for(lock, kDeadline, [this] { return over_; }))
            return;
        std::fprintf(stderr,
            "%s: Qt's Wayland teardown has not ended within %lld s (platform/wayland_exit.h); "
            "ending without it, with status %d\n",
            name.c_str(), static_cast<long long>(kDeadline.count()), status);
        std::fflush(nullptr);
        // Runs no destructors or atexit handlers, and need not flush stdio, hence the fflush
        // before it.
        std::_Exit(status);
    });
    return status;
}

TeardownWatchdog::~TeardownWatchdog()
{
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        over_ = true;
    }
    ended_.notify_one();
    thread_.join();
}
