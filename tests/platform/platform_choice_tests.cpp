// Which platform the calculator asks Qt for, from the session's environment and
// the command line.

#include "platform_choice.h"

#include <gtest/gtest.h>

namespace {

// Feeds PlatformFor a table of sessions and compares each answer with the platform string the row
// expects. Nearly every row starts from one GNOME on Wayland session and changes one variable or
// the arguments, so a wrong answer points at the condition that decided it. Environment and
// arguments are passed in as values; the test process's own environment is neither read nor set.
struct Case {
    const char *what;
    QHash<QByteArray, QByteArray> environment;
    QByteArrayList arguments;
    QByteArray platform; // empty: Qt's own choice
};

// XDG_SESSION_DESKTOP is left out, so only XDG_CURRENT_DESKTOP says GNOME here.
const QHash<QByteArray, QByteArray> kGnomeWayland = {{"XDG_SESSION_TYPE", "wayland"},
    {"XDG_CURRENT_DESKTOP", "GNOME"}, {"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}};

// Changes a copy, so rows can't affect each other. An empty value leaves the variable in the hash,
// set but empty, rather than removing it.
QHash<QByteArray, QByteArray> GnomeWaylandWith(const QByteArray &name, const QByteArray &value)
{
    QHash<QByteArray, QByteArray> environment = kGnomeWayland;
    environment[name] = value;
    return environment;
}

TEST(PlatformChoice, X11FirstOnlyOnGnomeUnderWaylandWithNothingNamed)
{
    const QByteArrayList program = {"ostra-calculator"};
    const Case cases[] = {
        {"GNOME on Wayland", kGnomeWayland, program, "xcb;wayland"},
        {"a distribution's GNOME", GnomeWaylandWith("XDG_CURRENT_DESKTOP", "ubuntu:GNOME"), program,
            "xcb;wayland"},
        {"GNOME Classic", GnomeWaylandWith("XDG_CURRENT_DESKTOP", "GNOME-Classic:GNOME"), program,
            "xcb;wayland"},
        {"only the session desktop says GNOME",
            [] {
                // The usual variable is emptied first; otherwise it would still say GNOME and the
                // row would prove nothing about the second one.
                auto environment = GnomeWaylandWith("XDG_CURRENT_DESKTOP", "");
                environment["XDG_SESSION_DESKTOP"] = "gnome";
                return environment;
            }(),
            program, "xcb;wayland"},
        {"the user's platform", GnomeWaylandWith("QT_QPA_PLATFORM", "wayland"), program, ""},
        {"the user's platform list", GnomeWaylandWith("QT_QPA_PLATFORM", "wayland;xcb"), program,
            ""},
        {"an empty QT_QPA_PLATFORM names none", GnomeWaylandWith("QT_QPA_PLATFORM", ""), program,
            "xcb;wayland"},
        {"-platform on the command line", kGnomeWayland,
            {"ostra-calculator", "-platform", "wayland"}, ""},
        {"--platform on the command line", kGnomeWayland,
            {"ostra-calculator", "--platform", "wayland"}, ""},
        {"-platform without a name", kGnomeWayland, {"ostra-calculator", "-platform"},
            "xcb;wayland"},
        {"-platform after --", kGnomeWayland, {"ostra-calculator", "--", "-platform", "wayland"},
            "xcb;wayland"},
        {"no X server to try", GnomeWaylandWith("DISPLAY", ""), program, ""},
        {"GNOME on X11", GnomeWaylandWith("XDG_SESSION_TYPE", "x11"), program, ""},
        {"KDE on Wayland", GnomeWaylandWith("XDG_CURRENT_DESKTOP", "KDE"), program, ""},
        {"a desktop whose name only contains GNOME",
            GnomeWaylandWith("XDG_CURRENT_DESKTOP", "NotGNOME"), program, ""},
        {"no session at all", {}, program, ""},
    };
    // EXPECT_EQ lets the loop go on after a failure, and the row's text tells which session it
    // was.
    for (const Case &c : cases)
        EXPECT_EQ(PlatformFor(c.environment, c.arguments).toStdString(), c.platform.toStdString())
            << c.what;
}

} // namespace
