/*
 * Checks that CAppSettings turns typed settings into values under a key and name in a backend, and
 * what it answers when those values are missing, of the wrong type or out of reach. Each test
 * starts from a fresh MemorySettingsBackend, acts through CAppSettings and then looks at the
 * backend directly, or changes the backend and looks through the getters. The templates at the top
 * walk SettingsTable at compile time, so a new row that is not a font is covered without a new
 * test. Order matters in the cache tests: a value read before an outside write is remembered, one
 * read after it is not.
 */
#include "core/settings/AppSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/settings/MemorySettingsBackend.h"
#include "core/settings/SettingsKeys.h"

namespace quorvalen::settings {
namespace {

// Calls check.template operator()<S>() for each row of the table except the fonts, whose
// defaults come from the desktop and whose records have tests of their own.
template <typename Check, std::size_t... I>
void forEachRowAt(const Check& check, std::index_sequence<I...> /*rows*/)
{
    // The row has to be a template argument, not a loop variable, because get and set return and
    // take a different type for each setting. The comma fold below calls this once per index, in
    // table order.
    const auto one = [&check]<Setting S>() {
        // The branch is dropped at compile time for fonts, so a check is never instantiated with a
        // font, for which adding 7 or casting to a dword would not compile.
        if constexpr (settingInfo(S).type() != SettingType::Font) {
            // Puts the row's name into each failure message; the failing line alone would not tell
            // which setting broke.
            SCOPED_TRACE(settingInfo(S).name);
            check.template operator()<S>();
        }
    };
    (one.template operator()<SettingsTable[I].id>(), ...);
}

// Takes a lambda with one Setting template parameter and supplies the index list that forEachRowAt
// expands over the table.
template <typename Check>
void forEachRow(const Check& check)
{
    forEachRowAt(check, std::make_index_sequence<SettingsTable.size()>());
}

// The value a getter must return when nothing usable is stored. Text rows are expected to be
// empty, and defaultOf is not asked for them.
template <Setting S>
ValueType<S> defaultFor()
{
    if constexpr (settingInfo(S).type() == SettingType::Text) {
        return {};
    } else {
        return defaultOf<S>();
    }
}

// A value different from the row's default.
template <Setting S>
ValueType<S> otherThanDefault()
{
    // Flags are inverted and numbers moved by 7, so the result cannot equal the default: Port goes
    // from 4000 to 4007.
    if constexpr (settingInfo(S).type() == SettingType::Text) {
        return "first value";
    } else if constexpr (settingInfo(S).type() == SettingType::Flag) {
        return !defaultOf<S>();
    } else {
        return defaultOf<S>() + 7;
    }
}

// What the backend holds after the value was set: flags and numbers are dwords.
template <Setting S>
void expectStored(const MemorySettingsBackend& backend, const ValueType<S>& value)
{
    // Key and name come from the table, so this proves that a setter writes where its row says,
    // but not that the row's spelling is right. Tests with literal names, such as the one for
    // non-zero flags, pin the spelling for the settings they use.
    const std::string key(settingInfo(S).key);
    const std::string name(settingInfo(S).name);
    if constexpr (settingInfo(S).type() == SettingType::Text) {
        EXPECT_EQ(backend.readString(key, name), value);
    } else {
        // The cast turns a flag into 0 or 1, so a true flag stored as any other number fails here.
        // A missing value compares unequal too.
        EXPECT_EQ(backend.readDword(key, name), static_cast<std::uint32_t>(value));
    }
}

// Used both to prove that reading creates no key and to block the whole store. A table row under a
// new key needs that key here, or its writes would still succeed in the test that expects refusal.
// Keep the count in step: a larger count than entries compiles and leaves blank entries at the
// end.
constexpr std::array<std::string_view, 12> AllKeys = {"",
                                                      "Settings/Windows",
                                                      "Settings/Windows/Quorvalen",
                                                      "Preferences/General",
                                                      "Preferences/Mail",
                                                      "Preferences/Reminders",
                                                      "Preferences/Tray",
                                                      "Preferences/Network",
                                                      "Preferences/MRU Computers",
                                                      "Preferences/Defaults",
                                                      "Preferences/Printing",
                                                      "Tip"};

// Goes through the simple rows first, then the composite getters, which forEachRow does not reach.
TEST(AppSettings, EmptyStoreGivesEveryDefaultAndWritesNothing)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    forEachRow([&]<Setting S>() { EXPECT_EQ(settings.get<S>(), defaultFor<S>()); });
    // Background first, then foreground, as the two writes in NoteColoursNeedBothValues show.
    EXPECT_EQ(settings.noteColours(), (NoteColours{0x0000FFFF, 0}));
    EXPECT_EQ(settings.get<Setting::NoteTitleFont>(), defaultTitleFont());
    EXPECT_EQ(settings.itemDefaults(), (ItemDefaults{true, true, true, 2}));
    EXPECT_EQ(settings.reminderDefaults(), (ReminderDefaults{true, true, false, false, 0, true}));
    // The caller passes the layout to fall back on, so the same values have to come back.
    EXPECT_EQ(settings.itemViewLayout({false, 321}), (ItemViewLayout{false, 321}));
    // With nothing stored every print column counts as chosen.
    EXPECT_EQ(settings.printFields().fields.size(), PrintFieldTable.size());
    EXPECT_EQ(settings.printFields().sortBy, 0);
    EXPECT_TRUE(settings.recentComputers().empty());
    EXPECT_FALSE(settings.loadMainWindowPlacement());
    // Has to come after all the getters: it proves that none of them created a key as a side
    // effect of reading.
    for (const std::string_view key : AllKeys) {
        EXPECT_FALSE(backend.hasKey(std::string(key))) << key;
    }
}

TEST(AppSettings, SettersStoreUnderTheirNameAndGettersReadItBack)
{
    // A new backend for each row keeps a value written for one row from hiding a fault in the
    // next.
    forEachRow([]<Setting S>() {
        MemorySettingsBackend backend;
        CAppSettings writer(backend);
        EXPECT_TRUE(writer.set<S>(otherThanDefault<S>()));
        expectStored<S>(backend, otherThanDefault<S>());
        // A second CAppSettings has an empty cache, so its answer must come from the store and not
        // from what the writer remembers.
        CAppSettings reader(backend);
        EXPECT_EQ(reader.get<S>(), otherThanDefault<S>());
    });
}

// Fills the store with values other than the defaults before blocking it, so a default returned
// later proves that the store was not read.
TEST(AppSettings, KeyThatCannotBeOpenedGivesDefaultsAndRefusesWrites)
{
    MemorySettingsBackend backend;
    forEachRow([&]<Setting S>() {
        // Text rows are left out because the value is written as a dword.
        if constexpr (settingInfo(S).type() != SettingType::Text) {
            ASSERT_TRUE(backend.writeDword(std::string(settingInfo(S).key),
                                           std::string(settingInfo(S).name),
                                           static_cast<std::uint32_t>(otherThanDefault<S>())));
        }
    });
    for (const std::string_view key : AllKeys) {
        backend.setKeyAvailable(std::string(key), false);
    }
    // Built after the keys are blocked, so no value can have been cached while they were still
    // open.
    CAppSettings settings(backend);
    forEachRow([&]<Setting S>() {
        // A text row may keep the last value set in memory; only its refusal is checked.
        if constexpr (settingInfo(S).type() != SettingType::Text) {
            EXPECT_EQ(settings.get<S>(), defaultFor<S>());
        }
        // Refusal is checked for text rows as well, whether or not the value is kept in memory.
        EXPECT_FALSE(settings.set<S>(otherThanDefault<S>()));
    });
    // The composite setters and the font setter must pass the failure on in the same way.
    EXPECT_FALSE(settings.setNoteColours({1, 2}));
    EXPECT_FALSE(settings.set<Setting::NoteFont>(defaultTitleFont()));
    EXPECT_FALSE(settings.setItemDefaults({}));
    EXPECT_FALSE(settings.setPrintFields({}));
    EXPECT_FALSE(settings.addRecentComputers({"A"}));
    EXPECT_FALSE(settings.saveMainWindowPlacement({1, 2, 3, 4}, show::Normal, true));
}

// Reading is lenient and writing is strict: 7 and 0xFFFFFFFF both read as true, but a true flag is
// written as 1.
TEST(AppSettings, AnyNonZeroNumberReadsAsSetFlagAndFlagsAreStoredAsOne)
{
    MemorySettingsBackend backend;
    ASSERT_TRUE(backend.writeDword("Preferences/General", "Show Note Caption", 7));
    ASSERT_TRUE(backend.writeDword("Preferences/Network", "NoNetwork", 0xFFFFFFFF));
    CAppSettings settings(backend);
    EXPECT_TRUE(settings.get<Setting::ShowNoteCaption>());
    EXPECT_TRUE(settings.get<Setting::NoNetwork>());
    // The flag already reads as true, yet the stored 7 must become 1. A shortcut that skips equal
    // values therefore has to compare the stored number, not the flag it reads as.
    ASSERT_TRUE(settings.set<Setting::ShowNoteCaption>(true));
    EXPECT_EQ(backend.readDword("Preferences/General", "Show Note Caption"), 1U);
}

// Nothing is converted between types: the text "5000" is not parsed into a port, and the number 5
// does not become an address. Both settings give their defaults.
TEST(AppSettings, ValueOfAnotherTypeReadsAsMissing)
{
    MemorySettingsBackend backend;
    ASSERT_TRUE(backend.writeString("Preferences/Network", "Port", "5000"));
    ASSERT_TRUE(backend.writeDword("Preferences/Mail", "Mail To", 5));
    CAppSettings settings(backend);
    EXPECT_EQ(settings.get<Setting::Port>(), 4000U);
    EXPECT_EQ(settings.get<Setting::MailTo>(), "");
}

// Covers a failure of the write itself, with the key still open.
TEST(AppSettings, FailedWriteIsReported)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    backend.setFailWrites(true);
    EXPECT_FALSE(settings.set<Setting::Port>(4711));
    EXPECT_FALSE(settings.set<Setting::HoverNote>(true));
    EXPECT_FALSE(settings.setNoteColours({1, 2}));
    // Writes work again before the getters run, so the defaults they return show that the refused
    // values were neither stored nor remembered.
    backend.setFailWrites(false);
    EXPECT_EQ(settings.get<Setting::Port>(), 4000U);
    EXPECT_FALSE(settings.get<Setting::HoverNote>()) << "a value that was not stored must not be served from the cache";
}

