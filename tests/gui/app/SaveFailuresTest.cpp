/*
 * Makes writes fail with chosen system errors and checks what the user is told, what is kept and
 * how it comes back. The tests arm a failure on the fixture's file system, change an item and save
 * by command, by autosave or at the end of the session. They then read the recorded prompts, the
 * window, the error log and the files. A failure lasts until it is cleared with an empty operation
 * and error 0, so it must be armed before the save it should hit and cleared before one that
 * should succeed.
 */
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>

#include "AppFixture.h"
#include "core/model/FormatTags.h"
#include "core/model/ToDoAccount.h"
#include "gui/app/MainFrame.h"
#include "gui/common/CommandIds.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using quorvalen::test::ItemBuilder;

class SaveFailuresTest : public AppFixture
{
protected:
    void startHome()
    {
        // Spare is never changed, so messages that name only "Work" show that groups without
        // unsaved changes are left out.
        makeAccount("Home", {{"Work", {ItemBuilder().title("One").build()}}, {"Spare", {}}});
        startWith("Home");
    }
    // Loads the group's file into a fresh group instead of asking the account, so items that exist
    // only in memory are not counted.
    [[nodiscard]] std::size_t itemsOnDisk(const std::string& group) const
    {
        model::CToDoGroup loaded;
        EXPECT_TRUE(loaded.load(groupFile("Home", group).string(), model::CurrentFormatTag));
        return loaded.size();
    }
    // The texts the status bar shows now.
    [[nodiscard]] QStringList statusTexts() const
    {
        // Hidden and empty labels are skipped, because a label may still hold a text the user no
        // longer sees.
        QStringList texts;
        for (const QLabel* label : mainFrame().statusBar()->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty()) {
                texts << label->text();
            }
        }
        return texts;
    }
};

TEST_F(SaveFailuresTest, SaveSaysWhyAndWhichGroupsWereNotSaved)
{
    const struct
    {
        int error;
        const char* reason;
    } cases[] = {
        {ENOSPC, "The disk is full"},
        {EACCES, "No permission to write there"},
        {EROFS, "The file system is read-only"},
    };
    startHome();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Cleared on each pass, so that the count of one below covers this pass's message alone.
        prompts.messages.clear();
        // A new item each time keeps Work changed, so there is something to save on every pass.
        app->account().addItem("Work", ItemBuilder().title("new").build());
        fileSystem.fail("write Work.grp.tmp", c.error);
        app->actions().trigger(cmd::AccountSave);
        ASSERT_EQ(prompts.messages.size(), 1U);
        EXPECT_EQ(prompts.messages[0].first,
                  std::string("The account could not be saved.  ") + c.reason + "; not saved: \"Work\".");
        fileSystem.fail({}, 0);
    }
    // The items of all three failed passes are still waiting. One good save writes them without a
    // message and leaves nothing unsaved.
    prompts.messages.clear();
    app->actions().trigger(cmd::AccountSave);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(app->account().hasUnsavedChanges());
}

