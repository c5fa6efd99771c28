"""Relays a program's terminal through a pty of its own, inside kitty, for bench/kitty_rep/run.sh.

relay.py MODE DIR PROGRAM...: types the journey's keys into PROGRAM, one every 0.8 s,
passes its output to kitty unchanged and counts it, and after each key saves what was
written (DIR/chunkNN.bin) and kitty's screen (DIR/screenNN.txt, `kitty @ get-text`).
MODE "on" passes the terminal's answers on as they come; "off" takes kitty's XTGETTCAP
answer out, so the program never hears that kitty has REP. relay.py replay DIR ONDIR:
writes ONDIR's chunks again with every REP spelt out as the glyphs it repeats, and saves
kitty's screens the same way: they must be the "on" run's screens.
"""
import fcntl
import os
import pty
import re
import select
import subprocess
import sys
import termios
import time
import tty

# Down, Down, Up; an ascending fill listed and left; size 1000; the 1000-entry listing
# listed and left; the sort menu, left with Esc.
KEYS = ["\x1b[B", "\x1b[B", "\x1b[A", "f", "n", " ", "v", "p", "1", "0", "0", "0", "\r",
        "f", "n", " ", "v", "r", "\x1b"]
REPEAT_ANSWER = re.compile(rb"\x1bP[01]\+r[0-9A-Fa-f=]*\x1b\\")
REP = re.compile(r"(.)\x1b\[(\d*)b", re.S)


def save_screen(out_dir, n):
    sock = "unix:" + os.environ["KITTY_REP_SOCKET"]
    text = subprocess.run(["kitty", "@", "--to", sock, "get-text", "--ansi", "--extent", "screen"],
                          capture_output=True, check=False).stdout
    with open(f"{out_dir}/screen{n:02d}.txt", "wb") as f:
        f.write(text)


def replay(out_dir, on_dir):
    tty.setraw(0)
    for n in range(len(KEYS) + 1):
        with open(f"{on_dir}/chunk{n:02d}.bin", "rb") as f:
            text = f.read().decode("utf-8")
        text = REP.sub(lambda m: m.group(1) * (1 + int(m.group(2) or "1")), text)
        os.write(1, text.encode("utf-8"))
        time.sleep(0.5)
        save_screen(out_dir, n)


class Relay:
    def __init__(self, mode, out_dir, program):
        self.mode, self.out_dir = mode, out_dir
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execvp(program[0], program)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8))
        tty.setraw(0)
        self.written, self.chunk, self.held = 0, [], b""

    def pass_input(self):
        data = self.held + os.read(0, 4096)
        if self.mode == "off":
            data = REPEAT_ANSWER.sub(b"", data)
            start = data.find(b"\x1bP")  # half an answer: held for the rest
            self.held, data = (data[start:], data[:start]) if start >= 0 else (b"", data)
        os.write(self.fd, data)

    def pump(self, span):
        end = time.time() + span
        while time.time() < end:
            ready, _, _ = select.select([0, self.fd], [], [], 0.05)
            if self.fd in ready:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    return
                self.written += len(data)
                self.chunk.append(data)
                os.write(1, data)
            if 0 in ready:
                self.pass_input()

    def save(self, n):
        with open(f"{self.out_dir}/chunk{n:02d}.bin", "wb") as f:
            f.write(b"".join(self.chunk))
        self.chunk.clear()
        save_screen(self.out_dir, n)

    def run(self):
        self.pump(1.0)
        self.save(0)
        for n, key in enumerate(KEYS, 1):
            os.write(self.fd, key.encode())
            self.pump(0.8)
            self.save(n)
        os.write(self.fd, b"\x03")
        self.pump(0.5)
        with open(f"{self.out_dir}/bytes.txt", "w", encoding="ascii") as f:
            f.write(str(self.written))


def main():
    mode, out_dir, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    if mode == "replay":
        replay(out_dir, rest[0])
    else:
        Relay(mode, out_dir, rest).run()


main()
