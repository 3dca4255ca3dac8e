// How the program picks its style and whether the desktop prefers dark.

#include "gui/app/DesktopLook.h"

#include <string>

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QFile>

#include "support/TempDir.h"

namespace quorvalen::gui::test {
namespace {

TEST(DesktopLookTest, QtsBareFallbackGivesWayToTheBestInstalledStyle)
{
    const QStringList onlyQt{QStringLiteral("Windows"), QStringLiteral("Fusion")};
    const QStringList withAdwaita = onlyQt + QStringList{QStringLiteral("Adwaita"), QStringLiteral("Adwaita-Dark")};
    const QStringList withBreeze = onlyQt + QStringList{QStringLiteral("Breeze")};
    const struct
    {
        const char* what;
        QString current;
        QStringList available;
        ColourScheme scheme;
        QString chosen;
    } cases[] = {
        {"the desktop's own style is kept", QStringLiteral("Breeze"), withAdwaita, ColourScheme::Dark, {}},
        {"Adwaita for a light desktop",
         QStringLiteral("fusion"),
         withAdwaita,
         ColourScheme::Light,
         QStringLiteral("Adwaita")},
        {"its dark form for a dark one",
         QStringLiteral("fusion"),
         withAdwaita,
         ColourScheme::Dark,
         QStringLiteral("Adwaita-Dark")},
        {"Breeze where that is installed",
         QStringLiteral("windows"),
         withBreeze,
         ColourScheme::NoPreference,
         QStringLiteral("Breeze")},
        {"Fusion rather than Windows", QStringLiteral("windows"), onlyQt, ColourScheme::Dark, QStringLiteral("Fusion")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chooseStyle(c.current, c.available, c.scheme), c.chosen);
    }
}

TEST(DesktopLookTest, DarkIsReadFromGtksSettingsAndTheme)
{
    quorvalen::test::TempDir folder;
    const QString ini = QString::fromStdString(folder.path().string()) + QStringLiteral("/settings.ini");
    const struct
    {
        const char* settings; // nullptr: no file
        const char* gtkTheme;
        ColourScheme scheme;
    } cases[] = {
        {nullptr, "", ColourScheme::NoPreference},
        {nullptr, "Adwaita:dark", ColourScheme::Dark},
        {"[Settings]\ngtk-application-prefer-dark-theme=1\n", "", ColourScheme::Dark},
        {"[Settings]\ngtk-theme-name=Adwaita-dark\n", "", ColourScheme::Dark},
        {"[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=0\n", "", ColourScheme::Light},
        {"not an ini file at all \x01\x02", "", ColourScheme::NoPreference},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings != nullptr ? c.settings : "no file") + " / " + c.gtkTheme);
        QFile::remove(ini);
        if (c.settings != nullptr) {
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.settings);
        }
        // No bus: the portal is not asked.
        const DesktopPreferences where{QDBusConnection(QStringLiteral("none")), ini, QString::fromLatin1(c.gtkTheme)};
        EXPECT_EQ(preferredColourScheme(where), c.scheme);
    }
}

} // namespace
} // namespace quorvalen::gui::test
