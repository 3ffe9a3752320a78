#!/usr/bin/env python3
"""How far the picture is from the sound, measured where the user meets both (standard
library only).

  screen_ear.py KEYFOX [--starts N] [--seconds S] [--load N] [--rate R] [--limit-ms MS]
                [--judge worst|median]

Starts a private PulseAudio daemon with a null sink and a private Xvfb (as pulse_sound.py
does), records the sink's monitor, and starts the real keyfox N times. Each time it
watches the logo's key blink, first on the title screen right after start-up, then from
the main menu's choice 4, and then the send mode's echo of typed characters, all read
from the X server's own picture of the screen (GetImage on the root window, over the X
protocol, --rate times a second: 2000 unless told).

For the logo it reads a patch of the key, in the colour that goes dark with the code.
Each element's trailing silence should show the key dark: dark when the tone ends in the
monitor, lit again one dit later. For every change seen on the screen the offset is the
screen's time minus the ear's (negative: the picture is early). In the send mode a T is
typed eight times: each should show on the line as its dah is heard to begin, and its
offset is from the start of that tone. Prints, per part and over all starts, the median
and worst offset, and for the logo the shortest and longest dark picture beside the dit.

Fails when the worst offset of a start (or with --judge median, its median offset) is
over --limit-ms (default: no limit, just report), or when something did not run. With --load N, N busy processes run throughout.
"""

import bisect
import os
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_tool  # noqa: E402  (its tone finder and the window's 4:3 area)
import pulse_sound  # noqa: E402  (its daemon, X server, keyboard and recorder)

RATE = pulse_sound.RATE
# The picture is 640x350; this patch of it is the key, in palette entry 4, which the
# code's silences turn dark (a 9x9 block of it around this pixel).
PICTURE_WIDTH, PICTURE_HEIGHT = 640, 350
KEY_PIXEL = (549, 232)
PATCH = 3  # window pixels on each side, read around the key pixel's place
DARK_BELOW = 0x55  # red of the patch's middle: lit is 0xAA, dark 0
# The text screen's cells, and the glyph rows of one that a character fills and the low
# block cursor does not; the send mode's line, where each typed character shows.
CELL_WIDTH, CELL_HEIGHT = 8, 14
GLYPH_ROWS = (2, 6)
SEND_LINE_ROW, SEND_LINE_COLUMN = 14, 4
ECHOES = 8
# An element's trailing silence and the change that shows it are paired within this.
PAIRING_S = 0.2


def say(text):
    print(f"screen-ear: {text}", flush=True)


# --------------------------------------------------------------------- the X server's picture

class XScreen:
    """A bare X protocol connection over the display's socket, enough to read a few pixels
    of the root window: what the X server shows, whatever the program believes."""

    def __init__(self, display):
        number = display.lstrip(":").split(".")[0]
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(f"/tmp/.X11-unix/X{number}")
        self.sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))  # little-endian, no auth
        head = self._receive(8)
        body = self._receive(struct.unpack_from("<H", head, 6)[0] * 4)
        if head[0] != 1:
            raise pulse_sound.Failure(f"the X server refused the connection: {body[:head[1]]!r}")
        vendor_length = struct.unpack_from("<H", body, 16)[0]
        formats = body[21]
        screen = 32 + (vendor_length + 3) // 4 * 4 + 8 * formats
        self.root = struct.unpack_from("<I", body, screen)[0]

    def _receive(self, count):
        data = bytearray()
        while len(data) < count:
            piece = self.sock.recv(count - len(data))
            if not piece:
                raise pulse_sound.Failure("the X server closed the connection")
            data += piece
        return bytes(data)

    def pixels(self, x, y, width, height):
        """A rectangle of the screen, as 32-bit pixels (B, G, R, unused)."""
        self.sock.sendall(struct.pack("<BBHIhhHHI", 73, 2, 5, self.root, x, y, width, height, 0xFFFFFFFF))
        head = self._receive(32)
        while head[0] >= 2:  # an event every client gets (MappingNotify): not ours to handle
            head = self._receive(32)
        if head[0] != 1:
            raise pulse_sound.Failure(f"GetImage of {width}x{height} at {x},{y} failed (X error {head[1]})")
        return self._receive(struct.unpack_from("<I", head, 4)[0] * 4)

    def red_at(self, x, y, size):
        """The red of the middle of a size x size square of the screen."""
        data = self.pixels(x, y, size, size)
        middle = (size // 2 * size + size // 2) * 4
        return data[middle + 2]



def window_geometry(display, window):
    """The window's place and size on the screen: x, y, width, height."""
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True,
                           text=True, env=dict(os.environ, DISPLAY=display), check=True).stdout
    values = dict(line.split("=", 1) for line in shell.split())
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def picture_area(geometry):
    """Where the picture is on the screen: the largest 4:3 area of the window, in its
    middle (x, y, width, height)."""
    x, y, width, height = geometry
    left, top, fitted_width, fitted_height = e2e_tool.four_three_area(width, height)
    return x + left, y + top, fitted_width, fitted_height


