#!/usr/bin/env python3
"""Draws the tool-bar pictures of the main frame: one strip per bar, one
cell per button (16 x 15, and 24 x 23 for large screens), on the classic
grey that the bars take as transparent. Run it from this folder after a
change of a bar's buttons; the PNG files are kept in the repository."""
import math
import os
import sys

# The shared PNG writer lives one folder up.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import BLACK, DARK, GREY, WHITE, write_png  # noqa: E402

BLUE = (0, 0, 160)
RED = (192, 0, 0)
GREEN = (0, 128, 0)
YELLOW = (255, 224, 64)


class Cell:
    def __init__(self, w, h, s):
        self.w, self.h, self.s = w, h, s
        self.px = [[GREY] * w for _ in range(h)]

    def put(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c=BLACK):
        s = self.s
        x0, y0, x1, y1 = x0 * s, y0 * s, x1 * s, y1 * s
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.put(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def poly(self, pts, c=BLACK, close=False):
        for a, b in zip(pts, pts[1:]):
            self.line(*a, *b, c)
        if close:
            self.line(*pts[-1], *pts[0], c)

    def rect(self, x0, y0, x1, y1, c=BLACK):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], c, True)

    def fill(self, x0, y0, x1, y1, c):
        s = self.s
        for y in range(int(y0 * s), int(y1 * s) + 1):
            for x in range(int(x0 * s), int(x1 * s) + 1):
                self.put(x, y, c)

    def arc(self, cx, cy, r, a0, a1, c=BLACK):
        s = self.s
        n = int(abs(a1 - a0) / 360 * 2 * math.pi * r * s * 2) + 8
        for i in range(n + 1):
            a = math.radians(a0 + (a1 - a0) * i / n)
            self.put((cx + r * math.cos(a)) * s, (cy - r * math.sin(a)) * s, c)

    def circle(self, cx, cy, r, c=BLACK):
        self.arc(cx, cy, r, 0, 360, c)

    def dot(self, x, y, c=RED):
        self.fill(x - 0.5, y - 0.5, x + 0.5, y + 0.5, c)

    def text(self, x, y, ch, c=BLACK):
        for row, bits in enumerate(FONT[ch]):
            for col in range(3):
                if bits & (4 >> col):
                    self.fill(x + col, y + row, x + col + 0.6, y + row + 0.6, c)


FONT = {  # 3 x 5 letters
    'A': [2, 5, 7, 5, 5], 'T': [7, 2, 2, 2, 2], 'R': [6, 5, 6, 5, 5], 'N': [5, 7, 7, 5, 5],
    'P': [6, 5, 6, 4, 4], 'X': [5, 5, 2, 5, 5], 'S': [7, 4, 7, 1, 7], '1': [2, 6, 2, 2, 7],
    'B': [6, 5, 6, 5, 6], 'I': [7, 2, 2, 2, 7], 'U': [5, 5, 5, 5, 7], 'D': [6, 5, 5, 5, 6],
    'L': [4, 4, 4, 4, 7], 'C': [7, 4, 4, 4, 7], 'F': [7, 4, 6, 4, 4], 'W': [5, 5, 7, 7, 5],
    '+': [0, 2, 7, 2, 0], '-': [0, 0, 7, 0, 0], '?': [6, 1, 2, 0, 2], 'Y': [5, 5, 2, 2, 2],
}


def page(c, fold=True):
    c.poly([(3, 1), (10, 1), (13, 4), (13, 14), (3, 14)], DARK, True)
    c.fill(4, 2, 9.5, 13, WHITE)
    c.fill(4, 5, 12, 13, WHITE)


def gear(c, x=8, y=7):
    c.circle(x, y, 4, DARK)
    c.circle(x, y, 1.5, DARK)
    for a in range(0, 360, 45):
        r = math.radians(a)
        c.line(x + 4 * math.cos(r), y - 4 * math.sin(r), x + 6 * math.cos(r), y - 6 * math.sin(r), DARK)


def magnifier(c, sign=None):
    c.circle(6, 6, 4, BLUE)
    c.line(9, 9, 14, 14, DARK)
    c.line(10, 9, 14, 13, DARK)
    if sign:
        c.text(5, 4, sign, BLACK)


