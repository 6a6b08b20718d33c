#!/usr/bin/env python3
"""Whether a text in a screenshot shows its characters or a row of empty boxes, which is what a font
without glyphs for them draws. Boxes repeat one shape at every character's advance; the characters of
a Chinese text differ. The text's ink (the pixels much darker, or lighter, than the box's median) is
laid over itself moved right by every distance up to half the box, and the best match is reported.

    glyphs.py SHOT X Y W H dark|light   -> prints "INK DIFFERENCE": the ink pixels, and the share of
                                           the ink that differs at the best-matching move (near 0 for
                                           a row of boxes, well above for different characters)"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e_common"))
from pixels import crop, luminance  # noqa: E402

SMALLEST_ADVANCE = 5  # pixels: no character of a 12-pixel font is narrower


def ink_mask(width, height, pixels, kind):
    lum = [luminance(p) for p in pixels]
    ordered = sorted(lum)
    background = ordered[len(ordered) // 2]
    extreme = ordered[len(ordered) // 50] if kind == "dark" else ordered[-1 - len(ordered) // 50]
    middle = (background + extreme) / 2
    ink = [(v < middle) if kind == "dark" else (v > middle) for v in lum]
    return [ink[row * width:(row + 1) * width] for row in range(height)]


def best_difference(mask, width):
    best = 1.0
    for move in range(SMALLEST_ADVANCE, width // 2 + 1):
        differ = either = 0
        for row in mask:
            for x in range(width - move):
                a, b = row[x], row[x + move]
                differ += a != b
                either += a or b
        if either:
            best = min(best, differ / either)
    return best


def main():
    shot, x, y, w, h, kind = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
    width, height, pixels = crop(shot, x, y, w, h)
    mask = ink_mask(width, height, pixels, kind)
    print(sum(map(sum, mask)), f"{best_difference(mask, width):.2f}")


if __name__ == "__main__":
    main()
