#!/usr/bin/env python3
"""Checks for the desktop end-to-end test (standard library only).

  e2e_tool.py screen SHOT.ppm SIM.ppm [--cursor ROW COL]
      Compares a screenshot of the Keyfox window with the headless rendering of the same
      screen (640x350). The window shows the picture stretched over its largest 4:3 area;
      each emulated pixel is read at the middle of the area it covers. The cell under the
      cursor is left out, because the cursor blinks.

  e2e_tool.py scaling LABEL AXIS:PHASE:SHOT.ppm... [--spread SHARE] [--least WEIGHT]
      Measures on screenshots of keyfox-scaling-pattern how much each picture column and
      row weighs in the window (the sum of its coverage) and checks that they are even.

  e2e_tool.py audio CAPTURE.raw --rate HZ --format f32le|s16le [--channels N]
              [--settings DIR] [--min-tones N] [--require-dah] [--silent] [--code CODE]
      Finds the tones in a raw capture and checks that dits, dahs, the gaps inside a
      character and the gaps between characters have the lengths the sending settings
      give (speed, space multiplier and tone from the files WPM, DELAY and TONE in DIR,
      the program's defaults where they are missing), within a millisecond.
      With --silent it checks that the capture holds no sound at all; with --code, that
      the tones are exactly CODE, dits and dahs with a blank between two characters.

  e2e_tool.py morse CAPTURE.raw --rate HZ --format f32le|s16le [--channels N]
              --expect WORD [--flash-ticks T]
      Decodes the Morse code in a raw capture at the logo's sending (20 WPM, multiplier 3,
      with a silence of T ticks, 0.5 by default, after every element) and checks that
      every complete word heard is WORD, at least once.

  e2e_tool.py tones CAPTURE.raw --rate HZ --format f32le|s16le [--channels N] [--skip BYTES]
      Prints how many tones the capture holds after its first BYTES bytes.

  e2e_tool.py close WINDOW
      Asks the window (an X window id) to close as a window manager's close button does:
      a WM_DELETE_WINDOW message of the WM_PROTOCOLS kind, through libX11 on DISPLAY.

  The screen comparison takes --ignore-rect X1 Y1 X2 Y2 (pixels of the 640x350 picture,
  corners included) and --ignore-colour RRGGBB (pixels of that colour in the headless
  rendering), each as often as needed, to leave out what moves or blinks.
"""

import argparse
import ctypes
import ctypes.util
import struct
import sys

TICKS_PER_SECOND = 18.2
TOLERANCE_MS = 1.0
DEFAULTS = {"WPM": 20, "DELAY": 3, "TONE": 1100}


