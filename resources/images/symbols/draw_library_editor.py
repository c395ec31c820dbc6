#!/usr/bin/env python3
"""Draws the pictures of the symbol library editor: the open and CSV buttons
(16 x 16 on the grey the buttons take as transparent) and the three row
swatches of its legend (the list's row colours). Run it from this folder;
the PNG files are kept in the repository."""
import os
import sys

# The shared PNG writer lives one folder up.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import BLACK, DARK, GREY, WHITE, write_png  # noqa: E402

FOLDER = (240, 200, 64)
FOLDER_DARK = (160, 120, 0)
GREEN = (0, 128, 0)
BLUE = (0, 64, 160)
ORANGE = (255, 192, 0)
CYAN = (0, 255, 255)
PINK = (255, 192, 192)


def canvas(w, h, c=GREY):
    return [[c] * w for _ in range(h)]


def rect(px, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = c


def frame(px, x0, y0, x1, y1, c):
    for x in range(x0, x1 + 1):
        px[y0][x] = px[y1][x] = c
    for y in range(y0, y1 + 1):
        px[y][x0] = px[y][x1] = c


def open_library():
    px = canvas(16, 16)
    rect(px, 1, 4, 6, 5, FOLDER)
    rect(px, 1, 5, 14, 13, FOLDER)
    frame(px, 1, 5, 14, 13, FOLDER_DARK)
    for x in range(1, 7):
        px[4][x] = FOLDER_DARK
    # a page coming out of the folder
    rect(px, 5, 1, 11, 8, WHITE)
    frame(px, 5, 1, 11, 8, DARK)
    for y in (3, 5):
        for x in range(7, 10):
            px[y][x] = BLUE
    rect(px, 2, 9, 13, 12, FOLDER)
    frame(px, 1, 9, 14, 13, FOLDER_DARK)
    return px


def export_csv():
    px = canvas(16, 16)
    rect(px, 1, 1, 10, 14, WHITE)
    frame(px, 1, 1, 10, 14, DARK)
    for y in (4, 7, 10):
        for x in range(2, 10):
            px[y][x] = (128, 128, 128)
    for y in range(2, 14):
        px[y][5] = (128, 128, 128)
    # arrow out to the right
    for x in range(8, 15):
        px[8][x] = GREEN
        px[9][x] = GREEN
    for d in range(1, 4):
        px[8 - d][14 - d] = GREEN
        px[9 + d][14 - d] = GREEN
    return px


def swatch(c):
    px = canvas(20, 12, WHITE)
    rect(px, 0, 0, 19, 11, c)
    frame(px, 0, 0, 19, 11, DARK)
    return px


if __name__ == "__main__":
    write_png("library_open.png", open_library())
    write_png("library_csv.png", export_csv())
    write_png("row_copied.png", swatch(ORANGE))
    write_png("row_moved.png", swatch(CYAN))
    write_png("row_empty.png", swatch(PINK))
