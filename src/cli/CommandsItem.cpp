// items, add, done, undone, delete.

#include <charconv>

#include "cli/AccountSnapshot.h"
#include "cli/Commands.h"
#include "cli/DateParsing.h"
#include "cli/ItemTable.h"
#include "core/base/Text.h"
#include "core/model/Messages.h"

namespace quorvalen::cli {

// from_chars skips no spaces and takes no plus sign, and for an unsigned type no minus either. It
// stops at the first character that is not a digit, so "12x" is caught by comparing the end
// pointer, while "4294967296" overflows and is caught by the error code. Zero is refused because
// addItem on the account uses it to say that nothing was added.
std::optional<std::uint32_t> idFromText(std::string_view text)
{
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc{} || end != text.data() + text.size() || id == 0) {
        return std::nullopt;
    }
    return id;
}

namespace {

// Compares with the model's own priority names, so the accepted words follow those names, in any
// letter case. The result is the number an item stores, and nullopt keeps an unknown word apart
// from the level none.
std::optional<std::int32_t> priorityFromText(std::string_view text)
{
    for (const model::Priority priority :
         {model::Priority::None, model::Priority::Low, model::Priority::Normal, model::Priority::High}) {
        const auto value = static_cast<std::int32_t>(priority);
        if (equalsNoCase(text, model::priorityText(value))) {
            return value;
        }
    }
    return std::nullopt;
}

// Opens the account and checks that the group and the item exist; Success leaves it open.
ExitCode openItem(Invocation& call, std::uint32_t& id)
{
    CliSession& session = call.session;
    // The id is checked before the account is opened, so a mistyped one is reported without taking
    // the lock.
    const std::optional<std::uint32_t> parsed = idFromText(call.args.at(2));
    if (!parsed) {
        return usageError(session.io(), "the item id must be a number from 1 to 4294967295.");
    }
    id = *parsed;
    if (const ExitCode opened = session.openForChange(call.args.at(0)); opened != ExitCode::Success) {
        return opened;
    }
    // The failures from here on return without finishChange, so nothing is saved for them.
    const model::CToDoGroup* group = session.account().group(call.args.at(1));
    if (group == nullptr) {
        return session.failNoGroup(call.args.at(0), call.args.at(1));
    }
    if (group->find(id) == nullptr) {
        return session.failNoItem(group->name(), id);
    }
    return ExitCode::Success;
}

// The change is made in memory by the account and written by finishChange, whose result becomes
// the command's.
ExitCode setDone(Invocation& call, bool done)
{
    std::uint32_t id = 0;
    if (const ExitCode opened = openItem(call, id); opened != ExitCode::Success) {
        return opened;
    }
    // The yes is left with the prompts before the account's setDone runs, since that call is where
    // the question can come up; given afterwards, it would be too late. Only the row for done
    // lists this option.
    if (call.options.removeReminder) {
        call.session.prompts().answerYesTo(model::messages::RemoveReminderQuestion);
    }
    call.session.account().setDone(call.args.at(1), id, done);
    return call.session.finishChange();
}

} // namespace

ExitCode listItems(Invocation& call)
{
    // The snapshot has to outlive shown, which holds pointers to groups and not copies.
    AccountSnapshot snapshot;
    std::vector<const model::CToDoGroup*> shown;
    if (const ExitCode read = readChosenGroups(call.session, call.args, snapshot, shown); read != ExitCode::Success) {
        return read;
    }
    // The rows of the chosen groups go into one list, so they print as a single table with the
    // group named in each row.
    std::vector<ItemRow> rows;
    for (const model::CToDoGroup* group : shown) {
        for (const model::CToDoItem& item : group->items()) {
            rows.push_back({group->name(), item});
        }
    }
    writeItemTable(call.session.io().out, rows);
    return ExitCode::Success;
}

// The options are checked before the account is opened, so a usage error neither takes the lock
// nor touches the account.
ExitCode addItem(Invocation& call)
{
    CliSession& session = call.session;
    const CommandOptions& options = call.options;
    if (!options.title || isBlank(*options.title)) {
        return usageError(session.io(), "add needs a title (--title TEXT), and spaces alone are none.");
    }
    // A missing --due gives 0, while nullopt is left to mean a text that could not be read as a
    // date; the priority below follows the same pattern.
    const std::optional<Time> due = options.due ? parseLocalDateTime(*options.due) : std::optional<Time>(0);
    if (!due) {
        return usageError(session.io(), "--due must be a local date and time \"YYYY-MM-DD HH:MM\" from 1970 to 2106.");
    }
    const std::optional<std::int32_t> priority =
        options.priority ? priorityFromText(*options.priority) : std::optional<std::int32_t>(0);
    if (!priority) {
        return usageError(session.io(), "--priority must be none, low, normal or high.");
    }
    if (const ExitCode opened = session.openForChange(call.args.at(0)); opened != ExitCode::Success) {
        return opened;
    }
    // Starting from makeItem keeps the note defaults of the settings for the fields not set here.
    model::CToDoItem item = session.account().makeItem();
    item.title = *options.title;
    item.message = options.message.value_or(std::string());
    item.priority = *priority;
    item.reminder.dueTime = *due;
    const std::uint32_t id = session.account().addItem(call.args.at(1), item);
    // Item ids start at 1, so 0 is free to report that the group does not exist.
    if (id == 0) {
        return session.failNoGroup(call.args.at(0), call.args.at(1));
    }
    const ExitCode saved = session.finishChange();
    // The id is printed only once the save succeeded, so a script reading it does not get the id
    // of an item that was never stored.
    if (saved == ExitCode::Success) {
        session.io().out << id << '\n';
    }
    return saved;
}

ExitCode markDone(Invocation& call)
{
    return setDone(call, true);
}

ExitCode markUndone(Invocation& call)
{
    return setDone(call, false);
}

ExitCode deleteItem(Invocation& call)
{
    std::uint32_t id = 0;
    if (const ExitCode opened = openItem(call, id); opened != ExitCode::Success) {
        return opened;
    }
    // openItem has already confirmed that the group holds this id, so an unknown one fails with a
    // message before reaching this call.
    call.session.account().deleteItem(call.args.at(1), id);
    return call.session.finishChange();
}

} // namespace quorvalen::cli
