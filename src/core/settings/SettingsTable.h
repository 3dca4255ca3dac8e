#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/base/LogFont.h"
#include "core/settings/SettingsKeys.h"

namespace quorvalen::settings {

// Every stored setting, in the order of SettingsTable, followed by the values made of several
// stored ones. A listener hears a composite's own id, once per change, never its pieces.
enum class Setting
{
    DefaultAccount,
    RightPaneContent,
    ItemViewShowing,
    SplitPos,
    MainSortCol,
    TodaySortCol,
    FindSortCol,
    NoteBackgroundColor,
    NoteForegroundColor,
    NoteFont,
    NoteTitleFont,
    AutoSaveInterval,
    Sound,
    PreviewPaneEditable,
    PreviewPaneScrollBar,
    HoverNote,
    BorderlessNote,
    XHides,
    ShowNoteCaption,
    NoteSnap,
    SpellAsYouType,
    MailTo,
    Addendum,
    MailFrom,
    SmtpServer,
    SmtpUser,
    SmtpSender,
    ReminderSound,
    MruSnoozeTime,
    LeftClickAction,
    DoubleClickAction,
    QuickListAction,
    UseQuickList,
    NoNetwork,
    NoNote,
    AskReceive,
    DefaultNetworkGroup,
    Port,
    DefaultGroup,
    ShowNote,
    QuickList,
    HasDoBy,
    Priority,
    Remind,
    DisplayMessage,
    PlaySound,
    EMailReminder,
    MinutesPrior,
    RemindWithNote,
    PrintTitle,
    PrintMessage,
    PrintDueBy,
    PrintPriority,
    PrintDone,
    PrintGroup,
    PrintSortBy,
    TipStartUp,
    TipFilePos,
    TipTimeStamp,
    DesktopNotifications,
    AutostartOffered,
    BarState,
    StatusBarShowing,
    // Composites: read and written through their own accessors of CAppSettings.
    NoteColours,
    ItemViewLayout,
    ItemDefaults,
    ReminderDefaults,
    PrintFields,
    WindowPlacement,
    RecentComputers,
};

// How a value is stored: a flag is a number written as 0 or 1 that reads as set when non-zero;
// a number is a signed and a dword an unsigned 32-bit value; a font is a 60-byte LogFont record.
enum class SettingType
{
    Flag,
    Number,
    Dword,
    Text,
    Font,
};

// The two fonts a font setting can fall back to; the desktop's is only known at run time.
enum class FontDefault
{
    DesktopGui,
    NoteTitle,
};

// How a value is kept in memory besides the store.
enum class Caching
{
    None,
    // Read from the store once, then served from memory (changes by other programs are not seen).
    ReadOnce,
    // The last value set or read is served while the store has none.
    LastSetOrRead,
};

// A setting's default; the alternative held decides its type (same order as SettingType).
using SettingDefault = std::variant<bool, std::int32_t, std::uint32_t, std::string_view, FontDefault>;

// One row of the table: where a setting is stored, its type and default, and what a change of it
// is announced as.
struct SettingInfo
{
    Setting id;
    std::string_view key;
    std::string_view name;
    SettingDefault fallback;
    Setting announcedAs;
    Caching caching = Caching::None;

