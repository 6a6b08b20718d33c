"""Everyday life: water, doors, bells and phones, weather, animals, machines."""
import math

from audio_kit import biquad_bandpass, formants, onepole_lowpass
from instruments import (additive, bell, decay, envelope, fit, glide, kick, marimba, mix, noise, note, osc, scale,
                         sox, synth)
from instruments import recipe_book

RECIPES, recipe = recipe_book()


def room(sig, amount=20):
    return sox(f"pad 0 0.4 reverb {amount} 50 40 0 0 -6", sig)


def bubbles(seconds, rng, rate, low, high, rising=0.0):
    """Bubbles: short sine chirps sweeping upward, their pitch band drifting by `rising` per second."""
    parts, t = [], 0.0
    while t < seconds:
        f = rng.uniform(low, high) * (1 + rising * t)
        s = rng.uniform(0.02, 0.06)
        b = decay(osc(glide(f, f * rng.uniform(1.3, 2.0), s), s + 0.02), s + 0.02, 0.002)
        parts.append((b, t, rng.uniform(0.3, 1.0)))
        t += rng.expovariate(rate)
    return mix(parts, total=seconds + 0.1)


@recipe("倒开水")
def pouring(rng):
    s = 4.0
    # the cup's air column shortens as it fills, so its ringing climbs in pitch
    stream = noise(s, rng)
    body = fit(biquad_bandpass(stream, glide(450, 2000, s * 1.05), 14))
    upper = fit(biquad_bandpass(stream, glide(1300, 4200, s * 1.05), 10))
    splash = sox("highpass 2000 lowpass 7000", synth(s, "whitenoise"))
    glugs = bubbles(s, rng, 22, 350, 800, 0.4)
    flutter = lambda t: 0.8 + 0.2 * math.sin(2 * math.pi * 7.3 * t) * math.sin(2 * math.pi * 2.1 * t)
    pour = mix([(body, 0, 0.9), (upper, 0, 0.3), (splash, 0, 0.04), (glugs, 0, 0.3)])
    pour = [x * flutter(i / 44100) for i, x in enumerate(pour)]
    return room(envelope(mix([(pour, 0, 1.0)]), [(0, 0), (0.12, 1), (3.6, 1), (s, 0)]), 15)


def knock(rng):
    thud = decay(osc(glide(180, 120, 0.05), 0.2), 0.15, 0.0005)
    wood = decay(synth(0.06, "whitenoise", f"bandpass {rng.uniform(350, 450):.0f} 300"), 0.05, 0.0003)
    return mix([(thud, 0, 1.0), (wood, 0, 1.4)])


@recipe("敲门声")
def door_knock(rng):
    parts = []
    for group, start in enumerate((0.0, 1.1)):
        for i in range(3):
            parts.append((knock(rng), start + i * 0.2 + rng.uniform(-0.01, 0.01), 0.9 if i < 2 else 1.0))
    return room(mix(parts, total=1.9), 25)


@recipe("门铃声")
def doorbell(rng):
    chime = lambda f: decay(additive(f, 2.2, [(1.0, 1.0, 2.2), (2.0, 0.3, 1.2), (3.0, 0.12, 0.8)]), 2.2, 0.002)
    return room(mix([(chime(note("E5")), 0, 1.0), (chime(note("C5")), 0.6, 1.0)]), 35)


@recipe("电话铃声")
def phone_ring(rng):
    def ring(seconds):
        clapper = lambda t: 0.5 + 0.5 * math.copysign(1.0, math.sin(2 * math.pi * 20 * t))
        b1 = additive(1300, seconds, [(1.0, 1.0, 8), (2.7, 0.4, 8), (4.1, 0.2, 8)])
        b2 = additive(1580, seconds, [(1.0, 1.0, 8), (2.7, 0.4, 8), (4.1, 0.2, 8)])
        out = [(x * clapper(i / 44100)) + (y * (1 - clapper(i / 44100))) for i, (x, y) in enumerate(zip(b1, b2))]
        return envelope(mix([(out, 0, 1.0)]), [(0, 0), (0.01, 1), (seconds - 0.05, 1), (seconds, 0)])
    parts = []
    for k in range(2):
        base = k * 2.0
        parts += [(ring(0.4), base, 1.0), (ring(0.4), base + 0.6, 1.0)]
    return room(mix(parts), 15)


