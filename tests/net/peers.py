#!/usr/bin/python3
"""Misbehaving peers for the item exchange, kept up until killed.

Usage: peers.py MODE COUNT HOST PORT STATUS_FILE
  drip    COUNT connections that send the start of a message one byte every 0.3 s
  silent  COUNT connections that send nothing
  hold    COUNT connections that send the start of a message and then all the bytes the other
          side takes (up to 15 MiB each), without ever closing
A connection the other side closes is opened again at once. STATUS_FILE gets "open N" once every
connection is open, or after 5 s with N of them open (a receiver that stops taking connections
leaves the rest in the system's queue), and, for hold, "stalled" once no byte has gone for a
second.
"""
import errno
import os
import resource
import selectors
import socket
import sys
import time

mode, count, host, port, status = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), sys.argv[5]
TAG = bytes([38]) + b"{3E7A1C5B-92D4-4F08-A6B3-D18C04E927F5}"
HOLD_BYTES = 15 << 20
resource.setrlimit(resource.RLIMIT_NOFILE, (count + 64, count + 64))
sel = selectors.DefaultSelector()
state = {}  # socket -> [bytes sent, connected]


def write_status(text):
    with open(status + ".tmp", "w") as f:
        f.write(text)
    os.replace(status + ".tmp", status)


def open_one():
    s = socket.socket()
    s.setblocking(False)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 64 << 10)
    err = s.connect_ex((host, port))
    if err not in (0, errno.EINPROGRESS):
        s.close()
        return
    state[s] = [0, False]
    sel.register(s, selectors.EVENT_READ | selectors.EVENT_WRITE)


def close_one(s):
    sel.unregister(s)
    del state[s]
    s.close()


def payload(sent):
    if sent < len(TAG):
        return TAG[sent:]
    return b"\xff" * min(256 << 10, HOLD_BYTES - sent)


for _ in range(count):
    open_one()
opened = False
started = time.monotonic()
last_progress = time.monotonic()
last_drip = 0.0
stalled = False
while True:
    now = time.monotonic()
    drip_due = mode == "drip" and now - last_drip >= 0.3
    if drip_due:
        last_drip = now
    for key, events in sel.select(timeout=0.05):
        s = key.fileobj
        entry = state.get(s)
        if entry is None:
            continue
        if events & selectors.EVENT_READ:
            try:
                if s.recv(4096) == b"":
                    raise ConnectionResetError
            except BlockingIOError:
                pass
            except OSError:
                close_one(s)
                open_one()
                continue
        if events & selectors.EVENT_WRITE:
            if not entry[1]:
                if s.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) != 0:
                    close_one(s)
                    open_one()
                    continue
                entry[1] = True
                if mode in ("silent", "drip"):
                    sel.modify(s, selectors.EVENT_READ)  # nothing is written on its own
            if mode == "hold" and entry[0] < HOLD_BYTES:
                try:
                    n = s.send(payload(entry[0]))
                    entry[0] += n
                    if n > 0:
                        last_progress = now
                except BlockingIOError:
                    pass
                except OSError:
                    close_one(s)
                    open_one()
    if drip_due:
        for s, entry in list(state.items()):
            if entry[1]:
                try:
                    s.send(payload(entry[0])[:1])
                    entry[0] += 1
                except OSError:
                    close_one(s)
                    open_one()
    connected = sum(1 for e in state.values() if e[1])
    if not opened and (connected == count or now - started > 5):
        opened = True
        write_status("open %d" % connected)
    if mode == "hold" and opened and not stalled and now - last_progress > 1.0:
        stalled = True
        write_status("stalled %d" % sum(e[0] for e in state.values()))
