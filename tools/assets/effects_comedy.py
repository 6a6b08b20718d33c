"""Comedy: laugh tracks, cartoon boings and whistles, fails, splats and squeaks."""
import math

from audio_kit import biquad_bandpass, formants, onepole_lowpass, varispeed
from instruments import (applause, bell, brass, chord, crash, crowd_voices, decay, envelope, fit, glide, kick, marimba,
                         melody, mix, noise, note, osc, person, sox, sparkle, speak, synth, timpani, whoosh)
from instruments import recipe_book

RECIPES, recipe = recipe_book()


def room(sig, amount=25):
    return sox(f"pad 0 0.5 reverb {amount} 50 50 0 0 -6", sig)


@recipe("罐头笑声")
def laugh_track(rng):
    laughs = crowd_voices(4.5, rng, ["哈哈哈哈", "哈哈哈", "呵呵呵", "嘿嘿嘿", "哈哈哈哈哈"], count=16,
                          pitch_range=(30, 85), start_spread=0.5)
    laughs = envelope(laughs, [(0, 0), (0.3, 1), (3.2, 1), (4.5, 0)])
    claps = applause(4.5, rng, people=12, rate=4.5, swell=(0.8, 1.5))
    return mix([(laughs, 0, 1.0), (claps, 0, 0.25)])


@recipe("弹簧声")
def boing(rng):
    f = lambda t: 150 * (1 + 0.45 * math.sin(2 * math.pi * 13 * t) * math.exp(-2.2 * t)) * (1 + 0.5 * min(t * 12, 1))
    tone = osc(f, 1.2, "triangle")
    return room(decay(sox("lowpass 3000", tone), 1.3, 0.003), 15)


@recipe("滑稽哨声")
def slide_whistle(rng):
    def f(t):
        if t < 0.6:
            return 600 * (2200 / 600) ** (t / 0.6)
        return 2200 * (500 / 2200) ** ((t - 0.6) / 0.8)
    tone = osc(f, 1.4, "sine", (7, 0.012))
    breath = sox("highpass 2000 lowpass 6000", synth(1.4, "whitenoise"))
    return room(envelope(mix([(tone, 0, 1.0), (breath, 0, 0.04)]), [(0, 0), (0.05, 1), (1.3, 1), (1.4, 0)]))


@recipe("失败长号")
def sad_trombone(rng):
    def bone(f, s, wobble=False):
        vib = (5.5, 0.035) if wobble else (5.0, 0.006)
        tone = osc(glide(f * 0.97, f, 0.05), s, "saw", vib)
        tone = sox("lowpass 1400 lowpass 1800", tone)
        return envelope(tone, [(0, 0), (0.05, 1), (s - 0.08, 0.85), (s, 0)])
    notes = [(note("D4"), 0.42), (note("C#4"), 0.42), (note("C4"), 0.42)]
    parts, t = [], 0.0
    for f, s in notes:
        parts.append((bone(f, s), t, 0.9))
        t += s + 0.05
    parts.append((bone(note("B3"), 1.5, True), t, 1.0))
    return room(mix(parts), 30)


@recipe("唱片刮擦")
def record_scratch(rng):
    src = chord([note("C4"), note("E4"), note("G4")], 1.0, voice=lambda f, s: osc(f, s, "saw"))
    src = mix([(sox("lowpass 3000", src), 0, 0.6), (synth(1.0, "whitenoise", "bandpass 2500 2000"), 0, 0.4)])

    def speed(t):
        return 1.0 - 2.8 * math.sin(math.pi * min(t / 0.45, 1.0)) if t < 0.45 else 0.0
    scr = varispeed(src, speed, 0.7)
    return room(envelope(fit(scr), [(0, 0), (0.01, 1), (0.45, 1), (0.55, 0)]), 10)


@recipe("乌鸦飞过")
def crow(rng):
    parts = []
    for i in range(3):
        s = 0.42
        src = osc(glide(520, 420, s), s, "saw", (28, 0.05))
        src = mix([(src, 0, 1.0), (noise(s, rng), 0, 0.25)])
        caw = formants(src, [(900, 4, 1.0), (1400, 5, 0.8), (2600, 6, 0.4)])
        caw = envelope(caw, [(0, 0), (0.03, 1), (0.25, 0.9), (s, 0)])
        parts.append((caw, i * 0.62, 1.0 - 0.1 * i))
    wings = sox("lowpass 800 tremolo 7 90", synth(2.2, "brownnoise"))
    return room(mix(parts + [(envelope(wings, [(0, 0), (0.5, 0.3), (2.2, 0)]), 0.4, 0.5)]), 45)


