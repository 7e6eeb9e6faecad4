// Starts one X program and measures, on the X server in $DISPLAY:
//   drawn_ms  from just before exec until its window is drawn: the last damage
//             on the screen before it stays quiet for the quiet period;
//   rss_kb    its peak resident memory (VmHWM), read just before it is ended;
//   click_ms  the median time from releasing an XTest click on a key until the
//             first damage that touches the display area.
// It prints one line "drawn_ms=... rss_kb=... click_ms=..." ("-" for a figure it
// could not take, with the reason on stderr) and exits 1 if any figure is missing.
//
// Usage: startup_probe [--quiet MS] [--clicks N] [--key X,Y] [--area X,Y,W,H]
//                      [--client-height H] [--snap] -- PROGRAM [ARGUMENTS...]
// --key and --area are in the program's window coordinates, or with --client-height
// in those of the client area of height H at the window's bottom, under its menu
// bar. With --snap each is
// replaced by the subwindow under it (its centre, its rectangle), for toolkits
// whose keys are windows of their own.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Touches(const XRectangle &r) const
    {
        return r.x < x + width && x < r.x + r.width && r.y < y + height && y < r.y + r.height;
    }
};

struct Options {
    double quietMs = 300;
    int clicks = 5;
    std::optional<Rect> key; // a point: width and height 0
    std::optional<Rect> area;
    bool snap = false;
    int clientHeight = 0; // if given, key and area are in the client area under the menu bar
    char **program = nullptr;
};

double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void Fail(const std::string &what)
{
    std::fprintf(stderr, "startup_probe: %s\n", what.c_str());
}

std::optional<Rect> ParseRect(const char *text, int fields)
{
    Rect r;
    const int read = std::sscanf(text, "%d,%d,%d,%d", &r.x, &r.y, &r.width, &r.height);
    if (read != fields)
        return std::nullopt;
    return r;
}

std::optional<Options> ParseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--") {
            if (i + 1 >= argc)
                return std::nullopt;
            options.program = argv + i + 1;
            return options;
        } else if (arg == "--quiet" && hasValue) {
            options.quietMs = std::atof(argv[++i]);
        } else if (arg == "--clicks" && hasValue) {
            options.clicks = std::atoi(argv[++i]);
        } else if (arg == "--key" && hasValue) {
            options.key = ParseRect(argv[++i], 2);
            if (!options.key)
                return std::nullopt;
        } else if (arg == "--area" && hasValue) {
            options.area = ParseRect(argv[++i], 4);
            if (!options.area)
                return std::nullopt;
        } else if (arg == "--client-height" && hasValue) {
            options.clientHeight = std::atoi(argv[++i]);
        } else if (arg == "--snap") {
            options.snap = true;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The X connection, the damage on the root window and what it has seen.
class DamageWatch {
public:
    bool Open()
    {
        display_ = XOpenDisplay(nullptr);
        if (!display_) {
            Fail("cannot open the X display");
            return false;
        }
        int error = 0;
        if (!XDamageQueryExtension(display_, &damageEvent_, &error)) {
            Fail("the X server has no DAMAGE extension");
            return false;
        }
        int major = 0, minor = 0;
        if (!XTestQueryExtension(display_, &error, &error, &major, &minor)) {
            Fail("the X server has no XTEST extension");
            return false;
        }
        root_ = DefaultRootWindow(display_);
        XSelectInput(display_, root_, SubstructureNotifyMask);
        XDamageCreate(display_, root_, XDamageReportRawRectangles);
        XSync(display_, False);
        return true;
    }

    ~DamageWatch()
    {
        if (display_)
            XCloseDisplay(display_);
    }

    Display *display() const { return display_; }
    Window root() const { return root_; }
    Window mapped() const { return mapped_; }
    double lastDamage() const { return lastDamage_; }

    // Handles the events that come before the deadline. Stops early, returning
    // true, at the first damage that touches `watch` (if given).
    bool Pump(double deadline, const Rect *watch = nullptr)
    {
        while (true) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify && event.xmap.event == root_ && !mapped_
                    && !event.xmap.override_redirect) {
                    mapped_ = event.xmap.window;
                } else if (event.type == damageEvent_ + XDamageNotify) {
                    lastDamage_ = NowMs();
                    XDamageNotifyEvent damage;
                    std::memcpy(&damage, &event, sizeof damage);
                    if (watch && watch->Touches(damage.area))
                        return true;
                }
            }
            const double left = deadline - NowMs();
            if (left <= 0)
                return false;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::min(left, 20.0)) + 1);
        }
    }

    // Waits until nothing has been drawn for `quietMs`, at most `limitMs`.
    bool WaitQuiet(double quietMs, double limitMs)
    {
        const double end = NowMs() + limitMs;
        const double start = NowMs();
        while (NowMs() < end) {
            const double since = std::max(lastDamage_, start);
            if (NowMs() - since >= quietMs)
                return true;
            Pump(std::min(end, since + quietMs));
        }
        return false;
    }

    // The rectangle of `window` in root coordinates.
    Rect RootRect(Window window) const
    {
        Window ignored = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(display_, window, &ignored, &x, &y, &width, &height, &border, &depth);
        XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &ignored);
        return {x, y, static_cast<int>(width), static_cast<int>(height)};
    }

    // The deepest window under the root point (x, y).
    Window WindowAt(int x, int y) const
    {
        Window at = root_;
        while (true) {
            Window child = 0;
            int childX = 0, childY = 0;
            XTranslateCoordinates(display_, root_, at, x, y, &childX, &childY, &child);
            if (!child)
                return at;
            at = child;
        }
    }

