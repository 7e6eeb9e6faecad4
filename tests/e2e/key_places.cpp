// Prints where the window puts the display box and each key with a caption,
// for tests/e2e/end_to_end.sh to click there: "client WIDTH HEIGHT", then
// "display X Y" and "CAPTION X Y" for each key, the centre in pixels of the
// window's client area. It reads the window's own widgets, built from the key
// table (window/key_table.cpp), so the clicks follow a key the table moves.
#include "key_table.h"
#include "main_window.h"

#include <QApplication>
#include <QTextEdit>

#include <cstdio>
#include <string_view>

namespace {

void PrintCentre(const char *name, const QWidget &widget)
{
    const QPoint centre = widget.geometry().center();
    std::printf("%s %d %d\n", name, centre.x(), centre.y());
}

} // namespace

int main(int argc, char **argv)
{
    // Nothing is shown: the window's widgets have their places once built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const Form1 form;
    const QWidget *client = form.centralWidget();
    std::printf("client %d %d\n", client->width(), client->height());
    PrintCentre("display", *client->findChild<QTextEdit *>("Result"));
    for (const KeySpec &key : kKeys)
        if (std::string_view(key.caption) != " ")
            PrintCentre(key.caption, *client->findChild<QWidget *>(key.control));
    return 0;
}