@recipe("闹钟")
def alarm_clock(rng):
    s = 3.0
    strike = bell(2100, 0.25, 0.9)
    strike2 = bell(2350, 0.25, 0.9)
    parts = [((strike if i % 2 else strike2), i / 24, 0.6) for i in range(int(s * 24))]
    return room(envelope(mix(parts, total=s + 0.2), [(0, 1), (s - 0.1, 1), (s + 0.2, 0)]), 15)


@recipe("脚步声")
def footsteps(rng):
    parts = []
    for i in range(8):
        heel = decay(synth(0.05, "whitenoise", f"bandpass {rng.uniform(1500, 2200):.0f} 1500"), 0.04, 0.0005)
        thump = decay(synth(0.08, "brownnoise", "lowpass 300"), 0.07, 0.001)
        toe = decay(synth(0.04, "whitenoise", "bandpass 2500 1500"), 0.03, 0.0005)
        step = mix([(heel, 0, 0.9), (thump, 0, 0.8), (toe, 0.06, 0.4)])
        parts.append((step, 0.1 + i * 0.48 + rng.uniform(-0.02, 0.02), 0.75 if i % 2 else 1.0))
    return room(mix(parts), 30)


@recipe("下雨声")
def rain(rng):
    s = 6.0
    bed = sox("highpass 400 lowpass 6000", synth(s, "pinknoise"))
    drops = []
    t = 0.0
    while t < s:
        f = rng.uniform(2000, 6000)
        d = decay(synth(0.02, "whitenoise", f"bandpass {f:.0f} {f * 0.5:.0f}"), 0.015, 0.0003)
        drops.append((d, t, rng.uniform(0.1, 0.5)))
        t += rng.expovariate(90)
    rain_ = mix([(bed, 0, 0.5), (mix(drops, total=s), 0, 0.6)])
    return envelope(rain_, [(0, 0), (0.8, 1), (5.2, 1), (s, 0)])


@recipe("打雷")
def thunder(rng):
    s = 6.5
    crack = decay(synth(0.6, "whitenoise", "highpass 400 lowpass 5000"), 0.5, 0.004)
    low = sox("highpass 25 lowpass 300 lowpass 400", synth(s, "brownnoise"))
    mid = sox("highpass 80 lowpass 900", synth(s, "pinknoise"))
    # rolls: the sound swells and sags a few times as it dies away
    swell = lambda t: (0.65 + 0.35 * math.sin(2 * math.pi * 0.8 * t + 1.0) * math.sin(2 * math.pi * 0.33 * t + 0.4)) * \
        min(1.0, t / 0.25) * math.exp(-t / 2.2)
    body = [(a * 1.0 + b * 0.35) * swell(i / 44100) for i, (a, b) in enumerate(zip(fit(low), fit(mid)))]
    return room(mix([(crack, 0, 0.35), (fit(mix([(body, 0, 1.0)])), 0.08, 1.0)]), 60)


@recipe("鸟叫声")
def birds(rng):
    parts = []
    t = 0.1
    while t < 3.6:
        kind = rng.randrange(3)
        if kind == 0:  # quick downward chirps
            for k in range(rng.randint(2, 4)):
                f0 = rng.uniform(3500, 5000)
                c = envelope(osc(glide(f0, f0 * 0.6, 0.06), 0.07), [(0, 0), (0.005, 1), (0.05, 0.8), (0.07, 0)])
                parts.append((c, t + k * 0.09, 0.6))
        elif kind == 1:  # a trill
            f0 = rng.uniform(2800, 3600)
            tr = osc(lambda x: f0 + 600 * math.sin(2 * math.pi * 28 * x), 0.35)
            parts.append((envelope(tr, [(0, 0), (0.03, 1), (0.3, 1), (0.35, 0)]), t, 0.4))
        else:  # a rising whistle
            f0 = rng.uniform(2000, 2800)
            w = envelope(osc(glide(f0, f0 * 1.5, 0.18), 0.2), [(0, 0), (0.02, 1), (0.17, 1), (0.2, 0)])
            parts.append((w, t, 0.5))
        t += rng.uniform(0.35, 0.7)
    air = sox("highpass 300 lowpass 2000", synth(4.0, "pinknoise"))
    return room(mix([(mix(parts, total=4.0), 0, 1.0), (air, 0, 0.03)]), 35)


