#include "main_window.h"

#include <QApplication>

int main(int, char **argv)
{
    // On a GTK desktop Qt's platform theme starts GTK, which probes the
    // display's OpenGL visuals (loading the GL driver) unless an earlier GTK
    // program has left them cached on the display. Nothing of the calculator is
    // drawn by GTK, so GTK's OpenGL is off unless the user has set GDK_GL.
    if (!qEnvironmentVariableIsSet("GDK_GL"))
        qputenv("GDK_GL", "disable");
    // The calculator reads no command line: Qt is given the program name only.
    static int argc = 1;
    QApplication application(argc, argv);
    // Lets the desktop match the window to its installed entry and icon.
    QGuiApplication::setDesktopFileName("ostra-calculator");
    Form1 form;
    form.show();
    return QApplication::exec();
}
