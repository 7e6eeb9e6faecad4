#include "command_line.h"
#include "gtk_gl.h"
#include "launch_end.h"
#include "main_window.h"
#include "platform_choice.h"
#include "scale_change.h"
#include "wayland_exit.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName("ostra-calculator");
    QCoreApplication::setApplicationVersion(OSTRA_VERSION);
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;

    ChoosePlatform(argc, argv); // X11 first on GNOME under Wayland
    TurnOffGtkGl();             // nothing here is drawn by GTK
    const QByteArray launchToken = LaunchToken();

    TeardownWatchdog teardown; // outlives the application object: watches its end
    QApplication application(argc, argv);
    // Lets the desktop match the window to its installed entry and icon.
    QGuiApplication::setDesktopFileName("ostra-calculator");
    Form1 form;
    KeepSizeThroughScaleChanges(&form);
    form.show();
    // As Qt ends an X11 launch: when the window maps.
    EndLaunchOnWayland(launchToken);
    return teardown.Watch(QApplication::exec());
}
