#!/usr/bin/env python3
"""Draws the pictures of the Details of Circuit dialog (bitmaps 241-270):
one picture per field, shown beside the tabs while the field has the focus.
Each shows a page with its circuit grid and marks in red what the field
sets; they carry no words, so both languages share them. Run it from this
folder after a change; the PNG files are kept in the repository."""
import os
import sys

# The shared PNG writer lives one folder up.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import BLACK, WHITE, write_png  # noqa: E402

W, H = 212, 381  # the picture window's client area

GREY = (150, 150, 150)
LIGHT = (210, 210, 210)
RED = (210, 0, 0)
BLUE = (0, 70, 200)

# 5 x 7 glyphs of the characters the pictures write.
GLYPHS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11111", "00010", "00100", "00010", "00001", "10001", "01110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11100", "10010", "10001", "10001", "10001", "10010", "11100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    "n": ["00000", "00000", "10110", "11001", "10001", "10001", "10001"],
}


class Picture:
    def __init__(self):
        self.px = [[WHITE] * W for _ in range(H)]

    def put(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c=BLACK, width=1, dash=0):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) or 1
        for i in range(n + 1):
            if dash and (i // dash) % 2 == 1:
                continue
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            for k in range(width):
                o = k - (width - 1) // 2
                if abs(x1 - x0) >= abs(y1 - y0):
                    self.put(x, y + o, c)
                else:
                    self.put(x + o, y, c)

    def rect(self, x0, y0, x1, y1, c=BLACK, width=1):
        self.line(x0, y0, x1, y0, c, width)
        self.line(x1, y0, x1, y1, c, width)
        self.line(x1, y1, x0, y1, c, width)
        self.line(x0, y1, x0, y0, c, width)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.put(x, y, c)

    def dot(self, x, y, c=BLACK, r=1):
        self.fill(x - r, y - r, x + r, y + r, c)

    def arrow(self, x0, y0, x1, y1, c=BLUE):
        """A dimension: a line with heads at both ends."""
        self.line(x0, y0, x1, y1, c)
        for (ax, ay, bx, by) in ((x0, y0, x1, y1), (x1, y1, x0, y0)):
            dx, dy = bx - ax, by - ay
            length = max((dx * dx + dy * dy) ** 0.5, 1)
            ux, uy = dx / length, dy / length
            for k in range(1, 6):
                self.line(ax + ux * k - uy * k * 0.6, ay + uy * k + ux * k * 0.6,
                          ax + ux * k + uy * k * 0.6, ay + uy * k - ux * k * 0.6, c)

    def text(self, x, y, s, c=BLACK, scale=2, italic=False):
        """Writes s with its upper left corner at (x, y)."""
        for ch in s:
            rows = GLYPHS[ch]
            for r, bits in enumerate(rows):
                shear = (6 - r) * scale * 0.35 if italic else 0
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.fill(x + col * scale + shear, y + r * scale,
                                  x + col * scale + shear + scale - 1, y + r * scale + scale - 1, c)
            x += 6 * scale
        return x

    @staticmethod
    def width(s, scale=2):
        return len(s) * 6 * scale - scale

    def save(self, path):
        write_png(path, self.px)


# The page and its grid: lines run across, rows stand upright.
PAPER = (8, 8, 203, 372)
GX, GY = 62, 78          # the grid's upper left corner
LINES, ROWS = 7, 4       # lines and rows drawn
LP, RP = 38, 38          # line interval, row interval


def line_y(i):
    return GY + i * LP


def row_x(j):
    return GX + j * RP


def page(p, grid=True, lines=LINES, rows=ROWS, line_colour=GREY, row_colour=GREY):
    p.rect(*PAPER, BLACK)
    if not grid:
        return
    right = row_x(rows - 1)
    bottom = line_y(lines - 1)
    for j in range(rows):
        p.line(row_x(j), GY, row_x(j), bottom, row_colour(j) if callable(row_colour) else row_colour, dash=3)
    for i in range(lines):
        p.line(GX, line_y(i), right, line_y(i), line_colour(i) if callable(line_colour) else line_colour, dash=3)
    for i in range(lines):
        for j in range(rows):
            p.dot(row_x(j), line_y(i), BLACK, 1)


def line_labels(p, texts, colour=BLACK, first=None, italic=False, scale=2, dx=0, dy=0):
    for i, t in enumerate(texts):
        c = first if first is not None and i == 0 else colour
        x = GX - 10 - Picture.width(t, scale) + dx
        y = line_y(i) - 7 * scale // 2 + dy
        p.text(x, y, t, c, scale, italic)
        if first is not None and i == 0:
            p.rect(x - 3, y - 3, x + Picture.width(t, scale) + 2, y + 7 * scale + 2, RED)


def row_labels(p, texts, colour=BLACK, first=None, italic=False, scale=2, dx=0, dy=0):
    for j, t in enumerate(texts):
        c = first if first is not None and j == 0 else colour
        x = row_x(j) - Picture.width(t, scale) // 2 + dx
        y = GY - 12 - 7 * scale + dy
        p.text(x, y, t, c, scale, italic)
        if first is not None and j == 0:
            p.rect(x - 3, y - 3, x + Picture.width(t, scale) + 2, y + 7 * scale + 2, RED)


NUMBERS = ["1", "2", "3", "4", "5", "6", "7"]
LETTERS = ["A", "B", "C", "D", "E", "F", "G"]
PADDED = ["01", "02", "03", "04", "05", "06", "07"]


def plain(p):
    page(p)
    line_labels(p, NUMBERS)
    row_labels(p, NUMBERS[:ROWS])


pictures = {}


def picture(number):
    def register(draw):
        pictures[number] = draw
        return draw
    return register


# ---- Circuit grid ----

@picture(241)
def number_of_lines(p):
    page(p, line_colour=RED)
    line_labels(p, NUMBERS, RED)
    row_labels(p, NUMBERS[:ROWS])
    x = row_x(ROWS - 1) + 14
    p.line(x, line_y(0), x, line_y(LINES - 1), RED)
    p.line(x - 4, line_y(0), x, line_y(0), RED)
    p.line(x - 4, line_y(LINES - 1), x, line_y(LINES - 1), RED)
    p.text(x + 6, (line_y(0) + line_y(LINES - 1)) // 2 - 7, "n", RED)


@picture(242)
def number_of_rows(p):
    page(p, row_colour=RED)
    line_labels(p, NUMBERS)
    row_labels(p, NUMBERS[:ROWS], RED)
    y = line_y(LINES - 1) + 14
    p.line(row_x(0), y, row_x(ROWS - 1), y, RED)
    p.line(row_x(0), y - 4, row_x(0), y, RED)
    p.line(row_x(ROWS - 1), y - 4, row_x(ROWS - 1), y, RED)
    p.text((row_x(0) + row_x(ROWS - 1)) // 2 - 5, y + 6, "n", RED)


@picture(244)
def line_interval(p):
    page(p, line_colour=lambda i: RED if i in (2, 3) else GREY)
    line_labels(p, NUMBERS)
    row_labels(p, NUMBERS[:ROWS])
    x = row_x(ROWS - 1) + 16
    p.arrow(x, line_y(2), x, line_y(3), BLUE)


@picture(246)
def row_interval(p):
    page(p, row_colour=lambda j: RED if j in (1, 2) else GREY)
    line_labels(p, NUMBERS)
    row_labels(p, NUMBERS[:ROWS])
    y = line_y(LINES - 1) + 16
    p.arrow(row_x(1), y, row_x(2), y, BLUE)


@picture(247)
def line_step(p):
    page(p)
    line_labels(p, ["1", "3", "5", "7", "9", "11", "13"], RED)
    row_labels(p, NUMBERS[:ROWS])
    x = row_x(ROWS - 1) + 12
    for i in (0, 1):
        p.text(x, (line_y(i) + line_y(i + 1)) // 2 - 7, "+2", RED)


@picture(248)
def row_step(p):
    page(p)
    line_labels(p, NUMBERS)
    row_labels(p, ["1", "3", "5", "7"], RED)
    y = line_y(LINES - 1) + 12
    for j in (0, 1):
        p.text((row_x(j) + row_x(j + 1)) // 2 - 11, y, "+2", RED)


@picture(249)
def offset_x(p):
    page(p)
    p.dot(GX, GY, RED, 3)
    y = line_y(LINES - 1) + 20
    p.line(GX, line_y(LINES - 1), GX, y + 4, BLUE, dash=2)
    p.arrow(PAPER[0], y, GX, y, RED)


@picture(250)
def offset_y(p):
    page(p)
    p.dot(GX, GY, RED, 3)
    x = row_x(ROWS - 1) + 20
    p.line(row_x(ROWS - 1), GY, x + 4, GY, BLUE, dash=2)
    p.arrow(x, PAPER[1], x, GY, RED)


# ---- Address ----

@picture(251)
def line_start(p):
    page(p)
    line_labels(p, ["5", "6", "7", "8", "9", "10", "11"], BLACK, first=RED)
    row_labels(p, NUMBERS[:ROWS])


@picture(252)
def line_letters(p):
    page(p)
    line_labels(p, LETTERS, RED)
    row_labels(p, NUMBERS[:ROWS])


@picture(253)
def line_numbers(p):
    page(p)
    line_labels(p, NUMBERS, RED)
    row_labels(p, NUMBERS[:ROWS])


def no_labels(p, x0, y0, x1, y1):
    p.rect(x0, y0, x1, y1, RED)
    p.line(x0, y0, x1, y1, RED)
    p.line(x0, y1, x1, y0, RED)


@picture(254)
def line_nothing(p):
    page(p)
    row_labels(p, NUMBERS[:ROWS])
    no_labels(p, GX - 34, line_y(0) - 8, GX - 10, line_y(LINES - 1) + 8)


@picture(255)
def line_zeros(p):
    page(p)
    line_labels(p, PADDED, RED)
    row_labels(p, NUMBERS[:ROWS])


@picture(256)
def row_start(p):
    page(p)
    line_labels(p, NUMBERS)
    row_labels(p, ["5", "6", "7", "8"], BLACK, first=RED)


@picture(257)
def row_letters(p):
    page(p)
    line_labels(p, NUMBERS)
    row_labels(p, LETTERS[:ROWS], RED)


@picture(258)
def row_numbers(p):
    page(p)
    line_labels(p, NUMBERS)
    row_labels(p, NUMBERS[:ROWS], RED)


@picture(259)
def row_nothing(p):
    page(p)
    line_labels(p, NUMBERS)
    no_labels(p, row_x(0) - 10, GY - 30, row_x(ROWS - 1) + 10, GY - 8)


@picture(260)
def row_zeros(p):
    page(p)
    line_labels(p, NUMBERS)
    row_labels(p, PADDED[:ROWS], RED)


@picture(261)
def italics(p):
    page(p)
    line_labels(p, NUMBERS, RED, italic=True)
    row_labels(p, NUMBERS[:ROWS], RED, italic=True)


def moved_label(p, axis, dx, dy):
    """The first address of an axis moved by (dx, dy) from its place (grey
    frame); answers where that place is."""
    page(p)
    if axis == 0:
        row_labels(p, NUMBERS[:ROWS])
        places = [(GX - 10 - Picture.width(t), line_y(i) - 7, t) for i, t in enumerate(NUMBERS)]
    else:
        line_labels(p, NUMBERS)
        places = [(row_x(j) - Picture.width(t) // 2, GY - 26, t) for j, t in enumerate(NUMBERS[:ROWS])]
    for k, (x, y, t) in enumerate(places):
        if k == 0:
            p.rect(x - 2, y - 2, x + Picture.width(t) + 1, y + 15, LIGHT)
            p.text(x + dx, y + dy, t, RED)
        else:
            p.text(x, y, t)
    return places[0][0], places[0][1]


@picture(266)
def line_offset_x(p):
    x, y = moved_label(p, 0, -14, 0)
    p.arrow(x - 14, y + 20, x, y + 20, BLUE)


@picture(267)
def line_offset_y(p):
    x, y = moved_label(p, 0, 0, -14)
    p.arrow(x - 8, y - 14, x - 8, y, BLUE)


@picture(268)
def row_offset_x(p):
    x, y = moved_label(p, 1, 14, 0)
    p.arrow(x, y - 6, x + 14, y - 6, BLUE)


@picture(269)
def row_offset_y(p):
    x, y = moved_label(p, 1, 0, -14)
    p.arrow(x - 6, y - 14, x - 6, y, BLUE)


@picture(270)
def address_size(p):
    page(p)
    line_labels(p, [""] + NUMBERS[1:])
    row_labels(p, NUMBERS[:ROWS])
    # The first address large, with its height.
    x = GX - 10 - Picture.width("1", 3)
    p.text(x, line_y(0) - 10, "1", RED, 3)
    p.arrow(x - 8, line_y(0) - 10, x - 8, line_y(0) + 10, BLUE)


# ---- HH: two columns of lines side by side ----

HH_LEFT, HH_RIGHT, HH_TOP = 44, 134, 78
HH_LINES, HH_ROWS, HH_LP, HH_RP = 7, 3, 38, 24


def hh_page(p, left_colour=GREY):
    p.rect(*PAPER, BLACK)
    for base, colour in ((HH_LEFT, left_colour), (HH_RIGHT, GREY)):
        right = base + (HH_ROWS - 1) * HH_RP
        for j in range(HH_ROWS):
            p.line(base + j * HH_RP, HH_TOP, base + j * HH_RP, HH_TOP + (HH_LINES - 1) * HH_LP, GREY, dash=3)
        for i in range(HH_LINES):
            y = HH_TOP + i * HH_LP
            p.line(base, y, right, y, colour, dash=3)
            for j in range(HH_ROWS):
                p.dot(base + j * HH_RP, y, BLACK, 1)


def hh_labels(p, base, lines, rows, first_line=None, first_row=None, line_colour=BLACK):
    for i, t in enumerate(lines):
        x = base - 8 - Picture.width(t)
        y = HH_TOP + i * HH_LP - 7
        p.text(x, y, t, first_line if first_line and i == 0 else line_colour)
        if first_line and i == 0:
            p.rect(x - 3, y - 3, x + Picture.width(t) + 2, y + 16, RED)
    for j, t in enumerate(rows):
        x = base + j * HH_RP - Picture.width(t) // 2
        y = HH_TOP - 26
        p.text(x, y, t, first_row if first_row and j == 0 else BLACK)
        if first_row and j == 0:
            p.rect(x - 3, y - 3, x + Picture.width(t) + 2, y + 16, RED)


@picture(262)
def hh_left_lines(p):
    hh_page(p, RED)
    hh_labels(p, HH_LEFT, NUMBERS, ["1", "2", "3"], line_colour=RED)
    hh_labels(p, HH_RIGHT, ["8", "9", "10", "11", "12", "13", "14"], ["1", "2", "3"])


@picture(263)
def hh_offset(p):
    hh_page(p)
    hh_labels(p, HH_LEFT, NUMBERS, ["1", "2", "3"])
    y = HH_TOP + (HH_LINES - 1) * HH_LP + 18
    p.line(HH_LEFT, HH_TOP, HH_LEFT, y + 4, BLUE, dash=2)
    p.line(HH_RIGHT, HH_TOP, HH_RIGHT, y + 4, BLUE, dash=2)
    p.arrow(HH_LEFT, y, HH_RIGHT, y, RED)


@picture(264)
def hh_line_start(p):
    hh_page(p)
    hh_labels(p, HH_LEFT, NUMBERS, ["1", "2", "3"])
    hh_labels(p, HH_RIGHT, ["8"], [], first_line=RED)


@picture(265)
def hh_row_start(p):
    hh_page(p)
    hh_labels(p, HH_LEFT, NUMBERS, ["1", "2", "3"])
    hh_labels(p, HH_RIGHT, [], ["4", "5", "6"], first_row=RED)


def contact_sheet(path, drawn):
    """All pictures side by side, to look at them at once."""
    per_row = 7
    sheet = Picture.__new__(Picture)
    rows = (len(drawn) + per_row - 1) // per_row
    sheet.px = [[LIGHT] * ((W + 4) * per_row) for _ in range((H + 4) * rows)]
    for k, p in enumerate(drawn):
        ox, oy = (k % per_row) * (W + 4), (k // per_row) * (H + 4)
        for y in range(H):
            sheet.px[oy + y][ox:ox + W] = p.px[y]
    sheet.save(path)


if __name__ == "__main__":
    import sys
    drawn = []
    for number, draw in sorted(pictures.items()):
        p = Picture()
        draw(p)
        p.save("detail_%d.png" % number)
        drawn.append(p)
    if len(sys.argv) > 1:
        contact_sheet(sys.argv[1], drawn)
