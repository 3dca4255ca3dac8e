#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/LogFont.h"
#include "core/base/Types.h"
#include "core/settings/SettingsBackend.h"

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
    Colour background = 0x0000FFFF;
    Colour text = 0x00000000;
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
    bool showing = true;
    std::int32_t splitPos = 200;
    bool operator==(const ItemViewLayout&) const = default;
};

// What a new item starts with.
struct ItemDefaults
{
    bool showNote = true;
    bool quickList = true;
    bool hasDoBy = true;
    std::int32_t priority = 2;
    bool operator==(const ItemDefaults&) const = default;
};

// What a new item's reminder starts with.
struct ReminderDefaults
{
    bool remind = true;
    bool displayMessage = true;
    bool playSound = false;
    bool eMail = false;
    std::int32_t minutesPrior = 0;
    bool remindWithNote = true;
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
    std::int32_t sortBy = 0;
    bool operator==(const PrintSelection&) const = default;
};

// The fixed set of printable fields, in id order: id, stored value name, label.
struct PrintFieldInfo
{
    std::int32_t id;
    std::string_view valueName;
    std::string_view label;
};
inline constexpr std::array<PrintFieldInfo, 6> PrintFieldTable = {{{0, "Print Due By", "Due By Time"},
                                                                   {1, "Print Title", "Item Title"},
                                                                   {2, "Print Message", "Item Message"},
                                                                   {3, "Print Priority", "Priority"},
                                                                   {4, "Print Done", "Status"},
                                                                   {5, "Print Group", "Group"}}};

// The program's one way to its preferences, window layout and new-item defaults, read from and
// written to a backend value by value. Nothing is read in bulk and nothing waits to be flushed:
// each setter has stored its value when it returns. A few tray and note values are read once and
// then served from memory, which is why their getters are not const.
class CAppSettings
{
public:
    // systemGuiFont is the desktop's GUI font, the default "Note Font".
    explicit CAppSettings(SettingsBackend& backend, LogFont systemGuiFont = defaultGuiFont());
    CAppSettings(const CAppSettings&) = delete;
    CAppSettings& operator=(const CAppSettings&) = delete;

    // Generic access. A key that cannot be used or a missing value or one of another type gives
    // the fallback; setters return false when nothing was stored. Flags read as set for any
    // non-zero number and are stored as 0 or 1.
    [[nodiscard]] bool getBool(std::string_view key, std::string_view name, bool fallback) const;
    bool setBool(std::string_view key, std::string_view name, bool value);
    [[nodiscard]] std::int32_t getInt(std::string_view key, std::string_view name, std::int32_t fallback) const;
    bool setInt(std::string_view key, std::string_view name, std::int32_t value);
    [[nodiscard]] std::uint32_t getDword(std::string_view key, std::string_view name, std::uint32_t fallback) const;
    bool setDword(std::string_view key, std::string_view name, std::uint32_t value);
    [[nodiscard]] std::string getString(std::string_view key, std::string_view name, std::string fallback) const;
    bool setString(std::string_view key, std::string_view name, const std::string& value);

    // Program key. When no value is stored, the last one set or read in this run is returned.
    std::string defaultAccount();
    bool setDefaultAccount(const std::string& path);

    // Window placement ("MainWindow", "Quorvalen Items"). Nothing when no placement is stored.
    std::optional<WindowPlacement> loadWindowPlacement(const std::string& prefix) const;
    bool saveWindowPlacement(const std::string& prefix, const Rect& rect, int show);
    std::optional<WindowPlacement> loadMainWindowPlacement() const;
    // normalRect and showCommand are the window's restored rectangle and current show command.
    bool saveMainWindowPlacement(const Rect& normalRect, int showCommand, bool visible);
    // The show value stored for the main window: minimised (any even command) becomes normal.
    [[nodiscard]] static int mainWindowShowValue(int showCommand, bool visible);

    std::uint32_t rightPaneContent() const;
    bool setRightPaneContent(std::uint32_t content);
    bool itemViewShowing(bool current = true) const;
    bool setItemViewShowing(bool showing);
    std::int32_t splitPos(std::int32_t current = 200) const;
    bool setSplitPos(std::int32_t width);
    // The item view's state, each part falling back to the caller's current value.
    ItemViewLayout itemViewLayout(const ItemViewLayout& current = {}) const;
    bool setItemViewLayout(const ItemViewLayout& layout);
    std::int32_t mainSortCol() const;
    bool setMainSortCol(std::int32_t column);
    std::int32_t todaySortCol() const;
    bool setTodaySortCol(std::int32_t column);
    std::int32_t findSortCol() const;
    bool setFindSortCol(std::int32_t column);

