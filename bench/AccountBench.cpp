// Benchmarks of the account document over a large generated account folder: open, save with
// every group changed, and the items due by the end of today.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AccountBenches.h"
#include "BenchAccount.h"
#include "core/finders/QuickSearch.h"
#include "core/model/FormatTags.h"

namespace quorvalen::bench {

namespace fs = std::filesystem;

namespace {

// Times one call of work on the steady clock, which does not jump when the system time is set. The
// result is in seconds, the unit that SetIterationTime expects.
template <typename Work>
double secondsOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::size_t itemCount(const model::CToDoAccount& account)
{
    std::size_t count = 0;
    for (const model::CToDoGroup& group : account.groups()) {
        count += group.size();
    }
    return count;
}

// Only openAccount is timed: building the services and freeing the items afterwards are not.
void openAccount(benchmark::State& state, const fs::path& accountFolder)
{
    // Declared outside the loop so the counter can report the last account opened; it stays 0 when
    // the first open fails.
    std::size_t items = 0;
    for (auto _ : state) {
        // A new harness per iteration makes each open start from a document that holds nothing
        // yet. It gets the parent folder because the account is a folder inside the data folder.
        AccountHarness harness(accountFolder.parent_path());
        model::OpenResult result = model::OpenResult::NotReadable;
        state.SetIterationTime(secondsOf([&] { result = harness.account().openAccount(accountFolder.string()); }));
        if (result != model::OpenResult::Opened) {
            // SkipWithError does not leave the loop by itself, so the break has to follow it.
            state.SkipWithError("the account did not open");
            break;
        }
        items = itemCount(harness.account());
    }
    state.counters["items"] = static_cast<double>(items);
}

// Changes one title in every group so that every group file is written again.
void changeEveryGroup(model::CToDoAccount& account, std::size_t round)
{
    for (const std::string& name : account.groupNames()) {
        const model::CToDoGroup* group = account.group(name);
        // An empty group has no first item to edit, so it is passed over and stays unchanged.
        if (group == nullptr || group->size() == 0) {
            continue;
        }
        const model::CToDoItem& first = group->items().front();
        std::string title = first.title;
        // Overwrites the last byte, so the title keeps its length and the amount of data stays the
        // same from round to round. Round 0 writes 'a', round 1 'b', round 2 'a' again. back()
        // needs a title that is not empty; generated titles have at least 20 bytes.
        title.back() = round % 2 == 0 ? 'a' : 'b';
        account.setTitle(name, first.id, std::move(title));
    }
}

// An autosave after an edit: one group of the account is written again.
void saveOneGroup(benchmark::State& state, const fs::path& accountFolder)
{
    AccountHarness harness(accountFolder.parent_path());
    model::CToDoAccount& account = harness.account();
    if (account.openAccount(accountFolder.string()) != model::OpenResult::Opened || account.groups().empty()) {
        state.SkipWithError("the account did not open");
        return;
    }
    const std::string name = account.groupNames().front();
    std::size_t round = 0;
    for (auto _ : state) {
        const model::CToDoItem& first = account.group(name)->items().front();
        std::string title = first.title;
        title.back() = round++ % 2 == 0 ? 'a' : 'b';
        account.setTitle(name, first.id, std::move(title));
        bool saved = false;
        state.SetIterationTime(secondsOf([&] { saved = account.save(model::CurrentFormatTag); }));
        if (!saved) {
            state.SkipWithError("the account was not saved");
            break;
        }
    }
}

// Opens the account once and then alternates an untimed change with a timed save. The change has
// to come before each save, and it stays outside secondsOf so that editing the titles does not
// count as saving.
void saveEveryGroup(benchmark::State& state, const fs::path& accountFolder)
{
    AccountHarness harness(accountFolder.parent_path());
    model::CToDoAccount& account = harness.account();
    if (account.openAccount(accountFolder.string()) != model::OpenResult::Opened) {
        state.SkipWithError("the account did not open");
        return;
    }
    std::size_t round = 0;
    for (auto _ : state) {
        changeEveryGroup(account, round++);
        // secondsOf returns just the time, so the lambda hands its result out through this
        // variable.
        bool saved = false;
        state.SetIterationTime(secondsOf([&] { saved = account.save(model::CurrentFormatTag); }));
        if (!saved) {
            state.SkipWithError("the account was not saved");
            break;
        }
    }
    state.counters["groups"] = static_cast<double>(account.groups().size());
}

// Overdue and due today, as Things To Do Today asks for them, into fresh lists each time.
void itemsDueByToday(benchmark::State& state, const fs::path& accountFolder)
{
    AccountHarness harness(accountFolder.parent_path());
    model::CToDoAccount& account = harness.account();
    if (account.openAccount(accountFolder.string()) != model::OpenResult::Opened) {
        state.SkipWithError("the account did not open");
        return;
    }
    // Worked out once before the loop, so every iteration asks for the same span even if the run
    // passes midnight.
    const Time endOfToday = endOfTodayLocal(SystemClock().now());
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<model::CToDoItem> items;
        std::vector<std::string> names;
        state.SetIterationTime(secondsOf([&] { account.itemsDue(std::nullopt, endOfToday, items, names); }));
        // Makes the lists count as used, so the optimizer cannot drop the work that filled them.
        benchmark::DoNotOptimize(items.data());
        benchmark::DoNotOptimize(names.data());
        found = items.size();
    }
    state.counters["found"] = static_cast<double>(found);
}

// The main window's search field: every group's titles and messages searched for the words typed,
// the found items copied into fresh lists as the results list takes them.
void quickSearch(benchmark::State& state, const fs::path& accountFolder, const std::string& text)
{
    AccountHarness harness(accountFolder.parent_path());
    model::CToDoAccount& account = harness.account();
    if (account.openAccount(accountFolder.string()) != model::OpenResult::Opened) {
        state.SkipWithError("the account did not open");
        return;
    }
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<finders::FoundItem> results;
        state.SetIterationTime(secondsOf([&] { results = finders::searchItems(account, text); }));
        benchmark::DoNotOptimize(results.data());
        found = results.size();
    }
    state.counters["found"] = static_cast<double>(found);
}