@recipe("汽车喇叭")
def car_horn(rng):
    def honk(s):
        tone = mix([(osc(415, s, "square"), 0, 0.5), (osc(523, s, "square"), 0, 0.5)])
        tone = sox("lowpass 2500 highpass 250 overdrive 4", tone)
        return envelope(tone, [(0, 0), (0.01, 1), (s - 0.02, 1), (s, 0)])
    return room(mix([(honk(0.25), 0, 1.0), (honk(0.7), 0.4, 1.0)]), 30)


@recipe("相机快门")
def shutter(rng):
    click = lambda f: decay(synth(0.03, "whitenoise", f"bandpass {f} 2500"), 0.02, 0.0002)
    spring = decay(osc(3400, 0.05), 0.04, 0.0005)
    return room(mix([(click(3500), 0, 1.0), (spring, 0.005, 0.2), (click(2500), 0.085, 0.8)], total=0.5), 15)


@recipe("收银机")
def cash_register(rng):
    keys = [(decay(synth(0.03, "whitenoise", "bandpass 2500 2000"), 0.02, 0.0003), 0.07 * i, 0.5) for i in range(3)]
    drawer = envelope(sox("bandpass 1200 1500", synth(0.35, "whitenoise")), [(0, 0), (0.05, 1), (0.3, 0.6), (0.35, 0)])
    thunk = kick(0.6)
    ching = mix([(bell(note("E6"), 1.5, 1.0), 0, 1.0), (bell(note("B6"), 1.2, 0.8), 0.03, 0.6)])
    return room(mix(keys + [(drawer, 0.25, 0.6), (thunk, 0.58, 0.4), (ching, 0.3, 0.9)]), 20)


@recipe("开门吱呀")
def door_creak(rng):
    s = 2.0
    rate = lambda t: 90 + 260 * (0.5 + 0.5 * math.sin(2 * math.pi * 0.55 * t - 1.2)) + 30 * math.sin(2 * math.pi * 6 * t)
    pulses = osc(rate, s, "saw")
    creak = fit(formants(pulses, [(900, 6, 1.0), (1750, 7, 0.7), (3100, 8, 0.4)]))
    return room(envelope(creak, [(0, 0), (0.1, 1), (1.8, 0.9), (s, 0)]), 35)


@recipe("流水声")
def stream_water(rng):
    s = 5.0
    bed = sox("highpass 200 lowpass 3500", synth(s, "pinknoise"))
    return envelope(mix([(bed, 0, 0.35), (bubbles(s, rng, 60, 500, 1500), 0, 0.5)]), [(0, 0), (0.6, 1), (4.4, 1), (s, 0)])


@recipe("风声")
def wind(rng):
    s = 6.0
    src = noise(s, rng)
    howl = biquad_bandpass(src, lambda t: 500 + 350 * math.sin(2 * math.pi * 0.23 * t) + 180 * math.sin(2 * math.pi * 0.61 * t), 5)
    rush = sox("lowpass 700", synth(s, "brownnoise"))
    gust = lambda t: 0.55 + 0.45 * math.sin(2 * math.pi * 0.3 * t - 1.5)
    out = [(a * 1.8 + b * 0.5) * gust(i / 44100) for i, (a, b) in enumerate(zip(howl, rush))]
    return envelope(fit(mix([(out, 0, 1.0)])), [(0, 0), (1.0, 1), (5.0, 1), (s, 0)])


def bark(rng, s=0.22):
    f = glide(520, 330, s)
    src = mix([(osc(f, s, "saw", (30, 0.05)), 0, 1.0), (noise(s, rng), 0, 0.35)])
    b = fit(formants(src, [(600, 3, 1.0), (1200, 4, 0.6), (2400, 5, 0.25)]))
    return envelope(b, [(0, 0), (0.01, 1), (0.08, 1), (s, 0)])


