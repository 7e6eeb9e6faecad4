#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

// Qt's Wayland client (seen on Qt 6.4.2, Debian 12's; the code is the same
// through Qt 6.8) can hang for ever as the application object is deleted. Its
// event thread, told to quit just as the main thread has prepared a read of the
// display for it, leaves without cancelling that read; the frame thread's next
// read then waits for it, and ~QWaylandDisplay waits for the frame thread. A
// loaded machine hits it now and then. So the program tears Qt down as on any
// platform, its leaks reported, but on Wayland a watchdog ends it with its
// status should the teardown not end within a few seconds. It can go once Qt's
// event thread cancels that read.
//
// Declare it before the application object, so that it outlives the teardown,
// and hand it what the event loop returned:
//
//     TeardownWatchdog teardown;
//     QApplication application(argc, argv);
//     ...
//     return teardown.Watch(QApplication::exec());
class TeardownWatchdog {
public:
    TeardownWatchdog() = default;
    TeardownWatchdog(const TeardownWatchdog &) = delete;
    TeardownWatchdog &operator=(const TeardownWatchdog &) = delete;
    // The teardown has ended: stops the watch.
    ~TeardownWatchdog();

    // On Wayland starts the watch, which ends the program with STATUS, and
    // says so on stderr, should the teardown outlast its deadline. Returns
    // STATUS.
    int Watch(int status);

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool over_ = false;
    std::thread thread_;
};
