#include "platform/ical/IcsFile.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>

#include <libical/ical.h>

#include "core/base/LocalTime.h"

namespace quorvalen::ical {

namespace {

// Components nest two or three deep in real files; libical frees them recursively, so a file
// nesting thousands deep must not reach it.
constexpr int MaxNesting = 16;

struct ComponentFree
{
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentFree>;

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
        if (startsWithNoCase(line, "END:") && depth > 0) {
            --depth;
        }
        start = end + 1;
    }
    return true;
}

icalcomponent* calendarOf(icalcomponent* component)
{
    while (component != nullptr && icalcomponent_isa(component) != ICAL_VCALENDAR_COMPONENT) {
        component = icalcomponent_get_parent(component);
    }
    return component;
}

// The calendar time of a date-time property of a component; nothing when it has none. A time
// zone neither in the file nor known is read as floating (local time) and marked in unknownZone.
std::optional<Time> resolveTime(icaltimetype time, icalproperty* property, icalcomponent* owner, bool& unknownZone)
{
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time)) {
        return std::nullopt;
    }
    if (icaltime_is_utc(time)) {
        return static_cast<Time>(icaltime_as_timet_with_zone(time, icaltimezone_get_utc_timezone()));
    }
    icalparameter* tzidParam =
        property != nullptr ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
    const char* tzid = tzidParam != nullptr ? icalparameter_get_tzid(tzidParam) : nullptr;
    if (tzid != nullptr && *tzid != '\0') {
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
        if (zone != nullptr) {
            return static_cast<Time>(icaltime_as_timet_with_zone(time, zone));
        }
        // The wall-clock time is still the best guess: losing the due time would lose the reminder.
        unknownZone = true;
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

std::optional<Time> propertyTime(icalcomponent* component, icalproperty_kind kind, bool& unknownZone)
{
    icalproperty* property = icalcomponent_get_first_property(component, kind);
    if (property == nullptr) {
        return std::nullopt;
    }
    icalvalue* value = icalproperty_get_value(property);
    if (value == nullptr) {
        return std::nullopt;
    }
    const icalvalue_kind valueKind = icalvalue_isa(value);
    if (valueKind != ICAL_DATETIME_VALUE && valueKind != ICAL_DATE_VALUE) {
        return std::nullopt;
    }
    return resolveTime(icalvalue_get_datetime(value), property, component, unknownZone);
}

std::string text(const char* value)
{
    return value != nullptr ? std::string(value) : std::string();
}

std::optional<Time>
triggerTime(icalcomponent* alarm, icalcomponent* todo, const std::optional<Time>& due, bool& unknownZone)
{
    icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (trigger == nullptr) {
        return std::nullopt;
    }
    const icaltriggertype value = icalproperty_get_trigger(trigger);
    if (!icaltime_is_null_time(value.time)) {
        return resolveTime(value.time, trigger, todo, unknownZone);
    }
    const Time offset = icaldurationtype_as_int(value.duration);
    icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
    const bool fromEnd = related != nullptr && icalparameter_get_related(related) == ICAL_RELATED_END;
    std::optional<Time> base = fromEnd ? due : propertyTime(todo, ICAL_DTSTART_PROPERTY, unknownZone);
    if (!base) {
        // Some programs write a trigger relative to the start of a to-do that has only a due time.
        base = due;
    }
    if (!base) {
        return std::nullopt;
    }
    return *base + offset;
}

VTodo readTodo(icalcomponent* component, bool& unknownZone)
{
    VTodo todo;
    todo.uid = text(icalcomponent_get_uid(component));
    todo.summary = text(icalcomponent_get_summary(component));
    todo.description = text(icalcomponent_get_description(component));
    if (icalproperty* priority = icalcomponent_get_first_property(component, ICAL_PRIORITY_PROPERTY)) {
        todo.priority = icalproperty_get_priority(priority);
    }
    todo.completed = icalcomponent_get_status(component) == ICAL_STATUS_COMPLETED
                     || icalcomponent_get_first_property(component, ICAL_COMPLETED_PROPERTY) != nullptr;
    todo.due = propertyTime(component, ICAL_DUE_PROPERTY, unknownZone);
    todo.dtstamp = propertyTime(component, ICAL_DTSTAMP_PROPERTY, unknownZone).value_or(0);
    bool audio = false;
    std::optional<Time> at;
    for (icalcomponent* alarm = icalcomponent_get_first_component(component, ICAL_VALARM_COMPONENT); alarm != nullptr;
         alarm = icalcomponent_get_next_component(component, ICAL_VALARM_COMPONENT)) {
        icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
        // A pair of a display and a sound alarm is how some programs ask for a sound.
        audio = audio || (action != nullptr && icalproperty_get_action(action) == ICAL_ACTION_AUDIO);
        if (!at) {
            at = triggerTime(alarm, component, todo.due, unknownZone);
        }
    }
    if (at) {
        todo.alarm = VAlarm{*at, audio};
    }
    return todo;
}

void collectTodos(icalcomponent* root, IcsReadResult& out)
{
    if (icalcomponent_isa(root) == ICAL_VTODO_COMPONENT) {
        bool unknownZone = false;
        out.todos.push_back(readTodo(root, unknownZone));
        if (unknownZone) {
            out.localTimeFallbacks.push_back(out.todos.size() - 1);
        }
        return;
    }
    for (icalcomponent* child = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); child != nullptr;
         child = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(child);
        if (kind == ICAL_VTODO_COMPONENT || kind == ICAL_VCALENDAR_COMPONENT) {
            collectTodos(child, out);
        }
    }
}

