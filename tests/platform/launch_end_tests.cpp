// The launch's token handed back to a stand-in compositor on the other end of
// a socket pair, and the program's own connection to the compositor.

#include "launch_end.h"

#include <gtest/gtest.h>
#include <wayland-client.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the stand-in compositor does once the client has asked for the globals.
enum class Answer {
    WithShell,    // announces gtk_shell1 and answers every sync
    WithoutShell, // announces no gtk_shell1
    Error,        // sends wl_display.error, then answers on as if it had not
    HangsUp,      // closes the connection
    Never,        // reads on and never answers
};

// One event, built as the client builds its requests.
class Event {
public:
    Event(uint32_t object, uint32_t opcode)
        : words_{object, opcode}
    { }
    Event &Word(uint32_t word)
    {
        words_.push_back(word);
        return *this;
    }
    Event &String(const std::string &text)
    {
        const auto length = static_cast<uint32_t>(text.size() + 1);
        words_.push_back(length);
        std::vector<uint32_t> padded((length + 3) / 4, 0);
        std::memcpy(padded.data(), text.data(), text.size());
        words_.insert(words_.end(), padded.begin(), padded.end());
        return *this;
    }
    // The client may have gone (after an error, say): what it no longer
    // reads is lost.
    void SendTo(int socket)
    {
        words_[1] |= static_cast<uint32_t>(words_.size() * 4) << 16;
        send(socket, words_.data(), words_.size() * 4, MSG_NOSIGNAL);
    }

private:
    std::vector<uint32_t> words_;
};

// A compositor that speaks just enough of the wire protocol to answer the
// hand-off: it reads the client's requests until the client hangs up, and
// keeps the token it is handed.
class StandInCompositor {
public:
    StandInCompositor(int socket, Answer answer)
        : socket_(socket)
        , answer_(answer)
        , thread_([this] { Serve(); })
    { }
    ~StandInCompositor()
    {
        if (thread_.joinable())
            thread_.join();
        close(socket_);
    }
    // Once the client's end is closed.
    std::string Token()
    {
        thread_.join();
        return token_;
    }

private:
    void Serve()
    {
        std::vector<uint32_t> request;
        while (Read(request)) {
            const uint32_t object = request[0];
            const uint32_t opcode = request[1] & 0xffff;
            if (object == 1 && opcode == 1) { // wl_display.get_registry
                registry_ = request[2];
            } else if (object == 1 && opcode == 0) { // wl_display.sync
                Reply(request[2]);
            } else if (object == registry_ && opcode == 0) { // wl_registry.bind
                shell_ = request.back();
            } else if (shell_ != 0 && object == shell_ && opcode == 1) { // set_startup_id
                token_.assign(reinterpret_cast<const char *>(&request[3]), request[2] - 1);
            }
        }
    }

    void Reply(uint32_t callback)
    {
        switch (answer_) {
        case Answer::WithShell:
            Event(registry_, 0).Word(7).String("gtk_shell1").Word(5).SendTo(socket_);
            break;
        case Answer::WithoutShell:
            Event(registry_, 0).Word(3).String("wl_compositor").Word(4).SendTo(socket_);
            break;
        case Answer::Error: // on the display, code 1: invalid method
            Event(1, 0).Word(1).Word(1).String("invalid method").SendTo(socket_);
            Event(registry_, 0).Word(7).String("gtk_shell1").Word(5).SendTo(socket_);
            break;
        case Answer::HangsUp:
            shutdown(socket_, SHUT_RDWR);
            return;
        case Answer::Never:
            return;
        }
        Event(callback, 0).Word(0).SendTo(socket_); // wl_callback.done
    }

    bool Read(std::vector<uint32_t> &request)
    {
        request.assign(2, 0);
        if (!ReadAll(request.data(), 8) || (request[1] >> 16) < 8)
            return false;
        request.resize((request[1] >> 16) / 4);
        return ReadAll(request.data() + 2, request.size() * 4 - 8);
    }

    bool ReadAll(void *into, size_t size)
    {
        return size == 0 || recv(socket_, into, size, MSG_WAITALL) == static_cast<ssize_t>(size);
    }

    int socket_;
    Answer answer_;
    uint32_t registry_ = 0;
    uint32_t shell_ = 0;
    std::string token_;
    std::thread thread_;
};

TEST(LaunchEnd, HandsTheTokenOnlyWhereTheCompositorTakesItInTime)
{
    const struct {
        const char *what;
        Answer answer;
        bool handed;
        std::string seen;
    } cases[] = {
        {"a token handed", Answer::WithShell, true, "ostra-launch-42_TIME1234"},
        {"no gtk_shell1", Answer::WithoutShell, false, ""},
        {"a protocol error", Answer::Error, false, ""},
        {"the connection closed", Answer::HangsUp, false, ""},
        {"no answer", Answer::Never, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int sockets[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
        StandInCompositor compositor(sockets[1], c.answer);
        wl_display *display = wl_display_connect_to_fd(sockets[0]);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(HandTokenOver(display, "ostra-launch-42_TIME1234", kHandOffDeadline), c.handed);
        wl_display_disconnect(display);
        EXPECT_EQ(compositor.Token(), c.seen);
    }
}

// The socket handed in WAYLAND_SOCKET is the connection, whatever
// WAYLAND_DISPLAY says, and is taken away; with neither there is none.
TEST(LaunchEnd, TakesTheSocketHandedInTheEnvironment)
{
    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    setenv("WAYLAND_DISPLAY", "/nonexistent/wayland-0", 1);
    setenv("WAYLAND_SOCKET", std::to_string(sockets[0]).c_str(), 1);
    wl_display *display = ConnectToCompositor();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(wl_display_get_fd(display), sockets[0]);
    EXPECT_EQ(getenv("WAYLAND_SOCKET"), nullptr);
    wl_display_disconnect(display);
    close(sockets[1]);

    EXPECT_EQ(ConnectToCompositor(), nullptr); // WAYLAND_DISPLAY names no socket
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(ConnectToCompositor(), nullptr);
}

} // namespace
