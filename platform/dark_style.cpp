#include "dark_style.h"

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QApplication>
#include <QPalette>
#include <QStyleHints>

namespace {

// GNOME's dark colours (GTK's Adwaita dark): light text on dark greys.
QPalette DarkPalette()
{
    const QColor window(53, 53, 53);
    const QColor text(238, 238, 236);
    QPalette dark(window); // fills every role and the disabled group from it
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role :
            {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
            dark.setColor(group, role, text);
        dark.setColor(group, QPalette::Base, QColor(45, 45, 45));
        dark.setColor(group, QPalette::AlternateBase, QColor(60, 60, 60));
        dark.setColor(group, QPalette::ToolTipBase, QColor(36, 36, 36));
        dark.setColor(group, QPalette::Highlight, QColor(21, 83, 158));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
        dark.setColor(group, QPalette::Link, QColor(120, 174, 237));
        dark.setColor(group, QPalette::PlaceholderText, QColor(145, 145, 144));
    }
    dark.setColor(QPalette::Disabled, QPalette::Base, QColor(45, 45, 45));
    return dark;
}

bool IsLight(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() > 127;
}

} // namespace

void ApplyColorScheme(Qt::ColorScheme scheme)
{
    // An empty palette gives the application the theme's own back, and keeps
    // it following the theme.
    QApplication::setPalette(QPalette());
    if (scheme == Qt::ColorScheme::Dark && IsLight(QApplication::palette()))
        QApplication::setPalette(DarkPalette());
}

void FollowDarkSwitch()
{
    static bool following = false;
    if (following)
        return;
    following = true;
    QStyleHints *hints = QGuiApplication::styleHints();
    QObject::connect(hints, &QStyleHints::colorSchemeChanged, qApp, &ApplyColorScheme);
    // At the default scheme the theme's palette stands untouched.
    if (hints->colorScheme() == Qt::ColorScheme::Dark)
        ApplyColorScheme(hints->colorScheme());
}

#else

void FollowDarkSwitch() { }

#endif
