#include "command_line.h"
#include "main_window.h"
#include "platform_choice.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName("ostra-calculator");
    QCoreApplication::setApplicationVersion(OSTRA_VERSION);
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;

    ChoosePlatform(argc, argv); // X11 first on GNOME under Wayland
    // On a GTK desktop Qt's platform theme starts GTK, which probes the
    // display's OpenGL visuals (loading the GL driver) unless an earlier GTK
    // program has left them cached on the display. Nothing of the calculator is
    // drawn by GTK, so GTK's OpenGL is off unless the user has set GDK_GL.
    if (!qEnvironmentVariableIsSet("GDK_GL"))
        qputenv("GDK_GL", "disable");

    QApplication application(argc, argv);
    // Lets the desktop match the window to its installed entry and icon.
    QGuiApplication::setDesktopFileName("ostra-calculator");
    Form1 form;
    form.show();
    return QApplication::exec();
}
