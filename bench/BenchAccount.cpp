/*
 * Generates the accounts and groups that the benchmarks run on, and supplies the harness, folder
 * and time helpers around them. ItemMaker draws item contents from a seeded random stream and uses
 * running counts to decide which items are dated, done or in the QuickList. makeGroup fills a
 * group on its own with it, while makeAccount goes through an account document: create, add groups
 * and items, save, close.
 */
#include "BenchAccount.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string_view>
#include <system_error>

#include "core/model/FormatTags.h"

namespace quorvalen::bench {

namespace fs = std::filesystem;

namespace {

constexpr Time Day = 24 * 60 * 60;
// The intervals are tested separately against the same count, so they overlap. With reminderEvery
// at 10, item 30 is the tenth dated item and has its reminder enabled, and as a multiple of 5 it
// is also done.
constexpr std::size_t DueEvery = 3;
constexpr std::size_t DoneEvery = 5;
constexpr std::size_t QuickListEvery = 1000;

constexpr std::array<std::string_view, 24> Words = {
    "call",  "the",     "plumber", "about",   "kitchen", "sink",   "review", "budget",
    "draft", "report",  "for",     "Monday",  "buy",     "milk",   "renew",  "passport",
    "book",  "dentist", "send",    "invoice", "to",      "client", "water",  "plants",
};

// Turns a seeded random stream into items; a fixed seed gives the same items every run.
class ItemMaker
{
public:
    ItemMaker(const AccountShape& shape, Time now, std::uint32_t seed)
        : m_shape(shape)
        , m_now(now)
        , m_random(seed)
    {}

    // Overwrites the generated fields and leaves the rest of the given item as the caller made it.
    // Each pick advances the shared random stream, so adding, removing or reordering one changes
    // all later values for the same seed. Times are offsets from m_now, so a repeated seed gives
    // the same times only with the same now.
    model::CToDoItem next(model::CToDoItem item)
    {
        ++m_count;
        item.created = m_now - pick(0, 365 * Day);
        item.priority = static_cast<std::int32_t>(pick(0, 3));
        item.title = text(pick(20, 40));
        item.message = text(pick(80, 120));
        item.done = m_count % DoneEvery == 0;
        item.inQuickList = m_count % QuickListEvery == 0;
        if (m_count % DueEvery == 0) {
            ++m_dated;
            item.reminder.dueTime = m_now + pick(-60 * Day, 60 * Day);
            item.reminder.lead = 15 * 60;
            // The test against 0 must come first, as it keeps the remainder from dividing by zero.
            item.reminder.enabled = m_shape.reminderEvery != 0 && m_dated % m_shape.reminderEvery == 0;
        }
        return item;
    }

private:
    // Both low and high can be drawn.
    Time pick(Time low, Time high) { return std::uniform_int_distribution<Time>(low, high)(m_random); }

    std::string text(Time length)
    {
        const auto wanted = static_cast<std::size_t>(length);
        std::string out;
        // The last pass starts at most one byte short and adds a space and a word of up to 8
        // letters, so the text never outgrows the 16 spare bytes.
        out.reserve(wanted + 16);
        while (out.size() < wanted) {
            if (!out.empty()) {
                out += ' ';
            }
            out += Words[static_cast<std::size_t>(pick(0, static_cast<Time>(Words.size()) - 1))];
        }
        // Cuts to the exact length, often inside a word. The words are plain ASCII, so no
        // character is split.
        out.resize(wanted);
        return out;
    }

    AccountShape m_shape;
    Time m_now;
    std::mt19937 m_random;
    std::size_t m_count = 0;
    std::size_t m_dated = 0;
};

std::string groupName(std::size_t index)
{
    return "Group " + std::to_string(index + 1);
}

} // namespace

AccountHarness::AccountHarness(const fs::path& dataFolder)
    : m_account(dataFolder.string(), model::AccountServices{m_settings, m_clock, m_lock, m_prompts})
{
    // What listens in the desktop program, so the figures include keeping them in step.
    m_account.addListener(m_reminderQueue);
    m_account.addListener(m_quickList);
}

model::CToDoGroup
makeGroup(const std::string& name, std::size_t items, const AccountShape& shape, Time now, std::uint32_t seed)
{
    model::CToDoGroup group(name);
    ItemMaker maker(shape, now, seed);
    for (std::size_t i = 0; i < items; ++i) {
        group.addItem(maker.next(model::CToDoItem(model::NoteDefaults{}, now)));
    }
    return group;
}

bool makeAccount(const fs::path& accountFolder, const AccountShape& shape, Time now)
{
    std::error_code error;
    // Zero groups must be refused before the division below. The error_code overload keeps a
    // failed lookup from throwing.
    if (shape.groups == 0 || fs::exists(accountFolder, error)) {
        return false;
    }
    AccountHarness harness(accountFolder.parent_path());
    model::CToDoAccount& account = harness.account();
    if (account.newAccount(accountFolder.filename().string(), model::FirstRunContent::Leave)
        != model::OpenResult::Opened) {
        return false;
    }
    for (std::size_t g = 0; g < shape.groups; ++g) {
        const std::string name = groupName(g);
        account.addGroup(name);
        // The counts start again in each group. The default 5,000 items per group give 1,666 dated
        // items, 166 of them with a reminder, and 5 in the QuickList.
        ItemMaker maker(shape, now, static_cast<std::uint32_t>(g + 1));
        // Spreads the remainder over the first groups: 10 items in 3 groups become 4, 3 and 3.
        const std::size_t items = shape.items / shape.groups + (g < shape.items % shape.groups ? 1 : 0);
        for (std::size_t i = 0; i < items; ++i) {
            account.addItem(name, maker.next(account.makeItem()));
        }
    }
    const bool saved = account.save(model::CurrentFormatTag);
    account.closeAccount();
    return saved;
}

std::uintmax_t folderSize(const fs::path& folder)
{
    std::uintmax_t total = 0;
    std::error_code error;
    // Does not enter subfolders. A folder that cannot be opened gives 0.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) {
            total += it->file_size(error);
        }
    }
    return total;
}

Time endOfTodayLocal(Time now)
{
    const auto seconds = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 59;
    // Lets mktime decide whether summer time applies at 23:59:59; on the day of a change that can
    // differ from the flag for now.
    local.tm_isdst = -1;
    return Time{std::mktime(&local)};
}

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp needs the six X at the end and replaces them in place, so afterwards pattern holds
    // the real folder name.
    std::string pattern = (fs::temp_directory_path() / "quorvalen-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot create a temporary folder");
    }
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    // The error_code overload keeps the destructor from throwing, so a failed removal goes
    // unreported.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

} // namespace quorvalen::bench
