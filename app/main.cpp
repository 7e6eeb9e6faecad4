#include "main_window.h"

#include <QApplication>

int main(int, char **argv)
{
    // The calculator reads no command line: Qt is given the program name only.
    static int argc = 1;
    QApplication application(argc, argv);
    Form1 form;
    form.show();
    return QApplication::exec();
}
