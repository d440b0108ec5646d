#!/usr/bin/env python3
"""Draws the terminal's tool-bar pictures into an Icons folder, as 16 x 16 pictures side by side
in 24-bit BMP strips (magenta, #FF00FF, is the transparent colour):

    tools/draw-icons.py <Icons folder>

    CommandStrip.bmp   the menu bar band: a view number's background, the first view icon,
                       the FullScreen and the SingleWindow buttons
    SplitToolBar.bmp   the frames' split tool bar, in its buttons' order: save the layout,
                       clear the panels, no tool, delete a split, split horizontally, split
                       vertically, place a window, set a window up

A strip is rewritten only when its pictures changed, so the build's later steps see no change.
Each picture is a function of a canvas; a new strip is one more entry of STRIPS.
"""

import os
import struct
import sys

SIZE = 16
MAGENTA = (255, 0, 255)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
BLUE = (0, 0, 255)
NAVY = (0, 0, 128)
GREY = (128, 128, 128)
LIGHT = (212, 208, 200)
RED = (200, 0, 0)
GREEN = (0, 150, 0)
TITLE = (10, 36, 106)
YELLOW = (255, 220, 80)


class Canvas:
    def __init__(self):
        self.pixels = [[MAGENTA] * SIZE for _ in range(SIZE)]

    def dot(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pixels[y][x] = colour

    def fill(self, left, top, right, bottom, colour):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.dot(x, y, colour)

    def frame(self, left, top, right, bottom, colour):
        for x in range(left, right + 1):
            self.dot(x, top, colour)
            self.dot(x, bottom, colour)
        for y in range(top, bottom + 1):
            self.dot(left, y, colour)
            self.dot(right, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def window(self, left, top, right, bottom):
        """A small window: white body, dark frame and a title bar."""
        self.fill(left, top, right, bottom, WHITE)
        self.fill(left, top, right, top + 2, TITLE)
        self.frame(left, top, right, bottom, BLACK)


def view_background(c):
    # The square the band writes a view's number on; its frame is pure blue.
    c.fill(0, 0, 15, 15, WHITE)
    c.frame(0, 0, 15, 15, BLUE)


def first_view(c):
    view_background(c)
    for x in (4, 11):
        c.line(x, 3, x, 12, BLUE)
    for y in (4, 11):
        c.line(3, y, 12, y, BLUE)
    c.fill(5, 5, 10, 10, (190, 210, 255))


def full_screen(c):
    c.window(3, 3, 12, 12)
    for x0, y0, dx, dy in ((0, 0, 1, 1), (15, 0, -1, 1), (0, 15, 1, -1), (15, 15, -1, -1)):
        c.line(x0, y0, x0 + 3 * dx, y0, NAVY)
        c.line(x0, y0, x0, y0 + 3 * dy, NAVY)
        c.line(x0, y0, x0 + 2 * dx, y0 + 2 * dy, NAVY)


def single_window(c):
    c.window(0, 1, 10, 10)
    c.window(5, 5, 15, 14)


def save_layout(c):
    c.fill(1, 1, 14, 14, NAVY)
    c.fill(4, 2, 11, 6, WHITE)
    c.fill(9, 3, 10, 5, NAVY)
    c.fill(3, 9, 12, 14, LIGHT)
    c.frame(1, 1, 14, 14, BLACK)


def clear_panels(c):
    c.fill(1, 2, 14, 13, WHITE)
    c.frame(1, 2, 14, 13, GREY)
    c.line(7, 3, 7, 12, GREY)
    for d in range(-1, 2):
        c.line(4 + d, 5, 11 + d, 12, RED)
        c.line(11 + d, 5, 4 + d, 12, RED)


POINTER = [
    "x",
    "xx",
    "x.x",
    "x..x",
    "x...x",
    "x....x",
    "x.....x",
    "x......x",
    "x.......x",
    "x....xxxxx",
    "x..x..x",
    "x.x x..x",
    "xx  x..x",
    "x    x..x",
    "     x..x",
    "      xx",
]


def no_tool(c):
    # The plain pointer: "x" its outline, "." its body.
    for y, row in enumerate(POINTER):
        for x, mark in enumerate(row):
            if mark in "x.":
                c.dot(4 + x, y, BLACK if mark == "x" else WHITE)


def delete_split(c):
    c.fill(1, 1, 14, 14, WHITE)
    c.frame(1, 1, 14, 14, GREY)
    c.line(1, 7, 14, 7, NAVY)
    c.line(1, 8, 14, 8, NAVY)
    for d in range(-1, 1):
        c.line(8 + d, 9, 14 + d, 15, RED)
        c.line(14 + d, 9, 8 + d, 15, RED)


def split_horizontal(c):
    c.fill(1, 1, 14, 14, WHITE)
    c.frame(1, 1, 14, 14, GREY)
    c.line(2, 7, 13, 7, NAVY)
    c.line(2, 8, 13, 8, NAVY)


def split_vertical(c):
    c.fill(1, 1, 14, 14, WHITE)
    c.frame(1, 1, 14, 14, GREY)
    c.line(7, 2, 7, 13, NAVY)
    c.line(8, 2, 8, 13, NAVY)


def place_window(c):
    c.window(0, 0, 11, 10)
    c.fill(10, 11, 15, 12, GREEN)
    c.fill(12, 9, 13, 14, GREEN)


def set_window_up(c):
    c.window(0, 0, 11, 10)
    c.fill(9, 9, 14, 14, YELLOW)
    c.frame(9, 9, 14, 14, BLACK)
    c.fill(11, 11, 12, 12, BLACK)
    for x, y in ((11, 8), (15, 11), (11, 15), (8, 11)):
        c.dot(x, y, BLACK)
        c.dot(x + (1 if x in (11,) else 0), y + (1 if y in (11,) else 0), BLACK)


STRIPS = {
    "CommandStrip.bmp": [view_background, first_view, full_screen, single_window],
    "SplitToolBar.bmp": [save_layout, clear_panels, no_tool, delete_split, split_horizontal, split_vertical,
                         place_window, set_window_up],
}


def bmp(pictures):
    width = SIZE * len(pictures)
    canvases = []
    for draw in pictures:
        canvas = Canvas()
        draw(canvas)
        canvases.append(canvas)
    row_bytes = (width * 3 + 3) & ~3
    body = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up rows
        row = bytearray()
        for canvas in canvases:
            for r, g, b in canvas.pixels[y]:
                row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        body += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(body), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, SIZE, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + bytes(body)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        print("usage: draw-icons.py <Icons folder>", file=sys.stderr)
        return 2
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, pictures in STRIPS.items():
        data = bmp(pictures)
        path = os.path.join(folder, name)
        try:
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        except OSError:
            pass
        temporary = path + ".tmp"
        with open(temporary, "wb") as f:
            f.write(data)
        os.replace(temporary, path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
