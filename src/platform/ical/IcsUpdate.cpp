/*
 * Applies a changed VTodo to existing calendar text while keeping every line the change does not
 * concern. updateIcs views the text twice, as a libical tree for meaning and as content lines for
 * bytes, and picks the same to-do in both. rewrite turns the differing fields into Splice edits,
 * and completing a repeating task can move it to its next occurrence instead. The new text is
 * parsed and compared with the wanted task, and if fields still differ a second rewrite from the
 * original text includes them as well.
 */
#include <memory>
#include <vector>

#include "core/base/LocalTime.h"
#include "core/ical/TaskMapping.h"
#include "platform/ical/IcsFile.h"
#include "platform/ical/IcsLines.h"
#include "platform/ical/IcsParts.h"

namespace quorvalen::ical {

namespace {

using lines::ContentLine;
using lines::Splice;
using lines::TodoBlock;
using parts::ComponentPtr;

// For properties built only to be turned into text and never added to a component, which would
// otherwise own them.
struct PropertyFree
{
    void operator()(icalproperty* property) const { icalproperty_free(property); }
};
using PropertyPtr = std::unique_ptr<icalproperty, PropertyFree>;

// Takes ownership and frees the property, so pass a newly made one, never one still attached to
// the parsed tree.
std::string lineOf(icalproperty* property)
{
    const PropertyPtr owned(property);
    return parts::textOf(owned.get());
}

bool isDateValue(icalproperty* property)
{
    icalvalue* value = property != nullptr ? icalproperty_get_value(property) : nullptr;
    return value != nullptr && icalvalue_isa(value) == ICAL_DATE_VALUE;
}

// A date-time property of kind for time, written as like (the property it replaces) was: in its
// time zone, floating, or in UTC; a date when allDay.
icalproperty* timeLike(icalproperty_kind kind, icalproperty* like, icalcomponent* owner, Time time, bool allDay)
{
    if (allDay) {
        icalproperty* property = icalproperty_new(kind);
        icalproperty_set_value(property, icalvalue_new_date(parts::localDate(time)));
        return property;
    }
    // A date has no time of day or zone to imitate, so a task going from all-day to timed is
    // written in UTC.
    if (like != nullptr && !isDateValue(like)) {
        const icaltimetype old = icalproperty_get_datetime_with_component(like, owner);
        if (icaltimezone* zone = parts::zoneOf(like, owner); zone != nullptr) {
            // The wall-clock time in that zone; the TZID parameter kept from the old line names it.
            icaltimetype there = icaltime_from_timet_with_zone(static_cast<time_t>(time), 0, zone);
            // Without a zone the value is written as bare local digits. In a zone two hours ahead
            // of UTC, 08:00 UTC becomes 100000, and the cloned TZID says where that is.
            there.zone = nullptr;
            icalproperty* property = icalproperty_new_clone(like);
            icalproperty_set_value(property, icalvalue_new_datetime(there));
            return property;
        }
        // This is for truly floating times. One whose TZID names an unknown zone is not floating:
        // its wall-clock time cannot be computed, so it goes to UTC below, as do times already in
        // UTC.
        if (!icaltime_is_utc(old) && icalproperty_get_first_parameter(like, ICAL_TZID_PARAMETER) == nullptr) {
            const LocalDateTime local = localDateTime(time).value_or(LocalDateTime{});
            icaltimetype floating = icaltime_null_time();
            floating.year = local.year;
            floating.month = local.month;
            floating.day = local.day;
            floating.hour = local.hour;
            floating.minute = local.minute;
            floating.second = local.second;
            icalproperty* property = icalproperty_new(kind);
            icalproperty_set_value(property, icalvalue_new_datetime(floating));
            return property;
        }
    }
    icalproperty* property = icalproperty_new(kind);
    icalproperty_set_value(property, icalvalue_new_datetime(parts::utcTime(time)));
    return property;
}

// Dates and times without a zone are taken as local wall-clock time, a date at its midnight. A
// missing property or a null time gives nothing, so callers may pass what a failed lookup
// returned.
std::optional<Time> timeOf(icalproperty* property, icalcomponent* owner)
{
    if (property == nullptr) {
        return std::nullopt;
    }
    const icaltimetype time = icalproperty_get_datetime_with_component(property, owner);
    if (icaltime_is_null_time(time)) {
        return std::nullopt;
    }
    if (icaltime_is_date(time) != 0 || (!icaltime_is_utc(time) && time.zone == nullptr)) {
        LocalDateTime local{time.year, time.month, time.day, 0, 0, 0};
        if (icaltime_is_date(time) == 0) {
            local = {time.year, time.month, time.day, time.hour, time.minute, time.second};
        }
        return fromLocalDateTime(local);
    }
    return static_cast<Time>(icaltime_as_timet_with_zone(time, time.zone));
}

// The next occurrence of a repeating task after the one due at current: its due time and start.
struct Occurrence
{
    Time due = 0;
    std::optional<Time> start;
};

// Walks the rule from the series start and returns the first occurrence due strictly later than
// current. It needs both RRULE and DUE in the old text; an empty result tells rewrite to mark the
// task done instead.
std::optional<Occurrence> nextOccurrence(icalcomponent* todo, Time current, bool allDay)
{
    icalproperty* rule = icalcomponent_get_first_property(todo, ICAL_RRULE_PROPERTY);
    icalproperty* dueProperty = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY);
    icalproperty* startProperty = icalcomponent_get_first_property(todo, ICAL_DTSTART_PROPERTY);
    if (rule == nullptr || dueProperty == nullptr) {
        return std::nullopt;
    }
    const std::optional<Time> due = timeOf(dueProperty, todo);
    const std::optional<Time> start = timeOf(startProperty, todo);
    if (!due) {
        return std::nullopt;
    }
    // The rule counts from DTSTART when it is readable, else from DUE. length is the distance from
    // start to due, added to each occurrence to get its due time; it is zero when DUE itself
    // drives the series.
    icalproperty* seriesStart = start ? startProperty : dueProperty;
    const Time length = start ? *due - *start : 0;
    const icaltimetype first = icalproperty_get_datetime_with_component(seriesStart, todo);
    icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(rule), first);
    if (it == nullptr) {
        return std::nullopt;
    }
    // An all-day due time is the end of its day; the series' dates count from midnight.
    const Time after = allDay ? parts::dayStart(current) : current;
    std::optional<Occurrence> found;
    // A rule that never reaches the due time (or ends before it) completes the task instead.
    for (int n = 0; n < 100000 && !found; ++n) {
        const icaltimetype next = icalrecur_iterator_next(it);
        if (icaltime_is_null_time(next)) {
            break;
        }
        icaltimetype local = next;
        // The walk stays in the zone of the series, so each step is converted by itself: dates and
        // floating times as local, the others through their zone. That keeps a 09:00 series at
        // 09:00 across daylight saving changes.
        const std::optional<Time> at =
            icaltime_is_date(local) != 0 || local.zone == nullptr
                ? fromLocalDateTime({local.year, local.month, local.day, local.hour, local.minute, local.second})
                : std::optional<Time>(icaltime_as_timet_with_zone(local, local.zone));
        // For a weekly task from Monday 09:00 to 10:00, length is 3600. With current at Monday
        // 10:00 the first step gives 10:00, which is not later; the second gives the following
        // Monday, due 10:00 and starting 09:00.
        if (at && *at + length > after) {
            found = Occurrence{*at + length, start ? std::optional<Time>(*at) : std::nullopt};
        }
    }
    icalrecur_iterator_free(it);
    return found;
}

