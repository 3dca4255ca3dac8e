/*
 * Checks typed settings against an in-memory store: defaults, stored names and types, caching, and
 * what happens when a key cannot be opened or a write fails. Two tables list the plain number,
 * flag and text values with type-erased accessors, and the first tests loop over them; fonts,
 * colours, defaults and print columns have tests of their own. Tests write to the backend directly
 * to imitate older, damaged or foreign data, then read through CAppSettings. Because some values
 * are cached at their first read, the order of backend writes and getter calls matters, and a
 * fresh CAppSettings is needed to prove that a value came from the store.
 */
#include "core/settings/AppSettings.h"

#include <array>
#include <functional>

#include <gtest/gtest.h>

#include "core/settings/MemorySettingsBackend.h"
#include "core/settings/SettingsKeys.h"

namespace quorvalen::settings {
namespace {

// One number or flag value: where it lives, its default, and the typed accessors under test.
struct NumberValue
{
    std::string_view key;
    // Exact name in the store, also printed when a check fails in a loop.
    std::string name;
    std::int64_t fallback;
    // Has to differ from the fallback, otherwise a setter that stores nothing would go unnoticed.
    std::int64_t other; // a value different from the default
    // 64 bits hold flags, signed and unsigned 32-bit values alike, so one table serves them all.
    std::function<std::int64_t(CAppSettings&)> get;
    std::function<bool(CAppSettings&, std::int64_t)> set;
};

// Deduces the whole member pointer type, so getters with different return types fit. The cast
// turns a flag into 0 or 1, which makes it comparable with the table's numbers.
template <typename Member>
auto getter(Member member)
{
    return [member](CAppSettings& s) {
        return static_cast<std::int64_t>((s.*member)());
    };
}

// T is deduced from the setter's parameter, and the table's number is cast to it, so for a flag 0
// becomes false and anything else true. The setter's own result, whether the value was stored, is
// passed on.
template <typename T>
auto setter(bool (CAppSettings::*member)(T))
{
    return [member](CAppSettings& s, std::int64_t v) {
        return (s.*member)(static_cast<T>(v));
    };
}

// Gives one row per plain number or flag. A row added here is covered by the default, round-trip
// and refused-write tests at once. Its numbers must fit 32 unsigned bits, since the tests compare
// them with the stored DWORD.
std::vector<NumberValue> numberValues()
{
    using namespace keys;
    using S = CAppSettings;
    return {
        {Windows, "Right Pane Content", 0, 1, getter(&S::rightPaneContent), setter(&S::setRightPaneContent)},
        {Windows, "MainSortCol", 0, 3, getter(&S::mainSortCol), setter(&S::setMainSortCol)},
        {Windows, "TodaySortCol", 0, 4, getter(&S::todaySortCol), setter(&S::setTodaySortCol)},
        {Windows, "FindSortCol", 0, 5, getter(&S::findSortCol), setter(&S::setFindSortCol)},
        {General, "AutoSave Interval", 120000, 0, getter(&S::autoSaveInterval), setter(&S::setAutoSaveInterval)},
        {General, "Sound", 1, 0, getter(&S::sound), setter(&S::setSound)},
        {General, "Preview Pane Editable", 1, 0, getter(&S::previewPaneEditable), setter(&S::setPreviewPaneEditable)},
        {General,
         "Preview Pane ScrollBar",
         0,
         1,
         getter(&S::previewPaneScrollBar),
         setter(&S::setPreviewPaneScrollBar)},
        {General, "HoverNote", 0, 1, getter(&S::hoverNote), setter(&S::setHoverNote)},
        {General, "BorderlessNote", 1, 0, getter(&S::borderlessNote), setter(&S::setBorderlessNote)},
        {General, "XHides", 1, 0, getter(&S::xHides), setter(&S::setXHides)},
        {General, "Show Note Caption", 0, 1, getter(&S::showNoteCaption), setter(&S::setShowNoteCaption)},
        {General, "Note Snap", 1, 0, getter(&S::noteSnap), setter(&S::setNoteSnap)},
        {Reminders, "MRU Snooze Time", 0, 7, getter(&S::mruSnoozeTime), setter(&S::setMruSnoozeTime)},
        {Tray, "LeftClickAction", 0, 2, getter(&S::leftClickAction), setter(&S::setLeftClickAction)},
        {Tray, "DoubleClickAction", 0, 1, getter(&S::doubleClickAction), setter(&S::setDoubleClickAction)},
        {Tray, "QuickListAction", 0, 1, getter(&S::quickListAction), setter(&S::setQuickListAction)},
        {Tray, "UseQuickList", 1, 0, getter(&S::useQuickList), setter(&S::setUseQuickList)},
        {Network, "NoNetwork", 0, 1, getter(&S::noNetwork), setter(&S::setNoNetwork)},
        {Network, "NoNote", 0, 1, getter(&S::noNote), setter(&S::setNoNote)},
        {Network, "AskReceive", 1, 0, getter(&S::askReceive), setter(&S::setAskReceive)},
        {Network, "Port", 4000, 4711, getter(&S::port), setter(&S::setPort)},
        {Tip, "StartUp", 0, 1, getter(&S::tipStartUp), setter(&S::setTipStartUp)},
        {Tip, "FilePos", 0, 1234, getter(&S::tipFilePos), setter(&S::setTipFilePos)},
    };
}

// The lambda's deduced return type is a value, so the text is copied even if a getter returns a
// reference.
template <typename Member>
auto textGetter(Member member)
{
    return [member](CAppSettings& s) {
        return (s.*member)();
    };
}

// No template is needed here, as the text setters in the table share one signature.
auto textSetter(bool (CAppSettings::*member)(const std::string&))
{
    return [member](CAppSettings& s, const std::string& v) {
        return (s.*member)(v);
    };
}

// Has no fallback field, because the default of every listed text is empty.
struct TextValue
{
    std::string_view key;
    std::string name;
    std::function<std::string(CAppSettings&)> get;
    std::function<bool(CAppSettings&, const std::string&)> set;
};

// The text counterpart of numberValues(), covered by the same three tests.
std::vector<TextValue> textValues()
{
    using namespace keys;
    using S = CAppSettings;
    return {
        {Product, "DefaultAccount", textGetter(&S::defaultAccount), textSetter(&S::setDefaultAccount)},
        {Mail, "Mail To", textGetter(&S::mailTo), textSetter(&S::setMailTo)},
        {Mail, "Addendum", textGetter(&S::addendum), textSetter(&S::setAddendum)},
        {Mail, "Mail From", textGetter(&S::mailFrom), textSetter(&S::setMailFrom)},
        {Mail, "SMTP Server", textGetter(&S::smtpServer), textSetter(&S::setSmtpServer)},
        {Mail, "SMTP User", textGetter(&S::smtpUser), textSetter(&S::setSmtpUser)},
        {Mail, "SMTP Sender", textGetter(&S::smtpSender), textSetter(&S::setSmtpSender)},
        {Reminders, "Reminder Sound", textGetter(&S::reminderSound), textSetter(&S::setReminderSound)},
        {Network, "DefaultNetworkGroup", textGetter(&S::defaultNetworkGroup), textSetter(&S::setDefaultNetworkGroup)},
        {Network, "DefaultGroup", textGetter(&S::defaultGroup), textSetter(&S::setDefaultGroup)},
        {Tip, "TimeStamp", textGetter(&S::tipTimeStamp), textSetter(&S::setTipTimeStamp)},
    };
}

// A key used by the tables but left out here would stay available in the refused-write test, and
// its setters would succeed there. The empty-store test would also no longer notice if reading
// created it.
constexpr std::array<std::string_view, 11> AllKeys = {"",
                                                      "Settings/Windows",
                                                      "Preferences/General",
                                                      "Preferences/Mail",
                                                      "Preferences/Reminders",
                                                      "Preferences/Tray",
                                                      "Preferences/Network",
                                                      "Preferences/MRU Computers",
                                                      "Preferences/Defaults",
                                                      "Preferences/Printing",
                                                      "Tip"};

// Reading must not create anything: after every getter has run on an empty store, none of the keys
// may exist.
TEST(AppSettings, EmptyStoreGivesEveryDefaultAndWritesNothing)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    for (const NumberValue& value : numberValues()) {
        EXPECT_EQ(value.get(settings), value.fallback) << value.name;
    }
    for (const TextValue& value : textValues()) {
        EXPECT_EQ(value.get(settings), "") << value.name;
    }
    EXPECT_EQ(settings.noteColours(), (NoteColours{0x0000FFFF, 0}));
    EXPECT_EQ(settings.noteTitleFont(), defaultTitleFont());
    EXPECT_EQ(settings.itemDefaults(), (ItemDefaults{true, true, true, 2}));
    EXPECT_EQ(settings.reminderDefaults(), (ReminderDefaults{true, true, false, false, 0, true}));
    // This default comes from the caller: the layout passed in is returned unchanged when nothing
    // is stored.
    EXPECT_EQ(settings.itemViewLayout({false, 321}), (ItemViewLayout{false, 321}));
    // With nothing stored, all print columns are selected.
    EXPECT_EQ(settings.printFields().fields.size(), PrintFieldTable.size());
    EXPECT_EQ(settings.printFields().sortBy, 0);
    EXPECT_TRUE(settings.recentComputers().empty());
    EXPECT_FALSE(settings.loadMainWindowPlacement());
    for (const std::string_view key : AllKeys) {
        EXPECT_FALSE(backend.hasKey(std::string(key))) << key;
    }
}

TEST(AppSettings, SettersStoreUnderTheirNameAndGettersReadItBack)
{
    for (const NumberValue& value : numberValues()) {
        SCOPED_TRACE(value.name);
        // A new store for each row keeps values of earlier rows out of the check.
        MemorySettingsBackend backend;
        CAppSettings writer(backend);
        EXPECT_TRUE(value.set(writer, value.other));
        EXPECT_EQ(backend.readDword(std::string(value.key), value.name), static_cast<std::uint32_t>(value.other));
        // A second object starts with an empty cache, so the value it returns must come from the
        // store and not from the writer's memory.
        CAppSettings reader(backend);
        EXPECT_EQ(value.get(reader), value.other);
    }
    for (const TextValue& value : textValues()) {
        SCOPED_TRACE(value.name);
        MemorySettingsBackend backend;
        CAppSettings writer(backend);
        EXPECT_TRUE(value.set(writer, "first value"));
        EXPECT_EQ(backend.readString(std::string(value.key), value.name), "first value");
        CAppSettings reader(backend);
        EXPECT_EQ(value.get(reader), "first value");
    }
}

TEST(AppSettings, KeyThatCannotBeOpenedGivesDefaultsAndRefusesWrites)
{
    MemorySettingsBackend backend;
    for (const NumberValue& value : numberValues()) {
        // Stored values that differ from the defaults are put in place first. If a getter then
        // returns its default, the key was really refused and not merely empty.
        ASSERT_TRUE(backend.writeDword(std::string(value.key), value.name, static_cast<std::uint32_t>(value.other)));
    }
    for (const std::string_view key : AllKeys) {
        backend.setKeyAvailable(std::string(key), false);
    }
    // Created after the keys were switched off, so nothing can have been cached from the time they
    // were available.
    CAppSettings settings(backend);
    for (const NumberValue& value : numberValues()) {
        EXPECT_EQ(value.get(settings), value.fallback) << value.name;
        EXPECT_FALSE(value.set(settings, value.other)) << value.name;
    }
    for (const TextValue& value : textValues()) {
        // The text getters are not checked here, just the refusal of their setters.
        EXPECT_FALSE(value.set(settings, "x")) << value.name;
    }
    EXPECT_FALSE(settings.setNoteColours({1, 2}));
    EXPECT_FALSE(settings.setNoteFont(defaultTitleFont()));
    EXPECT_FALSE(settings.setItemDefaults({}));
    EXPECT_FALSE(settings.setPrintFields({}));
    EXPECT_FALSE(settings.addRecentComputers({"A"}));
    EXPECT_FALSE(settings.saveMainWindowPlacement({1, 2, 3, 4}, show::Normal, true));
}

// Reading accepts 7 or 0xFFFFFFFF as true, but writing stores exactly 1. The setter writes even
// though the flag already reads as true, so the stored 7 becomes 1.
TEST(AppSettings, AnyNonZeroNumberReadsAsSetFlagAndFlagsAreStoredAsOne)
{
    MemorySettingsBackend backend;
    ASSERT_TRUE(backend.writeDword("Preferences/General", "Show Note Caption", 7));
    ASSERT_TRUE(backend.writeDword("Preferences/Network", "NoNetwork", 0xFFFFFFFF));
    CAppSettings settings(backend);
    EXPECT_TRUE(settings.showNoteCaption());
    EXPECT_TRUE(settings.noNetwork());
    ASSERT_TRUE(settings.setShowNoteCaption(true));
    EXPECT_EQ(backend.readDword("Preferences/General", "Show Note Caption"), 1U);
}

// No conversion takes place: the text "5000" is not parsed as a port, and the number 5 is not
// turned into an address. Each falls back to its default.
TEST(AppSettings, ValueOfAnotherTypeReadsAsMissing)
{
    MemorySettingsBackend backend;
    ASSERT_TRUE(backend.writeString("Preferences/Network", "Port", "5000"));
    ASSERT_TRUE(backend.writeDword("Preferences/Mail", "Mail To", 5));
    CAppSettings settings(backend);
    EXPECT_EQ(settings.port(), 4000U);
    EXPECT_EQ(settings.mailTo(), "");
}

TEST(AppSettings, FailedWriteIsReported)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    backend.setFailWrites(true);
    // The setter must report the failure and leave its cache alone; the getters further down check
    // the second half.
    EXPECT_FALSE(settings.setPort(4711));
    EXPECT_FALSE(settings.setHoverNote(true));
    EXPECT_FALSE(settings.setNoteColours({1, 2}));
    backend.setFailWrites(false);
    EXPECT_EQ(settings.port(), 4000U);
    EXPECT_FALSE(settings.hoverNote()) << "a value that was not stored must not be served from the cache";
}