TEST(AppSettings, CachedValuesAreReadOnceAndKeptCurrentBySetters)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    // These first reads fill the cache, although nothing is stored yet: a default is remembered
    // like a stored value. They must stay above the outside writes below.
    EXPECT_TRUE(settings.get<Setting::BorderlessNote>());
    EXPECT_FALSE(settings.get<Setting::HoverNote>());
    EXPECT_EQ(settings.get<Setting::LeftClickAction>(), 0);
    // Another program changes the store: not seen until the next start.
    ASSERT_TRUE(backend.writeDword("Preferences/General", "BorderlessNote", 0));
    ASSERT_TRUE(backend.writeDword("Preferences/General", "HoverNote", 1));
    ASSERT_TRUE(backend.writeDword("Preferences/Tray", "LeftClickAction", 2));
    // The store now says 0, 1 and 2, but the answers from the first reads stand.
    EXPECT_TRUE(settings.get<Setting::BorderlessNote>());
    EXPECT_FALSE(settings.get<Setting::HoverNote>());
    EXPECT_EQ(settings.get<Setting::LeftClickAction>(), 0);
    // A value not read yet is still read.
    ASSERT_TRUE(backend.writeDword("Preferences/Tray", "QuickListAction", 1));
    EXPECT_EQ(settings.get<Setting::QuickListAction>(), 1);
    // Setters update the cache as well as the store.
    ASSERT_TRUE(settings.set<Setting::LeftClickAction>(1));
    // Before this setter ran the cache held 0 and the store 2; both must now hold 1.
    EXPECT_EQ(settings.get<Setting::LeftClickAction>(), 1);
    EXPECT_EQ(backend.readDword("Preferences/Tray", "LeftClickAction"), 1U);
}

