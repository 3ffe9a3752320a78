#!/usr/bin/env python3
"""Checks a browser's screenshot of the scores report: the charts are there, not a blank
or an error page. It looks for the colours the report draws with (the first two lesson
series, the speed line and the most-missed bars), enough pixels of each and in the page's
order: score and percentage charts, then speed, then the bars.

    check_report_screenshot.py SHOT.png

Reads the PNG itself (zlib and the five row filters), so it needs nothing but Python.
Exit status 0 when the charts are seen, 1 otherwise, with the reason.
"""
import struct
import sys
import zlib

# The colours of src/scoring/records/scores_report_html.h.
COLOURS = {
    "first lesson series": (0x1F, 0x77, 0xB4),
    "second lesson series": (0xD6, 0x27, 0x28),
    "speed line": (0x1B, 0x1B, 0x8F),
    "most-missed bars": (0xC2, 0x25, 0x5C),
}
TOLERANCE = 12  # per channel: anti-aliased edges aside, the fills are exact
LEAST_PIXELS = 200
LEAST_INK = 0.02  # the share of pixels that are not white


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at, idat = 8, []
    width = height = None
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError(f"unsupported PNG: depth {depth}, colour type {colour}, interlace {interlace}")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        at += 12 + length
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                row[i] = (row[i] + row[i - channels]) & 0xFF
        elif kind == 2:
            row = bytearray((a + b) & 0xFF for a, b in zip(row, previous))
        elif kind == 3:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = row[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        elif kind != 0:
            raise ValueError(f"bad filter {kind} in row {y}")
        rows.append(bytes(row))
        previous = row
    return width, height, channels, rows


def main():
    width, height, channels, rows = read_png(sys.argv[1])
    found = {name: [] for name in COLOURS}  # the rows each colour appears on, one entry per pixel
    ink = 0
    for y, row in enumerate(rows):
        for x in range(0, width * channels, channels):
            r, g, b = row[x], row[x + 1], row[x + 2]
            if r > 245 and g > 245 and b > 245:
                continue
            ink += 1
            for name, (cr, cg, cb) in COLOURS.items():
                if abs(r - cr) <= TOLERANCE and abs(g - cg) <= TOLERANCE and abs(b - cb) <= TOLERANCE:
                    found[name].append(y)
    share = ink / (width * height)
    print(f"screenshot {width}x{height}: {share:.1%} not white; " +
          ", ".join(f"{name} {len(ys)} px" for name, ys in found.items()))
    faults = []
    if share < LEAST_INK:
        faults.append(f"the page is nearly blank ({share:.2%} not white)")
    for name, ys in found.items():
        if len(ys) < LEAST_PIXELS:
            faults.append(f"too few pixels of the {name} ({len(ys)})")
    if not faults:
        # Score and percentage charts first, then speed, then the bars.
        first = {name: min(ys) for name, ys in found.items()}
        if not first["first lesson series"] < first["speed line"] < first["most-missed bars"]:
            faults.append(f"the charts are not in the page's order: {first}")
    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
