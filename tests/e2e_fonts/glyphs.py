#!/usr/bin/env python3
"""Whether a text in a screenshot shows its characters or a row of empty boxes, which is what a font
without glyphs for them draws. The text's ink is the pixels much darker (or lighter) than the box's
median. Down every column of pixels the ink makes a pattern: a row of boxes has only a few (a box's
sides, its inside between top and bottom edge), a Chinese text has a new one in nearly every column.

    glyphs.py SHOT X Y W H dark|light   -> prints "INK PATTERNS": the pixels of ink and the number of
                                           different column patterns of ink"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e_common"))
from pixels import crop, luminance  # noqa: E402


def ink_mask(width, height, pixels, kind):
    lum = [luminance(p) for p in pixels]
    ordered = sorted(lum)
    background = ordered[len(ordered) // 2]
    extreme = ordered[len(ordered) // 50] if kind == "dark" else ordered[-1 - len(ordered) // 50]
    middle = (background + extreme) / 2
    ink = [(v < middle) if kind == "dark" else (v > middle) for v in lum]
    return [ink[row * width:(row + 1) * width] for row in range(height)]


def column_patterns(mask):
    columns = {tuple(row[x] for row in mask) for x in range(len(mask[0]))}
    return sum(1 for column in columns if any(column))


def main():
    shot, x, y, w, h, kind = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
    width, height, pixels = crop(shot, x, y, w, h)
    mask = ink_mask(width, height, pixels, kind)
    print(sum(map(sum, mask)), column_patterns(mask))


if __name__ == "__main__":
    main()
