"""What a phone app does to the tasks on a CalDAV server, through plain HTTP requests.

Usage: phone.py BASE_URL USER list
       phone.py BASE_URL USER add COLLECTION_NAME SUMMARY
       phone.py BASE_URL USER edit SUMMARY NEW_SUMMARY
       phone.py BASE_URL USER token COLLECTION_NAME
       phone.py BASE_URL USER raw SUMMARY
       phone.py BASE_URL USER delete SUMMARY
       phone.py BASE_URL USER collections
       phone.py BASE_URL USER mkcol NAME          (prints the new collection's path)
       phone.py BASE_URL USER list-in NAME
"""
import base64
import html
import re
import sys
import urllib.request
import uuid

base, user, command = sys.argv[1].rstrip("/"), sys.argv[2], sys.argv[3]
login = "Basic " + base64.b64encode((user + ":pw").encode()).decode()


def request(method, path, body=None, headers=None):
    req = urllib.request.Request(base + path, data=body.encode() if body else None, method=method)
    req.add_header("Authorization", login)
    for name, value in (headers or {}).items():
        req.add_header(name, value)
    with urllib.request.urlopen(req, timeout=10) as answer:
        return answer.read().decode(), answer.headers.get("ETag")


def hrefs(path, depth="1"):
    text, _ = request("PROPFIND", path, "<d:propfind xmlns:d='DAV:'><d:allprop/></d:propfind>", {"Depth": depth})
    return text


def collections():
    """(path, display name) of every collection of the user."""
    found = []
    for block in re.findall(r"<[^>]*response>(.*?)</[^>]*response>", hrefs("/" + user + "/"), re.S):
        href = re.search(r"<[^>]*href>([^<]*)<", block).group(1)
        name = re.search(r"<[^>]*displayname>([^<]*)<", block)
        if href.rstrip("/") != "/" + user and name:
            found.append((href, name.group(1)))
    return found


def tasks(only=None):
    """(path, ics text) of every task, one request per collection (or of the collection named only)."""
    query = ("<c:calendar-query xmlns:d='DAV:' xmlns:c='urn:ietf:params:xml:ns:caldav'><d:prop><c:calendar-data/>"
             "</d:prop><c:filter><c:comp-filter name='VCALENDAR'/></c:filter></c:calendar-query>")
    out = []
    for path, name in collections():
        if only is not None and name != only:
            continue
        text, _ = request("REPORT", path, query, {"Depth": "1", "Content-Type": "application/xml"})
        for block in re.findall(r"<[^>]*response>(.*?)</[^>]*response>", text, re.S):
            href = re.search(r"<[^>]*href>([^<]*)<", block).group(1)
            data = re.search(r"<[^>]*calendar-data[^>]*>(.*?)</", block, re.S)
            if data:
                out.append((href, html.unescape(data.group(1))))
    return out


def summary(ics):
    return re.search(r"^SUMMARY:(.*?)\r?$", ics, re.M).group(1)


def find(title):
    for href, ics in tasks():
        if summary(ics) == title:
            return href, ics
    sys.exit("no task " + title)


if command == "list":
    for line in sorted(summary(ics) + ("|done" if "STATUS:COMPLETED" in ics else "") for _, ics in tasks()):
        print(line)
elif command == "add":
    path = next(p for p, name in collections() if name == sys.argv[4])
    uid = str(uuid.uuid4())
    ics = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VTODO\r\nUID:%s\r\n"
           "DTSTAMP:20260101T000000Z\r\nSUMMARY:%s\r\nCATEGORIES:Errands\r\nEND:VTODO\r\nEND:VCALENDAR\r\n") % (uid, sys.argv[5])
    request("PUT", path + uid + ".ics", ics, {"Content-Type": "text/calendar", "If-None-Match": "*"})
elif command == "edit":
    href, ics = find(sys.argv[4])
    request("PUT", href, ics.replace("SUMMARY:" + sys.argv[4], "SUMMARY:" + sys.argv[5]), {"Content-Type": "text/calendar"})
elif command == "token":
    path = next(p for p, name in collections() if name == sys.argv[4])
    body = "<d:sync-collection xmlns:d='DAV:'><d:sync-token/><d:sync-level>1</d:sync-level><d:prop/></d:sync-collection>"
    text, _ = request("REPORT", path, body, {"Depth": "0", "Content-Type": "application/xml"})
    print(re.search(r"<[^>]*sync-token>([^<]*)<", text).group(1))
elif command == "raw":
    sys.stdout.write(find(sys.argv[4])[1])
elif command == "delete":
    request("DELETE", find(sys.argv[4])[0])
elif command == "collections":
    for name in sorted(name for _, name in collections()):
        print(name)
elif command == "mkcol":
    path = "/%s/%s/" % (user, uuid.uuid4())
    body = ("<c:mkcalendar xmlns:d='DAV:' xmlns:c='urn:ietf:params:xml:ns:caldav'><d:set><d:prop>"
            "<d:displayname>%s</d:displayname><c:supported-calendar-component-set><c:comp name='VTODO'/>"
            "</c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>") % html.escape(sys.argv[4])
    request("MKCALENDAR", path, body, {"Content-Type": "application/xml"})
    print(path)
elif command == "list-in":
    for line in sorted(summary(ics) for _, ics in tasks(sys.argv[4])):
        print(line)
