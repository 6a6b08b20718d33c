"""Host cues: applause, fanfares, quiz sounds, reveals, countdowns."""
from instruments import (FOUR_ON_FLOOR, additive, applause, bell, brass, chord, crash, crowd_voices, decay, drum_roll,
                         envelope, fit, glide, kick, marimba, melody, mix, noise, note, osc, snare, sox, sparkle,
                         square_beep, synth, timpani, whoosh, riser, beat)
from instruments import recipe_book
import math

RECIPES, recipe = recipe_book()


def room(sig, amount=40):
    return sox(f"pad 0 1 reverb {amount} 50 80 0 0 -4", sig)


@recipe("开场音乐")
def opening(rng):
    lead = melody([("G4", 0.14, 0.8), ("G4", 0.14, 0.8), ("G4", 0.14, 0.8), ("C5", 0.5, 1.0), ("G4", 0.25, 0.8),
                   ("C5", 0.25, 0.9), ("E5", 0.25, 0.9), ("G5", 1.3, 1.0)], brass)
    pad = chord([note("C4"), note("E4"), note("G4")], 1.5)
    low = chord([note("C3"), note("G3")], 1.5)
    hits = [(timpani(note("C3")), 0.42, 0.9), (timpani(note("G2")), 1.17, 0.7), (timpani(note("C3")), 1.67, 1.0)]
    cym = crash(2.5)
    return room(mix([(lead, 0, 0.9), (pad, 1.67, 0.5), (low, 1.67, 0.5), (cym, 1.67, 0.25)] + hits))


@recipe("热烈掌声")
def big_applause(rng):
    claps = applause(6.0, rng, people=40, rate=5.0, swell=(0.5, 1.5))
    cheer = crowd_voices(6.0, rng, ["哇", "好", "耶", "哇哦"], count=10, start_spread=1.5)
    return mix([(claps, 0, 1.0), (cheer, 0, 0.35)])


@recipe("欢呼声")
def cheering(rng):
    cheer = crowd_voices(4.5, rng, ["哇", "耶", "哇哦", "好", "耶"], count=18, start_spread=1.2)
    claps = applause(4.5, rng, people=18, rate=5.0, swell=(0.4, 1.5))
    whistle = envelope(osc(glide(2200, 3000, 0.3), 0.9, "sine", (7, 0.02)), [(0, 0), (0.05, 1), (0.7, 1), (0.9, 0)])
    return mix([(cheer, 0, 1.0), (claps, 0, 0.5), (whistle, 1.0, 0.12)])


@recipe("鼓声滚奏")
def drum_roll_cue(rng):
    roll = drum_roll(2.6, rng, 0.15, 1.0)
    end = mix([(snare(), 0, 1.0), (kick(), 0, 1.0), (crash(2.0), 0, 0.6)])
    return room(mix([(roll, 0, 0.8), (end, 2.65, 1.0)]), 25)


@recipe("答对了")
def right_answer(rng):
    ding = lambda f: mix([(bell(f, 1.2, 0.6), 0, 1.0), (marimba(f * 2, 0.4), 0, 0.3)])
    return room(mix([(ding(note("C6")), 0, 0.8), (ding(note("E6")), 0.12, 0.9), (ding(note("G6")), 0.24, 1.0)]), 25)


@recipe("答错了")
def wrong_answer(rng):
    buzz = lambda s: sox("lowpass 2500", mix([(osc(110, s, "square"), 0, 0.5), (osc(116.5, s, "saw"), 0, 0.5)]))
    one = envelope(buzz(0.32), [(0, 0), (0.01, 1), (0.3, 1), (0.32, 0)])
    two = envelope(buzz(0.65), [(0, 0), (0.01, 1), (0.6, 1), (0.65, 0)])
    return mix([(one, 0, 1.0), (two, 0.42, 1.0)])


@recipe("倒计时")
def countdown(rng):
    parts = [(square_beep(880, 0.12), float(t), 0.8) for t in range(5)]
    parts.append((square_beep(1760, 0.8), 5.0, 0.9))
    tick = decay(synth(0.02, "whitenoise", "bandpass 3000 1000"), 0.02)
    parts += [(tick, t + 0.5, 0.3) for t in range(5)]
    return mix(parts)


@recipe("时间到")
def times_up(rng):
    horn = sox("lowpass 3000 overdrive 4", chord([330, 392, 494], 1.6, voice=lambda f, s: osc(f, s, "saw")))
    horn = envelope(horn, [(0, 0), (0.02, 1), (1.5, 1), (1.6, 0)])
    beeps = [(square_beep(1320, 0.1), t, 0.6) for t in (0.0, 0.2, 0.4)]
    return mix(beeps + [(horn, 0.65, 0.9)])


