#include "gui/app/DesktopLook.h"

#include <algorithm>

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QProxyStyle>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>

namespace quorvalen::gui {

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
// A portal that hangs must not hold the start up for long.
constexpr int PortalTimeoutMs = 500;

ColourScheme portalScheme(const QDBusConnection& bus)
{
    if (!bus.isConnected() || bus.interface() == nullptr || !bus.interface()->isServiceRegistered(PortalService)) {
        return ColourScheme::NoPreference;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(PortalService,
                                                       QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.freedesktop.portal.Settings"),
                                                       QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = bus.call(call, QDBus::Block, PortalTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return ColourScheme::NoPreference;
    }
    // The value comes wrapped in a variant, and by older portals in a second one.
    QVariant value = reply.arguments().constFirst();
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    if (!ok) {
        return ColourScheme::NoPreference;
    }
    return scheme == 1 ? ColourScheme::Dark : scheme == 2 ? ColourScheme::Light : ColourScheme::NoPreference;
}

ColourScheme gtkScheme(const QString& settingsFile, const QString& gtkTheme)
{
    if (gtkTheme.endsWith(QStringLiteral(":dark"), Qt::CaseInsensitive)) {
        return ColourScheme::Dark;
    }
    if (settingsFile.isEmpty() || !QFile::exists(settingsFile)) {
        return ColourScheme::NoPreference;
    }
    QSettings ini(settingsFile, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Settings"));
    const QString preferDark = ini.value(QStringLiteral("gtk-application-prefer-dark-theme")).toString();
    const QString theme = ini.value(QStringLiteral("gtk-theme-name")).toString();
    if (preferDark == u"1" || preferDark.compare(u"true", Qt::CaseInsensitive) == 0
        || theme.endsWith(QStringLiteral("-dark"), Qt::CaseInsensitive)) {
        return ColourScheme::Dark;
    }
    return theme.isEmpty() && preferDark.isEmpty() ? ColourScheme::NoPreference : ColourScheme::Light;
}

// Fusion's colours for a dark desktop, close to current dark themes.
QPalette darkPalette()
{
    const QColor window(0x2b, 0x2b, 0x2e);
    const QColor base(0x1f, 0x1f, 0x22);
    const QColor text(0xee, 0xee, 0xee);
    const QColor disabled(0x80, 0x80, 0x84);
    const QColor accent(0x35, 0x84, 0xe4);
    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabled);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x78, 0xae, 0xed));
    palette.setColor(QPalette::BrightText, QColor(0xff, 0x7b, 0x63));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabled);
    }
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x4a, 0x4a, 0x4e));
    return palette;
}

// Qt's generic desktop puts pictures on OK, Cancel and Close; current desktops do not, unless their
// own style asks for them (that style is then kept as it is).
class PlainDialogButtonsStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint,
                  const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

bool userChoseStyle()
{
    if (!qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) {
        return true;
    }
    const QStringList arguments = QApplication::arguments();
    return std::any_of(arguments.begin(), arguments.end(), [](const QString& argument) {
        return argument == u"-style" || argument.startsWith(u"-style=") || argument == u"--style"
               || argument.startsWith(u"--style=");
    });
}

} // namespace

ColourScheme preferredColourScheme(const DesktopPreferences& where)
{
    const ColourScheme portal = portalScheme(where.bus);
    return portal != ColourScheme::NoPreference ? portal : gtkScheme(where.gtkSettingsFile, where.gtkTheme);
}

QString chooseStyle(const QString& current, const QStringList& available, ColourScheme scheme)
{
    // Qt's own fallbacks, chosen when no platform theme named a style.
    const bool bare =
        current.compare(u"fusion", Qt::CaseInsensitive) == 0 || current.compare(u"windows", Qt::CaseInsensitive) == 0;
    if (!bare) {
        return {};
    }
    const auto installed = [&available](const QString& name) {
        return available.contains(name, Qt::CaseInsensitive);
    };
    const QString adwaita = scheme == ColourScheme::Dark ? QStringLiteral("Adwaita-Dark") : QStringLiteral("Adwaita");
    for (const QString& name : {adwaita, QStringLiteral("Breeze")}) {
        if (installed(name)) {
            return name;
        }
    }
    return QStringLiteral("Fusion");
}

void followDesktopLook()
{
    if (userChoseStyle()) {
        return;
    }
    const ColourScheme scheme =
        preferredColourScheme({QDBusConnection::sessionBus(),
                               QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                   + QStringLiteral("/gtk-3.0/settings.ini"),
                               qEnvironmentVariable("GTK_THEME")});
    const QString style = chooseStyle(QApplication::style()->name(), QStyleFactory::keys(), scheme);
    if (style.isEmpty()) {
        return;
    }
    if (QStyle* base = QStyleFactory::create(style)) {
        QApplication::setStyle(new PlainDialogButtonsStyle(base));
    }
    // Fusion takes the desktop's light palette from the platform; a dark desktop needs ours.
    if (style == u"Fusion" && scheme == ColourScheme::Dark) {
        QApplication::setPalette(darkPalette());
    }
}

} // namespace quorvalen::gui
