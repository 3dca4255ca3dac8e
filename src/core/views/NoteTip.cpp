#include "core/views/NoteTip.h"

#include "core/base/Text.h"
#include "core/views/ItemSheetRules.h"
#include "core/views/TimeFormat.h"

namespace quorvalen::views {

namespace {

constexpr std::string_view TipFormat = "^%s^\n^Group^: %s\n^Priority^: %s\n^Due By^: %s";
constexpr std::string_view CompletedMark = " (COMPLETED)";
constexpr std::string_view DueWithTimeFormat = "%I:%M %p, %A, %B %d, %Y";
constexpr std::string_view ReminderMark = "(R)";
constexpr std::string_view NoDueDate = "No 'Due By' date set";

std::string dueText(const model::CToDoItem& item)
{
    if (!item.hasDueDate()) {
        return std::string(NoDueDate);
    }
    // Only an item with its reminder on gets the time of day format and the mark; other dated
    // items use LongDateFormat.
    if (reminderOn(item.reminder.enabled, item.hasDueDate())) {
        return formatLocalTime(item.reminder.dueTime, DueWithTimeFormat) + std::string(ReminderMark);
    }
    return formatLocalTime(item.reminder.dueTime, LongDateFormat);
}

} // namespace

std::string noteTipText(const model::CToDoItem& item, std::string_view group)
{
    std::string title = item.title;
    if (item.done) {
        title += CompletedMark;
    }
    return fillPlaceholders(TipFormat, {title, group, model::priorityText(item.priority), dueText(item)});
}

std::vector<std::vector<TipRun>> tipLines(std::string_view text)
{
    // Starts with one line so that lines.back() is valid; empty text gives one line without runs.
    std::vector<std::vector<TipRun>> lines(1);
    bool bold = false;
    std::string run;
    const auto endRun = [&] {
        if (!run.empty()) {
            lines.back().push_back({run, bold});
            run.clear();
        }
    };
    for (const char c : text) {
        if (c == '^') {
            endRun();
            bold = !bold;
        } else if (c == '\n') {
            endRun();
            // An unpaired ^ cannot spill over: the title "a^b" leaves bold on at the line's end,
            // and the next line still starts plain.
            bold = false;
            lines.emplace_back();
        } else {
            run += c;
        }
    }
    // The last run has no newline after it and would otherwise be lost.
    endRun();
    return lines;
}

} // namespace quorvalen::views
