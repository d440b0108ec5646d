#!/usr/bin/env python3
"""Draws the option strategy buttons' pictures and the banner's pressed-item cursor into an
Icons folder:

    tools/draw-strategy-icons.py <Icons folder>

Each of the sixteen strategies gets three 24-bit BMPs with its expiry payoff line (profit up,
settlement price to the right) over the zero line: normal ("<name>.bmp"), hovered and selected,
under the file names the strategy buttons' settings name by default (the first four types have
no separate hovered picture: their normal one serves). harrow.cur is a 32 x 32 arrow cursor.

A file is rewritten only when its bytes changed, so the build's later steps see no change.
"""

import os
import struct
import sys

W, H = 72, 48

FACE = (212, 208, 200)
HOVER = (236, 233, 216)
PRESSED = (255, 244, 190)
LIGHT = (255, 255, 255)
SHADOW = (128, 128, 128)
DARK = (64, 64, 64)
AXIS = (150, 150, 150)
NAVY = (0, 0, 128)
BLUE = (0, 70, 220)
RED = (200, 0, 0)
GREEN = (0, 130, 0)

# Payoff shapes as points (x, y) in 0..1 (y up), one polyline a strategy.
LO, HI = 0.38, 0.62
SHAPES = [
    ("大漲", [(0, 0.35), (0.5, 0.35), (1, 0.95)]),
    ("大跌", [(0, 0.95), (0.5, 0.35), (1, 0.35)]),
    ("不漲", [(0, 0.65), (0.5, 0.65), (1, 0.05)]),
    ("不跌", [(0, 0.05), (0.5, 0.65), (1, 0.65)]),
    ("區間變盤", [(0, 0.9), (LO, 0.3), (HI, 0.3), (1, 0.9)]),
    ("區間盤整", [(0, 0.1), (LO, 0.7), (HI, 0.7), (1, 0.1)]),
    ("買權多頭價差", [(0, 0.3), (LO, 0.3), (HI, 0.75), (1, 0.75)]),
    ("賣權多頭價差", [(0, 0.25), (LO, 0.25), (HI, 0.7), (1, 0.7)]),
    ("買權空頭價差", [(0, 0.7), (LO, 0.7), (HI, 0.25), (1, 0.25)]),
    ("賣權空頭價差", [(0, 0.75), (LO, 0.75), (HI, 0.3), (1, 0.3)]),
    ("做多期貨", [(0, 0.05), (1, 0.95)]),
    ("做空期貨", [(0, 0.95), (1, 0.05)]),
    ("先盤後漲", [(0, 0.3), (0.35, 0.45), (0.55, 0.8), (0.75, 0.45), (1, 0.38)]),
    ("先盤後跌", [(0, 0.38), (0.25, 0.45), (0.45, 0.8), (0.65, 0.45), (1, 0.3)]),
    ("買進時間價差", [(0, 0.45), (0.3, 0.4), (0.5, 0.2), (0.7, 0.4), (1, 0.45)]),
    ("賣出時間價差", [(0, 0.55), (0.3, 0.6), (0.5, 0.8), (0.7, 0.6), (1, 0.55)]),
]


class Canvas:
    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.pixels = [[colour] * w for _ in range(h)]

    def dot(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.pixels[y][x] = colour

    def line(self, x0, y0, x1, y1, colour, thick=1):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            for t in range(thick):
                self.dot(x0, y0 + t, colour)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def frame(self, top_left, bottom_right):
        self.line(0, 0, self.w - 1, 0, top_left)
        self.line(0, 0, 0, self.h - 1, top_left)
        self.line(0, self.h - 1, self.w - 1, self.h - 1, bottom_right)
        self.line(self.w - 1, 0, self.w - 1, self.h - 1, bottom_right)


def button(points, state):
    background = (FACE, HOVER, PRESSED)[state]
    c = Canvas(W, H, background)
    if state == 2:
        c.frame(DARK, LIGHT)
    else:
        c.frame(LIGHT, DARK)
    m = 6
    zero = H // 2
    c.line(m, zero, W - 1 - m, zero, AXIS)
    colour = (NAVY, BLUE, RED)[state]
    px = [(m + round(x * (W - 1 - 2 * m)), H - 1 - m - round(y * (H - 1 - 2 * m))) for x, y in points]
    for (x0, y0), (x1, y1) in zip(px, px[1:]):
        c.line(x0, y0, x1, y1, colour, 2)
    # Profit above the zero line in green dots at the ends.
    for x, y in (px[0], px[-1]):
        c.dot(x, y, GREEN if y < zero else RED)
    return c


def bmp(c):
    row_bytes = (c.w * 3 + 3) & ~3
    data = bytearray()
    for y in range(c.h - 1, -1, -1):
        row = bytearray()
        for r, g, b in c.pixels[y]:
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, c.w, c.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def cursor():
    """A 32 x 32 two-colour arrow cursor (hot spot at its tip) in the .cur layout."""
    size = 32
    shape = [
        "X", "XX", "X.X", "X..X", "X...X", "X....X", "X.....X", "X......X", "X.......X",
        "X........X", "X.....XXXXX", "X..X..X", "X.X X..X", "XX  X..X", "X    X..X", "     X..X",
        "      X..X", "      XXX",
    ]
    xor = [[0] * size for _ in range(size)]
    andm = [[1] * size for _ in range(size)]
    for y, line in enumerate(shape):
        for x, ch in enumerate(line):
            if ch == "X":
                andm[y][x] = 0
            elif ch == ".":
                andm[y][x] = 0
                xor[y][x] = 1
    def bits(rows):
        out = bytearray()
        for y in range(size - 1, -1, -1):
            for byte in range(size // 8):
                v = 0
                for bit in range(8):
                    v = (v << 1) | rows[y][byte * 8 + bit]
                out.append(v)
        return bytes(out)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    image = info + palette + bits(xor) + bits(andm)
    head = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, 0, 0, len(image), 6 + 16)
    return head + entry + image


def write(folder, name, data):
    path = os.path.join(folder, name)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    for index, (name, points) in enumerate(SHAPES):
        pictures = [bmp(button(points, s)) for s in range(3)]
        write(folder, name + ".bmp", pictures[0])
        if index < 4:
            # The first four show their normal picture while hovered.
            write(folder, name + "-1.bmp", pictures[2])
        else:
            write(folder, name + "-1.bmp", pictures[1])
            write(folder, name + "-2.bmp", pictures[2])
    write(folder, "harrow.cur", cursor())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