TEST_F(SaveFailuresTest, AutosaveFailuresShowInTheTitleAndStatusBarAndAreLoggedOnce)
{
    startHome();
    app->account().addItem("Work", ItemBuilder().title("new").build());
    fileSystem.fail("write Work.grp.tmp", ENOSPC);
    testing::internal::CaptureStderr();
    // Calls the autosave directly instead of waiting for its timer. Each of the three calls fails
    // the same way.
    for (int tick = 0; tick < 3; ++tick) {
        app->account().autoSave();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(prompts.messages.empty()) << "background saves open no dialog";
    // Each log entry ends in one newline, so three failures that give a count of 1 were logged
    // once.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("The disk is full; not saved: \"Work\"."), std::string::npos) << log;
    EXPECT_EQ(mainFrame().windowTitle(), u"Home (not saved) - Quorvalen");
    EXPECT_TRUE(statusTexts().contains(u"Not saved (the disk is full): \"Work\""_qs))
        << statusTexts().join(u'|').toStdString();

    // The next save that works has to take the notice out of both the title and the status bar.
    fileSystem.fail({}, 0);
    app->account().autoSave();
    EXPECT_EQ(mainFrame().windowTitle(), u"Home - Quorvalen");
    EXPECT_FALSE(statusTexts().join(u' ').contains(u"Not saved"));
}

TEST_F(SaveFailuresTest, AnAccountInAFolderThatCannotBeWrittenOpensWithANoticeAndStaysUsable)
{
    makeAccount("Home", {{"Work", {ItemBuilder().title("One").build()}}});
    // Armed before the start, because the notice is expected as the account opens, before anything
    // is changed.
    fileSystem.fail("create ", EROFS); // every file the program would make there
    startWith("Home");
    ASSERT_TRUE(app->account().isOpen());
    ASSERT_EQ(prompts.messages.size(), 1U);
    // Searching backwards from position 0 can match only at the beginning, so the result is 0
    // exactly when the message starts with this text.
    EXPECT_EQ(prompts.messages[0].first.rfind("The folder of this account cannot be written (the file system is "
                                              "read-only)",
                                              0),
              0U);
    EXPECT_EQ(mainFrame().windowTitle(), u"Home (not saved) - Quorvalen");
    // Adding must still work in memory: the stored "One" and the typed item make two.
    EXPECT_NE(app->account().addItem("Work", ItemBuilder().title("typed").build()), 0U);
    EXPECT_EQ(app->account().group("Work")->size(), 2U);
}

TEST_F(SaveFailuresTest, AForcedEndKeepsWhatCouldNotBeSavedAndTheNextStartPutsItBack)
{
    startHome();
    app->account().addItem("Work", ItemBuilder().title("typed at logout").build());
    // The path limits the failure to the account's own folder, so a file of the same name in the
    // folder for unsaved copies can still be written.
    fileSystem.fail("write Work.grp.tmp", ENOSPC, accountPathOf("Home"));
    testing::internal::CaptureStderr();
    app->endRegardless();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(prompts.questions.empty()) << "nobody is there to answer at logout";
    EXPECT_FALSE(mainFrame().isVisible());
    EXPECT_NE(log.find("offered at the next start"), std::string::npos) << log;
    // The account's file still holds only "One"; the typed item lives on in the copy.
    EXPECT_EQ(itemsOnDisk("Work"), 1U);
    const std::filesystem::path copy = unsavedDir.path() / "Home";
    // The copy holds the account file and the changed group, but not Spare, which is already on
    // disk as it is.
    EXPECT_EQ(quorvalen::test::folderEntries(copy), (std::vector<std::string>{"Home.acf", "Work.grp"}));
    app.reset();

    // Declined, it stays and is offered again; taken, it is put back before the account opens.
    fileSystem.fail({}, 0);
    // The first start declines the copy and so shows one item; the second accepts it and shows
    // two, after which the copy is gone.
    prompts.answers = {false};
    startWith("Home");
    EXPECT_EQ(prompts.questions.size(), 1U);
    EXPECT_EQ(prompts.questions[0].rfind("Quorvalen could not save the account", 0), 0U);
    EXPECT_EQ(app->account().group("Work")->size(), 1U);
    closeApp();
    prompts.questions.clear();
    prompts.answers = {true};
    startWith("Home");
    EXPECT_EQ(prompts.questions.size(), 1U);
    EXPECT_EQ(app->account().group("Work")->size(), 2U);
    EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST_F(SaveFailuresTest, ACopyKeptAtTheEndOfASessionThatWentOnIsDroppedByTheNextGoodSave)
{
    startHome();
    app->account().addItem("Work", ItemBuilder().title("typed").build());
    fileSystem.fail("write Work.grp.tmp", ENOSPC, accountPathOf("Home"));
    testing::internal::CaptureStderr();
    // Writes the copy while the program keeps running, unlike a forced end. Once the account
    // itself is saved the copy is out of date and has to go, or the next start would offer it.
    mainFrame().saveSessionState(); // the session manager asks, then the logout is cancelled
    testing::internal::GetCapturedStderr();
    const std::filesystem::path copy = unsavedDir.path() / "Home";
    ASSERT_TRUE(std::filesystem::exists(copy));
    fileSystem.fail({}, 0);
    testing::internal::CaptureStderr();
    app->account().autoSave();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_EQ(itemsOnDisk("Work"), 2U);
}

} // namespace
} // namespace quorvalen::gui::test
