"""Building blocks shared by the effect recipes: drums and beats, brass and bells, crowds, whooshes
and shouted speech. All mono float signals at 44.1 kHz (see audio_kit)."""
import math

from audio_kit import (RATE, additive, bell, biquad_bandpass, cat, decay, envelope, fade, fit, glide, mix, n, noise, osc, scale,
                       silence, sox, speak, synth)

NOTE = {name: 440.0 * 2 ** ((i - 9) / 12) for i, name in enumerate(
    ["C4", "C#4", "D4", "D#4", "E4", "F4", "F#4", "G4", "G#4", "A4", "A#4", "B4"])}


def note(name):
    """Frequency of a note name such as "E5" or "Bb3"."""
    letter, octave = name[:-1], int(name[-1])
    letter = letter.replace("Db", "C#").replace("Eb", "D#").replace("Gb", "F#").replace("Ab", "G#").replace("Bb", "A#")
    return NOTE[letter + "4"] * 2 ** (octave - 4)


# ---- drums ------------------------------------------------------------------------------------

def kick(weight=1.0):
    body = osc(glide(150, 48, 0.12), 0.35)
    body = decay(body, 0.5, 0.001)
    click = synth(0.01, "whitenoise", "lowpass 3000")
    return mix([(body, 0, weight), (click, 0, 0.3)])


def snare():
    tone = decay(osc(glide(240, 180, 0.05), 0.2), 0.18, 0.001)
    rattle = decay(synth(0.25, "whitenoise", "highpass 1200 lowpass 8000"), 0.22, 0.001)
    return mix([(tone, 0, 0.5), (rattle, 0, 0.7)])


def clap(rng, tone=1500):
    bursts = []
    for k in range(3):
        b = decay(synth(0.04, "whitenoise", f"bandpass {tone + rng.uniform(-300, 300):.0f} 900"), 0.03, 0.0005)
        bursts.append((b, k * 0.009, 1.0))
    tail = decay(synth(0.2, "whitenoise", f"bandpass {tone} 1200"), 0.15, 0.001)
    return mix(bursts + [(tail, 0.02, 0.6)])


def hat(open_=False):
    length = 0.3 if open_ else 0.05
    return decay(synth(length, "whitenoise", "highpass 7000"), length * 0.8, 0.0005)


def crash(seconds=2.5):
    """A cymbal, kept soft: full-band noise would otherwise set the loudness of whatever it ends."""
    return scale(decay(synth(seconds, "whitenoise", "highpass 3000 lowpass 9000"), seconds, 0.002), 0.5)


def tom(freq, seconds=0.5):
    return decay(osc(glide(freq * 1.4, freq, 0.08), seconds), seconds, 0.001)


def timpani(freq, seconds=1.5):
    body = additive(freq, seconds, [(1.0, 1.0, seconds), (1.5, 0.4, seconds * 0.5), (1.99, 0.25, seconds * 0.4),
                                    (2.44, 0.15, seconds * 0.3)])
    thump = decay(synth(0.1, "brownnoise", "lowpass 300"), 0.08, 0.001)
    return mix([(decay(body, seconds * 1.2, 0.004), 0, 1.0), (thump, 0, 0.5)])


def beat(bpm, bars, pattern, rng, swing=0.0):
    """Drum pattern over 16 steps per bar: pattern maps 'k', 's', 'h', 'o', 'c' to step strings of
    16 characters, 'x' = hit, 'X' = accent."""
    step = 60.0 / bpm / 4
    voices = {"k": kick(), "s": snare(), "h": hat(), "o": hat(True), "c": clap(rng)}
    gains = {"k": 1.0, "s": 0.7, "h": 0.25, "o": 0.3, "c": 0.6}
    parts = []
    for bar in range(bars):
        for voice, steps in pattern.items():
            for i, ch in enumerate(steps):
                if ch in "xX":
                    t = (bar * 16 + i) * step + (swing * step if i % 2 else 0.0)
                    parts.append((voices[voice], t, gains[voice] * (1.3 if ch == "X" else 1.0)))
    return mix(parts, total=bars * 16 * step + 0.4)