icaltimetype utcTime(Time time)
{
    return icaltime_from_timet_with_zone(static_cast<time_t>(time), 0, icaltimezone_get_utc_timezone());
}

icalcomponent* writeTodo(const VTodo& todo)
{
    icalcomponent* component = icalcomponent_new_vtodo();
    icalcomponent_add_property(component, icalproperty_new_uid(todo.uid.c_str()));
    icalcomponent_add_property(component, icalproperty_new_dtstamp(utcTime(todo.dtstamp)));
    icalcomponent_add_property(component, icalproperty_new_summary(todo.summary.c_str()));
    if (!todo.description.empty()) {
        icalcomponent_add_property(component, icalproperty_new_description(todo.description.c_str()));
    }
    icalcomponent_add_property(component, icalproperty_new_priority(todo.priority));
    icalcomponent_add_property(
        component, icalproperty_new_status(todo.completed ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    if (todo.due) {
        icalcomponent_add_property(component, icalproperty_new_due(utcTime(*todo.due)));
        if (todo.alarm) {
            icalcomponent* alarm = icalcomponent_new_valarm();
            icalcomponent_add_property(
                alarm, icalproperty_new_action(todo.alarm->audio ? ICAL_ACTION_AUDIO : ICAL_ACTION_DISPLAY));
            icaltriggertype trigger{};
            trigger.time = icaltime_null_time();
            trigger.duration = icaldurationtype_from_int(static_cast<int>(todo.alarm->at - *todo.due));
            icalproperty* triggerProperty = icalproperty_new_trigger(trigger);
            icalproperty_add_parameter(triggerProperty, icalparameter_new_related(ICAL_RELATED_END));
            icalcomponent_add_property(alarm, triggerProperty);
            if (!todo.alarm->audio) {
                // A display alarm must carry the text it shows.
                icalcomponent_add_property(alarm, icalproperty_new_description(todo.summary.c_str()));
            }
            icalcomponent_add_component(component, alarm);
        }
    }
    return component;
}

} // namespace

IcsReadResult readIcs(std::string_view bytes)
{
    IcsReadResult result;
    if (bytes.size() > MaxIcsBytes) {
        result.error = "The file is larger than " + std::to_string(MaxIcsBytes / (1024 * 1024)) + " MB.";
        return result;
    }
    if (bytes.find('\0') != std::string_view::npos) {
        result.error = "The file is not a calendar file.";
        return result;
    }
    if (!nestingWithinLimit(bytes)) {
        result.error = "The file nests its entries too deeply to be a calendar file.";
        return result;
    }
    icalerror_set_errors_are_fatal(0);
    const std::string copy(bytes);
    const ComponentPtr root(icalparser_parse_string(copy.c_str()));
    if (root == nullptr) {
        result.error = "The file is not a calendar file.";
        return result;
    }
    const icalcomponent_kind kind = icalcomponent_isa(root.get());
    if (kind != ICAL_VCALENDAR_COMPONENT && kind != ICAL_XROOT_COMPONENT && kind != ICAL_VTODO_COMPONENT) {
        result.error = "The file is not a calendar file.";
        return result;
    }
    collectTodos(root.get(), result);
    return result;
}

std::string writeIcs(const std::vector<VTodo>& todos, std::string_view calendarName)
{
    const ComponentPtr calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Kestrin//Quorvalen//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    if (!calendarName.empty()) {
        icalproperty* name = icalproperty_new_x(std::string(calendarName).c_str());
        icalproperty_set_x_name(name, "X-WR-CALNAME");
        icalcomponent_add_property(calendar.get(), name);
    }
    for (const VTodo& todo : todos) {
        icalcomponent_add_component(calendar.get(), writeTodo(todo));
    }
    char* textOut = icalcomponent_as_ical_string_r(calendar.get());
    std::string out = textOut != nullptr ? std::string(textOut) : std::string();
    std::free(textOut);
    return out;
}

