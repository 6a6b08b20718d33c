#!/usr/bin/env python3
"""Draws the carried pictures that are plain shapes: the caption glyphs, check boxes, arrows, the
message-box close glyph, the six navigation icons and the program icon.

    make_pictures.py [--out DIR]   (default: assets/)"""
import argparse
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from raster import (Canvas, arc, box, circle, ellipse, intersect, linear, png_bytes, polygon,  # noqa: E402
                    polyline, radial, rgba, ring, segment, solid, subtract, union)

WHITE = rgba("#ffffff")
SHADOW = rgba("#000000", 0.75)


# ---- caption glyphs: white symbols, soft dark shadow, transparent ground ----------------------

def glyph(width, shapes):
    c = Canvas(width, 18)
    for shape in shapes:
        c.fill(shape, solid(WHITE))
    c.shadow(SHADOW, 1, 1, 1.6, 1.3)
    return c


def caption_glyphs():
    bubble = union(box(6.5, 2.5, 19.5, 12.5, 3.5), polygon([(9, 11), (13, 11), (8, 15.5)]))
    bubble_edge = subtract(bubble, union(box(7.9, 3.9, 18.1, 11.1, 2.2),
                                         polygon([(10.2, 10.5), (12, 10.5), (9.6, 13)])))
    dots = [circle(10, 7.5, 1.0), circle(13, 7.5, 1.0), circle(16, 7.5, 1.0)]
    window = subtract(box(5.5, 3, 17.5, 14), box(6.8, 5.6, 16.2, 12.7))
    lines = [box(8, 7.3, 14.5, 8.3), box(8, 9.8, 12.5, 10.8)]
    pointer = polygon([(14.5, 8.5), (14.5, 16.8), (16.6, 14.9), (18.0, 17.8), (19.4, 17.1), (18.0, 14.2),
                       (20.8, 14.2)])
    back = subtract(subtract(box(10, 3, 19, 10.5), box(11.2, 5.2, 17.8, 9.3)), box(7, 6.5, 16, 14))
    front = subtract(box(7, 6.5, 16, 14), box(8.2, 8.5, 14.8, 12.8))
    x_mark = [segment(15, 4.5, 23, 12.5, 1.05), segment(15, 12.5, 23, 4.5, 1.05)]
    return {
        "glyph_help.png": glyph(26, [bubble_edge] + dots),
        "glyph_menu.png": glyph(26, [window] + lines + [pointer]),
        "glyph_minimise.png": glyph(26, [box(8, 11, 18, 13)]),
        "glyph_maximise.png": glyph(26, [subtract(box(8, 3.5, 18, 13.5), box(9.3, 5.8, 16.7, 12.2))]),
        "glyph_restore.png": glyph(26, [back, front]),
        "glyph_close.png": glyph(38, x_mark),
    }


# ---- small control pictures --------------------------------------------------------------------

def check_boxes():
    face = rgba("#f4f1ec")  # RGB 244, 241, 236

    def base(border):
        c = Canvas(13, 13)
        c.fill(box(0, 0, 13, 13), solid(border), soft=0.01)
        c.fill(box(1, 1, 12, 12), linear(0, 1, rgba("#e4e0d8"), 0, 5, face), soft=0.01)
        return c
    unchecked = base(rgba("#212121"))
    checked = base(rgba("#185184"))  # RGB 24, 81, 132
    checked.fill(polyline([(3.2, 6.6), (5.6, 9.1), (10.0, 3.9)], 0.95), solid(rgba("#246e75")))  # 36, 110, 117
    return {"check_unchecked.png": unchecked, "check_checked.png": checked}