TEST(AppSettings, CachedValuesAreReadOnceAndKeptCurrentBySetters)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    // These first reads fill the cache, with defaults, since the store is empty. The later direct
    // writes to the backend bypass it.
    EXPECT_TRUE(settings.borderlessNote());
    EXPECT_FALSE(settings.hoverNote());
    EXPECT_EQ(settings.leftClickAction(), 0);
    // Another program changes the store: not seen until the next start.
    ASSERT_TRUE(backend.writeDword("Preferences/General", "BorderlessNote", 0));
    ASSERT_TRUE(backend.writeDword("Preferences/General", "HoverNote", 1));
    ASSERT_TRUE(backend.writeDword("Preferences/Tray", "LeftClickAction", 2));
    EXPECT_TRUE(settings.borderlessNote());
    EXPECT_FALSE(settings.hoverNote());
    EXPECT_EQ(settings.leftClickAction(), 0);
    // A value not read yet is still read.
    ASSERT_TRUE(backend.writeDword("Preferences/Tray", "QuickListAction", 1));
    EXPECT_EQ(settings.quickListAction(), 1);
    // Setters update the cache as well as the store.
    ASSERT_TRUE(settings.setLeftClickAction(1));
    EXPECT_EQ(settings.leftClickAction(), 1);
    EXPECT_EQ(backend.readDword("Preferences/Tray", "LeftClickAction"), 1U);
}

