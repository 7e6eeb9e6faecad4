#include "wayland_exit.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int EndBeforeWaylandTeardown(int status)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return status;
    std::fflush(nullptr);
    std::_Exit(status);
}