def key_place(geometry):
    """Where the key pixel is on the screen."""
    left, top, width, height = picture_area(geometry)
    px, py = KEY_PIXEL
    return (left + int((px + 0.5) * width / PICTURE_WIDTH),
            top + int((py + 0.5) * height / PICTURE_HEIGHT))


def cell_rectangle(geometry, row, column):
    """The screen rectangle of the upper glyph rows of a text cell (rows and columns from 1),
    above where the low block cursor blinks: it changes only when a character is put there."""
    left, top, width, height = picture_area(geometry)
    x_scale, y_scale = width / PICTURE_WIDTH, height / PICTURE_HEIGHT
    cell_x, cell_y = (column - 1) * CELL_WIDTH, (row - 1) * CELL_HEIGHT
    x0, x1 = int(left + cell_x * x_scale), int(left + (cell_x + CELL_WIDTH) * x_scale)
    y0 = int(top + (cell_y + GLYPH_ROWS[0]) * y_scale)
    y1 = int(top + (cell_y + GLYPH_ROWS[1]) * y_scale)
    return x0, y0, x1 - x0, y1 - y0


def wait_for_reading(start, readings, rate):
    """Sleeps until the next reading of the screen is due, `rate` a second from `start`."""
    wait = start + readings / rate - time.monotonic()
    if wait > 0:
        time.sleep(wait)


def watch_echo(screen, keyboard, rectangle, name, rate):
    """Presses the key and watches the cell until what it shows changes: the moments of
    the key and of the first reading that showed the change (None within 2 s). The key is
    let go once the change is seen, so the watching starts with the press."""
    before = screen.pixels(*rectangle)
    pressed = keyboard.down(name)
    shown, readings = None, 0
    try:
        while time.monotonic() < pressed + 2:
            wait_for_reading(pressed, readings, rate)
            start = time.monotonic()
            now = screen.pixels(*rectangle)
            readings += 1
            if now != before:
                shown = (start + time.monotonic()) / 2
                break
    finally:
        keyboard.up(name)
    return pressed, shown


def watch_key(screen, place, seconds, rate):
    """The key's changes for `seconds`: (moment, dark) pairs, each moment the middle of
    the first reading that showed it; and how many readings a second were made. Reads at
    most `rate` times a second, so that the watching itself leaves the processors to the
    program and the X server."""
    x, y = place
    changes, readings, dark = [], 0, None
    start = time.monotonic()
    end = start + seconds
    while time.monotonic() < end:
        wait_for_reading(start, readings, rate)
        before = time.monotonic()
        now_dark = screen.red_at(x - PATCH, y - PATCH, 2 * PATCH + 1) < DARK_BELOW
        after = time.monotonic()
        readings += 1
        if now_dark != dark:
            changes.append(((before + after) / 2, now_dark))
            dark = now_dark
    return changes[1:], readings / seconds  # the first reading is no change


# --------------------------------------------------------------------- the ear

