#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <optional>

// What sway holds about this program's windows, read from its tree
// (`swaymsg -t get_tree`) as a user's tools see it: sway draws the title bars
// itself, on Wayland and for Xwayland's windows alike, and X11 holds no frame
// for them. The sway desktops of tests/desktops/run_window_tests.sh set
// SWAYSOCK.

inline bool OnSway()
{
    return qEnvironmentVariableIsSet("SWAYSOCK");
}

// One window of this program as sway shows it, in the screen's logical pixels.
struct SwayWindow {
    QString title;
    QRect frame;    // the title bar, the borders and the client area
    QRect titleBar; // the top of the frame
    QRect client;   // what the program draws
    bool floating = false;
    bool focused = false;
};

namespace sway_tree {

inline QRect RectOf(const QJsonValue &value)
{
    const QJsonObject rect = value.toObject();
    return {rect["x"].toInt(), rect["y"].toInt(), rect["width"].toInt(), rect["height"].toInt()};
}

// Calls `visit` on every window under node, bottom first: the tiled windows
// under the floating ones, each list in the order sway draws it.
inline void EachWindow(
    const QJsonObject &node, const std::function<void(const QJsonObject &)> &visit)
{
    if (node.contains("pid"))
        visit(node);
    for (const char *list : {"nodes", "floating_nodes"})
        for (const QJsonValue &child : node[list].toArray())
            EachWindow(child.toObject(), visit);
}

inline QJsonObject Tree()
{
    QProcess swaymsg;
    swaymsg.start("swaymsg", {"-t", "get_tree", "-r"});
    if (!swaymsg.waitForFinished(10000) || swaymsg.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(swaymsg.readAllStandardOutput()).object();
}

// Whether node is the window of this widget: on X11 by its window id, on
// Wayland by this program's pid and the window's title.
inline bool IsWindowOf(const QJsonObject &node, const QWidget &widget)
{
    if (node.contains("window") && !node["window"].isNull())
        return node["window"].toVariant().toULongLong() == widget.winId();
    return node["pid"].toInteger() == QCoreApplication::applicationPid()
        && node["name"].toString() == widget.windowTitle();
}

} // namespace sway_tree

// The widget's window in sway's tree; none until sway shows it. On Wayland,
// of two windows of this program with the same title, the one of the
// widget's size.
inline std::optional<SwayWindow> SwayWindowOf(const QWidget &widget)
{
    QList<SwayWindow> found;
    sway_tree::EachWindow(sway_tree::Tree(), [&](const QJsonObject &node) {
        if (!sway_tree::IsWindowOf(node, widget))
            return;
        // rect is the frame below its title bar (deco_rect, which sway gives
        // relative to the workspace); window_rect the client area within rect.
        const QRect rect = sway_tree::RectOf(node["rect"]);
        const int title = sway_tree::RectOf(node["deco_rect"]).height();
        const QRect client = sway_tree::RectOf(node["window_rect"]);
        SwayWindow window;
        window.title = node["name"].toString();
        window.frame = rect.adjusted(0, -title, 0, 0);
        window.titleBar = QRect(window.frame.topLeft(), QSize(rect.width(), title));
        window.client = client.translated(rect.topLeft());
        window.floating = node["type"].toString() == "floating_con";
        window.focused = node["focused"].toBool();
        found << window;
    });
    const QSize size = widget.size();
    if (found.size() > 1)
        found.removeIf([size](const SwayWindow &shown) { return shown.client.size() != size; });
    if (found.size() != 1)
        return std::nullopt;
    return found.first();
}

// The titles of this program's windows from the bottom to the top, as sway
// stacks them.
inline QStringList SwayStacking()
{
    QStringList titles;
    sway_tree::EachWindow(sway_tree::Tree(), [&](const QJsonObject &node) {
        if (node["pid"].toInteger() == QCoreApplication::applicationPid())
            titles << node["name"].toString();
    });
    return titles;
}

// An area of the screen as sway shows it, in logical pixels, taken with grim.
inline QImage SwayScreenPixels(const QRect &area)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("shot.png");
    QProcess grim;
    grim.start("grim",
        {"-g",
            QString("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()),
            file});
    if (!grim.waitForFinished(10000) || grim.exitCode() != 0)
        return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}
