#!/usr/bin/env python3
"""WCAG contrast of a text in a screenshot: the text's ink (the darkest, or lightest, pixels in its
box) against the background around it (the median of a two-pixel ring just outside the box).

    contrast.py SHOT X Y W H dark|light   -> prints the ratio, e.g. 12.4"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e_common"))
from pixels import crop, luminance  # noqa: E402


def main():
    shot, x, y, w, h, kind = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
    ring = 2
    width, height, pixels = crop(shot, x - ring, y - ring, w + 2 * ring, h + 2 * ring)
    inside, around = [], []
    for j in range(height):
        for i in range(width):
            lum = luminance(pixels[j * width + i])
            (inside if ring <= i < width - ring and ring <= j < height - ring else around).append(lum)
    around.sort()
    background = around[len(around) // 2]
    inside.sort()
    ink = inside[len(inside) // 50] if kind == "dark" else inside[-1 - len(inside) // 50]
    high, low = max(ink, background), min(ink, background)
    print(f"{(high + 0.05) / (low + 0.05):.2f}")


if __name__ == "__main__":
    main()
