"""A second device scripted with the python caldav library.

Usage: caldav_device.py URL USER names                 display names of the calendars, one a line
       caldav_device.py URL USER rename NAME NEW_NAME
       caldav_device.py URL USER events NAME           makes a calendar for events only, with one event
       caldav_device.py URL USER todos NAME            "summary" or "summary|done" per to-do, sorted
       caldav_device.py URL USER add NAME SUMMARY
Exits with 2 when a calendar is not found.
"""
import sys
import uuid

import caldav

url, user, command, args = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
principal = caldav.DAVClient(url, username=user, password="pw").principal()


def calendar(name):
    for found in principal.calendars():
        if found.get_display_name() == name:
            return found
    print(f"no calendar named {name!r}", file=sys.stderr)
    sys.exit(2)


if command == "names":
    print("\n".join(sorted(c.get_display_name() or "" for c in principal.calendars())))
elif command == "rename":
    calendar(args[0]).set_properties([caldav.dav.DisplayName(args[1])])
elif command == "events":
    made = principal.make_calendar(name=args[0], supported_calendar_component_set=["VEVENT"])
    made.save_event(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//caldav device//EN\r\nBEGIN:VEVENT\r\n"
        f"UID:{uuid.uuid4()}\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270301T100000Z\r\n"
        "DTEND:20270301T110000Z\r\nSUMMARY:a meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
    )
elif command == "todos":
    lines = []
    for todo in calendar(args[0]).todos(include_completed=True):
        component = todo.icalendar_component
        done = str(component.get("STATUS", "")) == "COMPLETED" or "COMPLETED" in component
        lines.append(str(component.get("SUMMARY", "")) + ("|done" if done else ""))
    print("\n".join(sorted(lines)))
elif command == "add":
    calendar(args[0]).save_todo(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//caldav device//EN\r\nBEGIN:VTODO\r\n"
        f"UID:{uuid.uuid4()}\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:{args[1]}\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"
    )
else:
    sys.exit(__doc__)
