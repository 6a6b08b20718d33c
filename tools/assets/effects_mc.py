"""MC shout lines: short Mandarin shouts over beats, plus the DJ's drops, horns and risers."""
import math

from audio_kit import biquad_bandpass, reverse, varispeed
from instruments import (FOUR_ON_FLOOR, HIP_HOP, applause, beat, brass, chord, clap, crash, crowd_voices, decay,
                         envelope, fit, glide, hat, kick, mix, note, osc, over_beat, riser, shout, snare, sox, speak,
                         synth, whoosh)
from instruments import recipe_book

RECIPES, recipe = recipe_book()


def bass_line(bpm, bars, notes):
    """A driven saw bass, one note per beat from `notes` (cycled)."""
    beat_s = 60.0 / bpm
    parts = []
    for i in range(bars * 4):
        f = note(notes[i % len(notes)])
        tone = envelope(osc(f, beat_s * 0.9, "saw"), [(0, 0), (0.01, 1), (beat_s * 0.5, 0.6), (beat_s * 0.9, 0)])
        parts.append((tone, i * beat_s, 1.0))
    return sox("lowpass 700", mix(parts))


def party_bed(rng, bars=2, bpm=128, bass=("A1", "A1", "F1", "G1")):
    drums = beat(bpm, bars, FOUR_ON_FLOOR, rng)
    return mix([(drums, 0, 1.0), (bass_line(bpm, bars, bass), 0, 0.5)])


def shout_over_beat(text, rng, bars=2, pitch=72, voice="cmn", at=0.25, end_hit=True):
    line = shout(text, rng, voice=voice, pitch=pitch)
    bed = party_bed(rng, bars)
    out = over_beat(line, bed, voice_at=at, bed_gain=0.4)
    if end_hit:
        out = mix([(out, 0, 1.0), (crash(1.5), len(bed) / 44100 - 0.4, 0.15)])
    return out


@recipe("来来来嗨起来")
def come_on(rng):
    return shout_over_beat("来来来，嗨起来！", rng)


@recipe("掌声在哪里")
def where_applause(rng):
    line = shout("掌声在哪里！", rng, pitch=74)
    claps = applause(3.0, rng, people=25, rate=5.0, swell=(0.3, 1.0))
    return mix([(party_bed(rng, 1), 0, 0.4), (line, 0.2, 1.0), (claps, 1.6, 0.6)])


@recipe("全场动起来")
def everyone_move(rng):
    return shout_over_beat("全场的朋友，动起来！", rng, bars=3)


@recipe("热烈欢迎")
def warm_welcome(rng):
    line = shout("欢迎欢迎，热烈欢迎！", rng, pitch=68)
    claps = applause(4.0, rng, people=25, rate=5.0, swell=(0.3, 1.0))
    return mix([(party_bed(rng, 2), 0, 0.35), (line, 0.2, 1.0), (claps, 0.3, 0.35)])


@recipe("举起你的双手")
def hands_up(rng):
    return shout_over_beat("举起你的双手！", rng, bars=2, pitch=76)


@recipe("躁起来")
def get_wild(rng):
    a = shout("躁起来！", rng, pitch=76)
    b = shout("躁起来！", rng, pitch=84)
    bed = party_bed(rng, 2)
    return mix([(bed, 0, 0.4), (a, 0.2, 1.0), (b, 1.9, 1.0)])


@recipe("老铁双击")
def double_tap(rng):
    return shout_over_beat("老铁们，双击六六六！", rng, bars=3, pitch=66)


@recipe("大声告诉我")
def tell_me(rng):
    line = shout("大声告诉我，开不开心！", rng, pitch=70)
    crowd = crowd_voices(2.0, rng, ["开心", "开心！"], count=12, start_spread=0.25)
    at = 0.2 + len(line) / 44100 + 0.1
    return mix([(party_bed(rng, 3), 0, 0.35), (line, 0.2, 1.0), (crowd, at, 0.7)])


@recipe("音乐走起")
def music_go(rng):
    line = shout("DJ，音乐走起！", rng, pitch=70)
    at = 0.1 + len(line) / 44100
    return mix([(line, 0.1, 1.0), (party_bed(rng, 2), at, 0.55), (crash(1.5), at, 0.2)])


@recipe("气氛搞起来")
def hype(rng):
    return shout_over_beat("气氛搞起来！", rng, bars=2, pitch=78)


@recipe("感谢老板")
def thanks_boss(rng):
    line = shout("感谢老板送的礼物！", rng, pitch=66)
    horn = air_horn_blast(0.5)
    at = 0.2 + len(line) / 44100
    return mix([(party_bed(rng, 2), 0, 0.35), (line, 0.2, 1.0), (horn, at, 0.35)])


@recipe("一二三走")
def one_two_three(rng):
    parts = []
    for i, word in enumerate(["一", "二", "三", "走！"]):
        parts.append((shout(word, rng, pitch=70 + 6 * i), 0.55 * i, 1.0))
        parts.append((mix([(kick(), 0, 1.0), (clap(rng), 0, 0.6)]), 0.55 * i, 0.5))
    bed = party_bed(rng, 2)
    return mix(parts + [(bed, 2.2, 0.45), (crash(1.5), 2.2, 0.2)])