FOUR_ON_FLOOR = {"k": "x...x...x...x...", "c": "....x.......x...", "h": "..x...x...x...x.", "o": "..............x."}
HIP_HOP = {"k": "x......x..x.....", "s": "....x.......x...", "h": "x.x.x.x.x.x.x.xx"}


def drum_roll(seconds, rng, start=0.3, end=1.0, rate=26):
    parts, t = [], 0.0
    sn = [snare() for _ in range(2)]
    while t < seconds:
        level = start + (end - start) * t / seconds
        parts.append((sn[len(parts) % 2], t, level * rng.uniform(0.8, 1.0)))
        t += 1.0 / rate
    return mix(parts)


# ---- pitched instruments ---------------------------------------------------------------------

def brass(freq, seconds, bright=2600, vibrato=True):
    """A brass note: a few detuned saws, a soft blown attack, a filter that opens with it."""
    voices = [osc(freq * d, seconds, "saw", (5.5, 0.004 if vibrato else 0.0)) for d in (1.0, 1.004, 0.996)]
    body = mix([(v, 0, 0.33) for v in voices])
    body = sox(f"lowpass {bright} lowpass {bright * 1.5:.0f}", body)
    return envelope(body, [(0, 0), (0.04, 1.0), (0.12, 0.8), (max(0.13, seconds - 0.08), 0.75), (seconds, 0)])


def chord(freqs, seconds, voice=brass, **kw):
    return mix([(voice(f, seconds, **kw), 0, 1.0 / len(freqs) ** 0.5) for f in freqs])


def pluck(freq, seconds=1.0):
    return sox(f"synth {seconds} pluck {freq:.2f} fade 0 {seconds} {seconds * 0.6:.2f}")


def marimba(freq, seconds=0.6):
    return decay(additive(freq, seconds, [(1.0, 1.0, seconds), (3.93, 0.3, seconds * 0.25),
                                          (9.2, 0.08, seconds * 0.1)]), seconds, 0.001)


def square_beep(freq, seconds, duty_soft=True):
    tone = osc(freq, seconds, "square")
    if duty_soft:
        tone = sox("lowpass 5000", tone)
    return envelope(tone, [(0, 0), (0.004, 1), (seconds - 0.01, 1), (seconds, 0)])


def sparkle(seconds, rng, low=2000, high=6000, count=18):
    parts = []
    for i in range(count):
        f = rng.uniform(low, high)
        parts.append((bell(f, 0.5, 0.4), rng.uniform(0, seconds - 0.4), rng.uniform(0.2, 0.5)))
    return mix(parts, total=seconds)


def melody(notes, voice, gap=0.0):
    """notes: (note name or Hz or None for a rest, seconds, level)."""
    parts, t = [], 0.0
    for name, seconds, level in notes:
        if name is not None:
            f = note(name) if isinstance(name, str) else name
            parts.append((voice(f, seconds + gap), t, level))
        t += seconds
    return mix(parts)


# ---- crowds and air ---------------------------------------------------------------------------

def applause(seconds, rng, people=30, rate=4.5, swell=(0.6, 3.0)):
    """Many people clapping, each at their own pace, swelling in and dying away."""
    bank = [clap(rng, rng.uniform(900, 2400)) for _ in range(10)]
    parts = []
    rise, fall = swell
    for _ in range(people):
        pace = rate * rng.uniform(0.8, 1.25)
        t = rng.uniform(0, 0.3)
        stop = seconds - rng.uniform(0.2, fall)
        hand = rng.uniform(0.4, 1.0)
        while t < stop:
            level = hand * min(1.0, (t + 0.05) / rise) * rng.uniform(0.7, 1.0)
            if t > stop - 0.8:
                level *= max(0.0, (stop - t) / 0.8)
            parts.append((bank[rng.randrange(len(bank))], t, level))
            t += 1.0 / pace * rng.uniform(0.9, 1.1)
    room = sox("reverb 40 50 70 0 0 -6", mix(parts, total=seconds))
    bed = synth(seconds, "pinknoise", "bandpass 1500 2000")
    bed = envelope(bed, [(0, 0), (rise, 0.08), (seconds - fall, 0.06), (seconds, 0)])
    return mix([(room, 0, 1.0), (bed, 0, 1.0)])