G = {}  # command id -> drawing function


def reg(ids, fn):
    for i in ids:
        G[i] = fn


reg([57600], lambda c: page(c))
reg([57601], lambda c: (c.fill(1, 5, 13, 13, YELLOW), c.rect(1, 5, 13, 13, DARK), c.poly([(1, 5), (3, 3), (7, 3), (8, 5)], DARK)))
reg([57603], lambda c: (c.fill(2, 1, 13, 13, BLUE), c.fill(4, 1, 11, 5, WHITE), c.fill(5, 9, 10, 13, DARK)))
reg([57607], lambda c: (c.fill(4, 1, 11, 5, WHITE), c.rect(4, 1, 11, 5), c.fill(1, 6, 14, 11, DARK), c.fill(4, 10, 11, 14, WHITE), c.rect(4, 10, 11, 14)))
reg([57635], lambda c: (c.circle(4, 11, 2), c.circle(11, 11, 2), c.line(5, 9, 10, 1), c.line(10, 9, 5, 1)))
reg([57634], lambda c: (c.fill(1, 1, 8, 9, WHITE), c.rect(1, 1, 8, 9, DARK), c.fill(6, 5, 13, 13, WHITE), c.rect(6, 5, 13, 13, DARK)))
reg([57637], lambda c: (c.fill(2, 2, 11, 13, YELLOW), c.rect(2, 2, 11, 13, DARK), c.fill(7, 6, 14, 14, WHITE), c.rect(7, 6, 14, 14, DARK)))
reg([57643], lambda c: (c.arc(8, 9, 5, 0, 180, BLUE), c.poly([(1, 6), (3, 10), (5, 7)], BLUE)))
reg([57644], lambda c: (c.arc(8, 9, 5, 0, 180, BLUE), c.poly([(11, 7), (13, 10), (15, 6)], BLUE)))
reg([57664], lambda c: (c.circle(8, 7, 6, BLUE), c.text(7, 5, 'I', BLUE)))
reg([32812], lambda c: c.poly([(4, 1), (4, 13), (7, 10), (10, 14), (11, 13), (9, 9), (13, 9)], BLACK, True))
# lines
reg([32822], lambda c: (c.line(2, 12, 13, 3), c.dot(2, 12), c.dot(13, 3)))
reg([32823], lambda c: (c.poly([(1, 12), (5, 3), (10, 11), (14, 2)]), c.dot(5, 3), c.dot(10, 11)))
reg([32904], lambda c: (c.line(1, 12, 4, 4), c.arc(7, 5, 3, 20, 160), c.line(10, 4, 14, 12)))
reg([32824], lambda c: (c.line(1, 7, 14, 7), c.dot(1, 7), c.dot(14, 7)))
reg([32825], lambda c: (c.line(8, 1, 8, 14), c.dot(8, 1), c.dot(8, 14)))
reg([32832], lambda c: (c.line(1, 10, 12, 2), c.line(4, 13, 15, 5, BLUE)))
reg([32836], lambda c: (c.line(1, 12, 14, 12), c.line(7, 12, 7, 1, BLUE), c.rect(7, 9, 10, 12, DARK)))
reg([32880], lambda c: (c.circle(6, 8, 4), c.line(1, 3, 14, 3, BLUE)))
reg([32838], lambda c: (c.line(1, 12, 14, 3), c.line(1, 3, 14, 12, BLUE)))
reg([32841], lambda c: c.poly([(1, 12), (3, 6), (6, 4), (9, 8), (12, 6), (14, 2)]))
reg([32842], lambda c: c.poly([(2, 8), (4, 3), (9, 2), (13, 6), (11, 12), (5, 13)], BLACK, True))
# boxes and circles
reg([32827], lambda c: c.rect(2, 3, 13, 12))
reg([32828], lambda c: (c.rect(2, 3, 13, 12), c.dot(7.5, 7.5)))
reg([32830], lambda c: c.poly([(1, 12), (5, 3), (14, 3), (10, 12)], BLACK, True))
reg([32826], lambda c: (c.circle(8, 7, 5.5), c.dot(8, 7)))
reg([32831], lambda c: (c.circle(8, 7, 5.5), c.dot(2.5, 7), c.dot(13.5, 7)))
reg([32888], lambda c: (c.circle(8, 7, 5.5), c.dot(2.5, 7), c.dot(8, 1.5), c.dot(13, 9.5)))
reg([32833], lambda c: (c.arc(8, 10, 6, 0, 180), c.dot(8, 10)))
reg([32834], lambda c: (c.arc(8, 10, 6, 0, 180), c.dot(2, 10), c.dot(8, 4), c.dot(14, 10)))
reg([32835], lambda c: [c.put(8 * c.s + 6.5 * c.s * math.cos(t / 20), 7 * c.s - 4 * c.s * math.sin(t / 20), BLACK) for t in range(126)])
reg([32839], lambda c: c.poly([(8, 1), (14, 5), (12, 13), (4, 13), (2, 5)], BLACK, True))
reg([32911], lambda c: (c.circle(8, 8, 3.5), c.line(1, 4, 14, 4), c.line(1, 13, 14, 13, BLUE)))
reg([32912], lambda c: (c.circle(7.5, 8, 3.5), c.line(1, 4, 14, 4), c.line(3, 1, 3, 14, BLUE), c.line(12, 1, 12, 14, BLUE)))
reg([32913], lambda c: (c.circle(8, 8, 3), c.circle(3, 3, 2, BLUE), c.circle(13, 4, 2, BLUE), c.circle(8, 13.5, 1.5, BLUE)))
# texts
reg([33059], lambda c: (c.text(2, 5, 'A'), c.text(6, 5, 'B'), c.text(10, 5, 'C')))
reg([33060], lambda c: (c.text(6, 0, 'A'), c.text(6, 5, 'B'), c.text(6, 10, 'C')))
reg([33061], lambda c: (c.rect(1, 2, 14, 12, BLUE), c.text(3, 5, 'A'), c.text(9, 5, 'B')))
reg([33338], lambda c: (c.text(2, 2, 'T'), c.line(2, 10, 14, 10, BLUE), c.line(2, 12, 10, 12, BLUE)))
reg([33339], lambda c: (c.text(2, 2, 'T'), c.text(8, 2, '+'), c.line(2, 11, 14, 11, BLUE)))
reg([33063], lambda c: (c.text(2, 5, 'A'), c.line(6, 7, 9, 7, RED), c.text(10, 5, 'B')))
reg([33232], lambda c: (c.text(1, 7, 'A'), c.fill(6, 2, 14, 13, GREY), c.text(8, 3, 'A', BLUE), c.text(8, 8, 'A', BLUE)))
reg([33150], lambda c: (gear(c, 10, 9), c.text(1, 1, 'A')))
reg([33829], lambda c: (c.text(1, 2, '1'), c.text(5, 2, '+'), c.text(10, 2, 'N'), c.line(1, 11, 14, 11, BLUE)))
# dimensions
def dim(c):
    c.line(2, 3, 2, 12)
    c.line(13, 3, 13, 12)
    c.line(2, 7, 13, 7, BLUE)
    c.poly([(4, 5), (2, 7), (4, 9)], BLUE)
    c.poly([(11, 5), (13, 7), (11, 9)], BLUE)