// A value that is merely missing is cached as its default, but a key that cannot be opened leaves
// the cache empty. Were the 0 from the first call kept, the second would not return the stored 1
// once the key is back.
TEST(AppSettings, CacheStaysEmptyWhileTheKeyCannotBeOpened)
{
    MemorySettingsBackend backend;
    ASSERT_TRUE(backend.writeDword("Preferences/Tray", "DoubleClickAction", 1));
    backend.setKeyAvailable("Preferences/Tray", false);
    CAppSettings settings(backend);
    EXPECT_EQ(settings.doubleClickAction(), 0);
    backend.setKeyAvailable("Preferences/Tray", true);
    EXPECT_EQ(settings.doubleClickAction(), 1);
}

// Unlike the cached flags, this value is read from the store at every call, and the last one set
// or read serves as the fallback. It is remembered even when storing it fails, so the setter
// returns false and the getter still gives "/data/Work".
TEST(AppSettings, DefaultAccountKeepsTheLastValueSetOrRead)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    backend.setKeyAvailable("", false);
    EXPECT_FALSE(settings.setDefaultAccount("/data/Work"));
    EXPECT_EQ(settings.defaultAccount(), "/data/Work");

    backend.setKeyAvailable("", true);
    ASSERT_TRUE(backend.writeString("", "DefaultAccount", "/data/Home"));
    EXPECT_EQ(settings.defaultAccount(), "/data/Home");
    // With the value gone, the path read just before is returned instead of an empty default.
    backend.remove("", "DefaultAccount");
    EXPECT_EQ(settings.defaultAccount(), "/data/Home");
    // Setting an empty text is a real change: it replaces the remembered path and does not count
    // as missing.
    ASSERT_TRUE(settings.setDefaultAccount(""));
    EXPECT_EQ(settings.defaultAccount(), "");
}