// Rewriting the reminder keeps the message of the first alarm, which may have been worded in
// another program; the summary serves when there is none.
std::string alarmDescription(icalcomponent* todo, const VTodo& wanted)
{
    icalcomponent* first = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT);
    icalproperty* description =
        first != nullptr ? icalcomponent_get_first_property(first, ICAL_DESCRIPTION_PROPERTY) : nullptr;
    const char* text = description != nullptr ? icalproperty_get_description(description) : nullptr;
    return text != nullptr ? std::string(text) : wanted.summary;
}

// advanced is true when the task moved to its next occurrence, so the text deliberately differs
// from the VTodo asked for.
struct Rewrite
{
    std::string text;
    bool advanced = false;
};

// block and target must be the same to-do, one as lines and one as parsed. Old values are read
// from target, which is never altered, so calling this twice with the same arguments gives the
// same text.
Rewrite rewrite(std::string_view original,
                const std::vector<ContentLine>& lines,
                const TodoBlock& block,
                icalcomponent* target,
                const VTodo& todo,
                unsigned changed)
{
    // A single CRLF anywhere settles it for the inserted lines; lines that are kept hold whatever
    // ending they had.
    const std::string lineEnd = original.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    Splice splice(lines, block, lineEnd);
    const VTodo before = parts::readTodo(target);
    const Time now = todo.dtstamp;
    Rewrite out;
    std::optional<Occurrence> next;
    if ((changed & DoneField) != 0 && todo.completed && (todo.due || before.due)) {
        next = nextOccurrence(target, todo.due.value_or(*before.due), todo.dueAllDay || before.dueAllDay);
    }
    if ((changed & SummaryField) != 0) {
        splice.replace("SUMMARY", lineOf(icalproperty_new_summary(todo.summary.c_str())));
    }
    if ((changed & DescriptionField) != 0) {
        splice.replace("DESCRIPTION",
                       todo.description.empty() ? "" : lineOf(icalproperty_new_description(todo.description.c_str())));
    }
    if ((changed & PriorityField) != 0) {
        splice.replace("PRIORITY", todo.priority == 0 ? "" : lineOf(icalproperty_new_priority(todo.priority)));
    }
    // When a next occurrence was found the task stays open, so its status lines are left as they
    // are.
    if ((changed & DoneField) != 0 && !next) {
        splice.replace(
            "STATUS",
            lineOf(icalproperty_new_status(todo.completed ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION)));
        splice.replace("COMPLETED", todo.completed ? lineOf(icalproperty_new_completed(parts::utcTime(now))) : "");
        icalproperty* percent = icalcomponent_get_first_property(target, ICAL_PERCENTCOMPLETE_PROPERTY);
        // When reopening, a percentage of 100 has to go because it alone would read as done, while
        // a partial one such as 40 says nothing about completion and stays.
        if (todo.completed) {
            splice.replace("PERCENT-COMPLETE", lineOf(icalproperty_new_percentcomplete(100)));
        } else if (percent != nullptr && icalproperty_get_percentcomplete(percent) >= 100) {
            splice.replace("PERCENT-COMPLETE", "");
        }
    }
    icalproperty* dueProperty = icalcomponent_get_first_property(target, ICAL_DUE_PROPERTY);
    icalproperty* startProperty = icalcomponent_get_first_property(target, ICAL_DTSTART_PROPERTY);
    const bool repeating = icalcomponent_get_first_property(target, ICAL_RRULE_PROPERTY) != nullptr;
    // Advancing takes precedence over an ordinary change of the due time. Each property keeps its
    // form, a date remaining a date, and DTSTART is touched only if the series had a readable
    // start.
    if (next) {
        out.advanced = true;
        splice.replace("DUE",
                       lineOf(timeLike(ICAL_DUE_PROPERTY, dueProperty, target, next->due, isDateValue(dueProperty))));
        if (next->start) {
            splice.replace(
                "DTSTART",
                lineOf(
                    timeLike(ICAL_DTSTART_PROPERTY, startProperty, target, *next->start, isDateValue(startProperty))));
        }
    } else if ((changed & DueField) != 0) {
        if (!todo.due) {
            splice.replace("DUE", "");
        } else {
            const bool allDay = todo.dueAllDay;
            splice.replace("DUE", lineOf(timeLike(ICAL_DUE_PROPERTY, dueProperty, target, *todo.due, allDay)));
            // A to-do may carry DUE or DURATION but not both, so setting DUE removes the other.
            splice.replace("DURATION", "");
            // A series keeps the length of its occurrences: its start moves with the due time.
            const std::optional<Time> start = timeOf(startProperty, target);
            // With a start at Monday 09:00 and the due time going from Monday 10:00 to Wednesday
            // 12:00, the shift is 50 hours and the start becomes Wednesday 11:00. A to-do that
            // does not repeat keeps its start.
            if (repeating && start && before.due) {
                const bool dateStart = isDateValue(startProperty);
                // A date moves by whole days: noon keeps a daylight saving change from the date.
                const Time moved = *start + (*todo.due - *before.due) + (dateStart ? 12 * 3600 : 0);
                // Over a 25-hour day a shift of 86400 seconds from midnight ends at 23:00 on the
                // same date; the 12 hours more make it 11:00 on the next. Only the day is written
                // for a date, so the added hours do not reach the text.
                splice.replace("DTSTART",
                               lineOf(timeLike(ICAL_DTSTART_PROPERTY, startProperty, target, moved, dateStart)));
            }
        }
    }
    if ((changed & AlarmField) != 0) {
        // When a reminder is wanted, just the alarms that make up the present one are replaced,
        // and alarms at other moments stay. With no alarm yet the list is empty, and the new one
        // goes in before END:VTODO.
        std::vector<std::size_t> mine =
            (todo.alarm && todo.due) ? parts::reminderAlarms(target) : std::vector<std::size_t>{};
        if (!todo.alarm || !todo.due) {
            // Any alarm left would read back as the reminder: no reminder means none.
            for (std::size_t n = 0; n < block.alarms.size(); ++n) {
                mine.push_back(n);
            }
        }
        std::string text;
        if (todo.alarm && todo.due) {
            const ComponentPtr alarm(parts::writeAlarm(todo, alarmDescription(target, todo).c_str()));
            text = parts::textOf(alarm.get());
        }
        splice.replaceAlarms(mine, text);
    }
    // The rule is replaced as a whole, so parts such as INTERVAL or UNTIL go with the old one.
    // While the repeat is unchanged the line is not touched and keeps them.
    if ((changed & RepeatField) != 0) {
        splice.replace("RRULE", todo.repeat == 0 ? "" : lineOf(parts::rruleProperty(todo.repeat)));
        if (todo.repeat != 0 && startProperty == nullptr && todo.due) {
            splice.replace("DTSTART",
                           lineOf(timeLike(ICAL_DTSTART_PROPERTY, dueProperty, target, *todo.due, todo.dueAllDay)));
        }
    }
    if ((changed & OwnField) != 0) {
        splice.replace(parts::OwnProperty, todo.own.empty() ? "" : lineOf(parts::ownProperty(todo.own)));
    }
    // Stamped as a change by its owner's device: RFC 5545's DTSTAMP, LAST-MODIFIED and SEQUENCE.
    splice.replace("DTSTAMP", lineOf(icalproperty_new_dtstamp(parts::utcTime(now))));
    splice.replace("LAST-MODIFIED", lineOf(icalproperty_new_lastmodified(parts::utcTime(now))));
    // A missing SEQUENCE counts as 0, so the first change writes 1. The number comes from the
    // parsed original, so a second rewrite in updateIcs does not raise it twice.
    icalproperty* sequence = icalcomponent_get_first_property(target, ICAL_SEQUENCE_PROPERTY);
    splice.replace(
        "SEQUENCE",
        lineOf(icalproperty_new_sequence(sequence != nullptr ? icalproperty_get_sequence(sequence) + 1 : 1)));
    out.text = splice.text();
    return out;
}

} // namespace

