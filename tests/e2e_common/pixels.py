"""Pixels of a screenshot for the outside-in checks: a box of it, and how light a pixel looks."""
import subprocess


def crop(shot, x, y, w, h):
    """The box's width, height and RGB pixels, row by row."""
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
    """Relative luminance, 0 (black) to 1 (white), as WCAG defines it."""
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b