// The property sheet's OK: the last item of the last group edited in place, or moved to the
// first group and back (each move is one iteration).
void modifyItem(benchmark::State& state, const fs::path& accountFolder, bool move)
{
    AccountHarness harness(accountFolder.parent_path());
    model::CToDoAccount& account = harness.account();
    // An account with fewer than two groups is turned away here too: a move needs a first and a
    // last group that differ.
    if (account.openAccount(accountFolder.string()) != model::OpenResult::Opened || account.groups().size() < 2) {
        state.SkipWithError("the account did not open");
        return;
    }
    const std::vector<std::string> names = account.groupNames();
    // Tracks where the item is now. It is replaced after each round by the reference that
    // modifyItem returns, so the next lookup follows the item into its new group.
    model::ItemRef where{names.back(), account.groups().back().items().back().id};
    std::size_t round = 0;
    for (auto _ : state) {
        model::CToDoItem item;
        // Fetching the item and editing its title happen before the timed call, so the figure
        // covers modifyItem alone.
        account.getItem(where.group, where.id, item);
        item.title.back() = round++ % 2 == 0 ? 'a' : 'b';
        // With groups A, B and C, a move takes the item from C to A, and the next one from A back
        // to C. Without move the target is the item's own group. target is a reference, possibly
        // to where.group, so it must not be used once where has been reassigned.
        const std::string& target = move ? (where.group == names.back() ? names.front() : names.back()) : where.group;
        std::optional<model::ItemRef> moved;
        state.SetIterationTime(secondsOf([&] { moved = account.modifyItem(where.group, where.id, item, target); }));
        if (!moved) {
            state.SkipWithError("the item was lost");
            break;
        }
        where = *moved;
    }
}

// Delete All Items In Group on the first group, the account opened afresh for each round.
void deleteAllItems(benchmark::State& state, const fs::path& accountFolder)
{
    std::size_t items = 0;
    // Each round needs a full group to delete, hence a new harness and an untimed open every time.
    // Nothing here calls save, as later rounds rely on the files still holding the items.
    for (auto _ : state) {
        AccountHarness harness(accountFolder.parent_path());
        model::CToDoAccount& account = harness.account();
        if (account.openAccount(accountFolder.string()) != model::OpenResult::Opened) {
            state.SkipWithError("the account did not open");
            break;
        }
        const std::string first = account.groupNames().front();
        // Read before the deletion, since afterwards the group would no longer give the number of
        // items deleted.
        items = account.group(first)->size();
        state.SetIterationTime(secondsOf([&] { account.deleteAllItems(first); }));
    }
    state.counters["items"] = static_cast<double>(items);
}

} // namespace

void registerAccountBenchmarks(const std::string& label, const fs::path& accountFolder)
{
    const auto manual = [](benchmark::internal::Benchmark* benchmark) {
        benchmark->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    manual(benchmark::RegisterBenchmark(("open/" + label).c_str(), openAccount, accountFolder));
    manual(benchmark::RegisterBenchmark(("dueByToday/" + label).c_str(), itemsDueByToday, accountFolder));
    manual(benchmark::RegisterBenchmark(("saveAllChanged/" + label).c_str(), saveEveryGroup, accountFolder));
    manual(benchmark::RegisterBenchmark(("saveOneChanged/" + label).c_str(), saveOneGroup, accountFolder));
    // A word in many items, two words typed, and a word in none (every text folded, nothing copied).
    for (const std::string text : {"Dentist", "renew PASSPORT", "xylophone"}) {
        manual(benchmark::RegisterBenchmark(
            ("quickSearch/" + label + "/" + text).c_str(), quickSearch, accountFolder, text));
    }
    manual(benchmark::RegisterBenchmark(("modifyItem/" + label).c_str(), modifyItem, accountFolder, false));
    manual(benchmark::RegisterBenchmark(("moveItem/" + label).c_str(), modifyItem, accountFolder, true));
    manual(benchmark::RegisterBenchmark(("deleteAllItems/" + label).c_str(), deleteAllItems, accountFolder));
}

} // namespace quorvalen::bench
