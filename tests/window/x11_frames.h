#pragma once

#include <QGuiApplication>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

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
