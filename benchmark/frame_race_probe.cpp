// Shows Qt 6.4.2's Wayland frame-callback race (platform/last_frame.h) on demand:
// opens WINDOWS small windows one after another, each drawing frame after
// frame, and deletes each one a few milliseconds after it first shows, while
// the compositor may be answering its last frame. With --guard each window
// first waits for that answer through AwaitLastFrame(), as the calculator's
// windows and message boxes do. A copy that the race hits aborts or dies of a
// signal; one that lives prints "windows=N guard=0|1" and exits 0.
// scripts/frame_race.sh runs it, also with the frame thread held up
// (frame_thread_delay.cpp) so that the race shows at once.
//
// Usage: frame_race_probe [--guard] [WINDOWS]   (default 50), on Wayland

#include "last_frame.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>

namespace {

// Asks for its next frame as soon as it has drawn one, so that a frame is
// nearly always waiting for the compositor's answer.
class BusyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor::fromHsv(frames_++ * 7 % 360, 160, 220));
        update();
    }

private:
    int frames_ = 0;
};

// Handles events for the given milliseconds, or until the condition holds.
template <typename Condition> void Run(int milliseconds, Condition done)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    bool guard = false;
    int windows = 50;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--guard") == 0)
            guard = true;
        else
            windows = std::atoi(argv[i]);
    }
    if (!QGuiApplication::platformName().startsWith("wayland"))
        std::fprintf(stderr, "frame_race_probe: on %s, not Wayland: there is no race to show\n",
            qPrintable(QGuiApplication::platformName()));

    for (int i = 0; i < windows; ++i) {
        auto *window = new BusyWindow;
        window->resize(160, 100);
        window->show();
        Run(2000, [&] { return window->windowHandle()->isExposed(); });
        Run(int(QRandomGenerator::global()->bounded(1, 12)), [] { return false; });
        if (guard)
            AwaitLastFrame(window);
        delete window;
    }
    std::printf("windows=%d guard=%d\n", windows, guard ? 1 : 0);
    return 0;
}