def crowd_voices(seconds, rng, words, count=12, pitch_range=(30, 80), voices=("cmn", "cmn+f2", "cmn+f4", "cmn+m3"),
                 start_spread=0.5):
    """A crowd made of many short shouts, each a little different in pitch, speed and time."""
    parts = []
    for i in range(count):
        word = words[i % len(words)]
        v = speak(word, voices[i % len(voices)], speed=rng.randint(140, 200), pitch=rng.randint(*pitch_range))
        v = sox(f"pitch {rng.randint(-250, 250)}", v)
        parts.append((v, rng.uniform(0, start_spread), rng.uniform(0.3, 0.6)))
    return sox("reverb 50 50 80 0 10 -3", mix(parts, total=seconds))


def whoosh(seconds, rng, low=300, high=3000, rising=True):
    """Air rushing past: noise through a band that sweeps, loudest in the middle."""
    src = noise(seconds, rng)
    f0, f1 = (low, high) if rising else (high, low)
    band = fit(biquad_bandpass(src, glide(f0, f1, seconds), 2.5))
    return envelope(band, [(0, 0), (seconds * 0.6, 1.0), (seconds, 0)])


def riser(seconds, rng):
    swell = whoosh(seconds, rng, 200, 6000)
    tone = osc(glide(110, 880, seconds), seconds, "saw")
    tone = envelope(sox("lowpass 3000", tone), [(0, 0), (seconds * 0.95, 0.5), (seconds, 0)])
    return mix([(swell, 0, 0.7), (tone, 0, 0.4)])


# ---- voices ----------------------------------------------------------------------------------

def shout(text, rng, voice="cmn", pitch=70, speed=175, drive=8):
    """An MC's shout: fast, high, a little driven and with an arena echo."""
    v = speak(text, voice, speed=speed, pitch=pitch, amplitude=200)
    v = sox(f"compand 0.005,0.1 -40,-20,-10,-6,0,-3 0 -90 0.01 overdrive {drive} 30 gain -6 "
            f"highpass 150 equalizer 2500 1q 4 echo 0.8 0.6 110 0.22 reverb 25 50 60 0 0 -4 pad 0 0.4", v)
    return fit(v, 0.9)


def person(text, female=False, pitch=None, speed=150, variant=None, room=True):
    """A plain spoken line in a male or female voice, in a small room."""
    voice = variant or ("cmn+f3" if female else "cmn+m1")
    v = speak(text, voice, speed=speed, pitch=pitch if pitch is not None else (62 if female else 40))
    v = sox("highpass 90 equalizer 3000 1q 2", v)
    if room:
        v = sox("reverb 15 60 30 0 0 -8 pad 0 0.2", v)
    return fit(v, 0.9)


def over_beat(voice_line, bed, voice_at=0.25, bed_gain=0.45, tail=0.3):
    total = max(len(bed) / RATE, voice_at + len(voice_line) / RATE + tail)
    return mix([(bed, 0, bed_gain), (voice_line, voice_at, 1.0)], total=total)


__all__ = [name for name in dir() if not name.startswith("_")] + [
    "cat", "silence", "scale", "fade", "n", "noise", "osc", "glide", "envelope", "decay", "bell", "synth", "sox",
    "speak", "mix", "fit", "additive"]


def recipe_book():
    """A page's recipes by effect name, and the decorator that files a recipe under its name."""
    recipes = {}

    def recipe(name):
        def register(fn):
            recipes[name] = fn
            return fn
        return register
    return recipes, recipe