def triangle(width, height, direction, colour="#000000"):
    """A solid pixel triangle: `direction` is where its point looks."""
    c = Canvas(width, height)
    ink = rgba(colour)
    if direction in ("down", "up"):
        for row in range(min(height, (width + 1) // 2)):
            y = row if direction == "down" else height - 1 - row
            for x in range(row, width - row):
                c.set_pixel(x, y, ink)
    else:
        for col in range(min(width, (height + 1) // 2)):
            x = col if direction == "right" else width - 1 - col
            for y in range(col, height - col):
                c.set_pixel(x, y, ink)
    return c


def arrows():
    nav = Canvas(7, 5)  # a dark arrow with a light line under it, readable on light and dark ground
    for row in range(4):
        for x in range(row, 7 - row):
            nav.set_pixel(x, row, rgba("#303030"))
    for x in range(2, 5):
        nav.set_pixel(x, 4, rgba("#ffffff", 0.45))
    return {
        "arrow_combo.png": triangle(7, 4, "down"),
        "arrow_up.png": triangle(7, 4, "up"),
        "arrow_down.png": triangle(7, 4, "down"),
        "arrow_left.png": triangle(4, 7, "left"),
        "arrow_right.png": triangle(4, 7, "right"),
        "arrow_nav.png": nav,
    }


def dialog_close():
    c = Canvas(38, 18)
    x_mark = union(segment(15, 5, 23, 13, 1.2), segment(15, 13, 23, 5, 1.2))
    c.fill(lambda x, y: x_mark(x, y) - 1.1, solid(rgba("#3c3c3c")))
    c.fill(x_mark, solid(WHITE))
    return {"dialog_close.png": c}


# ---- icons: a glossy rounded tile with a white symbol -----------------------------------------

def tile_icon(size, top, bottom, symbol, detail=True):
    """Icon at `size` pixels; `symbol(s)` gives shapes in a 512-unit design scaled by s."""
    s = size / 512.0
    c = Canvas(size, size)
    tile = box(24 * s, 24 * s, 488 * s, 488 * s, 104 * s)
    c.fill(tile, linear(0, 24 * s, rgba(top), 0, 488 * s, rgba(bottom)))
    if detail:  # gloss over the upper half, and a thin light rim
        gloss = intersect(tile, ellipse(256 * s, 40 * s, 330 * s, 230 * s))
        c.fill(gloss, linear(0, 24 * s, rgba("#ffffff", 0.38), 0, 270 * s, rgba("#ffffff", 0.04)))
        c.fill(subtract(tile, box(32 * s, 32 * s, 480 * s, 480 * s, 96 * s)), solid(rgba("#ffffff", 0.35)))
    sym = Canvas(size, size)
    for shape, colour, bounds in symbol(s):
        sym.fill(shape, solid(colour), tuple(v * s for v in bounds) if bounds else None)
    sym.shadow(rgba("#000000", 0.45), max(1, round(6 * s)), max(1, round(10 * s)), max(1.0, 14 * s))
    over(c, sym)
    return c


def over(dst, src):
    px, sp = dst.px, src.px
    for i in range(0, len(px), 4):
        a = sp[i + 3]
        if a > 0.0:
            k = 1.0 - a
            px[i] = sp[i] + px[i] * k
            px[i + 1] = sp[i + 1] + px[i + 1] * k
            px[i + 2] = sp[i + 2] + px[i + 2] * k
            px[i + 3] = a + px[i + 3] * k


def sym_microphone(s, colour_behind):
    head = box(196 * s, 88 * s, 316 * s, 288 * s, 60 * s)
    grille = [box(214 * s, y * s, 298 * s, (y + 12) * s, 6 * s) for y in (136, 172, 208)]
    stand = arc(256 * s, 222 * s, 100 * s, 26 * s, 0, 180)
    stem = box(243 * s, 320 * s, 269 * s, 388 * s)
    base = box(176 * s, 380 * s, 336 * s, 408 * s, 14 * s)
    return [(head, WHITE, (190, 80, 322, 296))] + [(g, rgba(colour_behind), (208, 130, 304, 226)) for g in grille] + [
        (stand, WHITE, (140, 200, 372, 340)), (stem, WHITE, (236, 314, 276, 394)), (base, WHITE, (170, 374, 342, 414))]


def sym_megaphone(s):
    horn = polygon([(150 * s, 206 * s), (344 * s, 112 * s), (344 * s, 356 * s), (150 * s, 290 * s)])
    back = box(104 * s, 200 * s, 166 * s, 296 * s, 18 * s)
    handle = polygon([(176 * s, 288 * s), (226 * s, 304 * s), (206 * s, 384 * s), (168 * s, 384 * s)])
    waves = [arc(344 * s, 234 * s, r * s, 22 * s, -42, 42) for r in (62, 116)]
    return [(horn, WHITE, (144, 104, 350, 362)), (back, WHITE, (98, 194, 172, 302)),
            (handle, WHITE, (160, 280, 232, 392))] + [(w, WHITE, (340, 120, 476, 350)) for w in waves]


def sym_laughing(s, colour_behind):
    face = circle(256 * s, 262 * s, 168 * s)
    ink = rgba(colour_behind)
    eye_l = arc(196 * s, 236 * s, 30 * s, 20 * s, 200, 340)
    eye_r = arc(316 * s, 236 * s, 30 * s, 20 * s, 200, 340)
    mouth = intersect(circle(256 * s, 280 * s, 104 * s), box(140 * s, 290 * s, 372 * s, 400 * s))
    tongue = intersect(circle(256 * s, 400 * s, 56 * s), mouth)
    return [(face, WHITE, (84, 90, 428, 434)), (eye_l, ink, (150, 190, 242, 246)), (eye_r, ink, (270, 190, 362, 246)),
            (mouth, ink, (146, 284, 366, 390)), (tongue, rgba("#ff6b6b"), (190, 334, 322, 390))]


def sym_people(s, colour_behind):
    back_head = circle(326 * s, 168 * s, 62 * s)
    back_body = intersect(box(222 * s, 250 * s, 430 * s, 400 * s, 90 * s), box(200 * s, 250 * s, 450 * s, 380 * s))
    front_head = circle(206 * s, 196 * s, 74 * s)
    front_body = intersect(box(80 * s, 290 * s, 332 * s, 460 * s, 110 * s), box(60 * s, 290 * s, 350 * s, 420 * s))
    gap = rgba(colour_behind)
    return [(back_head, rgba("#ffffff", 0.85), (260, 100, 392, 234)),
            (back_body, rgba("#ffffff", 0.85), (216, 244, 436, 386)),
            (lambda x, y: front_head(x, y) - 12 * s, gap, (116, 106, 296, 286)),
            (lambda x, y: front_body(x, y) - 12 * s, gap, (62, 272, 350, 426)),
            (front_head, WHITE, (126, 116, 286, 276)), (front_body, WHITE, (74, 284, 338, 424))]


def sym_house(s, colour_behind):
    roof = polyline([(100 * s, 250 * s), (256 * s, 112 * s), (412 * s, 250 * s)], 22 * s)
    body = box(148 * s, 236 * s, 364 * s, 408 * s, 14 * s)
    door = box(222 * s, 300 * s, 290 * s, 408 * s, 12 * s)
    chimney = box(318 * s, 124 * s, 356 * s, 200 * s, 6 * s)
    steam = polyline([(336 * s, 104 * s), (324 * s, 86 * s), (342 * s, 66 * s), (330 * s, 48 * s)], 9 * s)
    return [(roof, WHITE, (74, 86, 438, 276)), (chimney, WHITE, (312, 118, 362, 206)),
            (steam, rgba("#ffffff", 0.8), (310, 36, 356, 116)), (body, WHITE, (142, 230, 370, 414)),
            (door, rgba(colour_behind), (216, 294, 296, 414))]


def sym_note_plus(s):
    head = ellipse(196 * s, 356 * s, 62 * s, 46 * s)
    stem = box(236 * s, 118 * s, 262 * s, 356 * s)
    flag = polygon([(236 * s, 112 * s), (350 * s, 150 * s), (350 * s, 212 * s), (262 * s, 184 * s)])
    plus = union(box(330 * s, 290 * s, 354 * s, 410 * s, 8 * s), box(282 * s, 338 * s, 402 * s, 362 * s, 8 * s))
    return [(head, WHITE, (130, 306, 262, 406)), (stem, WHITE, (230, 112, 268, 362)),
            (flag, WHITE, (230, 106, 356, 218)), (plus, WHITE, (276, 284, 408, 416))]


NAV_ICONS = [
    ("nav_host.png", "#ff8a5c", "#e2334b", lambda s: sym_microphone(s, "#f05a4f")),
    ("nav_mc.png", "#a66bff", "#5a2ad0", sym_megaphone),
    ("nav_comedy.png", "#ffd84d", "#ff9416", lambda s: sym_laughing(s, "#c86a00")),
    ("nav_people.png", "#3ddc97", "#078a64", lambda s: sym_people(s, "#1fb57e")),
    ("nav_life.png", "#5ccbfa", "#1b76d8", lambda s: sym_house(s, "#3a9ded")),
    ("nav_custom.png", "#f77fbf", "#d0246d", sym_note_plus),
]


def nav_icons(only=None):
    return {name: tile_icon(512, top, bottom, symbol) for name, top, bottom, symbol in NAV_ICONS
            if not only or name in only}


def sym_on_air(s, colour_behind, waves):
    """The program's own mark: the microphone sending sound out to both sides."""
    shapes = sym_microphone(s, colour_behind)
    if waves:
        for r in (150, 200):
            shapes.append((arc(256 * s, 190 * s, r * s, 20 * s, -38, 38), WHITE, (380, 60, 470, 320)))
            shapes.append((arc(256 * s, 190 * s, r * s, 20 * s, 142, 218), WHITE, (42, 60, 132, 320)))
    return shapes


def program_icon_images():
    """The program icon, drawn anew at each size (the waves only where they stay legible)."""
    images = {}
    for size in (256, 48, 32, 16):
        images[size] = tile_icon(size, "#3fc1d9", "#1458a8", lambda s: sym_on_air(s, "#2a8cc4", size >= 32),
                                 size >= 48)
    return images


def ico_bytes(images):
    """An .ico: 256 px as PNG, the small sizes as 32-bit bitmaps with their AND masks."""
    blobs = []
    for size in sorted(images, reverse=True):
        canvas = images[size]
        rgba_data = canvas.rgba_bytes()
        if size >= 256:
            blobs.append((size, png_bytes(size, size, rgba_data)))
            continue
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        pixels = bytearray()
        for y in range(size - 1, -1, -1):
            row = rgba_data[y * size * 4:(y + 1) * size * 4]
            for x in range(size):
                r, g, b, a = row[x * 4:x * 4 + 4]
                pixels += bytes((b, g, r, a))
        mask_stride = ((size + 31) // 32) * 4
        mask = bytearray()
        for y in range(size - 1, -1, -1):
            bits = bytearray(mask_stride)
            for x in range(size):
                if rgba_data[(y * size + x) * 4 + 3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        blobs.append((size, header + bytes(pixels) + bytes(mask)))
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for size, blob in blobs:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for _size, blob in blobs:
        out += blob
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(TOP, "assets"))
    parser.add_argument("--only", nargs="*", help="groups: glyphs controls icons program")
    parser.add_argument("--icons", nargs="*", help="with icons: just these navigation icons")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    groups = {
        "glyphs": caption_glyphs,
        "controls": lambda: {**check_boxes(), **arrows(), **dialog_close()},
        "icons": lambda: nav_icons(args.icons),
    }
    for group in args.only or list(groups) + ["program"]:
        if group == "program":
            with open(os.path.join(args.out, "program.ico"), "wb") as f:
                f.write(ico_bytes(program_icon_images()))
            continue
        for name, canvas in groups[group]().items():
            canvas.save(os.path.join(args.out, name))


if __name__ == "__main__":
    main()