// A default given because the key was closed must not be cached, or the stored value would stay
// hidden for the life of the object.
TEST(AppSettings, CacheStaysEmptyWhileTheKeyCannotBeOpened)
{
    MemorySettingsBackend backend;
    ASSERT_TRUE(backend.writeDword("Preferences/Tray", "DoubleClickAction", 1));
    backend.setKeyAvailable("Preferences/Tray", false);
    CAppSettings settings(backend);
    // 0 is only the fallback here; the stored 1 shows up as soon as the key opens.
    EXPECT_EQ(settings.get<Setting::DoubleClickAction>(), 0);
    backend.setKeyAvailable("Preferences/Tray", true);
    EXPECT_EQ(settings.get<Setting::DoubleClickAction>(), 1);
}

// Follows the remembered value through its changes: a refused set, a newer stored value, a removed
// value and a set that succeeds.
TEST(AppSettings, DefaultAccountKeepsTheLastValueSetOrRead)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    backend.setKeyAvailable("", false);
    // The setter reports failure because nothing reached the store, but the value is still
    // remembered for this run.
    EXPECT_FALSE(settings.set<Setting::DefaultAccount>("/data/Work"));
    EXPECT_EQ(settings.get<Setting::DefaultAccount>(), "/data/Work");

    backend.setKeyAvailable("", true);
    ASSERT_TRUE(backend.writeString("", "DefaultAccount", "/data/Home"));
    // A stored value wins over the remembered /data/Work and takes its place.
    EXPECT_EQ(settings.get<Setting::DefaultAccount>(), "/data/Home");
    backend.remove("", "DefaultAccount");
    // The key is open but the value is gone, so the last one read answers instead of the default.
    EXPECT_EQ(settings.get<Setting::DefaultAccount>(), "/data/Home");
    // A successful set replaces the remembered value too, so /data/Home does not come back.
    ASSERT_TRUE(settings.set<Setting::DefaultAccount>(""));
    EXPECT_EQ(settings.get<Setting::DefaultAccount>(), "");
}

