#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/base/LogFont.h"
#include "core/base/Types.h"
#include "core/settings/SettingsBackend.h"
#include "core/settings/SettingsListener.h"
#include "core/settings/SettingsTable.h"

namespace quorvalen::settings {

// Show commands stored with a window placement.
namespace show {
inline constexpr int Hide = 0;
inline constexpr int Normal = 1;
inline constexpr int Minimized = 2;
inline constexpr int Maximized = 3;
inline constexpr int Shown = 5;
} // namespace show

// Names under which window placements are stored (value names are the name plus "X", "Y", ...).
inline constexpr std::string_view MainWindowPlacement = "MainWindow";
inline constexpr std::string_view TodayWindowPlacement = "Quorvalen Items";

inline constexpr std::size_t MaxRecentComputers = 5;

struct NoteColours
{
    Colour background = defaultOf<Setting::NoteBackgroundColor>();
    Colour text = defaultOf<Setting::NoteForegroundColor>();
    bool operator==(const NoteColours&) const = default;
};

struct WindowPlacement
{
    Rect rect;
    std::optional<int> show; // nothing when no show value is stored: the caller keeps its own
    bool operator==(const WindowPlacement&) const = default;
};

struct ItemViewLayout
{
    bool showing = defaultOf<Setting::ItemViewShowing>();
    std::int32_t splitPos = defaultOf<Setting::SplitPos>();
    bool operator==(const ItemViewLayout&) const = default;
};

// What a new item starts with.
struct ItemDefaults
{
    bool showNote = defaultOf<Setting::ShowNote>();
    bool quickList = defaultOf<Setting::QuickList>();
    bool hasDoBy = defaultOf<Setting::HasDoBy>();
    std::int32_t priority = defaultOf<Setting::Priority>();
    bool operator==(const ItemDefaults&) const = default;
};

// What a new item's reminder starts with.
struct ReminderDefaults
{
    bool remind = defaultOf<Setting::Remind>();
    bool displayMessage = defaultOf<Setting::DisplayMessage>();
    bool playSound = defaultOf<Setting::PlaySound>();
    bool eMail = defaultOf<Setting::EMailReminder>();
    std::int32_t minutesPrior = defaultOf<Setting::MinutesPrior>();
    bool remindWithNote = defaultOf<Setting::RemindWithNote>();
    bool operator==(const ReminderDefaults&) const = default;
};

// One printable field: its fixed id and the label of the field-selection list.
struct PrintField
{
    std::int32_t id = 0;
    std::string label;
    bool operator==(const PrintField&) const = default;
};

// The printed columns in id order, and the sort order of printouts.
struct PrintSelection
{
    std::vector<PrintField> fields;
    std::int32_t sortBy = defaultOf<Setting::PrintSortBy>();
    bool operator==(const PrintSelection&) const = default;
};

// The fixed set of printable fields, in id order: id, the setting that stores it, label.
struct PrintFieldInfo
{
    std::int32_t id;
    Setting setting;
    std::string_view label;
};
inline constexpr std::array<PrintFieldInfo, 6> PrintFieldTable = {{{0, Setting::PrintDueBy, "Due By Time"},
                                                                   {1, Setting::PrintTitle, "Item Title"},
                                                                   {2, Setting::PrintMessage, "Item Message"},
                                                                   {3, Setting::PrintPriority, "Priority"},
                                                                   {4, Setting::PrintDone, "Status"},
                                                                   {5, Setting::PrintGroup, "Group"}}};

// The program's one way to its preferences, window layout and new-item defaults, each declared
// once in SettingsTable and read from and written to a backend value by value: a single value
// through get<Setting::X>() and set<Setting::X>(), the values made of several through their
// accessors below. Outside a
// SettingsBatch each setter has stored its value when it returns; inside one, the values are
// flushed together when the batch commits. Listeners hear each change of a value once. A few
// tray and note values are read once and then served from memory.
class CAppSettings
{
public:
    // systemGuiFont is the desktop's GUI font, the default "Note Font".
    explicit CAppSettings(SettingsBackend& backend, LogFont systemGuiFont = defaultGuiFont());
    CAppSettings(const CAppSettings&) = delete;
    CAppSettings& operator=(const CAppSettings&) = delete;
    ~CAppSettings();

    // A setting's value: the stored one, or its default when the key cannot be used or the value
    // is missing or of another type.
    template <Setting S>
    requires(isStored(S)) [[nodiscard]] ValueType<S> get() const
    {
        return std::get<ValueType<S>>(read(settingInfo(S), defaultValue(settingInfo(S))));
    }
    // The same with the caller's own fallback in place of the default.
    template <Setting S>
    requires(isStored(S)) [[nodiscard]] ValueType<S> get(const ValueType<S>& fallback) const
    {
        return std::get<ValueType<S>>(read(settingInfo(S), SettingValue(std::in_place_type<ValueType<S>>, fallback)));
    }
    // False when the value was not stored (inside a batch: not accepted for storing).
    template <Setting S>
    requires(isStored(S)) bool set(const ValueType<S>& value)
    {
        return write(settingInfo(S), SettingValue(std::in_place_type<ValueType<S>>, value));
    }

    // Listeners hear changes while the returned subscription lives.
    SettingsSubscription subscribe(SettingsListener& listener);