    [[nodiscard]] constexpr SettingType type() const { return static_cast<SettingType>(fallback.index()); }
    [[nodiscard]] constexpr SettingInfo partOf(Setting composite) const
    {
        SettingInfo row = *this;
        row.announcedAs = composite;
        return row;
    }
    [[nodiscard]] constexpr SettingInfo kept(Caching how) const
    {
        SettingInfo row = *this;
        row.caching = how;
        return row;
    }
};

namespace rows {

constexpr SettingInfo flag(Setting id, std::string_view key, std::string_view name, bool fallback)
{
    return {id, key, name, SettingDefault(std::in_place_type<bool>, fallback), id};
}

constexpr SettingInfo number(Setting id, std::string_view key, std::string_view name, std::int32_t fallback)
{
    return {id, key, name, SettingDefault(std::in_place_type<std::int32_t>, fallback), id};
}

constexpr SettingInfo dword(Setting id, std::string_view key, std::string_view name, std::uint32_t fallback)
{
    return {id, key, name, SettingDefault(std::in_place_type<std::uint32_t>, fallback), id};
}

// Every text setting defaults to the empty text.
constexpr SettingInfo text(Setting id, std::string_view key, std::string_view name)
{
    return {id, key, name, SettingDefault(std::in_place_type<std::string_view>), id};
}

constexpr SettingInfo font(Setting id, std::string_view key, std::string_view name, FontDefault fallback)
{
    return {id, key, name, SettingDefault(std::in_place_type<FontDefault>, fallback), id};
}

} // namespace rows

// Each setting once: its key, value name, type and default. Rows are in Setting order.
inline constexpr auto SettingsTable = [] {
    using namespace rows;
    using enum Setting;
    using enum Caching;
    using enum FontDefault;
    return std::array{
        text(DefaultAccount, keys::Product, "DefaultAccount").kept(LastSetOrRead),
        dword(RightPaneContent, keys::Windows, "Right Pane Content", 0),
        // The next two fall back to the caller's current value; these are the start-up values.
        flag(ItemViewShowing, keys::Windows, "ItemView Showing", true).partOf(ItemViewLayout),
        number(SplitPos, keys::Windows, "Split Pos", 200).partOf(ItemViewLayout),
        number(MainSortCol, keys::Windows, "MainSortCol", 0),
        number(TodaySortCol, keys::Windows, "TodaySortCol", 0),
        number(FindSortCol, keys::Windows, "FindSortCol", 0),
        dword(NoteBackgroundColor, keys::General, "Note Background Color", 0x0000FFFF).partOf(NoteColours),
        dword(NoteForegroundColor, keys::General, "Note Foreground Color", 0x00000000).partOf(NoteColours),
        font(NoteFont, keys::General, "Note Font", DesktopGui),
        font(NoteTitleFont, keys::General, "Note Title Font", NoteTitle),
        dword(AutoSaveInterval, keys::General, "AutoSave Interval", 120000),
        flag(Sound, keys::General, "Sound", true),
        flag(PreviewPaneEditable, keys::General, "Preview Pane Editable", true),
        flag(PreviewPaneScrollBar, keys::General, "Preview Pane ScrollBar", false),
        flag(HoverNote, keys::General, "HoverNote", false).kept(ReadOnce),
        flag(BorderlessNote, keys::General, "BorderlessNote", true).kept(ReadOnce),
        flag(XHides, keys::General, "XHides", true),
        flag(ShowNoteCaption, keys::General, "Show Note Caption", false),
        flag(NoteSnap, keys::General, "Note Snap", true),
        // Misspelt words underlined while typing in notes and the preview.
        flag(SpellAsYouType, keys::General, "Check Spelling As You Type", true),
        text(MailTo, keys::Mail, "Mail To"),
        text(Addendum, keys::Mail, "Addendum"),
        text(MailFrom, keys::Mail, "Mail From"),
        // Where e-mail reminders are submitted: smtp://host:port (STARTTLS when offered) or
        // smtps://host:port, the login name and the sender address. The password is kept in the keyring.
        text(SmtpServer, keys::Mail, "SMTP Server"),
        text(SmtpUser, keys::Mail, "SMTP User"),
        text(SmtpSender, keys::Mail, "SMTP Sender"),
        text(ReminderSound, keys::Reminders, "Reminder Sound"),
        number(MruSnoozeTime, keys::Reminders, "MRU Snooze Time", 0),
        number(LeftClickAction, keys::Tray, "LeftClickAction", 0).kept(ReadOnce),
        number(DoubleClickAction, keys::Tray, "DoubleClickAction", 0).kept(ReadOnce),
        number(QuickListAction, keys::Tray, "QuickListAction", 0).kept(ReadOnce),
        flag(UseQuickList, keys::Tray, "UseQuickList", true),
        flag(NoNetwork, keys::Network, "NoNetwork", false),
        flag(NoNote, keys::Network, "NoNote", false),
        flag(AskReceive, keys::Network, "AskReceive", true),
        text(DefaultNetworkGroup, keys::Network, "DefaultNetworkGroup"),
        dword(Port, keys::Network, "Port", 4000),
        text(DefaultGroup, keys::Network, "DefaultGroup"),
        flag(ShowNote, keys::Defaults, "ShowNote", true).partOf(ItemDefaults),
        flag(QuickList, keys::Defaults, "QuickList", true).partOf(ItemDefaults),
        flag(HasDoBy, keys::Defaults, "HasDoBy", true).partOf(ItemDefaults),
        number(Priority, keys::Defaults, "Priority", 2).partOf(ItemDefaults),
        flag(Remind, keys::Defaults, "Remind", true).partOf(ReminderDefaults),
        flag(DisplayMessage, keys::Defaults, "DisplayMessage", true).partOf(ReminderDefaults),
        flag(PlaySound, keys::Defaults, "PlaySound", false).partOf(ReminderDefaults),
        flag(EMailReminder, keys::Defaults, "EMailReminder", false).partOf(ReminderDefaults),
        number(MinutesPrior, keys::Defaults, "MinutesPrior", 0).partOf(ReminderDefaults),
        flag(RemindWithNote, keys::Defaults, "Remind With Note", true).partOf(ReminderDefaults),
        // Print columns are numbers: only exactly 1 counts as chosen.
        number(PrintTitle, keys::Printing, "Print Title", 1).partOf(PrintFields),
        number(PrintMessage, keys::Printing, "Print Message", 1).partOf(PrintFields),
        number(PrintDueBy, keys::Printing, "Print Due By", 1).partOf(PrintFields),
        number(PrintPriority, keys::Printing, "Print Priority", 1).partOf(PrintFields),
        number(PrintDone, keys::Printing, "Print Done", 1).partOf(PrintFields),
        number(PrintGroup, keys::Printing, "Print Group", 1).partOf(PrintFields),
        number(PrintSortBy, keys::Printing, "Print Sort By", 0).partOf(PrintFields),
        number(TipStartUp, keys::Tip, "StartUp", 0),
        number(TipFilePos, keys::Tip, "FilePos", 0),
        text(TipTimeStamp, keys::Tip, "TimeStamp"),
        // Reminders also go to the desktop's notifications, where a notification service runs.
        flag(DesktopNotifications, keys::Reminders, "Desktop Notifications", true),
        // Starting at login is offered once, at the first start.
        flag(AutostartOffered, keys::General, "Autostart Offered", false),
        // The main window's tool bar and dock layout as its own base64 record; empty: as built.
        text(BarState, keys::Bars, "Bar State"),
        flag(StatusBarShowing, keys::Bars, "Status Bar Showing", true),
    };
}();

[[nodiscard]] constexpr std::size_t indexOf(Setting id)
{
    return static_cast<std::size_t>(id);
}

[[nodiscard]] constexpr bool isStored(Setting id)
{
    return indexOf(id) < SettingsTable.size();
}

[[nodiscard]] constexpr const SettingInfo& settingInfo(Setting id)
{
    return SettingsTable[indexOf(id)];
}

static_assert(
    [] {
        for (std::size_t i = 0; i < SettingsTable.size(); ++i) {
            if (indexOf(SettingsTable[i].id) != i) {
                return false;
            }
        }
        return true;
    }(),
    "SettingsTable rows must be in Setting order");
static_assert(SettingsTable.size() == indexOf(Setting::NoteColours), "every stored Setting needs its row");

// The C++ type a setting is read and written as.
template <SettingType T>
struct StoredAs;
template <>
struct StoredAs<SettingType::Flag>
{
    using Type = bool;
};
template <>
struct StoredAs<SettingType::Number>
{
    using Type = std::int32_t;
};
template <>
struct StoredAs<SettingType::Dword>
{
    using Type = std::uint32_t;
};
template <>
struct StoredAs<SettingType::Text>
{
    using Type = std::string;
};
template <>
struct StoredAs<SettingType::Font>
{
    using Type = LogFont;
};

template <Setting S>
using ValueType = typename StoredAs<settingInfo(S).type()>::Type;

// Any setting's value, alternatives in SettingType order.
using SettingValue = std::variant<bool, std::int32_t, std::uint32_t, std::string, LogFont>;

// A number or flag setting's default, usable where a constant is needed.
template <Setting S>
requires(isStored(S) && settingInfo(S).type() <= SettingType::Dword) [[nodiscard]] constexpr ValueType<S> defaultOf()
{
    return std::get<ValueType<S>>(settingInfo(S).fallback);
}

} // namespace quorvalen::settings