reg([32843], dim)
reg([32846], lambda c: (dim(c), c.dot(2, 12), c.dot(13, 12)))
reg([32849], lambda c: (c.circle(8, 8, 5.5), c.line(8, 8, 12, 4, BLUE), c.text(1, 0, 'R', BLUE)))
reg([32879], lambda c: (c.line(2, 13, 14, 13), c.line(2, 13, 11, 2), c.arc(2, 13, 8, 0, 50, BLUE)))
reg([33228], lambda c: (c.line(1, 10, 14, 10, BLUE), [c.line(x, 3, x, 12) for x in (1, 6, 10, 14)]))
reg([33230], lambda c: (c.line(4, 1, 4, 14, BLUE), [c.line(2, y, 13, y) for y in (1, 6, 10, 14)]))
reg([33643], lambda c: (c.poly([(1, 12), (5, 4), (10, 10), (14, 3)]), c.text(9, 9, '+', BLUE)))
reg([33122], lambda c: (dim(c), gear(c, 11, 11)))
# leaders and balloons
reg([32881], lambda c: (c.line(2, 12, 9, 4), c.line(9, 4, 14, 4), c.poly([(2, 9), (2, 12), (5, 12)], RED)))
reg([32897], lambda c: (c.line(2, 12, 8, 5), c.text(9, 1, 'C'), c.line(8, 7, 14, 7)))
reg([32898], lambda c: (c.line(2, 13, 7, 8), c.circle(10, 5, 4, BLUE)))
reg([32882], lambda c: (c.circle(8, 7, 6, BLUE), c.text(7, 5, '1')))
reg([32900], lambda c: (c.line(2, 12, 9, 4), c.line(9, 4, 14, 4), gear(c, 10, 10)))
# hatching
def hatch(c, pts):
    c.poly(pts, BLACK, True)
    for k in range(-14, 16, 3):
        c.line(max(2, k), min(12, 12 - (max(2, k) - k)), min(13, k + 10), max(2, 12 - (min(13, k + 10) - k)), BLUE)