@recipe("放屁声")
def fart(rng):
    s = 0.9
    f = lambda t: 95 + 25 * math.sin(2 * math.pi * 3 * t) + 30 * (1 - t / s)
    buzz = osc(f, s, "square", (23, 0.08))
    buzz = mix([(buzz, 0, 1.0), (noise(s, rng), 0, 0.3)])
    buzz = sox("lowpass 420 lowpass 600 overdrive 6", buzz)
    return room(envelope(buzz, [(0, 0), (0.03, 1), (0.5, 0.9), (0.8, 0.5), (s, 0)]), 10)


@recipe("巴掌声")
def slap(rng):
    crack = decay(synth(0.12, "whitenoise", "highpass 800 lowpass 7000"), 0.08, 0.0003)
    body = decay(synth(0.12, "pinknoise", "lowpass 900"), 0.1, 0.001)
    return room(mix([(crack, 0, 1.0), (body, 0, 0.6)], total=0.55), 30)


@recipe("摔倒声")
def fall_down(rng):
    whistle = envelope(osc(glide(1800, 300, 0.7), 0.7, "sine", (8, 0.01)), [(0, 0), (0.04, 1), (0.65, 1), (0.7, 0)])
    thud = mix([(kick(1.0), 0, 1.0), (decay(synth(0.35, "brownnoise", "lowpass 500"), 0.3, 0.001), 0, 0.8)])
    clatter = [(decay(synth(0.08, "whitenoise", f"bandpass {f} 600"), 0.07, 0.001), t, 0.3)
               for f, t in ((2600, 0.12), (3300, 0.2), (2100, 0.33))]
    return room(mix([(whistle, 0, 0.6), (thud, 0.72, 1.0)] + [(c, 0.72 + t, g) for c, t, g in clatter]), 30)


@recipe("溜了溜了")
def run_away(rng):
    steps = []
    for i in range(14):
        f = note("C5") if i % 2 == 0 else note("G4")
        steps.append((marimba(f * (1 + i * 0.02), 0.12), i * 0.085, 0.7))
    zip_out = whoosh(0.5, rng, 600, 6000)
    pitch = envelope(osc(glide(800, 3000, 0.4), 0.45, "sine"), [(0, 0), (0.05, 1), (0.4, 0.7), (0.45, 0)])
    return room(mix(steps + [(zip_out, 1.2, 0.8), (pitch, 1.25, 0.35)]), 15)


@recipe("敲脑袋")
def bonk(rng):
    block = decay(mix([(osc(glide(900, 650, 0.05), 0.3), 0, 1.0), (osc(1900, 0.3), 0, 0.3)]), 0.25, 0.0005)
    knock = decay(synth(0.05, "whitenoise", "bandpass 1200 800"), 0.03, 0.0003)
    return room(mix([(block, 0, 1.0), (knock, 0, 0.5), (bell(2600, 0.6, 0.2), 0.02, 0.1)], total=0.7), 20)


@recipe("肚子叫")
def stomach(rng):
    s = 2.0
    f = lambda t: 70 + 40 * math.sin(2 * math.pi * 1.3 * t) + 20 * math.sin(2 * math.pi * 4.1 * t)
    growl = osc(f, s, "saw", (17, 0.1))
    growl = formants(growl, [(lambda t: 300 + 200 * math.sin(2 * math.pi * 0.9 * t), 3, 1.0), (700, 4, 0.4)])
    gurgle = [(decay(osc(glide(rng.uniform(200, 400), rng.uniform(500, 900), 0.06), 0.08), 0.07, 0.002), t, 0.3)
              for t in (0.3, 0.7, 1.1, 1.25, 1.6)]
    return room(mix([(envelope(growl, [(0, 0), (0.2, 1), (1.2, 0.5), (1.6, 1), (s, 0)]), 0, 1.0)] + gurgle), 10)


@recipe("震惊")
def dun_dun(rng):
    def hit(freqs, s):
        return mix([(chord(freqs, s), 0, 1.0), (timpani(freqs[0] / 2, s), 0, 0.8)])
    parts = [(hit([note("D3"), note("F3"), note("A3")], 0.35), 0.0, 0.8),
             (hit([note("C#3"), note("E3"), note("G#3")], 0.35), 0.45, 0.8),
             (hit([note("C3"), note("Eb3"), note("F#3"), note("A3")], 2.0), 0.9, 1.0), (crash(2.0), 0.9, 0.3)]
    return room(mix(parts), 45)


@recipe("蚊子飞过")
def mosquito(rng):
    s = 3.2
    f = lambda t: 620 + 60 * math.sin(2 * math.pi * 1.7 * t) + 25 * math.sin(2 * math.pi * 7.3 * t)
    whine = sox("highpass 400 lowpass 5000", osc(f, s, "saw"))
    near = lambda t: 0.2 + 0.8 * math.exp(-((t - 1.6) / 0.7) ** 2)
    out = [x * near(i / 44100) for i, x in enumerate(whine)]
    return envelope(fit(mix([(out, 0, 1.0)])), [(0, 0), (0.3, 1), (2.9, 1), (s, 0)])