namespace {

// The properties a to-do carries for an item; an update replaces them and keeps all others.
constexpr std::array CarriedProperties{ICAL_DTSTAMP_PROPERTY,
                                       ICAL_SUMMARY_PROPERTY,
                                       ICAL_DESCRIPTION_PROPERTY,
                                       ICAL_PRIORITY_PROPERTY,
                                       ICAL_STATUS_PROPERTY,
                                       ICAL_COMPLETED_PROPERTY,
                                       ICAL_PERCENTCOMPLETE_PROPERTY,
                                       ICAL_DUE_PROPERTY,
                                       ICAL_DURATION_PROPERTY};

icalcomponent* todoToUpdate(icalcomponent* root, const std::string& uid)
{
    if (icalcomponent_isa(root) == ICAL_VTODO_COMPONENT) {
        return root;
    }
    icalcomponent* first = nullptr;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT); c != nullptr;
         c = icalcomponent_get_next_component(root, ICAL_VTODO_COMPONENT)) {
        if (first == nullptr) {
            first = c;
        }
        const char* own = icalcomponent_get_uid(c);
        if (own != nullptr && uid == own) {
            return c;
        }
    }
    return first;
}

} // namespace

std::optional<std::string> updateIcs(std::string_view original, const VTodo& todo)
{
    if (original.size() > MaxIcsBytes || original.find('\0') != std::string_view::npos
        || !nestingWithinLimit(original)) {
        return std::nullopt;
    }
    icalerror_set_errors_are_fatal(0);
    const std::string copy(original);
    const ComponentPtr root(icalparser_parse_string(copy.c_str()));
    icalcomponent* target = root != nullptr ? todoToUpdate(root.get(), todo.uid) : nullptr;
    if (target == nullptr) {
        return std::nullopt;
    }
    for (const icalproperty_kind kind : CarriedProperties) {
        for (icalproperty* p = icalcomponent_get_first_property(target, kind); p != nullptr;
             p = icalcomponent_get_first_property(target, kind)) {
            icalcomponent_remove_property(target, p);
            icalproperty_free(p);
        }
    }
    // The item's reminder is the alarm: older alarms would fire beside it.
    for (icalcomponent* a = icalcomponent_get_first_component(target, ICAL_VALARM_COMPONENT); a != nullptr;
         a = icalcomponent_get_first_component(target, ICAL_VALARM_COMPONENT)) {
        icalcomponent_remove_component(target, a);
        icalcomponent_free(a);
    }
    const ComponentPtr fresh(writeTodo(todo));
    for (icalproperty* p = icalcomponent_get_first_property(fresh.get(), ICAL_ANY_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(fresh.get(), ICAL_ANY_PROPERTY)) {
        const icalproperty_kind kind = icalproperty_isa(p);
        if (kind != ICAL_UID_PROPERTY) {
            icalcomponent_add_property(target, icalproperty_new_clone(p));
        }
    }
    for (icalcomponent* a = icalcomponent_get_first_component(fresh.get(), ICAL_VALARM_COMPONENT); a != nullptr;
         a = icalcomponent_get_next_component(fresh.get(), ICAL_VALARM_COMPONENT)) {
        icalcomponent_add_component(target, icalcomponent_new_clone(a));
    }
    char* textOut = icalcomponent_as_ical_string_r(root.get());
    std::string out = textOut != nullptr ? std::string(textOut) : std::string();
    std::free(textOut);
    return out;
}

} // namespace quorvalen::ical
