/*
 * Collects the same five sizes into two icons, one from files found on disk and one from the
 * program's resources, then sets one on the window.
 */
#include "window_icon.h"

#include <QIcon>
#include <QStandardPaths>
#include <QWidget>

void GiveCalculatorIcon(QWidget *window)
{
    QIcon installed;
    QIcon builtIn;
    for (const int size : {16, 32, 48, 64, 128}) {
        const QString file = QString("%1x%1/apps/ostra-calculator.png").arg(size);
        const QString path
            = QStandardPaths::locate(QStandardPaths::GenericDataLocation, "icons/hicolor/" + file);
        if (!path.isEmpty())
            installed.addFile(path, QSize(size, size));
        builtIn.addFile(
            ":/icons/" + QString::number(size) + "/ostra-calculator.png", QSize(size, size));
    }
    // A single installed size, say 48, is enough to choose that icon; its missing sizes aren't
    // filled from the built-in one.
    window->setWindowIcon(installed.isNull() ? builtIn : installed);
}
