#!/usr/bin/env python3
"""Paints the carried pictures that are scenes, with ImageMagick: the skin's background (JPEG) and
the four banners (looping GIF89a). Every frame is a function of its index, so each loop closes
seamlessly and the same run always gives the same bytes.

    make_scenes.py [--out DIR] [--only background A B C D]"""
import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def magick():
    """The real ImageMagick convert (a wrapper earlier on PATH may alter what it writes)."""
    for candidate in ("/usr/bin/convert-im6.q16", "/usr/bin/convert"):
        if os.path.exists(candidate):
            return candidate
    return shutil.which("convert")


def run(args):
    subprocess.run([magick()] + [str(a) for a in args], check=True)


# ---- background --------------------------------------------------------------------------------

def background(path):
    """A dark sea-blue caption band over a pale, misty sea-light face: the white caption text and the
    caption buttons read on the band; the black text of controls and labels and the blue captions of
    the navigation read on the face (contrast well above 4.5 : 1 everywhere text is drawn). Soft light
    and slow waves keep it calm; mirrored copies side by side meet at matching edges."""
    w, h, band = 625, 685, 26
    rng = random.Random(625685)
    bokeh = []
    for _ in range(22):
        x, y, r = rng.uniform(0, w), rng.uniform(band + 10, h * 0.75), rng.uniform(14, 52)
        a = rng.uniform(0.18, 0.35)
        bokeh += ["-fill", f"rgba(255,255,255,{a:.3f})", "-draw", f"circle {x:.1f},{y:.1f} {x + r:.1f},{y:.1f}"]
    waves = []
    for k, (base, amp, period, alpha, width) in enumerate(
            [(455, 14, 520, 0.22, 3), (505, 18, 430, 0.26, 4), (560, 14, 610, 0.30, 3), (620, 18, 380, 0.34, 5)]):
        pts = " ".join(f"{x},{base + amp * math.sin(2 * math.pi * x / period + k):.1f}" for x in range(-10, w + 20, 15))
        waves += ["-stroke", f"rgba(255,255,255,{alpha})", "-strokewidth", width, "-fill", "none",
                  "-draw", f"polyline {pts}"]
    tide = " ".join(f"{x},{590 + 14 * math.sin(2 * math.pi * x / 470):.1f}" for x in range(-10, w + 20, 15))
    run(["-size", f"{w}x{h}", "gradient:#eef6fa-#8fb9d0",
         "(", "-size", f"{w}x{h}", "radial-gradient:rgba(255,255,255,0.55)-rgba(255,255,255,0)", "-geometry", "-160-240",
         ")", "-compose", "over", "-composite",
         "(", "-size", f"{w}x{h}", "xc:none", *bokeh, "-blur", "0x6", ")", "-composite",
         "(", "-size", f"{w}x{h}", "xc:none", *waves, "-fill", "rgba(60,130,170,0.22)", "-stroke", "none",
         "-draw", f"polygon {tide} {w + 20},{h} -10,{h}", "-blur", "0x2", ")", "-composite",
         "(", "-size", f"{w}x{band}", "gradient:#1d4b6c-#0e2a41", ")", "-geometry", "+0+0", "-composite",
         "(", "-size", f"{w}x3", "gradient:rgba(14,42,65,0.6)-rgba(14,42,65,0)", ")", "-geometry", f"+0+{band}",
         "-composite",
         "-strip", "-sampling-factor", "4:2:0", "-quality", "86", f"jpeg:{path}"])


# ---- banners -----------------------------------------------------------------------------------

def text(x, y, size, words, fill, stroke=None, gravity="NorthWest", weight=None):
    """Text with an optional outline laid under it (an outline over the fill would thin the strokes)."""
    args = ["-gravity", gravity, "-font", FONT, "-pointsize", size]
    if stroke:
        args += ["-fill", stroke, "-stroke", stroke, "-strokewidth", 4, "-annotate", f"+{x}+{y}", words]
    args += ["-fill", fill, "-stroke", "none", "-annotate", f"+{x}+{y}", words]
    return args