def heard_tones(recorder, samples):
    """Each tone's start and end on the monotonic clock, tied to it by the recorder's
    arrivals of the second around it."""
    tones = []
    for first, end in e2e_tool.find_tones(samples, RATE):
        rough = recorder.origin + first / RATE
        origin = recorder.origin_between(rough - 0.5, rough + 1.0)
        tones.append((origin + first / RATE, origin + end / RATE))
    return tones


def offsets(changes, tones, dit):
    """The offset of each change from the silence it shows, and how long each dark
    picture lasted."""
    # Dark as a tone ends; lit again one dit later, as the silence after it ends.
    dark_wanted = [end for _, end in tones]
    lit_wanted = [end + dit for end in dark_wanted]
    found, dark_lengths, dark_since = [], [], None
    for moment, dark in changes:
        wanted = dark_wanted if dark else lit_wanted
        k = bisect.bisect_left(wanted, moment)
        near = min((wanted[i] for i in (k - 1, k) if 0 <= i < len(wanted)),
                   key=lambda w: abs(w - moment), default=None)
        if near is not None and abs(near - moment) <= PAIRING_S:
            found.append(1000 * (moment - near))
        if dark:
            dark_since = moment
        elif dark_since is not None:
            dark_lengths.append(1000 * (moment - dark_since))
            dark_since = None
    return found, dark_lengths


