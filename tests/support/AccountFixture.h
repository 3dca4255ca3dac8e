#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/model/AccountFile.h"
#include "core/model/FormatTags.h"
#include "core/model/QuickList.h"
#include "core/model/ToDoAccount.h"
#include "core/reminders/ReminderQueue.h"
#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "support/FakeClock.h"
#include "support/RecordingFileSystem.h"
#include "support/RecordingPorts.h"
#include "support/TempDir.h"

namespace quorvalen::test {

// An account document over a temporary data folder, in-memory settings, a fake clock, the real
// reminder queue and QuickList listening to it, a listener that records every event, and a
// scripted user.
class AccountFixture : public ::testing::Test
{
protected:
    AccountFixture();

    // A new run of the program: the account object is made again over the same folder and
    // settings; the views, queue and QuickList are emptied.
    void restart();

    [[nodiscard]] std::filesystem::path accountFolder(std::string_view name) const;
    // The account file of an account folder as it is on disk; nothing when it does not parse.
    [[nodiscard]] static std::optional<model::AccountFile> accountFileOf(const std::filesystem::path& folder);
    [[nodiscard]] std::filesystem::path groupFile(std::string_view accountName, std::string_view group) const;
    // Writes "<name>/<name>.acf" (making the folder) with the given tag and stored folder path;
    // the stored path defaults to the folder's own.
    void writeAccountFile(std::string_view name,
                          std::string_view tag = model::CurrentFormatTag,
                          std::optional<std::string> storedPath = std::nullopt) const;
    void writeGroupFile(std::string_view accountName,
                        std::string_view group,
                        const std::vector<model::CToDoItem>& items,
                        std::string_view tag = model::CurrentFormatTag) const;
    // An account folder with its account file and the given groups, each holding the items.
    void makeAccount(std::string_view name,
                     const std::vector<std::pair<std::string, std::vector<model::CToDoItem>>>& groups,
                     std::string_view tag = model::CurrentFormatTag) const;
    model::OpenResult open(std::string_view name);

    // The messages shown so far, texts only.
    [[nodiscard]] std::vector<std::string> messageTexts() const;

protected:
    TempDir dataDir;
    settings::MemorySettingsBackend backend;
    settings::CAppSettings settings{backend};
    FakeClock clock;
    FakeAccountLock lock;
    reminders::CReminderQueue reminderQueue;
    model::CQuickList quickList;
    ScriptedPrompts prompts;
    RecordingFileSystem fileSystem;               // every file the account writes goes through it
    RecordingListener events;                     // what the current run's account announced
    std::unique_ptr<model::CToDoAccount> account; // last, so it goes first
};

} // namespace quorvalen::test
