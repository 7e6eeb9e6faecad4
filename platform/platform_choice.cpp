#include "platform_choice.h"

#include <QtGlobal>

namespace {

// Whether Qt reads a platform from the command line: "-platform NAME" (or
// "--platform NAME") before any "--".
bool NamesPlatform(const QByteArrayList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray &argument = arguments[i];
        if (argument == "--")
            return false;
        if ((argument == "-platform" || argument == "--platform") && i + 1 < arguments.size())
            return true;
    }
    return false;
}

// XDG_CURRENT_DESKTOP is a list such as "ubuntu:GNOME" or "GNOME-Classic:GNOME".
bool OnGnome(const QHash<QByteArray, QByteArray> &environment)
{
    for (const char *name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP"})
        for (const QByteArray &desktop : environment.value(name).split(':'))
            if (desktop.compare("gnome", Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

} // namespace

QByteArray PlatformFor(
    const QHash<QByteArray, QByteArray> &environment, const QByteArrayList &arguments)
{
    // Qt reads an empty QT_QPA_PLATFORM as none.
    if (!environment.value("QT_QPA_PLATFORM").isEmpty() || NamesPlatform(arguments))
        return {};
    if (environment.value("XDG_SESSION_TYPE") != "wayland" || !OnGnome(environment))
        return {};
    // Without a DISPLAY there is no Xwayland to try, and trying would only warn.
    if (environment.value("DISPLAY").isEmpty())
        return {};
    return "xcb;wayland";
}

void ChoosePlatform(int argc, char **argv)
{
    QHash<QByteArray, QByteArray> environment;
    for (const char *name : {"QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
             "XDG_SESSION_DESKTOP", "DISPLAY"})
        environment.insert(name, qgetenv(name));
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << argv[i];
    const QByteArray platform = PlatformFor(environment, arguments);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}
