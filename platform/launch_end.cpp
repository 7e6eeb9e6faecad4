#include "launch_end.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtGlobal>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Speaks the few messages of the Wayland wire protocol it needs itself: a
// whole client library for one request would be a dependency of its own.
// Each message is the object's id, then its size (high 16 bits) and opcode,
// then its arguments in 32-bit words; a string is its length with the NUL,
// then its bytes padded to a word.
constexpr uint32_t kDisplay = 1;
constexpr uint32_t kRegistry = 2;
constexpr uint32_t kFirstSync = 3;
constexpr uint32_t kShell = 4;
constexpr uint32_t kLastSync = 5;
constexpr uint16_t kDisplaySync = 0;
constexpr uint16_t kDisplayGetRegistry = 1;
constexpr uint16_t kRegistryBind = 0;
constexpr uint16_t kShellSetStartupId = 1;
constexpr uint16_t kDisplayError = 0;
constexpr uint16_t kRegistryGlobal = 0;
constexpr uint16_t kCallbackDone = 0;

using Clock = std::chrono::steady_clock;

class Message {
public:
    Message(uint32_t object, uint16_t opcode)
        : words_{object, opcode}
    { }
    Message &Word(uint32_t word)
    {
        words_.push_back(word);
        return *this;
    }
    Message &String(const QByteArray &text)
    {
        const auto length = static_cast<uint32_t>(text.size() + 1);
        words_.push_back(length);
        std::vector<uint32_t> padded((length + 3) / 4, 0);
        std::memcpy(padded.data(), text.constData(), text.size());
        words_.insert(words_.end(), padded.begin(), padded.end());
        return *this;
    }
    bool SendTo(int socket)
    {
        const size_t bytes = words_.size() * 4;
        words_[1] |= static_cast<uint32_t>(bytes) << 16;
        // A message this small fits the socket's buffer whole, or the
        // compositor reads nothing: it is no answer either way.
        return send(socket, words_.data(), bytes, MSG_NOSIGNAL | MSG_DONTWAIT)
            == static_cast<ssize_t>(bytes);
    }

private:
    std::vector<uint32_t> words_;
};

struct Event {
    uint32_t object = 0;
    uint16_t opcode = 0;
    std::vector<uint32_t> words; // the arguments
};

// Reads exactly SIZE bytes, or fails once DEADLINE has passed.
bool ReadBytes(int socket, void *into, size_t size, Clock::time_point deadline)
{
    auto *bytes = static_cast<char *>(into);
    while (size > 0) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{socket, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1)
            return false;
        const ssize_t got = recv(socket, bytes, size, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return false;
        if (got > 0) {
            bytes += got;
            size -= static_cast<size_t>(got);
        }
    }
    return true;
}

bool ReadEvent(int socket, Event &event, Clock::time_point deadline)
{
    uint32_t header[2];
    if (!ReadBytes(socket, header, sizeof header, deadline))
        return false;
    const uint32_t size = header[1] >> 16;
    if (size < sizeof header || size % 4 != 0)
        return false;
    event.object = header[0];
    event.opcode = static_cast<uint16_t>(header[1] & 0xffff);
    event.words.assign((size - sizeof header) / 4, 0);
    return ReadBytes(socket, event.words.data(), size - sizeof header, deadline);
}

// The string argument that starts at word FIRST, or a null array.
QByteArray StringAt(const std::vector<uint32_t> &words, size_t first)
{
    if (first >= words.size() || words[first] == 0)
        return {};
    const size_t length = words[first] - 1;
    if ((length + 4) / 4 > words.size() - first - 1)
        return {};
    return QByteArray(
        reinterpret_cast<const char *>(&words[first + 1]), static_cast<qsizetype>(length));
}

// Reads events until the callback CALLBACK is done; keeps the name of the
// gtk_shell1 global, if one is announced. False on a protocol error or no
// answer by DEADLINE.
bool AwaitDone(int socket, uint32_t callback, uint32_t *shellName, Clock::time_point deadline)
{
    Event event;
    while (ReadEvent(socket, event, deadline)) {
        if (event.object == callback && event.opcode == kCallbackDone)
            return true;
        if (event.object == kDisplay && event.opcode == kDisplayError)
            return false;
        if (shellName && event.object == kRegistry && event.opcode == kRegistryGlobal
            && !event.words.empty() && StringAt(event.words, 1) == "gtk_shell1")
            *shellName = event.words[0];
    }
    return false;
}

bool HandOver(int socket, const QByteArray &token, Clock::time_point deadline)
{
    if (!Message(kDisplay, kDisplayGetRegistry).Word(kRegistry).SendTo(socket)
        || !Message(kDisplay, kDisplaySync).Word(kFirstSync).SendTo(socket))
        return false;
    uint32_t shellName = 0;
    if (!AwaitDone(socket, kFirstSync, &shellName, deadline) || shellName == 0)
        return false;
    // Version 1 of gtk_shell1 has the request; bind's interface is named
    // along with the new object's version and id.
    return Message(kRegistry, kRegistryBind)
               .Word(shellName)
               .String("gtk_shell1")
               .Word(1)
               .Word(kShell)
               .SendTo(socket)
        && Message(kShell, kShellSetStartupId).String(token).SendTo(socket)
        && Message(kDisplay, kDisplaySync).Word(kLastSync).SendTo(socket)
        && AwaitDone(socket, kLastSync, nullptr, deadline);
}

// The socket at WAYLAND_DISPLAY, connected without waiting: a compositor
// too busy to take the connection at once is no answer.
int ConnectToDisplay(const QString &display)
{
    // A relative name is one in the runtime folder, as the Wayland library has it.
    const QByteArray path = QFile::encodeName(QDir::isAbsolutePath(display)
            ? display
            : qEnvironmentVariable("XDG_RUNTIME_DIR") + '/' + display);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return -1;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket >= 0
        && ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

// The hand-off's thread, which the application object waits for as it ends.
class HandOffThread : public QObject {
public:
    HandOffThread(int socket, const QByteArray &token)
        : QObject(QCoreApplication::instance())
        , thread_([socket, token] {
            HandTokenOver(socket, token, kHandOffDeadline);
            close(socket);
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
    const int socket = token.isEmpty() ? -1 : ConnectToCompositor();
    if (socket >= 0)
        new HandOffThread(socket, token);
}

int ConnectToCompositor()
{
    if (!qEnvironmentVariableIsSet("WAYLAND_SOCKET")) {
        const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
        return display.isEmpty() ? -1 : ConnectToDisplay(display);
    }
    // As libwayland takes it: a decimal number, unset once taken; a number
    // that is no open fd, or no number, is no connection.
    const QByteArray number = qgetenv("WAYLAND_SOCKET");
    int socket = -1;
    const auto [end, error] = std::from_chars(number.begin(), number.end(), socket);
    if (error != std::errc() || end != number.end() || number.isEmpty() || socket < 0)
        return -1;
    const int flags = fcntl(socket, F_GETFD);
    if (flags < 0)
        return -1;
    fcntl(socket, F_SETFD, flags | FD_CLOEXEC);
    qunsetenv("WAYLAND_SOCKET");
    return socket;
}

bool HandTokenOver(int socket, const QByteArray &token, std::chrono::milliseconds deadline)
{
    return !token.isEmpty() && HandOver(socket, token, Clock::now() + deadline);
}