// Lengths of 100,000 and 200 characters make sure that no fixed buffer size cuts a text on
// reading.
TEST(AppSettings, LongStringsReadBackWhole)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    const std::string addendum(100000, 'a');
    ASSERT_TRUE(settings.setAddendum(addendum));
    ASSERT_TRUE(settings.setMailTo(std::string(200, 'm')));
    EXPECT_EQ(settings.addendum(), addendum);
    EXPECT_EQ(settings.mailTo(), std::string(200, 'm'));
}

// One stored colour without the other is ignored, and both defaults are returned. A stored
// background is therefore never combined with a default text colour.
TEST(AppSettings, NoteColoursNeedBothValues)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    ASSERT_TRUE(backend.writeDword("Preferences/General", "Note Background Color", 0x00FF0000));
    EXPECT_EQ(settings.noteColours(), NoteColours{});
    ASSERT_TRUE(backend.writeDword("Preferences/General", "Note Foreground Color", 0x00FFFFFF));
    EXPECT_EQ(settings.noteColours(), (NoteColours{0x00FF0000, 0x00FFFFFF}));

    ASSERT_TRUE(settings.setNoteColours({0x00123456, 0x00654321}));
    EXPECT_EQ(backend.readDword("Preferences/General", "Note Background Color"), 0x00123456U);
    EXPECT_EQ(backend.readDword("Preferences/General", "Note Foreground Color"), 0x00654321U);
}

