"""A server on loopback that takes every request and then answers two bytes a second, for ever.
Writes its port to the file named first, and a line "request" to standard output for each one."""
import os
import socket
import sys
import threading
import time


def answer(connection):
    with connection:
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = connection.recv(4096)
            if not chunk:
                return
            data += chunk
        print("request", flush=True)
        try:
            connection.sendall(b"HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\n"
                               b"Content-Length: 1000000\r\n\r\n")
            while True:
                connection.sendall(b"  ")
                time.sleep(1)
        except OSError:
            pass


listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(16)
with open(sys.argv[1] + ".tmp", "w") as out:
    out.write(str(listener.getsockname()[1]))
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
while True:
    connection, _ = listener.accept()
    threading.Thread(target=answer, args=(connection,), daemon=True).start()
