/*
 * Checks what CAppSettings tells its listeners and how often it flushes. The fixture's run()
 * performs an action and returns the settings announced together with the number of flushes, so a
 * test can compare both at once. A change outside a batch costs one flush and is announced after
 * it succeeds; a batch gathers changes and does both when it commits. The later tests cover
 * subscriptions that end early, move, or outlive the settings, and listeners that set values
 * themselves.
 */
#include <functional>

#include <gtest/gtest.h>

#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"

namespace quorvalen::settings {
namespace {

using Changes = std::vector<Setting>;

// Notes each change before calling the hook, so a change the hook causes is listed after the one
// that caused it.
class Recorder final : public SettingsListener
{
public:
    void settingChanged(Setting setting) override
    {
        heard.push_back(setting);
        if (onChange) {
            onChange(setting);
        }
    }

    Changes heard;
    // Optional; a test uses it to act in the middle of an announcement.
    std::function<void(Setting)> onChange;
};

// Member order matters: the settings use the backend and the subscription refers to the recorder,
// so each is declared after what it needs and destroyed before it.
class SettingsChanges : public testing::Test
{
protected:
    // What the action announced and how often it flushed the backend.
    std::pair<Changes, int> run(const std::function<void(CAppSettings&)>& action)
    {
        // Clearing the list and subtracting the earlier flush count limits the result to this one
        // action, so several runs can follow each other in one test.
        m_recorder.heard.clear();
        const int before = m_backend.flushCount();
        action(m_settings);
        return {m_recorder.heard, m_backend.flushCount() - before};
    }