std::optional<IcsUpdate> updateIcs(std::string_view original, const VTodo& todo)
{
    const ComponentPtr root = parts::parse(original);
    // Only what a sync could have read as a task is changed.
    icalcomponent* target = parts::isCalendarRoot(root.get()) ? parts::todoToUpdate(root.get(), todo.uid) : nullptr;
    if (target == nullptr) {
        return std::nullopt;
    }
    // content holds views into original, and block points into blocks; all of them have to stay
    // alive until the last rewrite below.
    const std::vector<ContentLine> content = lines::contentLines(original);
    const std::vector<TodoBlock> blocks = lines::todoBlocks(content);
    const TodoBlock* block = lines::blockToUpdate(blocks, todo.uid);
    if (block == nullptr) {
        return std::nullopt;
    }
    const unsigned changed = changedFields(parts::readTodo(target), todo);
    // An update that changes nothing returns the same bytes, without a new DTSTAMP or SEQUENCE, so
    // it does not look like an edit to other programs.
    if (changed == 0) {
        return IcsUpdate{std::string(original), false};
    }
    Rewrite done = rewrite(original, content, *block, target, todo, changed);
    // What did not come out as meant (an absolute alarm time after the due time moved, a zone
    // libical cannot write) is written anew as a whole.
    const ComponentPtr check = parts::parse(done.text);
    // The same choice by UID is made in the new text, so the comparison below is against the to-do
    // just edited.
    icalcomponent* written = check != nullptr ? parts::todoToUpdate(check.get(), todo.uid) : nullptr;
    if (written == nullptr) {
        return std::nullopt;
    }
    unsigned left = changedFields(parts::readTodo(written), todo);
    if (done.advanced) {
        left &= ~(DoneField | DueField | AlarmField);
    }
    if (left != 0) {
        // Starts again from the original text with the fields of both rounds; working on done.text
        // would need its lines and blocks built anew.
        done = rewrite(original, content, *block, target, todo, changed | left);
    }
    return IcsUpdate{std::move(done.text), done.advanced};
}

} // namespace quorvalen::ical
