"""Runs a program on a terminal of its own and types a line once the program asks for it, as a
person would. Prints what the terminal showed; ends with the program's exit status.
Usage: type_on_terminal.py PROMPT LINE PROGRAM [ARGS...]"""
import os
import pty
import sys

prompt, line, program = sys.argv[1].encode(), sys.argv[2].encode(), sys.argv[3:]
pid, terminal = pty.fork()
if pid == 0:
    os.execv(program[0], program)
shown = b""
typed = False
while True:
    try:
        chunk = os.read(terminal, 1024)
    except OSError:  # the program has gone and the terminal with it
        break
    if not chunk:
        break
    shown += chunk
    if not typed and prompt in shown:
        os.write(terminal, line + b"\n")
        typed = True
_, status = os.waitpid(pid, 0)
sys.stdout.write(shown.decode(errors="replace"))
sys.exit(os.waitstatus_to_exitcode(status))
