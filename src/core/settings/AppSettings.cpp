#include "core/settings/AppSettings.h"

#include <utility>

#include "core/settings/SettingsKeys.h"

namespace quorvalen::settings {

CAppSettings::CAppSettings(SettingsBackend& backend, LogFont systemGuiFont)
    : m_backend(backend)
    , m_systemGuiFont(systemGuiFont)
{}

// --- backend access -------------------------------------------------------------------------

bool CAppSettings::available(std::string_view key) const
{
    return m_backend.keyAvailable(std::string(key));
}

std::optional<std::uint32_t> CAppSettings::readDword(std::string_view key, std::string_view name) const
{
    if (!available(key)) {
        return std::nullopt;
    }
    return m_backend.readDword(std::string(key), std::string(name));
}

std::optional<std::string> CAppSettings::readString(std::string_view key, std::string_view name) const
{
    if (!available(key)) {
        return std::nullopt;
    }
    return m_backend.readString(std::string(key), std::string(name));
}

std::optional<std::vector<std::uint8_t>> CAppSettings::readBinary(std::string_view key, std::string_view name) const
{
    if (!available(key)) {
        return std::nullopt;
    }
    return m_backend.readBinary(std::string(key), std::string(name));
}

bool CAppSettings::writeBinary(std::string_view key, std::string_view name, std::span<const std::uint8_t> bytes)
{
    return available(key) && m_backend.writeBinary(std::string(key), std::string(name), bytes);
}

// --- generic values -------------------------------------------------------------------------

bool CAppSettings::getBool(std::string_view key, std::string_view name, bool fallback) const
{
    const std::optional<std::uint32_t> value = readDword(key, name);
    return value ? *value != 0 : fallback;
}

bool CAppSettings::setBool(std::string_view key, std::string_view name, bool value)
{
    return setDword(key, name, value ? 1U : 0U);
}

std::int32_t CAppSettings::getInt(std::string_view key, std::string_view name, std::int32_t fallback) const
{
    const std::optional<std::uint32_t> value = readDword(key, name);
    return value ? static_cast<std::int32_t>(*value) : fallback;
}

bool CAppSettings::setInt(std::string_view key, std::string_view name, std::int32_t value)
{
    return setDword(key, name, static_cast<std::uint32_t>(value));
}

std::uint32_t CAppSettings::getDword(std::string_view key, std::string_view name, std::uint32_t fallback) const
{
    return readDword(key, name).value_or(fallback);
}

bool CAppSettings::setDword(std::string_view key, std::string_view name, std::uint32_t value)
{
    return available(key) && m_backend.writeDword(std::string(key), std::string(name), value);
}

std::string CAppSettings::getString(std::string_view key, std::string_view name, std::string fallback) const
{
    std::optional<std::string> value = readString(key, name);
    return value ? std::move(*value) : std::move(fallback);
}

bool CAppSettings::setString(std::string_view key, std::string_view name, const std::string& value)
{
    return available(key) && m_backend.writeString(std::string(key), std::string(name), value);
}

std::int32_t CAppSettings::getCachedInt(std::string_view key,
                                        std::string_view name,
                                        std::int32_t fallback,
                                        std::optional<std::int32_t>& cache)
{
    if (!cache && available(key)) {
        cache = getInt(key, name, fallback);
    }
    return cache.value_or(fallback);
}

bool CAppSettings::setCachedInt(std::string_view key,
                                std::string_view name,
                                std::int32_t value,
                                std::optional<std::int32_t>& cache)
{
    if (!setInt(key, name, value)) {
        return false;
    }
    cache = value;
    return true;
}

bool CAppSettings::getCachedBool(std::string_view key, std::string_view name, bool fallback, std::optional<bool>& cache)
{
    if (!cache && available(key)) {
        cache = getBool(key, name, fallback);
    }
    return cache.value_or(fallback);
}

bool CAppSettings::setCachedBool(std::string_view key, std::string_view name, bool value, std::optional<bool>& cache)
{
    if (!setBool(key, name, value)) {
        return false;
    }
    cache = value;
    return true;
}

// --- program key ----------------------------------------------------------------------------

std::string CAppSettings::defaultAccount()
{
    if (std::optional<std::string> stored = readString(keys::Product, "DefaultAccount")) {
        m_defaultAccount = std::move(*stored);
    }
    return m_defaultAccount;
}

bool CAppSettings::setDefaultAccount(const std::string& path)
{
    // Remembered even when it cannot be stored, so this run still opens the right account.
    m_defaultAccount = path;
    return setString(keys::Product, "DefaultAccount", path);
}

// --- general preferences --------------------------------------------------------------------

std::uint32_t CAppSettings::autoSaveInterval() const
{
    return getDword(keys::General, "AutoSave Interval", 120000);
}

bool CAppSettings::setAutoSaveInterval(std::uint32_t milliseconds)
{
    return setDword(keys::General, "AutoSave Interval", milliseconds);
}

bool CAppSettings::sound() const
{
    return getBool(keys::General, "Sound", true);
}

bool CAppSettings::setSound(bool on)
{
    return setBool(keys::General, "Sound", on);
}

bool CAppSettings::previewPaneEditable() const
{
    return getBool(keys::General, "Preview Pane Editable", true);
}

bool CAppSettings::setPreviewPaneEditable(bool on)
{
    return setBool(keys::General, "Preview Pane Editable", on);
}

bool CAppSettings::previewPaneScrollBar() const
{
    return getBool(keys::General, "Preview Pane ScrollBar", false);
}

bool CAppSettings::setPreviewPaneScrollBar(bool on)
{
    return setBool(keys::General, "Preview Pane ScrollBar", on);
}

bool CAppSettings::hoverNote()
{
    return getCachedBool(keys::General, "HoverNote", false, m_hoverNote);
}

bool CAppSettings::setHoverNote(bool on)
{
    return setCachedBool(keys::General, "HoverNote", on, m_hoverNote);
}

bool CAppSettings::borderlessNote()
{
    return getCachedBool(keys::General, "BorderlessNote", true, m_borderlessNote);
}

bool CAppSettings::setBorderlessNote(bool on)
{
    return setCachedBool(keys::General, "BorderlessNote", on, m_borderlessNote);
}

bool CAppSettings::xHides() const
{
    return getBool(keys::General, "XHides", true);
}

bool CAppSettings::setXHides(bool on)
{
    return setBool(keys::General, "XHides", on);
}

bool CAppSettings::showNoteCaption() const
{
    return getBool(keys::General, "Show Note Caption", false);
}

bool CAppSettings::setShowNoteCaption(bool on)
{
    return setBool(keys::General, "Show Note Caption", on);
}

bool CAppSettings::noteSnap() const
{
    return getBool(keys::General, "Note Snap", true);
}

bool CAppSettings::setNoteSnap(bool on)
{
    return setBool(keys::General, "Note Snap", on);
}

// --- mail and reminders ---------------------------------------------------------------------

std::string CAppSettings::mailTo() const
{
    return getString(keys::Mail, "Mail To", {});
}

bool CAppSettings::setMailTo(const std::string& address)
{
    return setString(keys::Mail, "Mail To", address);
}

std::string CAppSettings::addendum() const
{
    return getString(keys::Mail, "Addendum", {});
}

bool CAppSettings::setAddendum(const std::string& text)
{
    return setString(keys::Mail, "Addendum", text);
}

std::string CAppSettings::mailFrom() const
{
    return getString(keys::Mail, "Mail From", {});
}

bool CAppSettings::setMailFrom(const std::string& name)
{
    return setString(keys::Mail, "Mail From", name);
}

std::string CAppSettings::reminderSound() const
{
    return getString(keys::Reminders, "Reminder Sound", {});
}

bool CAppSettings::setReminderSound(const std::string& path)
{
    return setString(keys::Reminders, "Reminder Sound", path);
}

std::int32_t CAppSettings::mruSnoozeTime() const
{
    return getInt(keys::Reminders, "MRU Snooze Time", 0);
}

bool CAppSettings::setMruSnoozeTime(std::int32_t position)
{
    return setInt(keys::Reminders, "MRU Snooze Time", position);
}

// --- tray -----------------------------------------------------------------------------------

std::int32_t CAppSettings::leftClickAction()
{
    return getCachedInt(keys::Tray, "LeftClickAction", 0, m_leftClickAction);
}

bool CAppSettings::setLeftClickAction(std::int32_t action)
{
    return setCachedInt(keys::Tray, "LeftClickAction", action, m_leftClickAction);
}

std::int32_t CAppSettings::doubleClickAction()
{
    return getCachedInt(keys::Tray, "DoubleClickAction", 0, m_doubleClickAction);
}

bool CAppSettings::setDoubleClickAction(std::int32_t action)
{
    return setCachedInt(keys::Tray, "DoubleClickAction", action, m_doubleClickAction);
}

std::int32_t CAppSettings::quickListAction()
{
    return getCachedInt(keys::Tray, "QuickListAction", 0, m_quickListAction);
}

bool CAppSettings::setQuickListAction(std::int32_t action)
{
    return setCachedInt(keys::Tray, "QuickListAction", action, m_quickListAction);
}

bool CAppSettings::useQuickList() const
{
    return getBool(keys::Tray, "UseQuickList", true);
}

bool CAppSettings::setUseQuickList(bool on)
{
    return setBool(keys::Tray, "UseQuickList", on);
}

// --- network --------------------------------------------------------------------------------

bool CAppSettings::noNetwork() const
{
    return getBool(keys::Network, "NoNetwork", false);
}

bool CAppSettings::setNoNetwork(bool on)
{
    return setBool(keys::Network, "NoNetwork", on);
}

bool CAppSettings::noNote() const
{
    return getBool(keys::Network, "NoNote", false);
}

bool CAppSettings::setNoNote(bool on)
{
    return setBool(keys::Network, "NoNote", on);
}

bool CAppSettings::askReceive() const
{
    return getBool(keys::Network, "AskReceive", true);
}

bool CAppSettings::setAskReceive(bool on)
{
    return setBool(keys::Network, "AskReceive", on);
}

std::string CAppSettings::defaultNetworkGroup() const
{
    return getString(keys::Network, "DefaultNetworkGroup", {});
}

bool CAppSettings::setDefaultNetworkGroup(const std::string& name)
{
    return setString(keys::Network, "DefaultNetworkGroup", name);
}

std::uint32_t CAppSettings::port() const
{
    return getDword(keys::Network, "Port", 4000);
}

bool CAppSettings::setPort(std::uint32_t port)
{
    return setDword(keys::Network, "Port", port);
}

std::string CAppSettings::defaultGroup() const
{
    return getString(keys::Network, "DefaultGroup", {});
}

bool CAppSettings::setDefaultGroup(const std::string& name)
{
    return setString(keys::Network, "DefaultGroup", name);
}

// --- Tip of the Day -------------------------------------------------------------------------

std::int32_t CAppSettings::tipStartUp() const
{
    return getInt(keys::Tip, "StartUp", 0);
}

bool CAppSettings::setTipStartUp(std::int32_t value)
{
    return setInt(keys::Tip, "StartUp", value);
}

std::int32_t CAppSettings::tipFilePos() const
{
    return getInt(keys::Tip, "FilePos", 0);
}

bool CAppSettings::setTipFilePos(std::int32_t position)
{
    return setInt(keys::Tip, "FilePos", position);
}

std::string CAppSettings::tipTimeStamp() const
{
    return getString(keys::Tip, "TimeStamp", {});
}

bool CAppSettings::setTipTimeStamp(const std::string& stamp)
{
    return setString(keys::Tip, "TimeStamp", stamp);
}

} // namespace quorvalen::settings