// Neither the store nor the getter may cut a text at some fixed length.
TEST(AppSettings, LongStringsReadBackWhole)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    const std::string addendum(100000, 'a');
    ASSERT_TRUE(settings.set<Setting::Addendum>(addendum));
    ASSERT_TRUE(settings.set<Setting::MailTo>(std::string(200, 'm')));
    EXPECT_EQ(settings.get<Setting::Addendum>(), addendum);
    EXPECT_EQ(settings.get<Setting::MailTo>(), std::string(200, 'm'));
}

// With only one colour stored the pair falls back as a whole, so a stored background is never
// combined with a default foreground that might be unreadable on it.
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

// The two fonts fall back differently: NoteFont to the desktop font handed to the constructor,
// NoteTitleFont to defaultTitleFont() whatever the desktop uses.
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
    EXPECT_EQ(settings.get<Setting::NoteFont>(), desktop);
    EXPECT_EQ(settings.get<Setting::NoteTitleFont>(), defaultTitleFont());
    EXPECT_EQ(settings.get<Setting::NoteTitleFont>().weight, 700);

    // Two kinds of damage: a binary record of 59 bytes, which is too short, and a text where a
    // binary record belongs. Neither may be partly used.
    const std::vector<std::uint8_t> short59(59, 1);
    ASSERT_TRUE(backend.writeBinary("Preferences/General", "Note Font", short59));
    ASSERT_TRUE(backend.writeString("Preferences/General", "Note Title Font", "Arial"));
    EXPECT_EQ(settings.get<Setting::NoteFont>(), desktop);
    EXPECT_EQ(settings.get<Setting::NoteTitleFont>(), defaultTitleFont());

    // Setting a font replaces the damaged value, even where it was stored as another type.
    ASSERT_TRUE(settings.set<Setting::NoteFont>(chosen));
    ASSERT_TRUE(settings.set<Setting::NoteTitleFont>(chosen));
    EXPECT_EQ(backend.readBinary("Preferences/General", "Note Font")->size(), LogFont::RecordSize);
    EXPECT_EQ(settings.get<Setting::NoteFont>(), chosen);
    EXPECT_EQ(settings.get<Setting::NoteTitleFont>(), chosen);
}

TEST(AppSettings, ItemAndReminderDefaultsRoundTrip)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    // Neighbouring flags differ, and so do most values from their defaults, so a swapped or
    // unwritten field shows up.
    const ItemDefaults items{false, true, false, 3};
    const ReminderDefaults reminders{false, false, true, true, 15, false};
    ASSERT_TRUE(settings.setItemDefaults(items));
    ASSERT_TRUE(settings.setReminderDefaults(reminders));
    EXPECT_EQ(settings.itemDefaults(), items);
    EXPECT_EQ(settings.reminderDefaults(), reminders);
    // Both groups share one key, and the backend lists names in the order they were first written.
    // The four item names come first because setItemDefaults ran first.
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

// A missing column counts as chosen, but a stored one only if it is exactly 1. Here 2 drops column
// 0 and 0 drops column 2, while 1 keeps column 4; columns 1, 3 and 5 are not stored and stay.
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

// Columns left out must be written as 0, not skipped, because a missing value would read back as
// chosen.
TEST(AppSettings, PrintFieldsAreStoredAsOneOrZero)
{
    MemorySettingsBackend backend;
    CAppSettings settings(backend);
    // The fields are given as 5, 0 on purpose: the selection read back below is in table order, 0
    // then 5.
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
    EXPECT_EQ(settings.printFields(), (PrintSelection{{{0, "Due By Time"}, {5, "Group"}}, 2}));
}

} // namespace
} // namespace quorvalen::settings