def f32(value):
    """The value rounded to single precision, as the program computes its lengths."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


# ------------------------------------------------------------------ screen comparison

def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise SystemExit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + width * height * 3]
    if len(pixels) != width * height * 3:
        raise SystemExit(f"{path}: short pixel data")
    return width, height, pixels


def four_three_area(width, height):
    """The largest centred 4:3 area, as the desktop host computes it."""
    fitted_w = min(width, height * 4 // 3)
    fitted_h = min(height, width * 3 // 4)
    return (width - fitted_w) // 2, (height - fitted_h) // 2, fitted_w, fitted_h


def compare_screen(args):
    shot_w, shot_h, shot = read_ppm(args.shot)
    sim_w, sim_h, sim = read_ppm(args.sim)
    if (sim_w, sim_h) != (640, 350):
        raise SystemExit(f"{args.sim}: expected 640x350, got {sim_w}x{sim_h}")
    ax, ay, aw, ah = four_three_area(shot_w, shot_h)
    skip = None
    if args.cursor:
        row, col = args.cursor
        skip = ((col - 1) * 8, (row - 1) * 14)
    ignored_colours = {bytes.fromhex(colour) for colour in args.ignore_colour or []}
    mismatches, first = 0, None
    for y in range(sim_h):
        sy = ay + (2 * y + 1) * ah // (2 * sim_h)
        for x in range(sim_w):
            if skip and skip[0] <= x < skip[0] + 8 and skip[1] <= y < skip[1] + 14:
                continue
            if any(x1 <= x <= x2 and y1 <= y <= y2 for x1, y1, x2, y2 in args.ignore_rect or []):
                continue
            sx = ax + (2 * x + 1) * aw // (2 * sim_w)
            a = shot[(sy * shot_w + sx) * 3:(sy * shot_w + sx) * 3 + 3]
            b = sim[(y * sim_w + x) * 3:(y * sim_w + x) * 3 + 3]
            if b in ignored_colours:
                continue
            if a != b:
                mismatches += 1
                if first is None:
                    first = (x, y, a.hex(), b.hex())
    print(f"screen: window {shot_w}x{shot_h}, picture area {aw}x{ah} at ({ax},{ay}); "
          f"{mismatches} of {sim_w * sim_h} pixels differ")
    if mismatches:
        x, y, a, b = first
        print(f"screen: first difference at pixel ({x},{y}): window #{a}, headless #{b}")
        return 1
    return 0


# ------------------------------------------------------------------ scaling evenness

PATTERN_PERIOD = 4  # the pattern lights every fourth picture column or row


def line_weights(shot_path, axis, phase):
    """The rendered weight of each lit picture line of a pattern screenshot, as {line: weight},
    in picture pixels (1.0 is as wide as the window's scale says). The window's lines across
    the pattern are averaged; each window line (its summed coverage, brightness / 255) goes
    to the lit picture line whose place is nearest to it: lit lines are four apart and a
    window pixel covers at most two picture pixels from 640x350 up, so no window line shows
    two of them."""
    width, height, pixels = read_ppm(shot_path)
    ax, ay, aw, ah = four_three_area(width, height)
    picture_length = 640 if axis == "columns" else 350
    window_length = aw if axis == "columns" else ah
    # The pattern is the same all across: some 60 lines across it are enough.
    across = range(ay, ay + ah, max(1, ah // 60)) if axis == "columns" else range(ax, ax + aw, max(1, aw // 60))
    scale = window_length / picture_length
    weights = {line: 0.0 for line in range(phase, picture_length, PATTERN_PERIOD)}
    for i in range(window_length):
        total = 0
        for j in across:
            x, y = (ax + i, j) if axis == "columns" else (j, ay + i)
            total += pixels[(y * width + x) * 3 + 1]  # green: the pattern is white on black
        coverage = total / 255 / len(across)
        middle = (i + 0.5) / scale - 0.5
        nearest = phase + PATTERN_PERIOD * round((middle - phase) / PATTERN_PERIOD)
        nearest = min(max(nearest, phase), max(weights))
        weights[nearest] += coverage
    return {line: weight / scale for line, weight in weights.items()}


def check_scaling(args):
    """Every picture column and row of the screenshots (four phases of each) weighs the
    same within --spread (a share) and none weighs less than --least."""
    all_weights = {"columns": {}, "rows": {}}
    for shot_entry in args.shots:
        axis, phase, path = shot_entry.split(":", 2)
        all_weights[axis].update(line_weights(path, axis, int(phase)))
    failed = False
    for axis, weights in all_weights.items():
        expected = 640 if axis == "columns" else 350
        if len(weights) != expected:
            print(f"scaling: {axis}: measured {len(weights)} of {expected} lines")
            failed = True
            continue
        lightest = min(weights, key=weights.get)
        heaviest = max(weights, key=weights.get)
        spread = weights[heaviest] / weights[lightest] - 1 if weights[lightest] > 0 else float("inf")
        print(f"scaling: {args.label} {axis}: weights {weights[lightest]:.3f} (line {lightest}) to "
              f"{weights[heaviest]:.3f} (line {heaviest}), spread {100 * spread:.1f} %")
        if args.spread is not None and spread > args.spread:
            print(f"scaling: FAIL {axis} differ by more than {100 * args.spread:.0f} %")
            failed = True
        if weights[lightest] < args.least:
            print(f"scaling: FAIL {axis} line {lightest} all but vanishes")
            failed = True
    return 1 if failed else 0


# ------------------------------------------------------------------ audio analysis

def read_samples(path, fmt, channels):
    with open(path, "rb") as f:
        data = f.read()
    code, size = {"f32le": ("<f", 4), "s16le": ("<h", 2)}[fmt]
    frame = size * channels
    count = len(data) // frame
    values = struct.unpack(f"<{count * channels}{code[1]}", data[:count * frame])
    return values[::channels]


def read_setting(directory, name):
    """Record 1 of a settings file: a little-endian 16-bit integer; the default if absent."""
    if directory:
        try:
            with open(f"{directory}/{name}", "rb") as f:
                record = f.read(2)
            if len(record) == 2:
                return struct.unpack("<h", record)[0]
        except FileNotFoundError:
            pass
    return DEFAULTS[name]


def find_tones(samples, rate):
    """(first, end) sample ranges of the tones: runs of non-zero samples. Silence is exact
    zeros; a tone touches zero at most one sample at a time, so zero runs shorter than a
    millisecond stay inside it."""
    bridge = rate // 1000
    tones, start, last_nonzero = [], None, None
    for i, s in enumerate(samples):
        if s != 0:
            if start is None:
                start = i
            elif i - last_nonzero > bridge:
                tones.append((start, last_nonzero + 1))
                start = i
            last_nonzero = i
    if start is not None:
        tones.append((start, last_nonzero + 1))
    return tones


def sign_changes(samples, first, end):
    changes = 0
    for i in range(first + 1, end):
        changes += (samples[i - 1] < 0) != (samples[i] < 0)
    return changes


def heard_code(tones, rate, expected):
    """The tones as dits and dahs, a blank between two characters: a gap longer than half-way
    from an element gap to a character gap ends a character, whatever its length."""
    code = ""
    between = (expected["element gap"] + expected["character gap"]) / 2
    for n, (first, end) in enumerate(tones):
        if n and (first - tones[n - 1][1]) * 1000 / rate > between:
            code += " "
        length_ms = (end - first) * 1000 / rate
        code += "." if length_ms < (expected["dit"] + expected["dah"]) / 2 else "-"
    return code


def check_audio(args):
    samples = read_samples(args.capture, args.format, args.channels)
    rate = args.rate
    seconds = len(samples) / rate
    tones = find_tones(samples, rate)
    if args.silent:
        print(f"audio: {seconds:.2f} s captured, {len(tones)} tones")
        return 0 if not tones else 1

    wpm = read_setting(args.settings, "WPM")
    multiplier = read_setting(args.settings, "DELAY")
    tone_hz = read_setting(args.settings, "TONE")
    dit = f32(f32(18.1818) / wpm)
    to_ms = lambda ticks: ticks / TICKS_PER_SECOND * 1000
    expected = {
        "dit": to_ms(dit),
        "dah": to_ms(f32(3 * dit)),
        "element gap": to_ms(dit),
        "character gap": to_ms(dit) + to_ms(f32(multiplier * dit)),
    }
    print(f"audio: {seconds:.2f} s captured at {rate} Hz; settings {wpm} WPM, multiplier {multiplier}, "
          f"tone {tone_hz} Hz")
    print("audio: expected " + ", ".join(f"{k} {v:.3f} ms" for k, v in expected.items()))

    measured = {name: [] for name in expected}
    failures = []

    def classify(length_ms, names, what, allow_longer=False):
        for name in names:
            if abs(length_ms - expected[name]) <= TOLERANCE_MS:
                measured[name].append(length_ms)
                return
        if allow_longer and length_ms > expected[names[-1]] + TOLERANCE_MS:
            return  # the program waited for the user between two sends
        failures.append(f"{what} of {length_ms:.3f} ms fits none of {', '.join(names)}")

    for n, (first, end) in enumerate(tones):
        length_ms = (end - first) * 1000 / rate
        classify(length_ms, ["dit", "dah"], f"tone {n + 1} at {first / rate:.3f} s")
        hz = sign_changes(samples, first, end) / 2 / ((end - first) / rate)
        if abs(hz - tone_hz) > max(0.02 * tone_hz, 1000 / expected["dit"]):
            failures.append(f"tone {n + 1} at {first / rate:.3f} s sounds at {hz:.0f} Hz")
    for n in range(1, len(tones)):
        gap_ms = (tones[n][0] - tones[n - 1][1]) * 1000 / rate
        classify(gap_ms, ["element gap", "character gap"], f"gap before tone {n + 1}", allow_longer=True)
    if args.code is not None:
        heard = heard_code(tones, rate, expected)
        print(f"audio: heard \"{heard}\"")
        if heard != args.code:
            failures.append(f"expected the code \"{args.code}\"")

    for name, values in measured.items():
        if values:
            worst = max(abs(v - expected[name]) for v in values)
            print(f"audio: {len(values):3d} x {name:13s} worst deviation {worst:.3f} ms")
        else:
            print(f"audio:   0 x {name}")
    if len(tones) < args.min_tones:
        failures.append(f"only {len(tones)} tones, at least {args.min_tones} wanted")
    if args.require_dah and not measured["dah"]:
        failures.append("no dah heard")
    if args.min_tones and not measured["character gap"]:
        failures.append("no gap between two characters heard")
    for failure in failures:
        print("audio: FAIL " + failure)
    return 1 if failures else 0


def count_tones(args):
    samples = read_samples(args.capture, args.format, args.channels)
    frame_bytes = {"f32le": 4, "s16le": 2}[args.format] * args.channels
    print(len(find_tones(samples[args.skip // frame_bytes:], args.rate)))
    return 0


MORSE = {
    ".-": "A", "-...": "B", "-.-.": "C", "-..": "D", ".": "E", "..-.": "F", "--.": "G", "....": "H",
    "..": "I", ".---": "J", "-.-": "K", ".-..": "L", "--": "M", "-.": "N", "---": "O", ".--.": "P",
    "--.-": "Q", ".-.": "R", "...": "S", "-": "T", "..-": "U", "...-": "V", ".--": "W", "-..-": "X",
    "-.--": "Y", "--..": "Z",
}


def decode_morse(args):
    """The words heard, the logo's element gap measured on the way."""
    samples = read_samples(args.capture, args.format, args.channels)
    rate = args.rate
    tones = find_tones(samples, rate)
    dit_ms = f32(f32(18.1818) / 20) / TICKS_PER_SECOND * 1000
    element_gap_ms = dit_ms + args.flash_ticks / TICKS_PER_SECOND * 1000
    character_gap_ms = element_gap_ms + 3 * dit_ms
    words, letter, word, element_gaps = [], "", "", []
    for n, (first, end) in enumerate(tones):
        if n:
            gap_ms = (first - tones[n - 1][1]) * 1000 / rate
            if gap_ms < (element_gap_ms + character_gap_ms) / 2:
                element_gaps.append(gap_ms)
            else:
                word += MORSE.get(letter, "?")
                letter = ""
                if gap_ms > character_gap_ms + 2.5 * dit_ms:  # a word gap of 5 dits more
                    words.append(word)
                    word = ""
        letter += "." if (end - first) * 1000 / rate < 2 * dit_ms else "-"
    complete = words  # the word still being sent at the end of the capture may be cut short
    heard = " ".join(words + [word + MORSE.get(letter, "?") if letter else word])
    print(f"morse: {len(samples) / rate:.2f} s captured, {len(tones)} tones, heard \"{heard}\"")
    if element_gaps:
        worst = max(abs(g - element_gap_ms) for g in element_gaps)
        print(f"morse: {len(element_gaps)} gaps inside letters, expected {element_gap_ms:.3f} ms "
              f"(a dit and the flash), worst deviation {worst:.3f} ms")
        if worst > TOLERANCE_MS:
            print("morse: FAIL the gaps inside letters have the wrong length")
            return 1
    if not complete or any(w != args.expect for w in complete):
        print(f"morse: FAIL expected the complete words heard to be {args.expect}")
        return 1
    return 0


class XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessage), ("pad", ctypes.c_long * 24)]


