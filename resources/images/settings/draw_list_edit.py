#!/usr/bin/env python3
"""Draws list_edit.png, the rename button's picture of the named-set lists:
a pencil on a transparent 16 x 16 ground. Run it from this folder; the PNG
file is kept in the repository."""
import os
import sys

# The shared PNG writer lives one folder up.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402

CLEAR = (0, 0, 0, 0)
OUTLINE = (64, 48, 0, 255)
BODY = (240, 192, 32, 255)
ERASER = (232, 120, 136, 255)
TIP = (40, 40, 40, 255)
WOOD = (236, 208, 160, 255)


def main():
    px = [[CLEAR] * 16 for _ in range(16)]
    # The pencil runs from the lower left (tip) to the upper right (eraser),
    # three pixels wide across the diagonal x + y = 15.
    for i in range(16):
        for j in range(16):
            d = (i + j) - 15          # across the pencil
            t = i - j                 # along it: -15 at the tip, +15 at the eraser
            if abs(d) > 2 or t < -11 or t > 11:
                continue
            if abs(d) == 2:
                c = OUTLINE
            elif t <= -8:
                c = TIP if t <= -10 else WOOD
            elif t >= 7:
                c = ERASER
            else:
                c = BODY
            px[j][i] = c
    write_png("list_edit.png", px)


if __name__ == "__main__":
    main()