reg([33080], lambda c: hatch(c, [(2, 2), (13, 2), (13, 12), (2, 12)]))
reg([33082], lambda c: hatch(c, [(2, 12), (5, 2), (13, 4), (12, 12)]))
reg([33336], lambda c: (c.circle(8, 7, 5.5), [c.line(4 + k, 11 - k, 9 + k, 3 - k + 3, BLUE) for k in (0, 2, 4)]))
reg([33083], lambda c: (hatch(c, [(2, 2), (13, 2), (13, 12), (2, 12)]), gear(c, 11, 11)))
# drawing aids
reg([33114], lambda c: (c.line(8, 2, 8, 13, GREEN), c.line(2, 7, 13, 7, GREEN), c.dot(8, 7)))
reg([33371], lambda c: (c.line(2, 12, 13, 3, GREEN), c.dot(2, 12), c.dot(7.5, 7.5), c.dot(13, 3)))
reg([33372], lambda c: (c.line(1, 12, 14, 12), c.line(8, 2, 8, 12, GREEN), c.dot(8, 12)))
reg([33373], lambda c: (c.circle(8, 7, 3, GREEN), c.line(1, 7, 5, 7), c.line(11, 7, 14, 7), c.dot(8, 7)))
reg([33116], lambda c: c.line(1, 13, 14, 2, GREEN))
reg([33335], lambda c: [(c.line(x, 1, x, 14, GREEN), c.line(1, x, 14, x, GREEN)) for x in (2, 7, 12)])
reg([33320], lambda c: (c.line(1, 13, 14, 2, GREEN), c.line(3, 3, 12, 12, RED), c.line(12, 3, 3, 12, RED)))
# functions
reg([33352], lambda c: (c.rect(1, 1, 10, 10, DARK), c.fill(5, 5, 14, 14, BLUE)))
reg([33353], lambda c: (c.rect(1, 1, 14, 13, DARK), c.rect(4, 4, 11, 10, RED)))
reg([33393], lambda c: (c.circle(8, 7, 5.5), c.line(1, 7, 14, 7, RED)))
reg([33593], lambda c: (c.rect(1, 6, 7, 13), c.rect(5, 1, 14, 10, BLUE), c.line(7, 6, 12, 3, RED)))
reg([33596], lambda c: (c.rect(1, 1, 6, 6), c.rect(9, 1, 14, 6), c.rect(1, 9, 6, 14), c.rect(9, 9, 14, 14)))
reg([33607], lambda c: (c.rect(1, 1, 14, 14, DARK), c.poly([(3, 4), (8, 4), (8, 11), (12, 11)], RED)))
reg([33619], lambda c: (c.text(1, 1, 'X'), c.text(5, 1, '1'), c.line(1, 9, 14, 9, RED), c.text(9, 9, 'Y', BLUE)))
reg([33628], lambda c: (c.rect(2, 2, 13, 12, BLUE), c.text(6, 5, 'P')))
reg([33664], lambda c: (c.poly([(4, 6), (7, 2), (10, 6)], RED, True), c.poly([(4, 9), (7, 13), (10, 9)], BLUE, True)))
reg([33129], lambda c: (c.line(1, 7, 5, 7), c.line(10, 7, 14, 7), c.line(5, 7, 10, 7, RED), c.line(6, 4, 9, 10, RED)))
reg([33130], lambda c: (c.rect(2, 2, 13, 12), c.line(1, 1, 14, 13, RED), c.line(14, 1, 1, 13, RED)))
# circuits
reg([33056], lambda c: (c.line(1, 7, 14, 7, BLUE), c.dot(1, 7), c.dot(14, 7)))
reg([33057], lambda c: (c.line(2, 1, 2, 14, RED), c.line(13, 1, 13, 14, RED)))
reg([33090], lambda c: (c.line(1, 3, 14, 3, BLUE), c.poly([(4, 3), (4, 11), (14, 11)], BLUE)))
reg([33091], lambda c: (c.line(1, 3, 14, 3, BLUE), c.poly([(3, 3), (3, 11), (12, 11), (12, 3)], BLUE)))
reg([33903], lambda c: (c.line(1, 3, 14, 3, BLUE), c.line(1, 12, 14, 12, BLUE), c.text(6, 5, '+', GREEN)))
reg([33904], lambda c: (c.line(1, 3, 14, 3, BLUE), c.line(1, 12, 14, 12, BLUE), c.text(6, 5, '-', RED)))
reg([33580], lambda c: (c.rect(4, 2, 11, 12), c.line(1, 7, 4, 7, BLUE), c.line(11, 7, 14, 7, BLUE), c.text(6, 5, 'I', RED)))
reg([33576], lambda c: (c.rect(4, 2, 11, 12), c.text(6, 5, 'A', RED)))
reg([33573], lambda c: (c.rect(4, 2, 11, 12), c.text(6, 5, 'W', RED)))
reg([33484], lambda c: (c.poly([(1, 12), (8, 12), (8, 2)], BLUE), c.rect(6, 10, 10, 14, RED)))
reg([33598], lambda c: (c.rect(1, 4, 5, 10), c.rect(10, 4, 14, 10), c.line(5, 7, 10, 7, BLUE)))
reg([33124], lambda c: (c.line(1, 3, 14, 3, BLUE), gear(c, 9, 9)))
reg([33097], lambda c: (c.poly([(1, 4), (7, 4), (7, 12), (14, 12)], BLUE), c.text(10, 1, 'A', RED)))
reg([33201], lambda c: (c.text(1, 2, '1'), c.text(5, 2, '+'), gear(c, 10, 10)))
# pages and zoom
reg([33100], lambda c: (c.line(3, 2, 3, 12), c.poly([(12, 2), (5, 7), (12, 12)], BLACK, True)))
reg([33101], lambda c: c.poly([(11, 2), (4, 7), (11, 12)], BLACK, True))
reg([33103], lambda c: c.poly([(4, 2), (11, 7), (4, 12)], BLACK, True))
reg([33104], lambda c: (c.line(12, 2, 12, 12), c.poly([(3, 2), (10, 7), (3, 12)], BLACK, True)))
reg([32852], lambda c: (magnifier(c), c.rect(3, 3, 9, 9, RED)))
reg([32862], lambda c: magnifier(c))
reg([33686], lambda c: magnifier(c, '+'))
reg([33770], lambda c: magnifier(c, '-'))
reg([33691], lambda c: (c.rect(1, 1, 14, 13, DARK), magnifier(c)))
reg([33003], lambda c: (c.poly([(7, 1), (4, 4), (10, 4)], BLUE, True), c.poly([(7, 14), (4, 11), (10, 11)], BLUE, True),
                        c.poly([(1, 7), (4, 4), (4, 10)], BLUE, True), c.poly([(14, 7), (11, 4), (11, 10)], BLUE, True)))
