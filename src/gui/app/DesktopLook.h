#pragma once

#include <QDBusConnection>
#include <QString>

namespace quorvalen::gui {

// Which of light and dark the desktop asks programs for.
enum class ColourScheme
{
    NoPreference,
    Light,
    Dark,
};

// Where the desktop's colour preference is read from; empty paths and buses are skipped.
struct DesktopPreferences
{
    QDBusConnection bus;     // the XDG desktop portal's Settings, read only while the portal runs
    QString gtkSettingsFile; // GTK 3's settings.ini
    QString gtkTheme;        // GTK_THEME, e.g. "Adwaita:dark"
};

// The desktop's preference: the portal's color-scheme first, then GTK's settings and GTK_THEME.
[[nodiscard]] ColourScheme preferredColourScheme(const DesktopPreferences& where);

// The style name to use, or empty to keep Qt's choice: a desktop's own style (Qt's choice through the
// platform theme) is kept; in place of Qt's bare fallbacks an installed desktop style, else Fusion.
[[nodiscard]] QString chooseStyle(const QString& current, const QStringList& available, ColourScheme scheme);

// Follows the desktop: its style where Qt found it; otherwise the best installed style, with a dark
// palette when the desktop prefers dark, and without pictures on the dialogs' standard buttons.
// A style the user asked for (-style, QT_STYLE_OVERRIDE) stays.
void followDesktopLook();

} // namespace quorvalen::gui