@recipe("揭晓答案")
def reveal(rng):
    roll = drum_roll(2.2, rng, 0.1, 1.0, 28)
    hit = mix([(chord([note("C4"), note("E4"), note("G4"), note("C5")], 1.8), 0, 1.0), (crash(2.5), 0, 0.5),
               (timpani(note("C3"), 2.0), 0, 1.0), (sparkle(2.0, rng), 0.1, 0.4)])
    return room(mix([(roll, 0, 0.7), (hit, 2.25, 1.0)]), 35)


@recipe("尴尬冷场")
def crickets(rng):
    parts = []
    for cricket, base in ((0, 4500), (1, 4900)):
        t = 0.1 + cricket * 0.35
        while t < 4.4:
            chirp = mix([(envelope(osc(base, 0.018), [(0, 0), (0.004, 1), (0.014, 1), (0.018, 0)]), k * 0.026, 1.0)
                         for k in range(3)])
            parts.append((chirp, t, 0.5 if cricket == 0 else 0.3))
            t += 0.7 + rng.uniform(-0.05, 0.05)
    wind = sox("lowpass 500", synth(4.8, "brownnoise"))
    wind = envelope(wind, [(0, 0), (1, 0.15), (3.8, 0.15), (4.8, 0)])
    return mix(parts + [(wind, 0, 1.0)], total=4.8)


@recipe("颁奖音乐")
def award(rng):
    tune = [("C5", 0.3, 0.9), ("C5", 0.15, 0.8), ("C5", 0.15, 0.8), ("E5", 0.3, 0.9), ("C5", 0.3, 0.8),
            ("G5", 0.6, 1.0), ("F5", 0.3, 0.8), ("E5", 0.3, 0.8), ("D5", 0.3, 0.8), ("E5", 0.3, 0.8), ("C5", 1.6, 1.0)]
    lead = melody(tune, brass)
    bass = melody([("C3", 1.2, 1), ("F3", 0.6, 1), ("G3", 1.2, 1), ("C3", 1.6, 1)], brass)
    pad = melody([("E4", 1.2, 1), ("A4", 0.6, 1), ("B4", 1.2, 1), ("G4", 1.6, 1)], brass)
    roll = drum_roll(0.9, rng, 0.2, 0.8)
    t_end = 3.0
    return room(mix([(lead, 0, 0.9), (bass, 0, 0.5), (pad, 0, 0.35), (roll, t_end - 0.9, 0.5), (crash(2.5), t_end, 0.4),
                     (timpani(note("C3"), 2.0), t_end, 0.9), (sparkle(1.8, rng), t_end, 0.3)]))


@recipe("恭喜获奖")
def congrats(rng):
    arp = [note(x) for x in ("C5", "E5", "G5", "C6", "E6", "G6")]
    parts = [(bell(f, 1.6, 0.7), i * 0.08, 0.6) for i, f in enumerate(arp)]
    parts.append((chord([note("C5"), note("E5"), note("G5")], 1.3, voice=lambda f, s: marimba(f, s)), 0.5, 0.6))
    parts.append((sparkle(2.2, rng, 3000, 8000, 24), 0.3, 0.4))
    return room(mix(parts), 45)


@recipe("神秘悬疑")
def suspense(rng):
    drone = chord([note("C2"), note("C3"), note("F#3")], 6.0, voice=lambda f, s: osc(f, s, "saw", (0.2, 0.003)))
    drone = envelope(sox("lowpass 600", drone), [(0, 0), (1.5, 1), (5.0, 1), (6.0, 0)])
    trem = chord([note("Eb4"), note("A4")], 6.0, voice=lambda f, s: osc(f, s, "saw"))
    trem = envelope(sox("lowpass 2000 tremolo 9 70", trem), [(0, 0), (2.0, 0.0), (3.0, 0.6), (5.2, 0.6), (6.0, 0)])
    pings = [(bell(note("B5"), 2.0, 0.3), 1.0, 0.3), (bell(note("F6"), 2.0, 0.3), 3.2, 0.25)]
    heart = [(kick(0.8), 0.5 + 1.2 * i, 0.6) for i in range(4)]
    return room(mix([(drone, 0, 0.7), (trem, 0, 0.35)] + pings + heart), 60)


@recipe("闪亮登场")
def grand_entrance(rng):
    rise = riser(2.0, rng)
    hit = mix([(chord([note("D4"), note("F#4"), note("A4"), note("D5")], 1.4), 0, 1.0), (crash(2.2), 0, 0.5),
               (kick(), 0, 1.0)])
    return room(mix([(rise, 0, 0.8), (hit, 2.0, 0.9), (sparkle(2.2, rng, 3000, 9000, 30), 1.9, 0.5)]), 45)


