// How the program picks its style and whether the desktop prefers dark.

#include "gui/app/DesktopLook.h"

#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusVariant>
#include <QFile>
#include <QThread>

#include "gui/support/PrivateBus.h"
#include "support/TempDir.h"

namespace quorvalen::gui::test {
namespace {

// chooseStyle() gets the current style's name, the installed ones and the desktop's scheme, and
// returns the style to change to. An empty result means that the current one stays, as in the
// Breeze row.
TEST(DesktopLookTest, QtsBareFallbackGivesWayToTheBestInstalledStyle)
{
    const QStringList onlyQt{QStringLiteral("Windows"), QStringLiteral("Fusion")};
    const QStringList withAdwaita = onlyQt + QStringList{QStringLiteral("Adwaita"), QStringLiteral("Adwaita-Dark")};
    const QStringList withBreeze = onlyQt + QStringList{QStringLiteral("Breeze")};
    // The current names are in lower case and the installed ones capitalised, so "fusion" and
    // "windows" have to be recognised whatever their case, while the result is spelt as in the
    // installed list.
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

// Each row pairs a settings.ini with a theme name given separately. Either one alone can say dark.
// A file that says 0 with a plain theme gives Light, while no usable information at all gives
// NoPreference, so the two must not be mixed up.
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
        // The rows share one path, so the file of the row before is removed first; otherwise a row
        // with nullptr would read old settings.
        QFile::remove(ini);
        if (c.settings != nullptr) {
            // The file is closed at the end of this block, which writes its buffer out before
            // preferredColourScheme() reads it.
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.settings);
        }
        // No bus: the portal is not asked.
        const DesktopPreferences where{QDBusConnection(QStringLiteral("none")), ini, QString::fromLatin1(c.gtkTheme)};
        EXPECT_EQ(preferredColourScheme(where), c.scheme);
    }
}

// The desktop portal's settings, answering color-scheme as older portals do (a variant in a variant).
class FakePortalSettings final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Set by the test and read in the portal's thread, hence atomic.
    std::atomic<uint> scheme{0};

public slots:
    // Exported over D-Bus under its own name, so the slot's name and its two string arguments are
    // part of the interface the program calls.
    QDBusVariant Read(const QString& space, const QString& key)
    {
        if (space != u"org.freedesktop.appearance" || key != u"color-scheme") {
            // Any other question gets an empty string, so asking for the wrong key cannot yield a
            // scheme by chance.
            return QDBusVariant(QString());
        }
        // The number sits in an inner variant and the reply is a variant around that, so the
        // caller has to unwrap twice to reach it.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme.load())));
    }
};

TEST(DesktopLookTest, ThePortalsColourSchemeComesBeforeGtks)
{
    quorvalen::test::PrivateBus bus;
    if (bus.address.isEmpty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    // Two connections to the same private bus, under different names: one plays the portal, the
    // other the program, so the question really travels over the bus.
    QDBusConnection server = bus.connect(QStringLiteral("portal-service"));
    QDBusConnection client = bus.connect(QStringLiteral("portal-client"));
    ASSERT_TRUE(server.isConnected() && client.isConnected());
    // The program asks and waits: the portal answers from a thread of its own.
    FakePortalSettings portal;
    QThread portalThread;
    // Slots called over the bus run in the object's thread. If that were this one, the call could
    // not be answered while preferredColourScheme() waits here.
    portal.moveToThread(&portalThread);
    portalThread.start();
    // The object is registered before the service name, so whoever finds the name also finds
    // something that answers.
    ASSERT_TRUE(server.registerObject(
        QStringLiteral("/org/freedesktop/portal/desktop"), &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    // In the first two rows the portal and GTK's theme disagree: 1 with plain Adwaita is Dark, 2
    // with Adwaita:dark is Light. Only a portal that comes first gives both results.
    const struct
    {
        uint portal;
        const char* gtkTheme;
        ColourScheme scheme;
    } cases[] = {
        {1, "Adwaita", ColourScheme::Dark},
        {2, "Adwaita:dark", ColourScheme::Light},
        {0, "Adwaita:dark", ColourScheme::Dark}, // no preference there: GTK's is taken
        {0, "", ColourScheme::NoPreference},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.portal);
        portal.scheme = c.portal;
        // The settings path is empty, which leaves the theme name as the only source besides the
        // portal.
        EXPECT_EQ(preferredColourScheme({client, QString(), QString::fromLatin1(c.gtkTheme)}), c.scheme);
    }
    // The object is taken off the bus before its thread stops, so no call is sent to a thread that
    // no longer answers. The thread must have ended before its QThread is destroyed at the end of
    // the test, which is why wait() follows quit().
    server.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    portalThread.quit();
    portalThread.wait();
}

} // namespace
} // namespace quorvalen::gui::test

#include "DesktopLookTest.moc"
