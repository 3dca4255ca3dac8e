#include "platform/ical/IcsParts.h"

#include <cctype>
#include <cstdlib>

#include "core/base/LocalTime.h"
#include "core/model/ReminderSettings.h"
#include "platform/ical/IcsFile.h"

namespace quorvalen::ical::parts {

namespace {

// Components nest two or three deep in real files; libical frees them recursively, so a file
// nesting thousands deep must not reach it.
constexpr int MaxNesting = 16;

// prefix must be given in upper case, as only line is raised. The cast matters because toupper is
// undefined for negative char values.
bool startsWithNoCase(std::string_view line, std::string_view prefix)
{
    if (line.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(line[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Climbs the parents to the calendar, whose VTIMEZONE definitions zoneOf needs. A to-do parsed
// alone has none, and the result is null.
icalcomponent* calendarOf(icalcomponent* component)
{
    while (component != nullptr && icalcomponent_isa(component) != ICAL_VCALENDAR_COMPONENT) {
        component = icalcomponent_get_parent(component);
    }
    return component;
}

// The calendar time of a date-time property's value; nothing when it has none. A time in a zone
// neither in the file nor known keeps its wall-clock time, as a floating one: losing the due time
// would lose the reminder. A date is its local midnight.
std::optional<Time> resolveTime(icaltimetype time, icalproperty* property, icalcomponent* owner)
{
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time)) {
        return std::nullopt;
    }
    // UTC is tested before TZID, so a time ending in Z is read as UTC whatever parameter stands
    // beside it.
    if (icaltime_is_utc(time)) {
        return static_cast<Time>(icaltime_as_timet_with_zone(time, icaltimezone_get_utc_timezone()));
    }
    icalparameter* tzidParam =
        property != nullptr ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
    // A date skips the zone: it means the reader's own day, and converting it could move it to a
    // neighbouring one. A zone that is not found falls through to the floating case below.
    if (tzidParam != nullptr && icaltime_is_date(time) == 0) {
        if (icaltimezone* zone = zoneOf(property, owner); zone != nullptr) {
            return static_cast<Time>(icaltime_as_timet_with_zone(time, zone));
        }
    }
    // Floating: the same wall-clock time wherever the reader is; an all-day date starts at midnight.
    LocalDateTime local{time.year, time.month, time.day, 0, 0, 0};
    if (icaltime_is_date(time) == 0) {
        local.hour = time.hour;
        local.minute = time.minute;
        local.second = time.second;
    }
    return fromLocalDateTime(local);
}

icalproperty* firstProperty(icalcomponent* component, icalproperty_kind kind)
{
    return icalcomponent_get_first_property(component, kind);
}

// isDate is written only when a date or date-time value is there, so callers set it beforehand. It
// can be true while the result is empty, when the value itself does not resolve; readTodo
// therefore tests both.
std::optional<Time> propertyTime(icalcomponent* component, icalproperty_kind kind, bool* isDate = nullptr)
{
    icalproperty* property = firstProperty(component, kind);
    icalvalue* value = property != nullptr ? icalproperty_get_value(property) : nullptr;
    if (value == nullptr) {
        return std::nullopt;
    }
    const icalvalue_kind valueKind = icalvalue_isa(value);
    // icalvalue_get_datetime fits just these two kinds of value; a property carrying another kind
    // counts as having no time.
    if (valueKind != ICAL_DATETIME_VALUE && valueKind != ICAL_DATE_VALUE) {
        return std::nullopt;
    }
    const icaltimetype time = icalvalue_get_datetime(value);
    if (isDate != nullptr) {
        *isDate = icaltime_is_date(time) != 0;
    }
    return resolveTime(time, property, component);
}

std::string text(const char* value)
{
    return value != nullptr ? std::string(value) : std::string();
}

// base: what a trigger relative to the due time counts from (a date's midnight).
std::optional<Time> triggerTime(icalcomponent* alarm, icalcomponent* todo, const std::optional<Time>& base)
{
    icalproperty* trigger = firstProperty(alarm, ICAL_TRIGGER_PROPERTY);
    if (trigger == nullptr) {
        return std::nullopt;
    }
    const icaltriggertype value = icalproperty_get_trigger(trigger);
    // A trigger holds either a moment or a duration. A null time marks the duration form, which
    // needs something to count from.
    if (!icaltime_is_null_time(value.time)) {
        return resolveTime(value.time, trigger, todo);
    }
    const Time offset = icaldurationtype_as_int(value.duration);
    icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
    const bool fromEnd = related != nullptr && icalparameter_get_related(related) == ICAL_RELATED_END;
    // Without RELATED=END a duration counts from the start. A to-do due at 10:00 with no DTSTART
    // and a trigger of -PT15M falls back to base: 10:00 less 900 seconds is 09:45.
    std::optional<Time> from = fromEnd ? base : propertyTime(todo, ICAL_DTSTART_PROPERTY);
    if (!from) {
        // Some programs write a trigger relative to the start of a to-do that has only a due time.
        from = base;
    }
    if (!from) {
        return std::nullopt;
    }
    return *from + offset;
}

bool isAudio(icalcomponent* alarm)
{
    icalproperty* action = firstProperty(alarm, ICAL_ACTION_PROPERTY);
    return action != nullptr && icalproperty_get_action(action) == ICAL_ACTION_AUDIO;
}

// Only the frequency enters the number, so a weekly rule with INTERVAL=2 also reads as Week. An
// hourly or finer rule gives 0, the same as no rule.
std::int32_t repeatOf(icalcomponent* todo)
{
    icalproperty* rule = firstProperty(todo, ICAL_RRULE_PROPERTY);
    if (rule == nullptr) {
        return 0;
    }
    using model::RepeatKind;
    switch (icalproperty_get_rrule(rule).freq) {
    case ICAL_DAILY_RECURRENCE:
        return static_cast<std::int32_t>(RepeatKind::Day);
    case ICAL_WEEKLY_RECURRENCE:
        return static_cast<std::int32_t>(RepeatKind::Week);
    case ICAL_MONTHLY_RECURRENCE:
        return static_cast<std::int32_t>(RepeatKind::Month);
    case ICAL_YEARLY_RECURRENCE:
        return static_cast<std::int32_t>(RepeatKind::Year);
    default:
        return 0;
    }
}

// libical files all X- properties under one kind, so they are walked and compared by name, case
// included. The first match wins; none gives an empty string.
std::string ownValue(icalcomponent* todo)
{
    for (icalproperty* p = icalcomponent_get_first_property(todo, ICAL_X_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(todo, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        if (name != nullptr && std::string_view(name) == OwnProperty) {
            return text(icalproperty_get_x(p));
        }
    }
    return {};
}

// Any one sign is enough: a COMPLETED or CANCELLED status, a COMPLETED time, or 100 percent.
// Whoever reopens a task has to clear each of them, or it reads back as done.
bool isDone(icalcomponent* todo)
{
    const icalproperty_status status = icalcomponent_get_status(todo);
    if (status == ICAL_STATUS_COMPLETED || status == ICAL_STATUS_CANCELLED
        || firstProperty(todo, ICAL_COMPLETED_PROPERTY) != nullptr) {
        return true;
    }
    icalproperty* percent = firstProperty(todo, ICAL_PERCENTCOMPLETE_PROPERTY);
    return percent != nullptr && icalproperty_get_percentcomplete(percent) >= 100;
}

// The item's reminder: the first alarm, and sound alarms at its moment. Calls each(place) for them
// and sets todo's alarm when it has one.
template <typename Each>
void forReminderAlarms(icalcomponent* component, const std::optional<Time>& dueBase, Each each, VTodo* todo)
{
    std::optional<Time> at;
    bool audio = false;
    std::size_t n = 0;
    // libical keeps the position of this walk inside component, so neither each nor anything else
    // called in the loop may start another walk over its subcomponents.
    for (icalcomponent* alarm = icalcomponent_get_first_component(component, ICAL_VALARM_COMPONENT); alarm != nullptr;
         alarm = icalcomponent_get_next_component(component, ICAL_VALARM_COMPONENT), ++n) {
        const std::optional<Time> when = triggerTime(alarm, component, dueBase);
        if (n == 0) {
            at = when;
            audio = when && isAudio(alarm);
            // A message at 09:45, a sound at 09:45 and a sound at 09:00 report places 0 and 1,
            // with audio true; place 2 is a separate alarm and is left alone.
            each(n);
        } else if (at && when == at && isAudio(alarm)) {
            audio = true;
            each(n);
        }
    }
    if (at && todo != nullptr) {
        todo->alarm = VAlarm{*at, audio};
    }
}

void reminderOf(icalcomponent* component, const std::optional<Time>& dueBase, VTodo& todo)
{
    forReminderAlarms(
        component, dueBase, [](std::size_t) {}, &todo);
}

} // namespace

std::vector<std::size_t> reminderAlarms(icalcomponent* todo)
{
    std::vector<std::size_t> places;
    const std::optional<Time> dueBase = propertyTime(todo, ICAL_DUE_PROPERTY);
    forReminderAlarms(
        todo, dueBase, [&](std::size_t place) { places.push_back(place); }, nullptr);
    return places;
}

// Scans plain lines without libical, since it has to decide before libical builds anything.
// Sixteen open components pass; the seventeenth BEGIN fails.
bool nestingWithinLimit(std::string_view bytes)
{
    int depth = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        const std::string_view line = bytes.substr(start, end - start);
        if (startsWithNoCase(line, "BEGIN:") && ++depth > MaxNesting) {
            return false;
        }
        // Depth stops at zero, so surplus END lines cannot build up credit that would let later
        // BEGIN lines nest deeper than the limit.
        if (startsWithNoCase(line, "END:") && depth > 0) {
            --depth;
        }
        start = end + 1;
    }
    return true;
}

// The limits are tested before libical sees the text. A zero byte is refused because the parser
// takes a C string and would silently stop there, dropping the rest. The result is also null when
// libical itself finds nothing to return.
ComponentPtr parse(std::string_view bytes)
{
    if (bytes.size() > MaxIcsBytes || bytes.find('\0') != std::string_view::npos || !nestingWithinLimit(bytes)) {
        return nullptr;
    }
    // Keeps libical from aborting the process over malformed input; errors show in the result
    // instead.
    icalerror_set_errors_are_fatal(0);
    // A string_view need not end in a zero byte, which the parser relies on.
    const std::string copy(bytes);
    return ComponentPtr(icalparser_parse_string(copy.c_str()));
}

// Accepts null and answers false, so the result of parse can be passed straight in.
bool isCalendarRoot(icalcomponent* root)
{
    const icalcomponent_kind kind = root != nullptr ? icalcomponent_isa(root) : ICAL_NO_COMPONENT;
    return kind == ICAL_VCALENDAR_COMPONENT || kind == ICAL_XROOT_COMPONENT || kind == ICAL_VTODO_COMPONENT;
}

bool isOccurrence(icalcomponent* todo)
{
    return firstProperty(todo, ICAL_RECURRENCEID_PROPERTY) != nullptr;
}

// root must not be null. A to-do standing alone is returned whatever its UID. The result belongs
// to root and must not be freed, and null means that root holds no to-do. lines::blockToUpdate
// makes the same choice on the text and has to stay in step.
icalcomponent* todoToUpdate(icalcomponent* root, const std::string& uid)
{
    if (icalcomponent_isa(root) == ICAL_VTODO_COMPONENT) {
        return root;
    }
    icalcomponent* first = nullptr;
    icalcomponent* sameUid = nullptr;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(root, ICAL_VTODO_COMPONENT)) {
        // Remembered in case no UID matches, so a to-do with a missing or different UID can still
        // be updated.
        first = first != nullptr ? first : c;
        const char* own = icalcomponent_get_uid(c);
        if (own != nullptr && uid == own) {
            if (!isOccurrence(c)) {
                return c;
            }
            sameUid = sameUid != nullptr ? sameUid : c;
        }
    }
    return sameUid != nullptr ? sameUid : first;
}

// The calendar's own definition comes first, as the file may define a name differently from
// libical's tables. After that the name is tried as a zone name, then as a TZID in libical's own
// form. The zone stays owned by the calendar or by libical, so callers do not free it.
icaltimezone* zoneOf(icalproperty* property, icalcomponent* owner)
{
    icalparameter* tzidParam = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* tzid = tzidParam != nullptr ? icalparameter_get_tzid(tzidParam) : nullptr;
    if (tzid == nullptr || *tzid == '\0') {
        return nullptr;
    }
    icaltimezone* zone = nullptr;
    if (icalcomponent* calendar = calendarOf(owner); calendar != nullptr) {
        zone = icalcomponent_get_timezone(calendar, tzid);
    }
    if (zone == nullptr) {
        zone = icaltimezone_get_builtin_timezone(tzid);
    }
    if (zone == nullptr) {
        zone = icaltimezone_get_builtin_timezone_from_tzid(tzid);
    }
    return zone;
}

VTodo readTodo(icalcomponent* component)
{
    VTodo todo;
    todo.uid = text(icalcomponent_get_uid(component));
    todo.summary = text(icalcomponent_get_summary(component));
    todo.description = text(icalcomponent_get_description(component));
    if (icalproperty* priority = firstProperty(component, ICAL_PRIORITY_PROPERTY)) {
        todo.priority = icalproperty_get_priority(priority);
    }
    todo.completed = isDone(component);
    bool isDate = false;
    const std::optional<Time> dueBase = propertyTime(component, ICAL_DUE_PROPERTY, &isDate);
    todo.due = dueBase;
    if (dueBase && isDate) {
        todo.dueAllDay = true;
        const std::optional<LocalDateTime> day = localDateTime(*dueBase);
        todo.due = day ? fromLocalDateTime({day->year, day->month, day->day, 23, 59, 59}) : std::nullopt;
    }
    todo.dtstamp = propertyTime(component, ICAL_DTSTAMP_PROPERTY).value_or(0);
    reminderOf(component, dueBase, todo);
    todo.repeat = repeatOf(component);
    todo.own = ownValue(component);
    return todo;
}

icaltimetype utcTime(Time time)
{
    return icaltime_from_timet_with_zone(static_cast<time_t>(time), 0, icaltimezone_get_utc_timezone());
}

// Goes through the calendar fields instead of subtracting 86399 seconds, which would miss midnight
// on a day that is 23 or 25 hours long. If a conversion fails, the time comes back unchanged.
Time dayStart(Time allDayDue)
{
    const std::optional<LocalDateTime> day = localDateTime(allDayDue);
    return day ? fromLocalDateTime({day->year, day->month, day->day, 0, 0, 0}).value_or(allDayDue) : allDayDue;
}

icaltimetype localDate(Time allDayDue)
{
    const LocalDateTime day = localDateTime(allDayDue).value_or(LocalDateTime{});
    // Starting from a null date sets the date flag, so libical writes the value as a DATE without
    // a time of day.
    icaltimetype date = icaltime_null_date();
    date.year = day.year;
    date.month = day.month;
    date.day = day.day;
    return date;
}

icalcomponent* writeAlarm(const VTodo& todo, const char* description)
{
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm,
                               icalproperty_new_action(todo.alarm->audio ? ICAL_ACTION_AUDIO : ICAL_ACTION_DISPLAY));
    // The offset has to count from where triggerTime will count. For an all-day task with an alarm
    // at 09:00 that day it is +32400 seconds from midnight; taken from 23:59:59 it would be
    // negative and read back as the day before.
    const Time base = todo.dueAllDay ? dayStart(*todo.due) : *todo.due;
    icaltriggertype trigger{};
    // The null time tells libical to write the duration, not an absolute moment.
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_int(static_cast<int>(todo.alarm->at - base));
    icalproperty* triggerProperty = icalproperty_new_trigger(trigger);
    // A duration counts from the start by default, so without this parameter a DTSTART different
    // from the due time would shift the alarm.
    icalproperty_add_parameter(triggerProperty, icalparameter_new_related(ICAL_RELATED_END));
    icalcomponent_add_property(alarm, triggerProperty);
    if (!todo.alarm->audio) {
        // A display alarm must carry the text it shows.
        icalcomponent_add_property(alarm, icalproperty_new_description(description));
    }
    return alarm;
}

// The value is given first and the X- name set afterwards; ownValue looks for exactly this name.
icalproperty* ownProperty(const std::string& value)
{
    icalproperty* property = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(property, OwnProperty);
    return property;
}

// repeat must not be 0: every value other than Day, Week and Month takes the yearly branch, so
// callers test for 0 first.
icalproperty* rruleProperty(std::int32_t repeat)
{
    icalrecurrencetype rule;
    // Clearing gives an interval of 1 and marks the BY lists as unused; the struct holds
    // indeterminate values before that.
    icalrecurrencetype_clear(&rule);
    using model::RepeatKind;
    switch (static_cast<RepeatKind>(repeat)) {
    case RepeatKind::Day:
        rule.freq = ICAL_DAILY_RECURRENCE;
        break;
    case RepeatKind::Week:
        rule.freq = ICAL_WEEKLY_RECURRENCE;
        break;
    case RepeatKind::Month:
        rule.freq = ICAL_MONTHLY_RECURRENCE;
        break;
    default:
        rule.freq = ICAL_YEARLY_RECURRENCE;
        break;
    }
    return icalproperty_new_rrule(rule);
}

// Each property or component added passes to the new to-do, so the caller frees just the returned
// one. Empty or zero fields are left out, and readTodo gives the same empty or zero value for a
// missing property.
icalcomponent* writeTodo(const VTodo& todo)
{
    icalcomponent* component = icalcomponent_new_vtodo();
    icalcomponent_add_property(component, icalproperty_new_uid(todo.uid.c_str()));
    icalcomponent_add_property(component, icalproperty_new_dtstamp(utcTime(todo.dtstamp)));
    icalcomponent_add_property(component, icalproperty_new_summary(todo.summary.c_str()));
    if (!todo.description.empty()) {
        icalcomponent_add_property(component, icalproperty_new_description(todo.description.c_str()));
    }
    if (todo.priority != 0) {
        icalcomponent_add_property(component, icalproperty_new_priority(todo.priority));
    }
    icalcomponent_add_property(
        component, icalproperty_new_status(todo.completed ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    // The moment of completion is not held apart in VTodo, so the stamp of the change stands in
    // for it.
    if (todo.completed) {
        icalcomponent_add_property(component, icalproperty_new_completed(utcTime(todo.dtstamp)));
        icalcomponent_add_property(component, icalproperty_new_percentcomplete(100));
    }
    if (todo.due) {
        const icaltimetype due = todo.dueAllDay ? localDate(*todo.due) : utcTime(*todo.due);
        icalcomponent_add_property(component, icalproperty_new_due(due));
        if (todo.repeat != 0) {
            // A series counts from its start; with none the due time is the first occurrence.
            icalcomponent_add_property(component, icalproperty_new_dtstart(due));
        }
    }
    if (todo.repeat != 0) {
        icalcomponent_add_property(component, rruleProperty(todo.repeat));
    }
    if (!todo.own.empty()) {
        icalcomponent_add_property(component, ownProperty(todo.own));
    }
    // The trigger is written relative to the due time, so an alarm without one has nothing to
    // count from and is not written.
    if (todo.due && todo.alarm) {
        icalcomponent_add_component(component, writeAlarm(todo, todo.summary.c_str()));
    }
    return component;
}

// The _r call returns a buffer the caller must free, so it is copied first. A null result gives an
// empty string, and free accepts null.
std::string textOf(icalproperty* property)
{
    char* out = icalproperty_as_ical_string_r(property);
    std::string result = out != nullptr ? std::string(out) : std::string();
    std::free(out);
    return result;
}

std::string textOf(icalcomponent* component)
{
    char* out = icalcomponent_as_ical_string_r(component);
    std::string result = out != nullptr ? std::string(out) : std::string();
    std::free(out);
    return result;
}

} // namespace quorvalen::ical::parts
