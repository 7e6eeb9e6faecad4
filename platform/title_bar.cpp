#include "title_bar.h"

#include <QApplication>
#include <QFontMetrics>

namespace {

// Room for the three buttons (minimise, maximise, close) with their spacing,
// as openbox, xfwm4 and Qt's own Wayland title bar draw them. Those centre the
// caption, so the same room is kept on the other side too.
constexpr int kButtonsRoom = 75;

} // namespace

int TitleBarWidth(const QString &caption)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + 2 * kButtonsRoom;
}