@recipe("狗叫声")
def dog(rng):
    return room(mix([(bark(rng), 0, 1.0), (bark(rng, 0.2), 0.32, 0.9), (bark(rng, 0.26), 1.0, 1.0)]), 30)


@recipe("猫叫声")
def cat_meow(rng):
    s = 1.0
    f = lambda t: 480 + 240 * math.sin(math.pi * min(t / s, 1.0)) - 100 * (t / s)
    src = osc(f, s, "saw", (6, 0.01))
    # "m-ee-ow": the mouth opens (formants rise) and closes again
    f1 = lambda t: 500 + 500 * math.sin(math.pi * min(t / s, 1.0))
    f2 = lambda t: 1600 + 900 * math.sin(math.pi * min(t / (0.7 * s), 1.0)) - 600 * max(0.0, t / s - 0.6)
    meow = fit(formants(src, [(f1, 4, 1.0), (f2, 6, 0.7), (3500, 8, 0.2)]))
    return room(envelope(meow, [(0, 0), (0.06, 0.6), (0.25, 1), (0.8, 0.8), (s, 0)]), 25)


@recipe("公鸡打鸣")
def rooster(rng):
    syllables = [(0.18, 560, 620), (0.16, 700, 760), (0.2, 760, 800), (0.9, 820, 600)]
    parts, t = [], 0.0
    for s, f0, f1 in syllables:
        src = mix([(osc(glide(f0, f1, s), s, "saw", (35, 0.03)), 0, 1.0), (noise(s, rng), 0, 0.2)])
        syl = fit(formants(src, [(900, 4, 1.0), (1700, 5, 0.6), (2900, 7, 0.3)]))
        parts.append((envelope(syl, [(0, 0), (0.02, 1), (s - 0.04, 0.9), (s, 0)]), t, 1.0))
        t += s + 0.03
    return room(mix(parts), 40)


@recipe("打字声")
def typing(rng):
    parts, t = [], 0.05
    while t < 2.8:
        f = rng.uniform(2500, 4200)
        key = mix([(decay(synth(0.02, "whitenoise", f"bandpass {f:.0f} 1800"), 0.015, 0.0002), 0, 1.0),
                   (decay(synth(0.03, "brownnoise", "lowpass 500"), 0.025, 0.0005), 0.004, 0.5)])
        parts.append((key, t, rng.uniform(0.5, 1.0)))
        t += rng.uniform(0.07, 0.18) if rng.random() > 0.1 else rng.uniform(0.3, 0.45)
    space = decay(synth(0.05, "whitenoise", "bandpass 1500 1200"), 0.04, 0.0003)
    return room(mix(parts + [(space, t, 1.0)]), 10)


@recipe("消息提示")
def message_tone(rng):
    return room(mix([(marimba(note("G5"), 0.5), 0, 0.9), (marimba(note("D6"), 0.7), 0.12, 1.0),
                     (bell(note("D7"), 0.5, 0.3), 0.12, 0.15)]), 25)


@recipe("钟表滴答")
def clock_tick(rng):
    parts = []
    for i in range(8):
        f = 3000 if i % 2 == 0 else 2300
        tick = decay(mix([(synth(0.015, "whitenoise", f"bandpass {f} 1200"), 0, 1.0), (osc(f * 0.8, 0.02), 0, 0.3)]),
                     0.012, 0.0002)
        parts.append((tick, 0.05 + i * 0.5, 1.0))
    return room(mix(parts, total=4.1), 20)


@recipe("警笛声")
def siren(rng):
    s = 5.0
    f = lambda t: 650 + 450 * (0.5 - 0.5 * math.cos(2 * math.pi * t / 2.4))
    tone = sox("lowpass 3500", mix([(osc(f, s, "saw"), 0, 0.6), (osc(f, s, "square"), 0, 0.3)]))
    return room(envelope(tone, [(0, 0), (0.3, 1), (4.6, 1), (s, 0)]), 40)