def dit_seconds(tones):
    """The dit, as the shortest tones of the recording last."""
    lengths = sorted(end - start for start, end in tones)
    return statistics.median(lengths[:max(1, len(lengths) // 3)])


# --------------------------------------------------------------------- a run

def one_start(args, procs, work, server, display, number):
    run_dir = os.path.join(work, f"run-{number}")
    shutil.copytree(args.data, run_dir)
    env = pulse_sound.keyfox_environment(display, server, work)
    recorder = pulse_sound.Recorder(procs, server, work)
    recorder.wait_until_hearing()
    errors = os.path.join(work, f"keyfox-{number}.err")
    keyfox = procs.start([args.keyfox], cwd=run_dir, env=env, stdout=subprocess.DEVNULL,
                         stderr=open(errors, "w"), preexec_fn=pulse_sound.normal_priority)
    geometry = window_geometry(display, pulse_sound.wait_for_window(keyfox, errors, display))
    screen = XScreen(display)
    place = key_place(geometry)
    parts = {}
    parts["title after start-up"], rate = watch_key(screen, place, args.seconds, args.rate)
    keyboard = pulse_sound.Keyboard(display)
    keyboard.press("space")  # the title's key: the main menu
    time.sleep(0.5)
    keyboard.press("4")  # the logo screen
    parts["logo from the menu"], _ = watch_key(screen, place, args.seconds, args.rate)
    echoes = watch_send_mode(args, screen, keyboard, geometry)
    keyboard.close()
    if keyfox.poll() is not None:
        raise pulse_sound.Failure(f"keyfox ended with status {keyfox.returncode}")
    keyfox.terminate()
    keyfox.wait()
    time.sleep(0.3)
    tones = heard_tones(recorder, recorder.stop())
    if not tones:
        raise pulse_sound.Failure(f"start {number}: no tone heard")
    dit = dit_seconds(tones)
    results = {}
    for part, changes in parts.items():
        if not changes:
            raise pulse_sound.Failure(f"start {number}, {part}: the key never changed on the screen")
        found, dark_lengths = offsets(changes, tones, dit)
        results[part] = (found, dark_lengths)
        say(f"start {number}, {part}: {describe(found)}; dark pictures "
            f"{min(dark_lengths, default=0):.1f}-{max(dark_lengths, default=0):.1f} ms "
            f"(dit {1000 * dit:.1f} ms); {len(found)} of {len(changes)} changes paired; "
            f"{rate:.0f} readings a second")
    echo_found = echo_offsets(echoes, tones)
    results["send mode's echo"] = (echo_found, [])
    to_screen = statistics.median(1000 * (shown - pressed) for pressed, shown in echoes)
    say(f"start {number}, send mode's echo: {describe(echo_found)}; {len(echo_found)} of "
        f"{len(echoes)} characters paired with their tone; key to echo median {to_screen:.1f} ms")
    return results, dit


def watch_send_mode(args, screen, keyboard, geometry):
    """Goes from the logo to the send mode (any key, then 2 and 1) and types a T at a time:
    each shows on the line as its dah is heard to begin. Returns (key, shown) moments."""
    for name in ("space", "2", "1"):
        keyboard.press(name)
        time.sleep(0.5)
    echoes = []
    for n in range(ECHOES):
        rectangle = cell_rectangle(geometry, SEND_LINE_ROW, SEND_LINE_COLUMN + n)
        pressed, shown = watch_echo(screen, keyboard, rectangle, "t", args.rate)
        if shown is None:
            raise pulse_sound.Failure(f"the typed character {n + 1} did not show on the send line")
        echoes.append((pressed, shown))
        time.sleep(0.6)
    return echoes


def echo_offsets(echoes, tones):
    """Each echo from the start of the first tone heard after its key."""
    starts = [start for start, _ in tones]
    found = []
    for pressed, shown in echoes:
        k = bisect.bisect_left(starts, pressed)
        if k < len(starts) and starts[k] - pressed < 1:
            found.append(1000 * (shown - starts[k]))
    return found


def describe(found):
    if not found:
        return "no change paired with a silence"
    worst = max(found, key=abs)
    return f"screen - ear median {statistics.median(found):+.1f} ms, worst {worst:+.1f} ms"


def run(args, work, procs):
    daemon, server = pulse_sound.start_pulseaudio(procs, work)
    xvfb, display = pulse_sound.start_xvfb(procs, work)
    for _ in range(args.load):
        procs.start(["sh", "-c", "while :; do :; done"])
    # The watching (this thread) must not be held up by the busy processes: a reading made
    # late would show the picture late. The program itself runs at the usual level.
    pulse_sound.raise_priority()
    totals = {}
    dits = []
    for number in range(1, args.starts + 1):
        results, dit = one_start(args, procs, work, server, display, number)
        dits.append(dit)
        for part, (found, dark_lengths) in results.items():
            total = totals.setdefault(part, ([], [], [], []))
            total[0].extend(found)
            total[1].extend(dark_lengths)
            total[2].append(max(map(abs, found), default=float("inf")))
            total[3].append(abs(statistics.median(found)) if found else float("inf"))
    failures = []
    for part, (found, dark_lengths, worst_per_start, median_per_start) in totals.items():
        darks = (f"; dark pictures {min(dark_lengths):.1f}-{max(dark_lengths):.1f} ms "
                 f"(dit {1000 * statistics.median(dits):.1f} ms)" if dark_lengths else "")
        say(f"{part}, {args.starts} starts, load {args.load}: {describe(found)}; worst of each start "
            + ", ".join(f"{w:.1f}" for w in worst_per_start) + " ms" + darks)
        judged = median_per_start if args.judge == "median" else worst_per_start
        if args.limit_ms is not None and max(judged) > args.limit_ms:
            failures.append(f"{part}: the picture was {max(judged):.1f} ms from the sound "
                            f"(the {args.judge} of a start)")
    for failure in failures:
        say("FAIL " + failure)
    return 1 if failures else 0


def main():
    parser = pulse_sound.keyfox_arguments(__doc__)
    parser.add_argument("--starts", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=6)
    parser.add_argument("--load", type=int, default=0)
    parser.add_argument("--rate", type=float, default=2000, help="readings of the screen a second, at most")
    parser.add_argument("--limit-ms", type=float)
    parser.add_argument("--judge", choices=("worst", "median"), default="worst",
                        help="what of each start --limit-ms applies to")
    args = parser.parse_args()
    return pulse_sound.run_in_scratch(run, args, "keyfox-screen-ear-", say)


if __name__ == "__main__":
    sys.exit(main())
