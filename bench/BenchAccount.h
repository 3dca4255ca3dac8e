#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/base/Clock.h"
#include "core/model/AccountLock.h"
#include "core/model/AccountPorts.h"
#include "core/model/QuickList.h"
#include "core/model/ToDoAccount.h"
#include "core/model/ToDoGroup.h"
#include "core/reminders/ReminderQueue.h"
#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"

namespace quorvalen::bench {

using SilentPrompts = model::NullUserPrompts;

// An account document with in-memory settings and every service it borrows, owned together.
class AccountHarness
{
public:
    explicit AccountHarness(const std::filesystem::path& dataFolder);

    model::CToDoAccount& account() { return m_account; }
    reminders::CReminderQueue& reminderQueue() { return m_reminderQueue; }

private:
    settings::MemorySettingsBackend m_backend;
    settings::CAppSettings m_settings{m_backend};
    SystemClock m_clock;
    model::NullAccountLock m_lock;
    reminders::CReminderQueue m_reminderQueue;
    model::CQuickList m_quickList;
    SilentPrompts m_prompts;
    model::CToDoAccount m_account; // last: it borrows everything above
};

// The make-up of a generated account.
struct AccountShape
{
    std::size_t items = 100'000;
    std::size_t groups = 20;
    // One in this many dated items has its reminder enabled; 0 for none.
    std::size_t reminderEvery = 10;
};

// A large, plausible group: titles of 20-40 bytes, messages of about 100, a third of the items
// due within 60 days either side of now, one in five done, one in a thousand in the QuickList.
// The same seed gives the same items.
model::CToDoGroup
makeGroup(const std::string& name, std::size_t items, const AccountShape& shape, Time now, std::uint32_t seed);

// Creates the account folder (which must not exist yet) through the account document and fills
// it; false when it exists or cannot be written.
bool makeAccount(const std::filesystem::path& accountFolder, const AccountShape& shape, Time now);

// The total size of the regular files in the folder.
std::uintmax_t folderSize(const std::filesystem::path& folder);

// 23:59:59 local time of the day that holds now.
Time endOfTodayLocal(Time now);

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TemporaryFolder
{
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace quorvalen::bench
