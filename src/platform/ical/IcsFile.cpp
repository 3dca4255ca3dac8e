/*
 * Turns calendar bytes into to-dos and to-dos back into calendar text, with libical's component
 * tree in between. Reading goes through checks from cheap to costly, and the first that fails
 * returns its error with no to-dos. The to-dos are then collected as pointers into the parsed
 * tree, single occurrences are sorted out against their series, and the rest are converted by
 * parts::readTodo. Writing builds a new tree and prints it once.
 */
#include "platform/ical/IcsFile.h"

#include <set>

#include "platform/ical/IcsParts.h"

namespace quorvalen::ical {

namespace {

using parts::ComponentPtr;

// Descends only through calendars, so a file with several yields the to-dos of each in file order.
// The pointers belong to the tree and are good only while it lives.
void collectTodos(icalcomponent* root, std::vector<icalcomponent*>& out)
{
    if (icalcomponent_isa(root) == ICAL_VTODO_COMPONENT) {
        out.push_back(root);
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

// Whether a time of the to-do (its due time, start or an alarm's) names a zone that is neither in
// the file nor known, so that it was read as local time.
bool namesUnknownZone(icalcomponent* todo)
{
    // A property that is missing or carries no TZID does not count, since it names no zone at all.
    const auto unknown = [todo](icalproperty* property) {
        return property != nullptr && icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) != nullptr
               && parts::zoneOf(property, todo) == nullptr;
    };
    if (unknown(icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY))
        || unknown(icalcomponent_get_first_property(todo, ICAL_DTSTART_PROPERTY))) {
        return true;
    }
    for (icalcomponent* alarm = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT); alarm != nullptr;
         alarm = icalcomponent_get_next_component(todo, ICAL_VALARM_COMPONENT)) {
        if (unknown(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY))) {
            return true;
        }
    }
    return false;
}

} // namespace

IcsReadResult readIcs(std::string_view bytes)
{
    IcsReadResult result;
    if (bytes.size() > MaxIcsBytes) {
        result.error = "The file is larger than " + std::to_string(MaxIcsBytes / (1024 * 1024)) + " MB.";
        return result;
    }
    // libical's parser takes C strings, in which a zero byte would end the text early.
    if (bytes.find('\0') != std::string_view::npos) {
        result.error = "The file is not a calendar file.";
        return result;
    }
    // Looked at in the raw bytes, before there is a tree: collectTodos goes one call deeper for
    // each nested calendar.
    if (!parts::nestingWithinLimit(bytes)) {
        result.error = "The file nests its entries too deeply to be a calendar file.";
        return result;
    }
    const ComponentPtr root = parts::parse(bytes);
    if (root == nullptr) {
        result.error = "The file is not a calendar file.";
        return result;
    }
    if (!parts::isCalendarRoot(root.get())) {
        result.error = "The file is not a calendar file.";
        return result;
    }
    std::vector<icalcomponent*> found;
    collectTodos(root.get(), found);
    // One occurrence of a series (RECURRENCE-ID) belongs to its series' task, not a task of its own.
    std::set<std::string> series;
    // A pass of its own, because an occurrence may stand before its series in the file. To-dos
    // without a UID share the empty one.
    for (icalcomponent* todo : found) {
        if (!parts::isOccurrence(todo)) {
            const char* uid = icalcomponent_get_uid(todo);
            series.insert(uid != nullptr ? uid : "");
        }
    }
    for (icalcomponent* todo : found) {
        const char* uid = icalcomponent_get_uid(todo);
        // With a series "a", two occurrences of "a" and one of "b", the result holds two to-dos:
        // the series and the occurrence of "b", which has no series here to belong to.
        if (parts::isOccurrence(todo) && series.contains(uid != nullptr ? uid : "")) {
            continue;
        }
        result.todos.push_back(parts::readTodo(todo));
        if (namesUnknownZone(todo)) {
            // The index counts the to-dos kept, not those found: after the third is added it is 2.
            result.localTimeFallbacks.push_back(result.todos.size() - 1);
        }
    }
    return result;
}

std::string writeIcs(const std::vector<VTodo>& todos, std::string_view calendarName)
{
    const ComponentPtr calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Kestrin//Quorvalen//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    if (!calendarName.empty()) {
        // The copy ends in a zero byte, which a string_view does not promise. The property is made
        // with its value alone and gets its name on the next line.
        icalproperty* name = icalproperty_new_x(std::string(calendarName).c_str());
        icalproperty_set_x_name(name, "X-WR-CALNAME");
        icalcomponent_add_property(calendar.get(), name);
    }
    for (const VTodo& todo : todos) {
        // The calendar takes over each component added and frees it with itself.
        icalcomponent_add_component(calendar.get(), parts::writeTodo(todo));
    }
    return parts::textOf(calendar.get());
}

} // namespace quorvalen::ical