def close_window(args):
    """Sends the window WM_DELETE_WINDOW, as a window manager does for its close button."""
    name = ctypes.util.find_library("X11")
    if name is None:
        print("close: no libX11")
        return 1
    x11 = ctypes.CDLL(name)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        print("close: cannot open the display")
        return 1
    client_message = 33
    event = XEvent()
    event.xclient.type = client_message
    event.xclient.window = args.window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    sent = x11.XSendEvent(display, args.window, 0, 0, ctypes.byref(event))
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)
    return 0 if sent else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    screen = sub.add_parser("screen")
    screen.add_argument("shot")
    screen.add_argument("sim")
    screen.add_argument("--cursor", nargs=2, type=int, metavar=("ROW", "COL"))
    screen.add_argument("--ignore-rect", nargs=4, type=int, action="append", metavar=("X1", "Y1", "X2", "Y2"))
    screen.add_argument("--ignore-colour", action="append", metavar="RRGGBB")
    audio = sub.add_parser("audio")
    audio.add_argument("capture")
    audio.add_argument("--rate", type=int, required=True)
    audio.add_argument("--format", choices=["f32le", "s16le"], required=True)
    audio.add_argument("--channels", type=int, default=1)
    audio.add_argument("--settings")
    audio.add_argument("--min-tones", type=int, default=0)
    audio.add_argument("--require-dah", action="store_true")
    audio.add_argument("--silent", action="store_true")
    audio.add_argument("--code", help='the exact dits and dahs heard, characters apart by blanks: ".... .."')
    morse = sub.add_parser("morse")
    morse.add_argument("capture")
    morse.add_argument("--rate", type=int, required=True)
    morse.add_argument("--format", choices=["f32le", "s16le"], required=True)
    morse.add_argument("--channels", type=int, default=1)
    morse.add_argument("--expect", required=True)
    morse.add_argument("--flash-ticks", type=float, default=0.5)
    tones = sub.add_parser("tones")
    tones.add_argument("capture")
    tones.add_argument("--rate", type=int, required=True)
    tones.add_argument("--format", choices=["f32le", "s16le"], required=True)
    tones.add_argument("--channels", type=int, default=1)
    tones.add_argument("--skip", type=int, default=0, metavar="BYTES")
    close = sub.add_parser("close")
    close.add_argument("window", type=lambda text: int(text, 0))
    scaling = sub.add_parser("scaling")
    scaling.add_argument("label")
    scaling.add_argument("shots", nargs="+", metavar="AXIS:PHASE:SHOT", help="columns|rows, 0-3, a PPM screenshot")
    scaling.add_argument("--spread", type=float, help="the largest allowed spread of the weights, as a share")
    scaling.add_argument("--least", type=float, default=0.5, help="the smallest allowed weight")
    args = parser.parse_args()
    commands = {"screen": compare_screen, "audio": check_audio, "morse": decode_morse,
                "tones": count_tones, "close": close_window, "scaling": check_scaling}
    return commands[args.command](args)


if __name__ == "__main__":
    sys.exit(main())
