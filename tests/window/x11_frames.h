#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

// What the X server and its window manager hold about a window, read with
// the X utilities xprop and xwininfo, as a user's tools see it.

inline QString XTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString WindowId(const QWidget &widget)
{
    return "0x" + QString::number(widget.winId(), 16);
}

// One property of a window ("-root" for the root window) as xprop writes it
// without its type: "NAME = VALUE" or "NAME: VALUE"; empty where it is not set.
inline QString XProperty(const QString &window, const QString &name)
{
    QStringList arguments = {"-notype"};
    if (window == "-root")
        arguments << "-root";
    else
        arguments << "-id" << window;
    const QString out = XTool("xprop", arguments << name).trimmed();
    if (out.contains("not found") || out.contains("no such atom"))
        return {};
    return out.mid(name.size()).remove(QRegularExpression("^\\s*[=:]\\s*"));
}

// The name of the window manager that runs on this X server, from the window it
// names on the root window and that names itself back; empty where none runs.
inline QString WindowManagerName()
{
    if (QGuiApplication::platformName() != "xcb")
        return {};
    const QRegularExpression id("window id # (0x[0-9a-f]+)");
    const QString check = id.match(XProperty("-root", "_NET_SUPPORTING_WM_CHECK")).captured(1);
    if (check.isEmpty()
        || id.match(XProperty(check, "_NET_SUPPORTING_WM_CHECK")).captured(1) != check)
        return {};
    QString name = XProperty(check, "_NET_WM_NAME");
    return name.remove('"');
}

// The numbers of a property of cardinals, such as _NET_FRAME_EXTENTS.
inline QList<int> XCardinals(const QString &window, const QString &name)
{
    QList<int> numbers;
    for (const QString &number : XProperty(window, name).split(',', Qt::SkipEmptyParts))
        numbers << number.trimmed().toInt();
    return numbers;
}

// The frame the window manager put round a window: its borders, left, right,
// top (with the title bar) and bottom; null until the window is framed.
inline QMargins FrameExtents(const QWidget &window)
{
    const QList<int> extents = XCardinals(WindowId(window), "_NET_FRAME_EXTENTS");
    if (extents.size() != 4)
        return {};
    return {extents[0], extents[2], extents[1], extents[3]};
}

// Where a window's client area lies on the screen, as the X server has it.
inline QRect ClientOnScreen(const QWidget &window)
{
    const QString info = XTool("xwininfo", {"-id", WindowId(window)});
    const auto number = [&info](const char *label) {
        return QRegularExpression(QString(label) + ":\\s*(-?\\d+)").match(info).captured(1).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
        number("Height")};
}

// The window manager's frame window round a window (its parent), and where the
// window lies in it.
struct FrameWindow {
    WId id = 0;
    QPoint client;
};

inline FrameWindow FrameWindowOf(const QWidget &window)
{
    const QString children = XTool("xwininfo", {"-children", "-id", WindowId(window)});
    const QString info = XTool("xwininfo", {"-id", WindowId(window)});
    const auto number = [&info](const char *label) {
        return QRegularExpression(QString(label) + ":\\s*(-?\\d+)").match(info).captured(1).toInt();
    };
    const QString parent
        = QRegularExpression("Parent window id: 0x([0-9a-f]+)").match(children).captured(1);
    return {parent.toULongLong(nullptr, 16),
        {number("Relative upper-left X"), number("Relative upper-left Y")}};
}

inline QRect FrameOnScreen(const QWidget &window)
{
    return ClientOnScreen(window) + FrameExtents(window);
}

// The least and the largest size that a window asks the window manager for.
struct SizeHints {
    QSize minimum, maximum;
};

inline SizeHints NormalHints(const QWidget &window)
{
    const QString hints = XProperty(WindowId(window), "WM_NORMAL_HINTS");
    const auto size = [&hints](const char *which) {
        const QRegularExpressionMatch match
            = QRegularExpression(QString(which) + " size: (\\d+) by (\\d+)").match(hints);
        return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt())
                                : QSize();
    };
    return {size("minimum"), size("maximum")};
}

// An area of a window's own pixels, frame window or client, as the X server
// holds them. Grabbing the screen would read the root window, which a
// compositing X server such as Xwayland leaves black.
inline QImage WindowPixels(WId window, const QRect &area)
{
    xcb_connection_t *connection
        = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_get_image_reply_t *reply = xcb_get_image_reply(connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_drawable_t>(window),
            static_cast<int16_t>(area.x()), static_cast<int16_t>(area.y()),
            static_cast<uint16_t>(area.width()), static_cast<uint16_t>(area.height()), ~0u),
        nullptr);
    if (!reply)
        return {};
    QImage image;
    // Depth 24 and 32 both come as 32 bits a pixel in the client's byte order.
    if (reply->depth >= 24 && xcb_get_image_data_length(reply) >= 4 * area.width() * area.height())
        image = QImage(xcb_get_image_data(reply), area.width(), area.height(), 4 * area.width(),
            QImage::Format_RGB32)
                    .copy();
    std::free(reply);
    return image;
}
