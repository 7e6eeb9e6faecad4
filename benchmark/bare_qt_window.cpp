// The start-up floor: the least a Qt Widgets program does to show a window of
// the calculator's size, an empty one. The start-up benchmark starts it beside
// the calculator where it compares them on the same desktop.
//
// Usage: bare_qt_window [QT_OPTIONS...]

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Floor");
    window.setFixedSize(674, 459); // the calculator's window, its menu bar included
    window.show();
    return QApplication::exec();
}