    // General preferences. The colours are replaced by their defaults unless both are stored.
    NoteColours noteColours() const;
    bool setNoteColours(const NoteColours& colours);
    LogFont noteFont() const;
    bool setNoteFont(const LogFont& font);
    LogFont noteTitleFont() const;
    bool setNoteTitleFont(const LogFont& font);
    std::uint32_t autoSaveInterval() const;
    bool setAutoSaveInterval(std::uint32_t milliseconds);
    bool sound() const;
    bool setSound(bool on);
    bool previewPaneEditable() const;
    bool setPreviewPaneEditable(bool on);
    bool previewPaneScrollBar() const;
    bool setPreviewPaneScrollBar(bool on);
    bool hoverNote();
    bool setHoverNote(bool on);
    bool borderlessNote();
    bool setBorderlessNote(bool on);
    bool xHides() const;
    bool setXHides(bool on);
    bool showNoteCaption() const;
    bool setShowNoteCaption(bool on);
    bool noteSnap() const;
    bool setNoteSnap(bool on);

    // Mail.
    std::string mailTo() const;
    bool setMailTo(const std::string& address);
    std::string addendum() const;
    bool setAddendum(const std::string& text);
    std::string mailFrom() const;
    bool setMailFrom(const std::string& name);

    // Reminders.
    std::string reminderSound() const;
    bool setReminderSound(const std::string& path);
    std::int32_t mruSnoozeTime() const;
    bool setMruSnoozeTime(std::int32_t position);

    // Tray.
    std::int32_t leftClickAction();
    bool setLeftClickAction(std::int32_t action);
    std::int32_t doubleClickAction();
    bool setDoubleClickAction(std::int32_t action);
    std::int32_t quickListAction();
    bool setQuickListAction(std::int32_t action);
    bool useQuickList() const;
    bool setUseQuickList(bool on);

    // Network.
    bool noNetwork() const;
    bool setNoNetwork(bool on);
    bool noNote() const;
    bool setNoNote(bool on);
    bool askReceive() const;
    bool setAskReceive(bool on);
    std::string defaultNetworkGroup() const;
    bool setDefaultNetworkGroup(const std::string& name);
    std::uint32_t port() const;
    bool setPort(std::uint32_t port);
    std::string defaultGroup() const;
    bool setDefaultGroup(const std::string& name);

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

    // Tip of the Day state.
    std::int32_t tipStartUp() const;
    bool setTipStartUp(std::int32_t value);
    std::int32_t tipFilePos() const;
    bool setTipFilePos(std::int32_t position);
    std::string tipTimeStamp() const;
    bool setTipTimeStamp(const std::string& stamp);

private:
    [[nodiscard]] bool available(std::string_view key) const;
    [[nodiscard]] std::optional<std::uint32_t> readDword(std::string_view key, std::string_view name) const;
    [[nodiscard]] std::optional<std::string> readString(std::string_view key, std::string_view name) const;
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> readBinary(std::string_view key,
                                                                      std::string_view name) const;
    bool writeBinary(std::string_view key, std::string_view name, std::span<const std::uint8_t> bytes);
    // Cached variants: the backend is read only while the cache is empty; setters keep it current.
    std::int32_t getCachedInt(std::string_view key,
                              std::string_view name,
                              std::int32_t fallback,
                              std::optional<std::int32_t>& cache);
    bool
    setCachedInt(std::string_view key, std::string_view name, std::int32_t value, std::optional<std::int32_t>& cache);
    bool getCachedBool(std::string_view key, std::string_view name, bool fallback, std::optional<bool>& cache);
    bool setCachedBool(std::string_view key, std::string_view name, bool value, std::optional<bool>& cache);
    [[nodiscard]] LogFont readFont(std::string_view name, const LogFont& fallback) const;

    SettingsBackend& m_backend;
    LogFont m_systemGuiFont;
    std::string m_defaultAccount;
    std::optional<std::int32_t> m_leftClickAction;
    std::optional<std::int32_t> m_doubleClickAction;
    std::optional<std::int32_t> m_quickListAction;
    std::optional<bool> m_hoverNote;
    std::optional<bool> m_borderlessNote;
};

} // namespace quorvalen::settings
