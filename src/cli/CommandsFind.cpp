// find and search: the items of every group that meet one condition, or that hold the words typed.

#include "cli/AccountSnapshot.h"
#include "cli/Commands.h"
#include "cli/DateParsing.h"
#include "cli/ItemTable.h"
#include "cli/ItemsJson.h"
#include "core/base/LocalTime.h"
#include "core/finders/FindItems.h"
#include "core/finders/QuickSearch.h"

namespace quorvalen::cli {

namespace {

constexpr std::string_view NoItemsFound = "No items found.";

// Turns the options of one call into a single search condition, runs it over the groups of an
// account and writes the items found. findItems asks criteriaOf for the condition before it reads
// the account, so a usage problem costs no file access. criteriaOf hands date ranges to
// dateSearch, which has parseBound turn each end into a time. An empty optional signals a failure
// on this path, and the text for the user travels beside it in the problem string.
constexpr std::string_view OneCondition =
    "find needs exactly one of --message, --title, --text, --due-from/--due-to, --created-from/--created-to, "
    "--done, --not-done, --no-due and --reminder.";

// Which end of a range a bound closes: a date or minute named as the end includes all of it.
enum class End
{
    From,
    To,
};

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM", local time.
std::optional<Time> parseBound(const std::string& text, End end)
{
    constexpr std::size_t DateLength = 10;
    if (text.size() == DateLength) {
        // The day's own first and last seconds: not every day has a midnight, and a day whose
        // clocks go back at midnight has two 23:59s.
        const std::optional<Time> noon = parseLocalDateTime(text + " 12:00");
        const std::optional<LocalDateTime> day = noon ? localDateTime(*noon) : std::nullopt;
        if (!day) {
            return std::nullopt;
        }
        return end == End::From ? startOfLocalDay(day->year, day->month, day->day)
                                : endOfLocalDay(day->year, day->month, day->day);
    }
    const std::optional<Time> minute = parseLocalDateTime(text);
    return minute && end == End::To ? std::optional<Time>(*minute + 59) : minute;
}

struct Range
{
    // References into the options, so a Range must not outlive the CommandOptions it was made
    // from.
    const std::optional<std::string>& from;
    const std::optional<std::string>& to;
    [[nodiscard]] bool given() const { return from || to; }
};

// The date search of a range, or the usage problem with it.
std::optional<finders::DateSearch> dateSearch(finders::DateField field, const Range& range, std::string& problem)
{
    // Both bounds start empty, and one whose option is absent stays empty, which leaves the range
    // open on that side.
    finders::DateSearch search{field, {}, {}};
    // The tuples hold pointers, so the loop reads each option in place and writes the parsed time
    // straight into search.
    for (const auto& [text, end, bound] :
         {std::tuple{&range.from, End::From, &search.earliest}, std::tuple{&range.to, End::To, &search.latest}}) {
        if (!*text) {
            continue;
        }
        *bound = parseBound(**text, end);
        if (!*bound) {
            problem = "a date must be \"YYYY-MM-DD\" or \"YYYY-MM-DD HH:MM\", local time, from 1970 to 2106.";
            return std::nullopt;
        }
    }
    return search;
}

// The one condition the options name; a usage problem when they name none, several or a bad date.
std::optional<finders::FindCriteria> criteriaOf(const CommandOptions& options, std::string& problem)
{
    const Range due{options.dueFrom, options.dueTo};
    const Range created{options.createdFrom, options.createdTo};
    // A range counts once, whether one end or both are given: --due-from with --due-to makes 1,
    // --due-from with --done makes 2 and is refused.
    const int given = int{options.message.has_value()} + int{options.title.has_value()} + int{options.text.has_value()}
                      + int{due.given()} + int{created.given()} + int{options.done} + int{options.notDone}
                      + int{options.noDue} + int{options.reminder};
    // The tests below lean on this check: with exactly one condition set, their order does not
    // matter.
    if (given != 1) {
        problem = OneCondition;
        return std::nullopt;
    }
    if (options.message) {
        return finders::TextSearch{*options.message, finders::TextField::Message};
    }
    if (options.title) {
        return finders::TextSearch{*options.title, finders::TextField::Title};
    }
    if (options.text) {
        return finders::TextSearch{*options.text, finders::TextField::AnyField};
    }
    if (due.given() || created.given()) {
        const auto field = due.given() ? finders::DateField::DueBy : finders::DateField::Created;
        return dateSearch(field, due.given() ? due : created, problem);
    }
    if (options.done) {
        return finders::SpecialCondition::Done;
    }
    if (options.notDone) {
        return finders::SpecialCondition::NotDone;
    }
    // Only --no-due and --reminder are left here, so the absence of one proves the other.
    return options.noDue ? finders::SpecialCondition::NoDueDate : finders::SpecialCondition::HasReminder;
}

} // namespace

ExitCode findItems(Invocation& call)
{
    std::string problem;
    const std::optional<finders::FindCriteria> criteria = criteriaOf(call.options, problem);
    if (!criteria) {
        return usageError(call.session.io(), problem);
    }
    AccountSnapshot snapshot;
    if (const ExitCode read = readAccount(call.session, call.args.at(0), snapshot); read != ExitCode::Success) {
        return read;
    }
    const std::vector<finders::FoundItem> found = finders::findItems(snapshot.groups, *criteria);
    return writeFoundItems(call, found);
}

ExitCode searchItems(Invocation& call)
{
    AccountSnapshot snapshot;
    if (const ExitCode read = readAccount(call.session, call.args.at(0), snapshot); read != ExitCode::Success) {
        return read;
    }
    return writeFoundItems(call, finders::searchItems(snapshot.groups, call.args.at(1)), NoItemsFound);
}

} // namespace quorvalen::cli