    MemorySettingsBackend m_backend;
    CAppSettings m_settings{m_backend};
    Recorder m_recorder;
    // Made during construction, so it is the first subscription in every test and later listeners
    // come after it.
    SettingsSubscription m_subscription = m_settings.subscribe(m_recorder);
};

TEST_F(SettingsChanges, AChangeIsAnnouncedOnceAndTheSameValueNotAgain)
{
    // Captured by reference in the font case, so it has to live as long as the cases.
    LogFont serif;
    serif.setFace("Serif");
    // Each case pairs a default with another value. The rows differ in how the value is held:
    // cached, remembered, or read from the store, and as flag, number, text or font.
    struct Case
    {
        const char* what;
        Setting setting;
        std::function<bool(CAppSettings&)> setOther;
        std::function<bool(CAppSettings&)> setDefault;
    };
    const Case cases[] = {
        {"flag",
         Setting::Sound,
         [](CAppSettings& s) { return s.set<Setting::Sound>(false); },
         [](CAppSettings& s) {
             return s.set<Setting::Sound>(true);
         }},
        {"cached flag",
         Setting::HoverNote,
         [](CAppSettings& s) { return s.set<Setting::HoverNote>(true); },
         [](CAppSettings& s) {
             return s.set<Setting::HoverNote>(false);
         }},
        {"number",
         Setting::MainSortCol,
         [](CAppSettings& s) { return s.set<Setting::MainSortCol>(3); },
         [](CAppSettings& s) {
             return s.set<Setting::MainSortCol>(0);
         }},
        {"dword",
         Setting::Port,
         [](CAppSettings& s) { return s.set<Setting::Port>(4711); },
         [](CAppSettings& s) {
             return s.set<Setting::Port>(4000);
         }},
        {"text",
         Setting::MailTo,
         [](CAppSettings& s) { return s.set<Setting::MailTo>("a@b.example"); },
         [](CAppSettings& s) {
             return s.set<Setting::MailTo>("");
         }},
        {"remembered text",
         Setting::DefaultAccount,
         [](CAppSettings& s) { return s.set<Setting::DefaultAccount>("/data/Work"); },
         [](CAppSettings& s) {
             return s.set<Setting::DefaultAccount>("");
         }},
        {"font",
         Setting::NoteTitleFont,
         [&](CAppSettings& s) { return s.set<Setting::NoteTitleFont>(serif); },
         [](CAppSettings& s) {
             return s.set<Setting::NoteTitleFont>(defaultTitleFont());
         }},
    };
    // Each case starts with nothing stored for its setting and ends with the default stored; the
    // four steps depend on that order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Storing the default over nothing stores it, but what the program reads stays the same.
        EXPECT_EQ(run([&](CAppSettings& s) { EXPECT_TRUE(c.setDefault(s)); }), std::make_pair(Changes{}, 1));
        // Two separate rules show here: a flush follows whenever the store changes, an
        // announcement only when the value read changes. The first step gives one flush and no
        // announcement, this one gives both, and the repeat gives neither.
        EXPECT_EQ(run([&](CAppSettings& s) { EXPECT_TRUE(c.setOther(s)); }), std::make_pair(Changes{c.setting}, 1));
        EXPECT_EQ(run([&](CAppSettings& s) { EXPECT_TRUE(c.setOther(s)); }), std::make_pair(Changes{}, 0));
        EXPECT_EQ(run([&](CAppSettings& s) { EXPECT_TRUE(c.setDefault(s)); }), std::make_pair(Changes{c.setting}, 1));
    }
}

// A composite is stored as several values but counts as one change. The first case also leaves
// both colours stored, which the last check needs: a lone foreground would still read as the
// default pair.
TEST_F(SettingsChanges, CompositeValuesAnnounceOnceAndFlushOnce)
{
    struct Case
    {
        Setting setting;
        std::function<bool(CAppSettings&)> set;
    };
    const Case cases[] = {
        {Setting::NoteColours,
         [](CAppSettings& s) {
             return s.setNoteColours({0x00FF0000, 0x00FFFFFF});
         }},
        {Setting::ItemViewLayout,
         [](CAppSettings& s) {
             return s.setItemViewLayout({false, 321});
         }},
        {Setting::ItemDefaults,
         [](CAppSettings& s) {
             return s.setItemDefaults({false, false, false, 3});
         }},
        {Setting::ReminderDefaults,
         [](CAppSettings& s) {
             return s.setReminderDefaults({false, false, true, true, 15, false});
         }},
        {Setting::PrintFields,
         [](CAppSettings& s) {
             return s.setPrintFields({{{4, "Status"}}, 2});
         }},
        {Setting::WindowPlacement,
         [](CAppSettings& s) {
             return s.saveWindowPlacement("Quorvalen Items", {10, 20, 410, 320}, show::Shown);
         }},
        {Setting::RecentComputers,
         [](CAppSettings& s) {
             return s.addRecentComputers({"alpha", "beta", "gamma"});
         }},
    };
    for (const Case& c : cases) {
        // The number of the setting is all that marks a failing case, as these have no text label.
        SCOPED_TRACE(static_cast<int>(c.setting));
        EXPECT_EQ(run([&](CAppSettings& s) { EXPECT_TRUE(c.set(s)); }), std::make_pair(Changes{c.setting}, 1));
        // The same composite again must be seen as unchanged in every part, and so is not flushed.
        EXPECT_EQ(run([&](CAppSettings& s) { EXPECT_TRUE(c.set(s)); }), std::make_pair(Changes{}, 0));
    }
    // A piece set on its own is announced as its composite.
    EXPECT_EQ(run([](CAppSettings& s) { s.set<Setting::NoteForegroundColor>(0x00123456); }),
              std::make_pair(Changes{Setting::NoteColours}, 1));
}

TEST_F(SettingsChanges, BatchFlushesOnceAndAnnouncesWhenItCommits)
{
    const auto [heard, flushes] = run([&](CAppSettings& s) {
        // Lives inside the action, so its commit falls within what run() counts.
        SettingsBatch batch(s);
        EXPECT_TRUE(s.set<Setting::Port>(4711));
        EXPECT_TRUE(s.setNoteColours({1, 2}));
        EXPECT_TRUE(s.set<Setting::Sound>(false));
        EXPECT_TRUE(s.set<Setting::Port>(4712)); // changed twice: still one announcement
        EXPECT_EQ(s.get<Setting::Port>(), 4712U) << "values set in a batch read back before it commits";
        // The setters have returned true by now, but nobody has been told and nothing is flushed.
        // The count can be compared with 0 because this is the fixture's first action.
        EXPECT_TRUE(m_recorder.heard.empty());
        EXPECT_EQ(m_backend.flushCount(), 0);
        EXPECT_TRUE(batch.commit());
        EXPECT_TRUE(batch.commit()) << "a second commit changes nothing";
    });
    // In order of first change: Port stays in front although it was set again after Sound.
    EXPECT_EQ(heard, (Changes{Setting::Port, Setting::NoteColours, Setting::Sound}));
    EXPECT_EQ(flushes, 1);

    // The batch ends with the lambda, before run() reads the flush count.
    EXPECT_EQ(run([](CAppSettings& s) {
                  SettingsBatch batch(s);
                  s.set<Setting::MailTo>("x@y.example");
              }),
              std::make_pair(Changes{Setting::MailTo}, 1))
        << "a batch left without commit commits when it ends";
}

TEST_F(SettingsChanges, FailedFlushAnnouncesNothingAndForgetsWhatItCached)
{
    // Fills the cache with true, so the failed set below has a cached value to spoil.
    ASSERT_TRUE(m_settings.get<Setting::BorderlessNote>());
    m_backend.setFailFlush(true);
    // The flush is counted although it failed, and the setter reports the failure itself because
    // no batch is open.
    EXPECT_EQ(run([](CAppSettings& s) { EXPECT_FALSE(s.set<Setting::BorderlessNote>(false)); }),
              std::make_pair(Changes{}, 1));
    // The memory backend kept the write; a real one would have lost it. Either way the cache
    // must answer from the store again, not from what could not be flushed.
    m_backend.remove("Preferences/General", "BorderlessNote");
    m_backend.setFailFlush(false);
    // With the value removed, the default true can only come from a fresh read; a cache still
    // holding the rejected false would fail here.
    EXPECT_TRUE(m_settings.get<Setting::BorderlessNote>());

    m_backend.setFailFlush(true);
    SettingsBatch batch(m_settings);
    // Inside a batch the setter cannot know yet whether the flush will work. The failure shows
    // only in the result of commit, so callers have to check it.
    EXPECT_TRUE(m_settings.set<Setting::Port>(4711)) << "accepted for storing";
    EXPECT_FALSE(batch.commit());
    EXPECT_TRUE(m_recorder.heard.empty());
}

// Covers subscriptions ended by scope, from inside an announcement, and by assignment after a
// move.
TEST_F(SettingsChanges, OnlySubscribedListenersHear)
{
    Recorder other;
    Recorder gone;
    SettingsSubscription otherSubscription = m_settings.subscribe(other);
    {
        // Ends with the block, so this listener is gone before the first change.
        SettingsSubscription goneSubscription = m_settings.subscribe(gone);
    }
    // A listener may end another's subscription while hearing a change: that one hears no more.
    m_recorder.onChange = [&](Setting) {
        // The recorder subscribed first and hears first, so the other listener is dropped before
        // its turn in the same announcement. The hook runs again for Port, so a second reset must
        // do no harm.
        otherSubscription.reset();
    };
    ASSERT_TRUE(m_settings.setItemDefaults({false, true, true, 2}));
    ASSERT_TRUE(m_settings.set<Setting::Port>(1));
    EXPECT_EQ(m_recorder.heard, (Changes{Setting::ItemDefaults, Setting::Port}));
    EXPECT_TRUE(other.heard.empty());
    EXPECT_TRUE(gone.heard.empty());

    // Moving hands the subscription over without ending it: 2 is still heard. Assigning an empty
    // one ends it, so 3 is not.
    SettingsSubscription moved = std::move(m_subscription);
    ASSERT_TRUE(m_settings.set<Setting::Port>(2));
    moved = {};
    ASSERT_TRUE(m_settings.set<Setting::Port>(3));
    EXPECT_EQ(m_recorder.heard, (Changes{Setting::ItemDefaults, Setting::Port, Setting::Port}));
}

// A listener may call back into the settings while an announcement is under way.
TEST_F(SettingsChanges, ListenerMaySetValuesWhileHearing)
{
    m_recorder.onChange = [this](Setting setting) {
        // Limits the nested set to the first change, so hearing XHides does not start another.
        if (setting == Setting::Sound) {
            EXPECT_TRUE(m_settings.set<Setting::XHides>(false));
        }
    };
    // Two flushes, because the nested set is a change of its own and does not join the one being
    // announced.
    EXPECT_EQ(run([](CAppSettings& s) { s.set<Setting::Sound>(false); }),
              std::make_pair((Changes{Setting::Sound, Setting::XHides}), 2));
    EXPECT_FALSE(m_settings.get<Setting::XHides>());
}

// Uses no fixture, since the settings have to be destroyed before the subscription.
TEST(SettingsSubscriptionLifetime, MayOutliveTheSettings)
{
    MemorySettingsBackend backend;
    Recorder recorder;
    SettingsSubscription subscription;
    {
        CAppSettings settings(backend);
        subscription = settings.subscribe(recorder);
    }
    // The settings are gone by now, so ending the subscription must not touch them.
    subscription.reset();
    EXPECT_TRUE(recorder.heard.empty());
}

} // namespace
} // namespace quorvalen::settings