// The two fonts have different fallbacks: the note font uses the font given to the constructor,
// the title font uses defaultTitleFont() with weight 700. Damaged data is treated like missing
// data.
TEST(AppSettings, FontsFallBackWhenMissingOrDamaged)
{
    LogFont desktop;
    desktop.height = -15;
    desktop.setFace("Desktop Sans");
    LogFont chosen;
    chosen.height = -20;
    chosen.italic = 1;
    chosen.setFace("Serif");

    MemorySettingsBackend backend;
    CAppSettings settings(backend, desktop);
    EXPECT_EQ(settings.noteFont(), desktop);
    EXPECT_EQ(settings.noteTitleFont(), defaultTitleFont());
    EXPECT_EQ(settings.noteTitleFont().weight, 700);

    // Two kinds of damage: binary data that is not a whole font record, and a text where binary
    // data is expected.
    const std::vector<std::uint8_t> short59(59, 1);
    ASSERT_TRUE(backend.writeBinary("Preferences/General", "Note Font", short59));
    ASSERT_TRUE(backend.writeString("Preferences/General", "Note Title Font", "Arial"));
    EXPECT_EQ(settings.noteFont(), desktop);
    EXPECT_EQ(settings.noteTitleFont(), defaultTitleFont());

    ASSERT_TRUE(settings.setNoteFont(chosen));
    ASSERT_TRUE(settings.setNoteTitleFont(chosen));
    // The font is stored as a record of fixed size, the same size a reader expects.
    EXPECT_EQ(backend.readBinary("Preferences/General", "Note Font")->size(), LogFont::RecordSize);
    EXPECT_EQ(settings.noteFont(), chosen);
    EXPECT_EQ(settings.noteTitleFont(), chosen);
}