def banner_a(k, frames):
    """Title card: "澜汐音效" with a light sweeping across it, twinkling stars, a small equaliser."""
    w, h = 320, 180
    t = k / frames
    rng = random.Random(1)
    stars = []
    for i in range(40):
        x, y, ph = rng.uniform(0, w), rng.uniform(0, h * 0.6), rng.uniform(0, 1)
        a = 0.25 + 0.6 * (0.5 + 0.5 * math.sin(2 * math.pi * (t * 2 + ph)))
        stars += ["-fill", f"rgba(255,255,255,{a:.2f})", "-draw", f"circle {x:.1f},{y:.1f} {x + 1.1:.1f},{y:.1f}"]
    bars = []
    for i in range(16):
        level = 0.55 + 0.45 * math.sin(2 * math.pi * (t * (1 + i % 3) + i * 0.37))
        bh = 6 + 28 * level
        x = 56 + i * 13
        bars += ["-fill", f"rgba({120 + i * 8},{200 - i * 5},255,0.85)", "-draw",
                 f"roundrectangle {x},{h - 14 - bh:.1f} {x + 9},{h - 14} 2,2"]
    sweep = -80 + (w + 160) * ((t * 1.5) % 1.0)
    return (["-size", f"{w}x{h}", "gradient:#2a1b5e-#0c1230", *stars, *bars]
            + text(0, -12, 44, "澜汐音效", "#ffffff", "#5b3fc0", "Center")
            + ["(", "-size", f"{w}x{h}", "xc:none", "-fill", "rgba(255,255,255,0.55)", "-draw",
               f"polygon {sweep:.1f},0 {sweep + 26:.1f},0 {sweep - 34:.1f},{h} {sweep - 60:.1f},{h}",
               "-blur", "0x6", ")", "-compose", "soft-light", "-composite", "-compose", "over"]
            + text(0, 38, 16, "直播 · 主持 · 活动 现场音效", "#cfd8ff", None, "Center"))


def banner_b(k, frames):
    """A wide, bright spectrum of bars dancing under "一键播放 全场嗨翻"."""
    w, h = 500, 200
    t = k / frames
    draw = ["-size", f"{w}x{h}", "gradient:#0d2b45-#071422"]
    count = 28
    for i in range(count):
        env = math.exp(-((i - count / 2) / (count / 2.6)) ** 2)
        level = 0.5 + 0.5 * math.sin(2 * math.pi * (t + i * 0.11)) * math.cos(2 * math.pi * (2 * t - i * 0.07))
        bh = 12 + 110 * env * (0.35 + 0.65 * abs(level))
        x = 18 + i * 17
        hue = i / count
        r, g, b = (int(255 * (0.5 + 0.5 * math.cos(2 * math.pi * (hue + o)))) for o in (0.0, 0.33, 0.67))
        draw += ["-fill", f"rgb({r},{g},{b})", "-draw", f"roundrectangle {x},{h - 20 - bh:.1f} {x + 12},{h - 20} 3,3",
                 "-fill", f"rgba({r},{g},{b},0.25)", "-draw", f"rectangle {x},{h - 18} {x + 12},{h - 18 + bh * 0.12:.1f}"]
    return draw + text(0, 20, 34, "一键播放  全场嗨翻", "#ffffff", "#e0307a", "North")


def banner_c(k, frames):
    """An on-air strip: chasing marquee lights round the edge, a blinking red "直播中" lamp."""
    w, h = 450, 100
    draw = ["-size", f"{w}x{h}", "gradient:#3a0d1c-#17060c"]
    bulbs = []
    step = 15
    for x in range(8, w - 4, step):
        bulbs += [(x, 6), (w - x, h - 6)]
    for y in range(6 + step, h - 6, step):
        bulbs += [(w - 6, y), (6, h - y)]
    for i, (x, y) in enumerate(bulbs):
        on = (i + k) % 3 == 0
        colour = "rgb(255,214,90)" if on else "rgb(110,70,40)"
        draw += ["-fill", colour, "-draw", f"circle {x},{y} {x + 3},{y}"]
    lamp = "rgb(255,40,40)" if k < frames // 2 else "rgb(110,20,20)"
    draw += ["-fill", lamp, "-draw", "circle 64,50 76,50"]
    if k < frames // 2:
        draw += ["-fill", "rgba(255,60,60,0.35)", "-draw", "circle 64,50 84,50"]
    return draw + text(94, 28, 34, "直播中  LIVE", "#ffffff", "#b0102a")