@recipe("卡通弹跳")
def bouncing(rng):
    parts, t, gap, level = [], 0.0, 0.42, 1.0
    for i in range(8):
        f0 = 300 + 40 * i
        b = decay(osc(glide(f0, f0 * 2.2, 0.09), 0.18, "triangle"), 0.2, 0.001)
        parts.append((b, t, level))
        t += gap
        gap *= 0.72
        level *= 0.85
    return room(mix(parts, total=t + 0.4), 15)


@recipe("气球漏气")
def balloon(rng):
    s = 2.0
    f = lambda t: 420 + 260 * math.sin(2 * math.pi * 5.3 * t) * math.sin(2 * math.pi * 0.7 * t) + 150 * (t / s)
    squeal = osc(f, s, "saw", (31, 0.04))
    squeal = fit(formants(squeal, [(1100, 3, 1.0), (2500, 4, 0.5)]))
    air = sox("highpass 1500 lowpass 6000", synth(s, "whitenoise"))
    return envelope(mix([(squeal, 0, 1.0), (air, 0, 0.05)]), [(0, 0), (0.03, 1), (1.7, 0.9), (s, 0)])


@recipe("灵光一闪")
def idea(rng):
    rise = [(bell(note(x), 1.2, 0.6), i * 0.06, 0.5) for i, x in enumerate(("G5", "B5", "D6", "G6"))]
    ding = bell(note("G6"), 1.6, 0.9)
    return room(mix(rise + [(ding, 0.3, 1.0), (sparkle(1.4, rng, 4000, 9000, 14), 0.2, 0.4)]), 40)


@recipe("魔性笑声")
def crazy_laugh(rng):
    laugh = speak("哈哈哈哈哈哈哈", "cmn+m3", speed=260, pitch=80)
    laugh = sox("pitch 500 tremolo 11 40 echo 0.8 0.6 70 0.3 pad 0 0.3", laugh)
    return fit(laugh)


@recipe("哦豁")
def oh_ho(rng):
    line = person("哦豁！", female=False, pitch=75, speed=120)
    line = sox("pitch 200", line)
    boing_ = decay(osc(glide(300, 150, 0.4), 0.5, "triangle", (12, 0.1)), 0.5, 0.002)
    return mix([(line, 0, 1.0), (boing_, len(line) / 44100 + 0.05, 0.3)])


@recipe("捏小黄鸭")
def rubber_duck(rng):
    def squeak(s, up):
        f = glide(1100, 1500, s) if up else glide(1500, 1000, s)
        src = osc(f, s, "saw", (40, 0.02))
        sq = formants(src, [(1300, 5, 1.0), (2800, 6, 0.5)])
        return envelope(sq, [(0, 0), (0.02, 1), (s - 0.03, 0.8), (s, 0)])
    return room(mix([(squeak(0.22, True), 0, 1.0), (squeak(0.3, False), 0.35, 1.0)]), 10)


@recipe("咕咚落水")
def splash(rng):
    plop = decay(osc(glide(260, 900, 0.08), 0.18), 0.15, 0.002)
    spray = decay(synth(1.2, "whitenoise", "bandpass 2500 3000"), 1.0, 0.005)
    drops = [(decay(osc(glide(f, f * 1.6, 0.03), 0.06), 0.05, 0.001), t, 0.25)
             for f, t in ((1200, 0.3), (1500, 0.45), (1000, 0.6), (1800, 0.7), (1300, 0.9))]
    return room(mix([(plop, 0, 1.0), (spray, 0.03, 0.5)] + drops), 20)


@recipe("打呼噜")
def snoring(rng):
    parts = []
    for i in range(2):
        inhale = sox("lowpass 600", mix([(osc(38, 1.2, "saw", (0.5, 0.1)), 0, 0.7), (synth(1.2, "brownnoise"), 0, 0.5)]))
        inhale = envelope(inhale, [(0, 0), (0.4, 1), (1.0, 1), (1.2, 0)])
        exhale = envelope(osc(glide(900, 700, 0.9), 0.9, "sine", (5, 0.01)), [(0, 0), (0.2, 0.5), (0.7, 0.4), (0.9, 0)])
        air = envelope(sox("bandpass 800 600", synth(0.9, "whitenoise")), [(0, 0), (0.2, 1), (0.9, 0)])
        parts += [(inhale, i * 2.4, 1.0), (exhale, i * 2.4 + 1.3, 0.12), (air, i * 2.4 + 1.3, 0.3)]
    return mix(parts)


@recipe("嗖的一声")
def zip_off(rng):
    whistle = envelope(osc(glide(500, 3200, 0.3), 0.35, "sine"), [(0, 0), (0.03, 1), (0.3, 0.6), (0.35, 0)])
    air = whoosh(0.45, rng, 800, 7000)
    return room(mix([(whistle, 0, 0.5), (air, 0.02, 1.0)], total=0.6), 15)
