/*
 * Defaults GDK_GL in the process's environment, before GTK reads it.
 */
#include "gtk_gl.h"

#include <QByteArray>
#include <QtGlobal>

void TurnOffGtkGl()
{
    // Even an empty GDK_GL counts as set and stays.
    if (!qEnvironmentVariableIsSet("GDK_GL"))
        qputenv("GDK_GL", "disable");
}
