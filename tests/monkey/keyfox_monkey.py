#!/usr/bin/env python3
"""A monkey for Keyfox: drives keyfox-sim with a seeded random mix of keys and waits.

It sends menu choices, digits, letters, answers to copy tests, function keys, Enter, Esc,
arrows and short waits, weighted by what the screen shows so that it gets deep into the
program, and after every command checks that

  - an answer came within ANSWER_TIMEOUT_S seconds and was the one expected,
  - the screen is 25 rows of 80 columns,
  - the runner wrote nothing on standard error (a sanitizer's report, for one),

and, whenever a run of the program ends and at the end, that every scores file in its
folder is whole 72-byte records with sane fields and every settings file holds a sane value.

The key mix is data (ANY_SCREEN, SCREENS below): a new screen needs no code here. Its menus
are answered through their "ENTER CHOICE (A TO B)" prompt, its key prompts through "PRESS ANY
KEY", and every key can come on every screen anyway.

With --copies N, N programs run at once in the same folder, as a user may start Keyfox twice,
and each command goes to one of them at random: the scores file must stay whole records
whichever of them records or erases, and none may fail to store a result.

A failing seed prints the reason and writes the command list that replays it; --replay FILE
runs such a list again with the same checks. Lines "# restart" in it start the program
again in the same folder (the previous run had ended); lines "# copy K" send the commands
that follow to the K-th program.

  keyfox_monkey.py --sim build/keyfox-sim --data data --seed 1 --seconds 60
  keyfox_monkey.py --sim build/keyfox-sim --data data --replay monkey-failure-seed-1.txt
"""

import argparse
import math
import os
import random
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time

ANSWER_TIMEOUT_S = 30
SCREEN_ROWS, SCREEN_COLS = 25, 80
# Tones and printout are kept by the runner until read: read them now and then.
DRAIN_EVERY = 25
RESTART = "# restart"
COPY = "# copy "

# What fails a run when keyfox-sim writes it on standard error: a sanitizer's report, error
# 51 (an exception the program did not expect), and, in the monkey's folder where everything
# can be written, a result that could not be stored or a start-up that failed for good.
REPORT = re.compile(r"Sanitizer|runtime error:|keyfox: error 51:"
                    r"|cannot store the test's result|cannot start in")

RECORD_SIZE = 72
SETTINGS_RANGES = {"WPM": (5, 50), "TONE": (400, 5000), "DELAY": (1, 50)}


class MonkeyFailure(Exception):
    pass


# ---- the key mix ----------------------------------------------------------------------

FUNCTION_KEYS = [f"F{n}" for n in range(1, 13)]
MOVING_KEYS = ["Up", "Down", "Left", "Right", "PgUp", "PgDn", "Home", "End", "Ins", "Del", "Tab"]
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
PUNCTUATION = ".,?=-():;\"'/$!#*+<>@[]_"


def key(*names):
    return lambda rng, screen: "key " + " ".join(names)


def one_of_keys(names):
    return lambda rng, screen: "key " + rng.choice(names)


def type_one(characters):
    return lambda rng, screen: "type " + rng.choice(characters)


def type_some(characters, shortest, longest):
    return lambda rng, screen: "type " + "".join(
        rng.choice(characters) for _ in range(rng.randint(shortest, longest)))


def wait(shortest_s, longest_s):
    return lambda rng, screen: f"wait {rng.uniform(shortest_s, longest_s):.3f}"


def later(action, shortest_s, longest_s):
    """The action's input some seconds of virtual time later, as a user who pauses."""
    def later_action(rng, screen):
        command = action(rng, screen)
        verb, _, rest = command.partition(" ")
        return f"after {rng.uniform(shortest_s, longest_s):.3f} {verb} {rest}"
    return later_action


def high_byte(rng, screen):
    return f"key #{rng.randint(128, 255)}"


def printer_status(rng, screen):
    return "printer " + rng.choice(["ready", "ready", "off", "nopaper"])


def menu_choice(rng, screen):
    """A choice within the range the screen's menu prompt names."""
    found = MENU_PROMPT.search(screen)
    low, high = (int(found.group(1)), int(found.group(2))) if found else (1, 9)
    return "type " + str(rng.randint(low, high))


def group_answer(rng, screen):
    """As many characters as the copy test sends at a time, drawn from its character set."""
    size = re.search(r"(\d+)\s+CHARACTERS? AT A TIME", screen)
    count = int(size.group(1)) if size else rng.randint(1, 5)
    set_row = re.search(r"TEST CHARACTERS ARE:\s*\n\s*(\S+)", screen)
    characters = set_row.group(1) if set_row else LETTERS[:26]
    return "type " + "".join(rng.choice(characters) for _ in range(count))


