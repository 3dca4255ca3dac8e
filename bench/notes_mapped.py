#!/usr/bin/env python3
"""Starts a program and reports how long after its start a number of its note windows were mapped
(viewable), and its peak memory. notes_startup.sh runs it once per measurement.

It talks to the X server through libX11 (ctypes) and sleeps until the server reports a window being
mapped, so that watching takes next to no time from the program watched: no process per look, no
walk of the whole window tree. A note counts once it is viewable (it and the window manager's frame
around it are mapped) and carries the program's WM_CLASS and the expected _NET_WM_WINDOW_TYPE.

  notes_mapped.py --wait-wm SECONDS
      exits 0 once a window manager manages the screen of $DISPLAY, 1 when none did in time.
  notes_mapped.py --class CLASS [--type TYPE] --count N [--wait-ms MS] [--settle-ms MS]
                  [--timeout-ms MS] -- COMMAND [ARGUMENT...]
      runs COMMAND under /usr/bin/time -f %M, waits until N windows are mapped (or, with --count 0,
      for --wait-ms), waits --settle-ms more, ends the program with SIGTERM and prints one line:
      "mapped_ms=M first_ms=F notes=N rss_kb=K" (M and F are "-" when not all notes came; only
      "rss_kb=K" with --count 0).
"""

import argparse
import ctypes
import ctypes.util
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

# X protocol constants (X.h).
CREATE_NOTIFY = 16
MAP_NOTIFY = 19
REPARENT_NOTIFY = 21
STRUCTURE_NOTIFY_MASK = 1 << 17
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
IS_UNMAPPED = 0
IS_VIEWABLE = 2
XA_ATOM = 4
XA_WINDOW = 33

Window = ctypes.c_ulong
Atom = ctypes.c_ulong


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
        ("root", Window), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


class XClassHint(ctypes.Structure):
    # Pointers, not c_char_p: XFree needs them back.
    _fields_ = [("res_name", ctypes.c_void_p), ("res_class", ctypes.c_void_p)]


# An XEvent is a union of 24 longs; every event used here has its window in the sixth.
XEvent = ctypes.c_long * 24
EVENT_WINDOW = 5

ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


def load_x11():
    path = ctypes.util.find_library("X11")
    if path is None:
        sys.exit("notes_mapped.py: libX11 is not installed")
    x11 = ctypes.CDLL(path)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = Window
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = Atom
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, Window, ctypes.c_long]
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
    x11.XGetClassHint.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XClassHint)]
    x11.XGetWindowProperty.argtypes = [
        ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, Atom,
        ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p),
    ]
    x11.XQueryTree.argtypes = [
        ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
        ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint),
    ]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XSetErrorHandler.argtypes = [ErrorHandler]
    return x11


