"""Another task program on a CalDAV server, through python3-caldav, and the checks of what we wrote.

Usage: peer_device.py URL USER put-table COLLECTION          tasks of every kind another program writes
       peer_device.py URL USER snapshot COLLECTION FILE      every task's text (JSON, by UID)
       peer_device.py URL USER check COLLECTION BEFORE       our one change per task left the rest as it was
       peer_device.py URL USER rename COLLECTION             a new SUMMARY on every task, the rest kept
       peer_device.py - - plan EXPORT_IN IMPORT_OUT          the one change of each table task, in our export
Tasks of the table have UIDs "v<variant>-c<change>": a peer's kind of task, and which of our fields changes.
"""
import datetime
import json
import re
import sys

VARIANTS = [  # (the lines that differ from the usual task, more lines, a component after the task)
    ("DUE;VALUE=DATE:20270312", "", ""),
    ("DUE;TZID=America/New_York:20270312T170000", "", ""),
    ("DUE:20270312T170000", "", ""),
    ("DUE:20270312T220000Z", "", ""),
    ("DUE:20270312T220000Z\r\nSTATUS:NEEDS-ACTION", "", ""),
    ("DUE:20270312T220000Z\r\nSTATUS:COMPLETED\r\nCOMPLETED:20270305T080000Z\r\nPERCENT-COMPLETE:100", "", ""),
    ("DUE:20270312T220000Z\r\nSTATUS:CANCELLED", "", ""),
    ("DUE:20270312T220000Z\r\nPERCENT-COMPLETE:100", "", ""),
    ("DUE;TZID=America/New_York:20270312T170000", "RRULE:FREQ=WEEKLY;BYDAY=WE;COUNT=10",
     "BEGIN:VTODO\r\nUID:{uid}\r\nRECURRENCE-ID;TZID=America/New_York:20270317T090000\r\n"
     "DTSTAMP:20270101T100000Z\r\nSUMMARY:Call the plumber (moved)\r\nEND:VTODO\r\n"),
] + [("DUE:20270312T220000Z", "" if p == 0 else "PRIORITY:%d" % p, "") for p in range(10)]

CHANGES = ["title", "message", "priority", "done", "due", "reminder", "own"]
STAMPS = {"DTSTAMP", "LAST-MODIFIED", "SEQUENCE", "X-QUORVALEN-ITEM"}
REWRITES = {"title": {"SUMMARY"}, "message": {"DESCRIPTION"}, "priority": {"PRIORITY"},
            "done": {"STATUS", "COMPLETED", "PERCENT-COMPLETE"}, "due": {"DUE", "DURATION"},
            "reminder": set(), "own": set()}
ZONE = ("BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
        "TZNAME:EDT\r\nDTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
        "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\nDTSTART:19701101T020000\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n")


def peer_task(uid, variant):
    due, extra, after = VARIANTS[variant]
    lines = ["UID:" + uid, "DTSTAMP:20270101T100000Z", "CREATED:20270101T100000Z", "LAST-MODIFIED:20270101T100000Z",
             "SEQUENCE:4", "SUMMARY:Call the plumber",
             "DESCRIPTION:A long description that a peer folded at seventy-five octets as t\r\n"
             " he format asks\\, with an escaped comma",
             "DTSTART;TZID=America/New_York:20270310T090000", due]
    if extra:
        lines.append(extra)
    if "STATUS" not in due and "PERCENT" not in due and not extra.startswith("PRIORITY"):
        lines.append("STATUS:IN-PROCESS\r\nPERCENT-COMPLETE:40")
    lines += ["CATEGORIES:Home,Errands", "LOCATION:Basement", "URL:https://example.org/plumber", "CLASS:PRIVATE",
              "X-PEER-COLOUR:#ff0000", "X-UNKNOWN-THING;X-PARAM=yes:kept as it is",
              "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Plumber\r\nTRIGGER;RELATED=START:-PT1H\r\nEND:VALARM",
              "BEGIN:VALARM\r\nACTION:EMAIL\r\nSUMMARY:Plumber\r\nDESCRIPTION:Call\r\n"
              "ATTENDEE:mailto:a@example.org\r\nTRIGGER;RELATED=END:-P1D\r\nEND:VALARM",
              "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER;VALUE=DATE-TIME:20270311T120000Z\r\nEND:VALARM"]
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Peer//Tasks 1.0//EN\r\n" + ZONE + "BEGIN:VTODO\r\n"
            + "\r\n".join(lines) + "\r\nEND:VTODO\r\n" + after.format(uid=uid) + "END:VCALENDAR\r\n")


def unfolded(text):
    return re.sub(r"\r?\n[ \t]", "", text).replace("\r\n", "\n").split("\n")


def name_of(line):
    return re.split(r"[;:]", line, 1)[0].upper()


def kept_lines(text, uid, names, first_alarm):
    """The task's (the series') lines but those named and, when asked, its first alarm."""
    out, in_task, alarms, skipping, depth = [], False, 0, False, 0
    for line in unfolded(text):
        if line == "BEGIN:VTODO" and depth == 0:
            in_task, depth, block = True, 0, []
            continue
        if not in_task:
            out.append(line)
            continue
        if line == "END:VTODO" and depth == 0:
            in_task = False
            out.append("TASK")
            out.extend(sorted(block))  # some servers write properties in an order of their own
            continue
        if line.startswith("BEGIN:"):
            depth += 1
            if line == "BEGIN:VALARM":
                alarms += 1
                skipping = first_alarm and alarms == 1
        if not skipping and (depth > 0 or name_of(line) not in names):
            block.append(line)
        if line.startswith("END:"):
            depth -= 1
            if line == "END:VALARM":
                skipping = False
    return out