def banner_d(k, frames):
    """A stage: red curtains, two spotlights sweeping the floor, "掌声响起来" in lights."""
    w, h = 500, 260
    t = k / frames
    draw = ["-size", f"{w}x{h}", "gradient:#1a0f2e-#05040a"]
    beams = []
    for side, phase in ((0, 0.0), (1, 0.25)):
        ox = 150 if side == 0 else w - 150
        tx, ty = w / 2 + (1 if side == 0 else -1) * 130 * math.sin(2 * math.pi * (t + phase)), 240
        spread = 46
        beams += ["-fill", "rgba(255,245,200,0.22)", "-draw",
                  f"polygon {ox - 6},0 {ox + 6},0 {tx + spread:.1f},{ty} {tx - spread:.1f},{ty}",
                  "-fill", "rgba(255,245,200,0.35)", "-draw", f"ellipse {tx:.1f},{ty} {spread + 8},14 0,360"]
    draw += ["(", "-size", f"{w}x{h}", "xc:none", *beams, "-blur", "0x5", ")", "-composite"]
    draw += ["-fill", "#3b1a10", "-draw", f"rectangle 0,{h - 22} {w},{h}"]
    for side in (0, 1):
        for i in range(4):
            x0 = i * 12 if side == 0 else w - (i + 1) * 12
            shade = 120 + (i % 2) * 40
            draw += ["-fill", f"rgb({shade},16,28)", "-draw", f"rectangle {x0},0 {x0 + 12},{h - 22}"]
    draw += ["-fill", "#8a0f1c", "-draw", f"rectangle 0,0 {w},16"]
    for i in range(0, w, 20):
        draw += ["-fill", "#a8162a", "-draw", f"ellipse {i + 10},16 10,8 0,180"]
    glow = 0.55 + 0.45 * math.sin(2 * math.pi * t * 2)
    return draw + text(0, -6, 46, "掌声响起来", f"rgba(255,{int(200 + 40 * glow)},120,1)", "#7a3000", "Center") + \
        text(0, 40, 16, "♪  精彩现场  欢迎光临  ♪", f"rgba(255,230,200,{0.6 + 0.4 * glow:.2f})", None, "Center")


BANNERS = {
    "A": ("banner_a.gif", banner_a, 50, 12),
    "B": ("banner_b.gif", banner_b, 25, 6),
    "C": ("banner_c.gif", banner_c, 12, 6),
    "D": ("banner_d.gif", banner_d, 23, 8),
}


def banner(path, painter, frames, delay_cs, work):
    names = []
    for k in range(frames):
        frame = os.path.join(work, f"frame{k:03d}.png")
        run(painter(k, frames) + ["-strip", f"png24:{frame}"])
        names.append(frame)
    run(["-delay", delay_cs, "-loop", 0, "-dispose", "none", *names, "+dither", "-colors", 255,
         "-layers", "OptimizeTransparency", "-strip", f"gif:{path}"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(TOP, "assets"))
    parser.add_argument("--only", nargs="*", help="background and/or banner letters A B C D")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    wanted = args.only or ["background", *BANNERS]
    if "background" in wanted:
        background(os.path.join(args.out, "background.jpg"))
    for letter in BANNERS:
        if letter in wanted:
            name, painter, frames, delay = BANNERS[letter]
            with tempfile.TemporaryDirectory() as work:
                banner(os.path.join(args.out, name), painter, frames, delay, work)


if __name__ == "__main__":
    sys.exit(main())