def air_horn_blast(seconds):
    voices = [osc(glide(f * 0.94, f, 0.06), seconds, "saw", (6.5, 0.006)) for f in (466, 554, 698)]
    body = sox("overdrive 12 40 lowpass 4500 highpass 300", mix([(v, 0, 0.33) for v in voices]))
    return envelope(body, [(0, 0), (0.015, 1), (seconds - 0.05, 0.9), (seconds, 0)])


@recipe("空气喇叭")
def air_horn(rng):
    parts = [(air_horn_blast(0.22), 0.0, 1.0), (air_horn_blast(0.22), 0.3, 1.0), (air_horn_blast(0.9), 0.6, 1.0)]
    return sox("pad 0 0.6 reverb 30 40 70 0 0 -6", mix(parts))


@recipe("炸场低音")
def bass_drop(rng):
    rise = riser(1.4, rng)
    boom = decay(osc(glide(110, 30, 1.6), 2.6), 2.6, 0.002)
    boom = sox("overdrive 6 gain -3", boom)
    hit = mix([(boom, 0, 1.0), (kick(), 0, 0.8), (crash(2.0), 0, 0.25)])
    return mix([(rise, 0, 0.6), (hit, 1.5, 1.0)])


@recipe("能量上升")
def energy_rise(rng):
    rise = riser(3.5, rng)
    parts, t = [], 0.0
    while t < 3.4:
        parts.append((snare(), t, 0.2 + 0.6 * t / 3.4))
        t += 0.25 if t < 1.5 else 0.125 if t < 2.5 else 0.0625
    return mix([(rise, 0, 0.9), (mix(parts), 0, 0.7), (crash(1.5), 3.55, 0.3), (kick(), 3.55, 0.8)])


@recipe("DJ搓碟")
def scratch(rng):
    src = sox("overdrive 5", mix([(speak("呦", "cmn", 200, 70), 0, 1.0), (chord([220, 277, 330], 0.6), 0, 0.5)]))
    moves = [(0.0, 0.18, 1.0), (0.18, 0.14, -1.3), (0.32, 0.12, 1.5), (0.44, 0.1, -1.5), (0.6, 0.18, 1.2),
             (0.78, 0.16, -1.2), (0.94, 0.08, 2.0), (1.02, 0.08, -2.0), (1.1, 0.2, 1.0)]

    def speed(t):
        for start, length, peak in moves:
            if start <= t < start + length:
                x = (t - start) / length
                return peak * math.sin(math.pi * x) * 1.6
        return 0.0
    scr = varispeed(src, speed, 1.4)
    bed = beat(95, 1, HIP_HOP, rng)
    return mix([(bed, 0, 0.6), (fit(scr), 0.3, 0.8)])


@recipe("激光音效")
def lasers(rng):
    zap = lambda f0, f1, s: envelope(osc(glide(f0, f1, s), s, "square"), [(0, 0), (0.005, 1), (s, 0)])
    parts = [(zap(2400, 300, 0.22), t, 0.6) for t in (0.0, 0.25, 0.5)]
    parts.append((zap(3200, 180, 0.5), 0.8, 0.7))
    return sox("lowpass 6000 echo 0.8 0.5 90 0.3 pad 0 0.3", mix(parts))


@recipe("全场尖叫")
def screaming(rng):
    crowd = crowd_voices(4.0, rng, ["啊", "哇", "啊！"], count=20, pitch_range=(75, 99),
                         voices=("cmn+f2", "cmn+f4", "cmn+f3", "cmn+m3"), start_spread=0.6)
    crowd = sox("tremolo 6 20", crowd)
    claps = applause(4.0, rng, people=20, rate=5.5, swell=(0.3, 1.2))
    return mix([(crowd, 0, 1.0), (claps, 0, 0.5)])


@recipe("节奏鼓点")
def hiphop_beat(rng):
    drums = beat(92, 2, HIP_HOP, rng, swing=0.15)
    bass = bass_line(92, 2, ("E1", "E1", "G1", "A1"))
    return mix([(drums, 0, 1.0), (bass, 0, 0.45)])


@recipe("电音鼓点")
def edm_beat(rng):
    bed = party_bed(rng, 2, 128, ("F1", "F1", "Ab1", "Bb1"))
    stab = chord([note("F4"), note("Ab4"), note("C5")], 0.12, voice=lambda f, s: osc(f, s, "saw"))
    stab = sox("lowpass 3500", envelope(stab, [(0, 0), (0.005, 1), (0.12, 0)]))
    step = 60 / 128 / 4
    parts = [(stab, (i * 16 + k) * step, 0.35) for i in range(2) for k in (2, 6, 10, 14)]
    return mix([(bed, 0, 1.0)] + parts)


@recipe("再来一次")
def once_more(rng):
    line = shout("再来一次，好不好！", rng, pitch=72)
    crowd = crowd_voices(1.6, rng, ["好！"], count=14, start_spread=0.2)
    at = 0.2 + len(line) / 44100 + 0.1
    return mix([(party_bed(rng, 2), 0, 0.35), (line, 0.2, 1.0), (crowd, at, 0.7)])


@recipe("我们最棒")
def we_are_best(rng):
    return shout_over_beat("我们是最棒的！", rng, bars=2, pitch=72)


@recipe("嘿嘿嘿")
def hey_hey(rng):
    parts = []
    step = 60 / 128
    for i in range(3):
        crowd = crowd_voices(0.6, rng, ["嘿！"], count=8, start_spread=0.04)
        parts.append((crowd, 0.2 + i * 2 * step, 0.9))
    bed = party_bed(rng, 1)
    return mix(parts + [(bed, 0, 0.5)])