class Display:
    """The few X requests needed, each answering None when the window is gone."""

    def __init__(self):
        self.x11 = load_x11()
        self.handle = self.x11.XOpenDisplay(None)
        if not self.handle:
            sys.exit("notes_mapped.py: cannot open the display " + os.environ.get("DISPLAY", "(DISPLAY unset)"))
        # Windows come and go while they are looked at; a vanished one is an answer, not an error.
        self._ignore_errors = ErrorHandler(lambda display, event: 0)
        self.x11.XSetErrorHandler(self._ignore_errors)
        self.root = self.x11.XDefaultRootWindow(self.handle)
        self._atoms = {}

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.x11.XInternAtom(self.handle, name.encode(), 0)
        return self._atoms[name]

    def select(self, window, mask):
        self.x11.XSelectInput(self.handle, window, mask)

    def map_state(self, window):
        attributes = XWindowAttributes()
        if not self.x11.XGetWindowAttributes(self.handle, window, ctypes.byref(attributes)):
            return None
        return attributes.map_state

    def window_class(self, window):
        hint = XClassHint()
        if not self.x11.XGetClassHint(self.handle, window, ctypes.byref(hint)):
            return None
        value = ctypes.string_at(hint.res_class).decode(errors="replace") if hint.res_class else ""
        for pointer in (hint.res_name, hint.res_class):
            if pointer:
                self.x11.XFree(pointer)
        return value

    def property_values(self, window, name, kind):
        """The 32-bit values of a property (atoms, windows), empty when it is not there."""
        actual_type, actual_format = Atom(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        status = self.x11.XGetWindowProperty(
            self.handle, window, self.atom(name), 0, 64, 0, kind, ctypes.byref(actual_type),
            ctypes.byref(actual_format), ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
        if status != 0 or not data.value:
            return []
        values = []
        if actual_format.value == 32:
            # Format-32 properties arrive as C longs.
            values = list(ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[: count.value])
        self.x11.XFree(data)
        return values

    def children(self, window):
        root, parent = Window(), Window()
        kids, count = ctypes.POINTER(Window)(), ctypes.c_uint()
        if not self.x11.XQueryTree(self.handle, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(kids), ctypes.byref(count)):
            return []
        found = [kids[i] for i in range(count.value)]
        if kids:
            self.x11.XFree(kids)
        return found

    def events(self, timeout):
        """The events that arrive within timeout seconds (fewer when they start coming earlier)."""
        event = XEvent()
        if not self.x11.XPending(self.handle):
            self.x11.XFlush(self.handle)
            select.select([self.x11.XConnectionNumber(self.handle)], [], [], max(timeout, 0))
        while self.x11.XPending(self.handle):
            self.x11.XNextEvent(self.handle, ctypes.byref(event))
            yield ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0], event[EVENT_WINDOW]


class NoteCounter:
    """Counts the viewable windows of one class and window type, looking only where a map happened."""

    def __init__(self, display, window_class, window_type):
        self.display = display
        self.window_class = window_class
        self.type_atom = display.atom(window_type) if window_type else None
        self.counted = set()
        self.rejected = set()

    def look_around(self, window):
        """A window was mapped: it, or a client inside it (a window manager's frame), may be a note."""
        self.look_at(window)
        for child in self.display.children(window):
            self.look_at(child)

    def look_at(self, window):
        if window in self.counted or window in self.rejected:
            return
        state = self.display.map_state(window)
        if state is None or state == IS_UNMAPPED:
            return
        # Class and type are set before a window is first mapped, so a mapped window without them
        # (a frame, a menu) never becomes a note.
        if self.display.window_class(window) != self.window_class or not self.has_type(window):
            self.rejected.add(window)
        elif state == IS_VIEWABLE:
            self.counted.add(window)

    def has_type(self, window):
        if self.type_atom is None:
            return True
        types = self.display.property_values(window, "_NET_WM_WINDOW_TYPE", XA_ATOM)
        # The first type is the one the program means; later ones are fallbacks.
        return bool(types) and types[0] == self.type_atom


def wait_for_window_manager(seconds):
    display = Display()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if display.property_values(display.root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW):
            return 0
        time.sleep(0.05)
    return 1


def child_of(pid):
    """The process that /usr/bin/time started, None once it has ended."""
    for _ in range(50):
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat", encoding="ascii", errors="replace") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == pid:
                return int(entry)
        time.sleep(0.01)
    return None


def peak_rss_kb(path):
    # time writes "Command terminated by signal 15" before the figure when the program was ended.
    with open(path, encoding="ascii", errors="replace") as lines:
        figures = [line.strip() for line in lines if line.strip().isdigit()]
    return int(figures[-1]) if figures else None


def end_program(timer):
    if timer.poll() is not None:
        return
    # The program, not time: time would die of the signal without writing the figure.
    program = child_of(timer.pid)
    if program is not None:
        try:
            os.kill(program, signal.SIGTERM)
        except ProcessLookupError:
            pass
    try:
        timer.wait(timeout=20)
    except subprocess.TimeoutExpired:
        if program is not None:
            os.kill(program, signal.SIGKILL)
        else:
            timer.kill()
        timer.wait()


def measure(args):
    display = Display()
    counter = NoteCounter(display, args.window_class, args.window_type)
    # Every top-level window and every frame is created and mapped as a child of the root.
    display.select(display.root, SUBSTRUCTURE_NOTIFY_MASK)
    display.x11.XSync(display.handle, 0)

    rss_file = tempfile.NamedTemporaryFile(prefix="notes-rss-", delete=False)
    rss_file.close()
    start = time.monotonic()
    timer = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_file.name] + args.command)

    first = mapped = None
    deadline = start + (args.wait_ms if args.count == 0 else args.timeout_ms) / 1000
    while args.count > 0 and mapped is None and timer.poll() is None and time.monotonic() < deadline:
        for kind, window in display.events(min(deadline - time.monotonic(), 0.2)):
            if kind == CREATE_NOTIFY:
                # Its own map and its move into a frame are reported to whoever watches it.
                display.select(window, STRUCTURE_NOTIFY_MASK)
            elif kind in (MAP_NOTIFY, REPARENT_NOTIFY):
                counter.look_around(window)
                if counter.counted and first is None:
                    first = time.monotonic()
                if len(counter.counted) >= args.count:
                    mapped = time.monotonic()
                    break
    if args.count == 0:
        time.sleep(max(deadline - time.monotonic(), 0))
    if timer.poll() is None:
        time.sleep(args.settle_ms / 1000)
    end_program(timer)

    rss = peak_rss_kb(rss_file.name)
    os.unlink(rss_file.name)

    def ms(moment):
        return "-" if moment is None or mapped is None else f"{(moment - start) * 1000:.0f}"

    counted = f"mapped_ms={ms(mapped)} first_ms={ms(first)} notes={len(counter.counted)} " if args.count else ""
    print(f"{counted}rss_kb={rss if rss else '-'}")
    return 0 if (args.count == 0 or mapped is not None) and rss else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--wait-wm", type=float, metavar="SECONDS")
    parser.add_argument("--class", dest="window_class")
    parser.add_argument("--type", dest="window_type", help="e.g. _NET_WM_WINDOW_TYPE_UTILITY")
    parser.add_argument("--count", type=int, default=0)
    parser.add_argument("--wait-ms", type=int, default=2000, help="with --count 0: how long to let it run")
    parser.add_argument("--settle-ms", type=int, default=1000)
    parser.add_argument("--timeout-ms", type=int, default=30000)
    parser.add_argument("command", nargs="*")
    args = parser.parse_args()
    if args.wait_wm is not None:
        return wait_for_window_manager(args.wait_wm)
    if not args.window_class or not args.command:
        parser.error("--class and a command are needed")
    return measure(args)


if __name__ == "__main__":
    sys.exit(main())