def group_size(rng, screen):
    return rng.choice(["type 01", "type 02", "type 03", "type 05", "type 1 ; key Enter", "type 2 ; key Enter",
                       "type 10", "type 30", "type 00", "type 31", "type x"])


MENU_PROMPT = re.compile(r"ENTER CHOICE \((\d+) (?:TO|OR) (\d+)\)")

# On every screen, with these weights.
ANY_SCREEN = [
    (8, one_of_keys(FUNCTION_KEYS)),
    (6, type_one("0123456789")),
    (4, type_one(LETTERS)),
    (1, type_one(PUNCTUATION)),
    (2, type_some(LETTERS + "0123456789 ", 2, 12)),
    (5, key("Enter")),
    (2, key("Esc")),
    (1, key("Backspace")),
    (1, key("Space")),
    (3, one_of_keys(MOVING_KEYS)),
    (0.5, high_byte),
    (3, wait(0.05, 2)),
    (1, wait(5, 40)),
    (1, later(one_of_keys(FUNCTION_KEYS), 0.1, 3)),
    (1, later(type_one("0123456789" + LETTERS), 0.1, 3)),
    (0.3, printer_status),
]

# Screens told by a text they show, and what is done more often there to go deeper. The
# first entry that matches counts; the general ones come last.
SCREENS = [
    # The main menu: its choices, and quitting only now and then.
    # (told by its help line, which no other screen shows, whatever number its prompt ends in)
    ("PRESS F2 FOR TEST SCORES", [(150, type_one("1123457")), (0.3, type_one("8"))]),
    # Any other menu: its own range, and the next page.
    (MENU_PROMPT, [(40, menu_choice), (3, key("F6"))]),
    ("YOU WANT SENT AT A TIME", [(40, group_size)]),
    ("Press any key to begin", [(20, key("Enter")), (5, type_one(LETTERS))]),
    ("THE CHARACTERS THAT YOU HEAR", [(40, group_answer), (4, later(group_answer, 1, 8)), (4, key("F1")),
                                      (2, key("F5")), (1, key("F4")), (1, key("F9")), (1, key("F10")),
                                      (1, key("F8"))]),
    ("ENTER WPM", [(30, type_some("0123456789", 1, 2)), (5, key("Enter"))]),
    ("ENTER TONE", [(30, type_some("0123456789", 1, 4)), (5, key("Enter"))]),
    ("ENTER (1 TO 50)", [(30, type_some("0123456789", 1, 2)), (5, key("Enter"))]),
    (re.compile("press any key", re.IGNORECASE), [(30, key("Enter")), (5, type_one(LETTERS))]),
]


def mix_for(screen):
    mix = list(ANY_SCREEN)
    for pattern, actions in SCREENS:
        found = pattern.search(screen) if isinstance(pattern, re.Pattern) else pattern in screen
        if found:
            return mix + actions
    return mix


def choose(rng, mix, screen):
    total = sum(weight for weight, _ in mix)
    pick = rng.uniform(0, total)
    for weight, action in mix:
        pick -= weight
        if pick <= 0:
            return action(rng, screen)
    return mix[-1][1](rng, screen)


def keys_in(command):
    """How many key presses an input command line makes."""
    count = 0
    for part in command.split(" ; "):
        verb, _, rest = part.partition(" ")
        if verb == "after":
            _, _, rest = rest.partition(" ")
            verb, _, rest = rest.partition(" ")
        if verb == "type":
            count += len(rest)
        elif verb == "key":
            count += len(rest.split())
    return count


# ---- the runner -----------------------------------------------------------------------