// Both groups of defaults share one key. Each reminder field differs from its default, so a field
// lost on the way would show up.
TEST(AppSettings, ItemAndReminderDefaultsRoundTrip)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    const ItemDefaults items{false, true, false, 3};
    const ReminderDefaults reminders{false, false, true, true, 15, false};
    ASSERT_TRUE(settings.setItemDefaults(items));
    ASSERT_TRUE(settings.setReminderDefaults(reminders));
    EXPECT_EQ(settings.itemDefaults(), items);
    EXPECT_EQ(settings.reminderDefaults(), reminders);
    // The order follows the writes: four names from setItemDefaults(), then six from
    // setReminderDefaults(). Swapping the two calls above would break this comparison, and so
    // would any extra value.
    EXPECT_EQ(backend.valueNames("Preferences/Defaults"),
              (std::vector<std::string>{"ShowNote",
                                        "QuickList",
                                        "HasDoBy",
                                        "Priority",
                                        "Remind",
                                        "DisplayMessage",
                                        "PlaySound",
                                        "EMailReminder",
                                        "MinutesPrior",
                                        "Remind With Note"}));
    EXPECT_EQ(backend.readDword("Preferences/Defaults", "MinutesPrior"), 15U);
}

// A column counts as selected if its value is 1 or missing. "Print Due By" with 2 and "Print
// Message" with 0 drop out; title, priority and group are not stored and so stay in, next to
// "Print Done", whose column is named "Status".
TEST(AppSettings, PrintColumnCountsOnlyWhenExactlyOne)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    ASSERT_TRUE(backend.writeDword("Preferences/Printing", "Print Due By", 2));
    ASSERT_TRUE(backend.writeDword("Preferences/Printing", "Print Message", 0));
    ASSERT_TRUE(backend.writeDword("Preferences/Printing", "Print Done", 1));
    ASSERT_TRUE(backend.writeDword("Preferences/Printing", "Print Sort By", 3));
    const PrintSelection selection = settings.printFields();
    EXPECT_EQ(selection.fields,
              (std::vector<PrintField>{{1, "Item Title"}, {3, "Priority"}, {4, "Status"}, {5, "Group"}}));
    EXPECT_EQ(selection.sortBy, 3);
}

// All six columns are written, the unselected ones as 0, because a missing value would read back
// as selected.
TEST(AppSettings, PrintFieldsAreStoredAsOneOrZero)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    ASSERT_TRUE(settings.setPrintFields({{{5, "Group"}, {0, "Due By Time"}}, 2}));
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {{"Print Due By", 1},
                                                                         {"Print Title", 0},
                                                                         {"Print Message", 0},
                                                                         {"Print Priority", 0},
                                                                         {"Print Done", 0},
                                                                         {"Print Group", 1},
                                                                         {"Print Sort By", 2}};
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(backend.readDword("Preferences/Printing", name), value) << name;
    }
    // The selection was given as 5, 0 but comes back as 0, 5: the order is not stored, and reading
    // follows the column numbers.
    EXPECT_EQ(settings.printFields(), (PrintSelection{{{0, "Due By Time"}, {5, "Group"}}, 2}));
}

} // namespace
} // namespace quorvalen::settings