def calendar(url, user, name):
    import caldav
    client = caldav.DAVClient(url, username=user, password="pw")
    for cal in client.principal().calendars():
        if cal.name == name:
            return cal
    sys.exit("no collection " + name)


def tasks(cal):
    out = {}
    for todo in cal.todos(include_completed=True):
        text = todo.data
        out[re.search(r"^UID:(.*?)\r?$", text, re.M).group(1)] = text
    return out


def export_plan(text):
    """Our export with the one change of each table task made in it."""
    out = []
    for block in re.split(r"(?=BEGIN:VTODO\n)", "\n".join(unfolded(text))):
        found = re.search(r"^UID:v(\d+)-c(\d+)$", block, re.M)
        if found:
            block = change(block, CHANGES[int(found.group(2))])
        out.append(block)
    return "\r\n".join("".join(out).split("\n"))


def change(block, what):
    if what == "title":
        return re.sub(r"^SUMMARY:.*$", "SUMMARY:Call the electrician", block, flags=re.M)
    if what == "message":
        return re.sub(r"^DESCRIPTION:.*$", "DESCRIPTION:new text", block, count=1, flags=re.M)
    if what == "priority":
        low = re.search(r"^PRIORITY:9$", block, re.M)
        block = re.sub(r"^PRIORITY:.*\n", "", block, flags=re.M)
        return block.replace("\nSTATUS:", "\nPRIORITY:%d\nSTATUS:" % (1 if low else 9), 1)
    if what == "done":
        if "STATUS:COMPLETED" in block:
            block = re.sub(r"^(COMPLETED|PERCENT-COMPLETE):.*\n", "", block, flags=re.M)
            return block.replace("STATUS:COMPLETED", "STATUS:NEEDS-ACTION")
        return block.replace("STATUS:NEEDS-ACTION", "STATUS:COMPLETED")
    if what == "due":
        def later(m):
            value = m.group(2)
            fmt = "%Y%m%d" if len(value) == 8 else "%Y%m%dT%H%M%SZ"
            return m.group(1) + (datetime.datetime.strptime(value, fmt) + datetime.timedelta(days=1)).strftime(fmt)
        return re.sub(r"^(DUE(?:;VALUE=DATE)?:)(\S+)$", later, block, flags=re.M)
    if what == "reminder":
        return re.sub(r"^TRIGGER(;[^:]*)?:.*$", "TRIGGER;RELATED=END:-PT10M", block, count=1, flags=re.M)
    return block.replace("X-QUORVALEN-ITEM:V=1", "X-QUORVALEN-ITEM:V=1 E=1")


def check(before, after):
    failures = 0
    for uid, old in sorted(before.items()):
        found = re.match(r"v(\d+)-c(\d+)$", uid)
        if not found:
            continue
        variant, what = int(found.group(1)), CHANGES[int(found.group(2))]
        new = after.get(uid)
        if new is None:
            print("FAIL %s (%s): gone from the server" % (uid, what))
            failures += 1
            continue
        repeating = bool(VARIANTS[variant][2])
        names = STAMPS | REWRITES[what]
        if repeating and what in ("done", "due"):
            names = STAMPS | {"DUE", "DTSTART"}
        first_alarm = what in ("reminder", "due")
        if kept_lines(old, uid, names, first_alarm) != kept_lines(new, uid, names, first_alarm):
            print("FAIL %s (%s): other lines changed\n--- before\n%s\n--- after\n%s" % (uid, what, old, new))
            failures += 1
        elif (what == "own" and not re.search(r"^X-QUORVALEN-ITEM:.* E=1( |$)", "\n".join(unfolded(new)), re.M)) or (
                what != "own" and kept_lines(old, uid, STAMPS, False) == kept_lines(new, uid, STAMPS, False)):
            print("FAIL %s (%s): the change did not arrive\n%s" % (uid, what, new))
            failures += 1
        elif repeating and what == "done" and ("STATUS:COMPLETED" in new or "DUE;TZID=America/New_York:20270319T170000" not in new):
            print("FAIL %s: a repeating task done here did not move on to its next occurrence\n%s" % (uid, new))
            failures += 1
    print("%d tasks checked, %d failures" % (len(before), failures))
    return failures == 0


def main():
    url, user, command = sys.argv[1], sys.argv[2], sys.argv[3]
    if command == "plan":
        with open(sys.argv[4], encoding="utf-8") as src, open(sys.argv[5], "w", encoding="utf-8", newline="") as dst:
            dst.write(export_plan(src.read()))
        return 0
    cal = calendar(url, user, sys.argv[4])
    if command == "put-table":
        for v in range(len(VARIANTS)):
            for c in range(len(CHANGES)):
                uid = "v%d-c%d" % (v, c)
                cal.save_todo(peer_task(uid, v))
    elif command == "snapshot":
        with open(sys.argv[5], "w", encoding="utf-8") as out:
            json.dump(tasks(cal), out)
    elif command == "check":
        with open(sys.argv[5], encoding="utf-8") as src:
            return 0 if check(json.load(src), tasks(cal)) else 1
    elif command == "rename":
        for todo in cal.todos(include_completed=True):
            todo.data = re.sub(r"^SUMMARY:(.*?)(\r?)$", r"SUMMARY:\1 (renamed)\2", todo.data, count=1, flags=re.M)
            todo.save()
    return 0


sys.exit(main())