    // Generic access to values outside the table (window placements, recent computers). A key that cannot
    // be used or a missing value or one of another type gives the fallback; setters return false
    // when nothing was stored. Flags read as set for any non-zero number and are stored as 0 or 1.
    [[nodiscard]] bool getBool(std::string_view key, std::string_view name, bool fallback) const;
    bool setBool(std::string_view key, std::string_view name, bool value);
    [[nodiscard]] std::int32_t getInt(std::string_view key, std::string_view name, std::int32_t fallback) const;
    bool setInt(std::string_view key, std::string_view name, std::int32_t value);
    [[nodiscard]] std::uint32_t getDword(std::string_view key, std::string_view name, std::uint32_t fallback) const;
    bool setDword(std::string_view key, std::string_view name, std::uint32_t value);
    [[nodiscard]] std::string getString(std::string_view key, std::string_view name, std::string fallback) const;
    bool setString(std::string_view key, std::string_view name, const std::string& value);

    // Window placement ("MainWindow", "Quorvalen Items"). Nothing when no placement is stored.
    std::optional<WindowPlacement> loadWindowPlacement(const std::string& prefix) const;
    bool saveWindowPlacement(const std::string& prefix, const Rect& rect, int show);
    std::optional<WindowPlacement> loadMainWindowPlacement() const;
    // normalRect and showCommand are the window's restored rectangle and current show command.
    bool saveMainWindowPlacement(const Rect& normalRect, int showCommand, bool visible);
    // The show value stored for the main window: minimised (any even command) becomes normal.
    [[nodiscard]] static int mainWindowShowValue(int showCommand, bool visible);

    // The item view's state, each part falling back to the caller's current value.
    ItemViewLayout itemViewLayout(const ItemViewLayout& current = {}) const;
    bool setItemViewLayout(const ItemViewLayout& layout);

    // The note colours are replaced by their defaults unless both are stored.
    NoteColours noteColours() const;
    bool setNoteColours(const NoteColours& colours);

    // Recent computers, most recent first, at most MaxRecentComputers.
    std::vector<std::string> recentComputers() const;
    // Merges the computers just used (in the order chosen) into the stored list.
    bool addRecentComputers(const std::vector<std::string>& used);

    // New-item defaults.
    ItemDefaults itemDefaults() const;
    bool setItemDefaults(const ItemDefaults& defaults);
    ReminderDefaults reminderDefaults() const;
    bool setReminderDefaults(const ReminderDefaults& defaults);

    // Printing. A column counts as chosen only when its value is exactly 1.
    PrintSelection printFields() const;
    // Stores every field of the table as chosen or not by the ids in selection.fields.
    bool setPrintFields(const PrintSelection& selection);

private:
    friend class SettingsBatch;

    // A value as the backend keeps it: a number, a text or bytes.
    using StoredValue = std::variant<std::uint32_t, std::string, std::vector<std::uint8_t>>;
    enum class Stored
    {
        Failed,
        Unchanged, // the store held this value already; nothing was written
        Written,
    };

    [[nodiscard]] bool available(std::string_view key) const;
    [[nodiscard]] std::optional<std::uint32_t> readDword(std::string_view key, std::string_view name) const;
    [[nodiscard]] std::optional<StoredValue>
    readStored(std::string_view key, std::string_view name, const StoredValue& like) const;
    [[nodiscard]] std::optional<SettingValue> readStored(const SettingInfo& info) const;
    [[nodiscard]] SettingValue defaultValue(const SettingInfo& info) const;
    [[nodiscard]] SettingValue read(const SettingInfo& info, const SettingValue& fallback) const;
    bool write(const SettingInfo& info, const SettingValue& value);
    // Writes one value unless the store holds it already; the backend is not flushed.
    Stored store(std::string_view key, std::string_view name, const StoredValue& value);
    // Stores one value outside the table, announcing a change as the given composite.
    bool storeValue(std::string_view key, std::string_view name, const StoredValue& value, Setting composite);
    bool storeValue(std::string_view key, std::string_view name, const StoredValue& value);
    void changed(Setting setting);

    void beginBatch();
    // Flushes and announces when the outermost batch ends; false when the flush failed.
    bool endBatch();

    SettingsBackend& m_backend;
    LogFont m_systemGuiFont;
    // What Caching keeps of each table row.
    mutable std::array<std::optional<SettingValue>, SettingsTable.size()> m_memory;
    std::shared_ptr<SettingsListenerList> m_listeners = std::make_shared<SettingsListenerList>();
    int m_batchDepth = 0;
    bool m_unflushed = false;
    std::vector<Setting> m_changed; // in the order first changed, each once
};

// Groups several sets: the backend is flushed once and listeners hear of the changes when the
// batch commits, explicitly or when it goes out of scope. Batches may nest; the outermost one
// commits.
class [[nodiscard]] SettingsBatch
{
public:
    explicit SettingsBatch(CAppSettings& settings);
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
    ~SettingsBatch();

    // False when the values could not be stored; then nothing is announced. Only the first call
    // of a batch commits.
    bool commit();

private:
    CAppSettings* m_settings;
    bool m_stored = true;
};

} // namespace quorvalen::settings