private:
    Display *display_ = nullptr;
    Window root_ = 0;
    int damageEvent_ = 0;
    Window mapped_ = 0;
    double lastDamage_ = 0;
};

long PeakRssKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

void End(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(50 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool Running(pid_t pid)
{
    return waitpid(pid, nullptr, WNOHANG) == 0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Clicks the key `clicks` times; the latency of each click that reached the display.
std::vector<double> ClickLatencies(DamageWatch &screen, const Options &options, Rect key, Rect area)
{
    Display *display = screen.display();
    std::vector<double> latencies;
    XTestFakeMotionEvent(display, -1, key.x, key.y, CurrentTime);
    XFlush(display);
    screen.WaitQuiet(100, 1000);
    for (int i = 0; i < options.clicks; ++i) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XFlush(display);
        screen.WaitQuiet(100, 1000);
        const double released = NowMs();
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        if (screen.Pump(released + 2000, &area))
            latencies.push_back(screen.lastDamage() - released);
        screen.WaitQuiet(100, 1000);
    }
    return latencies;
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<Options> parsed = ParseOptions(argc, argv);
    if (!parsed) {
        std::fprintf(stderr,
            "usage: %s [--quiet MS] [--clicks N] [--key X,Y] [--area X,Y,W,H] [--client-height H] "
            "[--snap] -- PROGRAM [ARGUMENTS...]\n",
            argv[0]);
        return 2;
    }
    const Options &options = *parsed;
    DamageWatch screen;
    if (!screen.Open())
        return 1;

    // The pointer stays off every window while the program starts.
    const int screenWidth = DisplayWidth(screen.display(), DefaultScreen(screen.display()));
    const int screenHeight = DisplayHeight(screen.display(), DefaultScreen(screen.display()));
    XTestFakeMotionEvent(screen.display(), -1, screenWidth - 1, screenHeight - 1, CurrentTime);
    XSync(screen.display(), False);
    screen.WaitQuiet(50, 1000);

    const double started = NowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        Fail(std::string("fork: ") + std::strerror(errno));
        return 1;
    }
    if (pid == 0) {
        if (FILE *quiet = std::freopen("/dev/null", "w", stdout))
            (void)quiet;
        if (FILE *quiet = std::freopen("/dev/null", "w", stderr))
            (void)quiet;
        execvp(options.program[0], options.program);
        _exit(127);
    }

    std::string drawn = "-", rss = "-", click = "-";
    bool ok = true;
    // Drawn: mapped, drawn at least once after that, then quiet.
    const double limit = started + 15000;
    while (NowMs() < limit && Running(pid)) {
        const bool seen = screen.mapped() && screen.lastDamage() > started;
        if (seen && NowMs() - screen.lastDamage() >= options.quietMs)
            break;
        screen.Pump(std::min(limit, seen ? screen.lastDamage() + options.quietMs : NowMs() + 50));
    }
    const bool running = Running(pid);
    if (!running) {
        Fail("the program ended before its window was drawn");
        ok = false;
    } else if (!screen.mapped() || screen.lastDamage() <= started
        || NowMs() - screen.lastDamage() < options.quietMs) {
        Fail("no window drawn and quiet within 15 s");
        ok = false;
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", screen.lastDamage() - started);
        drawn = text;
    }

    if (running && ok && options.key && options.area) {
        const Rect window = screen.RootRect(screen.mapped());
        const int top
            = window.y + (options.clientHeight ? window.height - options.clientHeight : 0);
        Rect key{window.x + options.key->x, top + options.key->y, 0, 0};
        Rect area{window.x + options.area->x, top + options.area->y, options.area->width,
            options.area->height};
        if (options.snap) {
            const Rect keyWindow = screen.RootRect(screen.WindowAt(key.x, key.y));
            key = {keyWindow.x + keyWindow.width / 2, keyWindow.y + keyWindow.height / 2, 0, 0};
            if (keyWindow.width >= window.width)
                key.x = -1;
            area = screen.RootRect(screen.WindowAt(area.x, area.y));
        }
        if (key.x < 0 || area.width >= window.width) {
            Fail("no key or display subwindow where they were looked for");
            ok = false;
        }
        std::fprintf(stderr, "startup_probe: key at %d,%d, display area %dx%d+%d+%d\n", key.x,
            key.y, area.width, area.height, area.x, area.y);
        const std::vector<double> latencies
            = ok ? ClickLatencies(screen, options, key, area) : std::vector<double>();
        if (!ok) {
        } else if (latencies.empty()) {
            Fail("no click reached the display area");
            ok = false;
        } else {
            if (static_cast<int>(latencies.size()) < options.clicks)
                Fail("only " + std::to_string(latencies.size()) + " of "
                    + std::to_string(options.clicks) + " clicks reached the display area");
            char text[32];
            std::snprintf(text, sizeof text, "%.3f", Median(latencies));
            click = text;
        }
    }

    if (Running(pid)) {
        const long peak = PeakRssKb(pid);
        if (peak > 0)
            rss = std::to_string(peak);
        else
            Fail("cannot read VmHWM");
        End(pid);
    }
    std::printf("drawn_ms=%s rss_kb=%s click_ms=%s\n", drawn.c_str(), rss.c_str(), click.c_str());
    return ok && rss != "-" ? 0 : 1;
}