reg([33029], lambda c: (c.line(1, 13, 14, 13), c.line(2, 1, 2, 14), c.circle(2, 13, 2, RED), c.line(4, 11, 12, 3, BLUE)))
reg([33180], lambda c: (c.line(3, 1, 3, 14, DARK), c.fill(4, 1, 12, 6, RED)))
reg([33289], lambda c: (c.rect(1, 1, 14, 13, BLUE), c.line(3, 11, 12, 3)))
reg([33378], lambda c: (c.rect(1, 1, 14, 13, RED), c.line(3, 11, 12, 3), c.circle(7, 7, 3)))
reg([33384], lambda c: (magnifier(c), c.text(4, 4, 'A', BLACK)))
# settings
reg([32921], lambda c: (c.fill(1, 9, 12, 12, BLUE), c.fill(3, 5, 14, 8, GREEN), c.fill(5, 1, 15, 4, RED)))
reg([32926], lambda c: (c.fill(1, 1, 7, 6, RED), c.fill(8, 1, 14, 6, GREEN), c.fill(1, 8, 7, 13, BLUE), c.fill(8, 8, 14, 13, YELLOW)))
reg([32979], lambda c: (c.text(5, 3, 'B'), c.text(6, 3, 'B')))
reg([32957], lambda c: (c.line(5, 12, 9, 2), c.line(6, 12, 10, 2), c.line(3, 12, 8, 12), c.line(7, 2, 12, 2)))
reg([32981], lambda c: (c.text(6, 2, 'U'), c.line(3, 12, 12, 12)))
reg([33151], lambda c: (page(c), c.line(5, 10, 11, 10, BLUE), c.line(5, 12, 11, 12, BLUE)))
reg([33046], lambda c: (c.circle(8, 5, 3, BLUE), c.arc(8, 14, 6, 0, 180, BLUE)))
reg([33050], lambda c: (c.circle(5, 5, 2.5, BLUE), c.circle(11, 5, 2.5, BLUE), c.arc(5, 13, 4, 0, 180, BLUE), c.arc(11, 13, 4, 0, 180, BLUE)))
reg([33488], lambda c: (page(c), c.text(6, 7, 'C', BLUE)))
reg([33474], lambda c: (c.rect(2, 2, 13, 12), c.text(4, 5, 'S', GREEN), c.text(8, 5, '+', GREEN)))
reg([33647], lambda c: (c.rect(2, 2, 13, 12), c.text(4, 5, 'F', BLUE), c.text(8, 5, 'A', BLUE)))
reg([33497], lambda c: (c.rect(2, 2, 13, 12), c.text(6, 5, 'S', RED)))
reg([33478], lambda c: (c.rect(1, 2, 14, 12, DARK), c.poly([(4, 5), (7, 8), (4, 11)], RED), c.line(8, 11, 11, 11, RED)))
reg([32909], lambda c: (c.line(2, 7, 6, 12, GREEN), c.line(6, 12, 13, 2, GREEN), c.line(3, 7, 6, 11, GREEN)))

# The drawing-command group buttons show the picture of their group's first tool.
for group, first in ((32799, 32822), (32829, 32827), (32800, 32826), (32815, 33059), (32816, 32843), (32885, 32881),
                     (33084, 33080), (33115, 33114), (33351, 33352), (33128, 33129), (32817, 33129), (33055, 33056)):
    G[group] = G[first]


def unknown(c):
    c.text(6, 5, '?', RED)


def strip(name, ids, w, h, s):
    buttons = [i for i in ids if i != 0]
    rows = [[] for _ in range(h)]
    for i in buttons:
        c = Cell(w, h, s)
        G.get(i, unknown)(c)
        for y in range(h):
            rows[y].extend(c.px[y])
    if not buttons:
        rows = [[GREY] * w for _ in range(h)]
    write_png(name, rows)


if __name__ == '__main__':
    import bars_layout
    for name, ids in bars_layout.BARS.items():
        strip(name + '.png', ids, 16, 15, 1.0)
        strip(name + '_large.png', ids, 24, 23, 1.5)
