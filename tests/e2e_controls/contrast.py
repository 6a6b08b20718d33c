#!/usr/bin/env python3
"""WCAG contrast of a text in a screenshot: the text's ink (the darkest, or lightest, pixels in its
box) against the background around it (the median of a two-pixel ring just outside the box).

    contrast.py SHOT X Y W H dark|light   -> prints the ratio, e.g. 12.4"""
import subprocess
import sys


def crop(shot, x, y, w, h):
    ppm = subprocess.run(["convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "ppm:-"],
                         check=True, capture_output=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum
        while ppm[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not ppm[pos:pos + 1].isspace():
            pos += 1
        fields.append(ppm[start:pos])
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    data = ppm[pos:pos + 3 * width * height]
    return width, height, [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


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