@recipe("转场音效")
def transition(rng):
    w = whoosh(1.1, rng, 250, 5000)
    back = whoosh(0.7, rng, 5000, 400, rising=False)
    return room(mix([(w, 0, 1.0), (back, 0.95, 0.6), (kick(0.6), 1.05, 0.4)]), 30)


@recipe("提示音")
def ding(rng):
    return room(mix([(bell(note("A5"), 1.6, 0.8), 0, 1.0), (bell(note("A6"), 0.8, 0.3), 0, 0.2)]), 30)


@recipe("掌声鼓励")
def polite_applause(rng):
    return applause(3.5, rng, people=9, rate=4.0, swell=(0.3, 1.2))


@recipe("锣声")
def gong(rng):
    body = additive(110, 5.0, [(1.0, 1.0, 5.0), (1.47, 0.6, 4.0), (2.09, 0.5, 3.2), (2.56, 0.35, 2.8),
                               (3.18, 0.3, 2.0), (3.9, 0.2, 1.6), (4.66, 0.15, 1.2)], vibrato=(0.7, 0.003))
    wash = decay(synth(4.0, "pinknoise", "bandpass 900 1500"), 4.0, 0.05)
    strike = decay(synth(0.08, "brownnoise", "lowpass 400"), 0.06, 0.001)
    swell = envelope(mix([(body, 0, 1.0), (wash, 0, 0.25)]), [(0, 0.6), (0.3, 1.0), (5.0, 1.0)])
    return room(mix([(swell, 0, 1.0), (strike, 0, 0.6)]), 50)


@recipe("抽奖滚动")
def lottery(rng):
    parts, t, gap = [], 0.0, 0.06
    tick = lambda f: decay(mix([(osc(f, 0.03, "square"), 0, 0.4), (synth(0.03, "whitenoise", "bandpass 3000 800"), 0, 1.0)]),
                           0.03, 0.0005)
    i = 0
    while t < 4.2:
        parts.append((tick(1800 if i % 2 else 1500), t, 0.7))
        progress = t / 4.2
        gap = 0.055 + 0.4 * progress ** 3
        t += gap
        i += 1
    parts.append((bell(note("E6"), 1.4, 0.7), t + 0.05, 1.0))
    parts.append((bell(note("C6"), 1.4, 0.7), t + 0.2, 0.9))
    return mix(parts)


@recipe("加分")
def score_up(rng):
    coin = lambda f, s: envelope(osc(f, s, "square"), [(0, 0), (0.003, 1), (s - 0.02, 0.7), (s, 0)])
    tone = melody([(note("B5"), 0.08, 0.6), (note("E6"), 0.5, 0.6)], coin)
    tone = sox("lowpass 6000", tone)
    return room(mix([(decay(tone, 0.9, 0.001), 0, 1.0), (bell(note("E7"), 0.6, 0.3), 0.08, 0.2)]), 20)


@recipe("结束音乐")
def closing(rng):
    tune = [("G5", 0.3, 0.9), ("E5", 0.3, 0.8), ("C5", 0.3, 0.8), ("D5", 0.3, 0.8), ("F5", 0.3, 0.8),
            ("B4", 0.3, 0.8), ("C5", 1.8, 1.0)]
    lead = melody(tune, brass)
    bass = melody([("C3", 0.9, 1), ("G2", 0.9, 1), ("C3", 1.8, 1)], brass)
    pad = chord([note("E4"), note("G4"), note("C5")], 1.8)
    return room(mix([(lead, 0, 0.9), (bass, 0, 0.5), (pad, 1.8, 0.4), (timpani(note("C3"), 2.0), 1.8, 0.8),
                     (crash(2.0), 1.8, 0.25)]), 45)


@recipe("扣分")
def score_down(rng):
    wah = lambda f, s: sox("lowpass 1800", envelope(osc(f, s, "saw", (6, 0.01)), [(0, 0), (0.02, 1), (s - 0.03, 0.8), (s, 0)]))
    return room(melody([(note("E4"), 0.18, 1), (note("C4"), 0.18, 1), (note("A3"), 0.5, 1)], wah), 25)


@recipe("心跳")
def heartbeat(rng):
    thump = lambda w: sox("lowpass 160", mix([(kick(1.0), 0, w)]))
    parts = []
    for i in range(5):
        t = i * 0.85
        parts += [(thump(1.0), t, 1.0), (thump(0.7), t + 0.22, 0.7)]
    return mix(parts, total=4.6)