class Runner:
    """keyfox-sim in a folder, one command at a time."""

    def __init__(self, sim, folder, log):
        self.stderr_path = os.path.join(log, f"sim-stderr-{time.monotonic_ns()}.txt")
        self.stderr = open(self.stderr_path, "wb")
        self.process = subprocess.Popen([sim], cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.stderr)
        self.buffer = b""
        self.noted = set()

    def line(self, deadline):
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise MonkeyFailure(f"no answer within {ANSWER_TIMEOUT_S} s")
            ready, _, _ = select.select([self.process.stdout], [], [], left)
            if ready:
                chunk = os.read(self.process.stdout.fileno(), 65536)
                if not chunk:
                    raise MonkeyFailure(f"keyfox-sim stopped (status {self.process.wait()})")
                self.buffer += chunk
        line, _, self.buffer = self.buffer.partition(b"\n")
        return line.decode("utf-8", errors="strict")

    def command(self, text, multiline=False):
        try:
            self.process.stdin.write(text.encode("utf-8") + b"\n")
            self.process.stdin.flush()
        except BrokenPipeError:
            raise MonkeyFailure(f"keyfox-sim stopped (status {self.process.wait()})")
        deadline = time.monotonic() + ANSWER_TIMEOUT_S
        if not multiline:
            return self.line(deadline)
        lines = []
        while (line := self.line(deadline)) != ".":
            lines.append(line)
        return lines

    def close(self):
        """Ends the runner; raises when it did not end cleanly or wrote on standard error."""
        try:
            if self.process.poll() is None:
                self.process.stdin.write(b"quit\n")
                self.process.stdin.flush()
                self.line(time.monotonic() + ANSWER_TIMEOUT_S)
            status = self.process.wait(timeout=ANSWER_TIMEOUT_S)
        except (BrokenPipeError, subprocess.TimeoutExpired, MonkeyFailure):
            self.process.kill()
            status = self.process.wait()
        self.stderr.close()
        self.check_stderr()
        if status != 0:
            raise MonkeyFailure(f"keyfox-sim ended with status {status}")

    def kill(self):
        """Ends the runner at once; returns what it wrote on standard error."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.stderr.close()
        with open(self.stderr_path, "rb") as errors:
            return errors.read().decode("utf-8", errors="replace")

    def check_stderr(self):
        """Fails on a sanitizer's report or an internal error of the program; the program's
        other messages (the details of an error screen it showed) are only noted."""
        with open(self.stderr_path, "rb") as errors:
            text = errors.read().decode("utf-8", errors="replace")
        if REPORT.search(text):
            raise MonkeyFailure("keyfox-sim reported:\n" + text[-8000:])
        for line in text.splitlines():
            if line not in self.noted:
                self.noted.add(line)
                print(f"monkey: note: keyfox-sim said: {line}", file=sys.stderr)


# ---- the checks -----------------------------------------------------------------------

def check_screen(rows):
    if len(rows) != SCREEN_ROWS:
        raise MonkeyFailure(f"the screen has {len(rows)} rows")
    for number, row in enumerate(rows, 1):
        if len(row) != SCREEN_COLS:
            raise MonkeyFailure(f"screen row {number} has {len(row)} columns: {row!r}")


def record_problems(record):
    """What is not sane about one 72-byte score record; empty when it is."""
    lesson, = struct.unpack_from("<h", record, 0)
    date = record[2:10].decode("latin-1")
    clock = record[10:15].decode("latin-1")
    percent, tone, wpm, multiplier = struct.unpack_from("<hhhh", record, 15)
    score, = struct.unpack_from("<i", record, 23)
    seconds, = struct.unpack_from("<f", record, 27)
    missed = record[31:39]
    problems = []
    if not 1 <= lesson <= 27 + 255:
        problems.append(f"lesson {lesson}")
    if not re.fullmatch(r"(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])-\d\d", date):
        problems.append(f"date {date!r}")
    if not re.fullmatch(r"([01]\d|2[0-3]):[0-5]\d", clock):
        problems.append(f"time {clock!r}")
    if not 0 <= percent <= 100:
        problems.append(f"percent {percent}")
    if not SETTINGS_RANGES["TONE"][0] <= tone <= SETTINGS_RANGES["TONE"][1]:
        problems.append(f"tone {tone}")
    if not SETTINGS_RANGES["WPM"][0] <= wpm <= SETTINGS_RANGES["WPM"][1]:
        problems.append(f"wpm {wpm}")
    if not SETTINGS_RANGES["DELAY"][0] <= multiplier <= SETTINGS_RANGES["DELAY"][1]:
        problems.append(f"multiplier {multiplier}")
    if score < 0:
        problems.append(f"score {score}")
    if not (math.isfinite(seconds) and seconds > 0):
        problems.append(f"seconds per character {seconds}")
    if any(byte < 32 or byte == 127 for byte in missed):
        problems.append(f"missed {missed!r}")
    if any(record[39:]):
        problems.append("reserved bytes not zero")
    return problems


def check_files(folder):
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        plain = name.rstrip(".").upper()
        if plain == "SCORES":
            with open(path, "rb") as scores:
                data = scores.read()
            if len(data) % RECORD_SIZE:
                raise MonkeyFailure(f"{name} is {len(data)} bytes, not whole {RECORD_SIZE}-byte records")
            for number in range(len(data) // RECORD_SIZE):
                problems = record_problems(data[number * RECORD_SIZE:(number + 1) * RECORD_SIZE])
                if problems:
                    raise MonkeyFailure(f"{name} record {number + 1}: " + ", ".join(problems))
        elif plain in SETTINGS_RANGES:
            with open(path, "rb") as setting:
                data = setting.read()
            low, high = SETTINGS_RANGES[plain]
            if len(data) != 2 or not low <= struct.unpack("<h", data)[0] <= high:
                raise MonkeyFailure(f"settings file {name} holds {data!r}")


# ---- a run ----------------------------------------------------------------------------

class Monkey:
    def __init__(self, sim, data, work, copies=1):
        self.sim = sim
        self.copies = copies
        self.work = work
        self.folder = os.path.join(work, "folder")
        os.makedirs(self.folder)
        for name in os.listdir(data):
            shutil.copy(os.path.join(data, name), self.folder)
        self.commands = []
        self.keys = 0
        self.runs = 0
        self.runners = []
        self.screens = []
        self.current = 0  # the program the next command goes to
        self.screen = ""

    @property
    def runner(self):
        return self.runners[self.current] if self.runners else None

    def start(self):
        if self.runners:
            self.close_runners()
            check_files(self.folder)
            self.commands.append(RESTART)
        self.runners = [Runner(self.sim, self.folder, self.work) for _ in range(self.copies)]
        self.screens = [""] * self.copies
        self.runs += 1
        for number in reversed(range(self.copies)):
            self.current = number
            self.look()

    def switch_to(self, number):
        """The next commands go to the program of that number (from 0)."""
        if number != self.current:
            self.commands.append(f"{COPY}{number + 1}")
            self.current = number
            self.screen = self.screens[number]

    def close_runners(self):
        runners, self.runners = self.runners, []
        for runner in runners:
            runner.close()

    def look(self):
        rows = self.runner.command("screen", multiline=True)
        check_screen(rows)
        self.screen = "\n".join(rows)
        self.screens[self.current] = self.screen

    def send(self, command):
        """One input command and the checks after it; False when the program has ended."""
        self.commands.append(command)
        answer = self.runner.command(command)
        if answer not in ("ok", "ended"):
            raise MonkeyFailure(f"answer {answer!r} to {command!r}")
        self.keys += keys_in(command)
        self.look()
        if len(self.commands) % DRAIN_EVERY == 0:
            for inspection in ("tones", "printout"):
                self.runner.command(inspection, multiline=True)
            self.runner.check_stderr()
        return answer == "ok"

    def finish(self):
        self.close_runners()
        check_files(self.folder)

    def abandon(self):
        """Ends the runners after a failure; returns what they wrote on standard error."""
        runners, self.runners = self.runners, []
        return "".join(runner.kill() for runner in runners)


def run_seed(monkey, seed, seconds):
    rng = random.Random(seed)
    monkey.start()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if monkey.copies > 1:
            monkey.switch_to(rng.randrange(monkey.copies))
        if not monkey.send(choose(rng, mix_for(monkey.screen), monkey.screen)):
            monkey.start()
    monkey.finish()


def replay(monkey, commands):
    monkey.start()
    for command in commands:
        if command == RESTART:
            monkey.start()
        elif command.startswith(COPY):
            monkey.switch_to(int(command[len(COPY):]) - 1)
        elif command and not command.startswith("#"):
            monkey.send(command)
    monkey.finish()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sim", required=True, help="the keyfox-sim to drive")
    parser.add_argument("--data", required=True, help="folder of Keyfox's data files")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--seconds", type=float, default=60, help="how long to run the seed")
    parser.add_argument("--replay", help="a command list written by a failing seed")
    parser.add_argument("--failures", default=".", help="where a failing seed's command list goes")
    parser.add_argument("--copies", type=int, default=1,
                        help="programs running at once in the folder")
    options = parser.parse_args()

    work = tempfile.mkdtemp(prefix="keyfox-monkey-")
    monkey = Monkey(os.path.abspath(options.sim), os.path.abspath(options.data), work,
                    options.copies)
    started = time.monotonic()
    what = f"replay of {options.replay}" if options.replay else f"seed {options.seed}"
    try:
        if options.replay:
            with open(options.replay, encoding="utf-8") as listing:
                replay(monkey, listing.read().split("\n"))
        else:
            run_seed(monkey, options.seed, options.seconds)
    except MonkeyFailure as failure:
        errors = monkey.abandon()
        print(f"monkey: {what} FAILED after {len(monkey.commands)} commands: {failure}", file=sys.stderr)
        if errors.strip() and str(failure).find(errors.strip()[-200:]) < 0:
            print("monkey: keyfox-sim's standard error ends with:\n" + errors[-8000:], file=sys.stderr)
        if not options.replay:
            path = os.path.abspath(os.path.join(options.failures, f"monkey-failure-seed-{options.seed}.txt"))
            with open(path, "w", encoding="utf-8") as listing:
                listing.write("\n".join(monkey.commands) + "\n")
            print(f"monkey: the commands that replay it are in {path}:", file=sys.stderr)
            print(f"monkey:   {sys.argv[0]} --sim {options.sim} --data {options.data} --replay {path}",
                  file=sys.stderr)
            for command in monkey.commands:
                print("  " + command, file=sys.stderr)
        shutil.rmtree(work, ignore_errors=True)
        return 1
    elapsed = time.monotonic() - started
    print(f"monkey: {what} passed: {len(monkey.commands)} commands, {monkey.keys} keys in {elapsed:.1f} s "
          f"({monkey.keys / elapsed:.0f} keys/s), {monkey.runs} program runs")
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
