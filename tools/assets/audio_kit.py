"""Small sound-making kit for the carried effects: mono float signals at 44.1 kHz, shaped in
Python where exact control matters (tones, envelopes, event timing) and handed to sox for noise,
filters and reverb, and to espeak-ng for Mandarin speech. Every step is repeatable: Python's
random generator is seeded per effect and sox runs with -R (fixed seeds for its noise)."""
import math
import random
import subprocess
from array import array

RATE = 44100
_RAW = ["-t", "raw", "-r", str(RATE), "-c", "1", "-e", "floating-point", "-b", "32"]


def _run(cmd, data=None):
    result = subprocess.run(cmd, input=data, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed: {result.stderr.decode(errors='replace')}")
    return result.stdout


def _from_bytes(raw):
    sig = array("f")
    sig.frombytes(raw[: len(raw) // 4 * 4])
    return sig


def sox(effects, sig=None, length=None):
    """Runs sox on `sig` (or on nothing, for synth) with the effect words in `effects`."""
    words = effects.split() if isinstance(effects, str) else list(effects)
    if sig is None:
        cmd = ["sox", "-R", "-n"] + _RAW + ["-"] + words
        return _from_bytes(_run(cmd))
    cmd = ["sox", "-R"] + _RAW + ["-"] + _RAW + ["-"] + words
    return _from_bytes(_run(cmd, array("f", sig).tobytes()))


def synth(seconds, spec, effects=""):
    """sox's synth for `seconds`, e.g. synth(1, "pinknoise", "lowpass 500")."""
    return sox(f"synth {seconds} {spec} {effects}")


def speak(text, voice="cmn", speed=160, pitch=50, gap=None, amplitude=180):
    """Mandarin speech from espeak-ng, resampled to 44.1 kHz."""
    cmd = ["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-a", str(amplitude), "--stdout"]
    if gap is not None:
        cmd += ["-g", str(gap)]
    wav = _run(cmd + [text])
    raw = _run(["sox", "-R", "-t", "wav", "-"] + _RAW + ["-", "rate", "-v", str(RATE)], wav)
    return trim_silence(_from_bytes(raw))


# ---- plain signal arithmetic -------------------------------------------------------------------

def n(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return array("f", bytes(4 * n(seconds)))


def length(sig):
    return len(sig) / RATE


def mix(parts, total=None):
    """Sums (signal, start seconds, gain) parts into one signal."""
    end = max(n(start) + len(sig) for sig, start, _ in parts)
    out = [0.0] * (n(total) if total is not None else end)
    for sig, start, gain in parts:
        at = n(start)
        stop = min(len(out), at + len(sig))
        for i in range(max(0, at), stop):  # a part may start a little before zero: drop its head
            out[i] += sig[i - at] * gain
    return array("f", out)


def cat(*sigs):
    out = array("f")
    for s in sigs:
        out.extend(s)
    return out


def scale(sig, gain):
    return array("f", [x * gain for x in sig])


def peak(sig):
    return max((abs(x) for x in sig), default=0.0)


def fit(sig, level=0.9):
    p = peak(sig)
    return scale(sig, level / p) if p > 0 else sig


def trim_silence(sig, threshold=0.003):
    first = next((i for i, x in enumerate(sig) if abs(x) > threshold), 0)
    last = next((i for i in range(len(sig) - 1, -1, -1) if abs(sig[i]) > threshold), len(sig) - 1)
    return sig[first:last + 1]


def fade(sig, fade_in=0.005, fade_out=0.03):
    out = array("f", sig)
    a, b = min(n(fade_in), len(out)), min(n(fade_out), len(out))
    for i in range(a):
        out[i] *= i / a
    for i in range(b):
        out[len(out) - 1 - i] *= i / b
    return out


def envelope(sig, points):
    """Multiplies by a piecewise linear envelope given as (seconds, level) points."""
    out = array("f", sig)
    pts = sorted(points)
    j = 0
    for i in range(len(out)):
        t = i / RATE
        while j + 1 < len(pts) - 1 and t >= pts[j + 1][0]:
            j += 1
        (t0, v0), (t1, v1) = pts[j], pts[min(j + 1, len(pts) - 1)]
        if t <= t0:
            level = v0
        elif t >= t1:
            level = v1
        else:
            level = v0 + (v1 - v0) * (t - t0) / (t1 - t0)
        out[i] *= level
    return out


def decay(sig, seconds, attack=0.002):
    """Exponential decay (to -60 dB after `seconds`) with a short linear attack."""
    k = math.log(1000) / (seconds * RATE)
    a = max(1, n(attack))
    return array("f", [x * min(1.0, i / a) * math.exp(-k * i) for i, x in enumerate(sig)])


def reverse(sig):
    return array("f", reversed(sig))


# ---- oscillators ------------------------------------------------------------------------------

def _shape(kind):
    if kind == "sine":
        return lambda ph: math.sin(2 * math.pi * ph)
    if kind == "saw":
        return lambda ph: 2.0 * ph - 1.0
    if kind == "square":
        return lambda ph: 1.0 if ph < 0.5 else -1.0
    if kind == "triangle":
        return lambda ph: 4.0 * ph - 1.0 if ph < 0.5 else 3.0 - 4.0 * ph
    raise ValueError(kind)


def osc(freq, seconds, kind="sine", vibrato=(0.0, 0.0), phase=0.0):
    """An oscillator whose frequency is a number or a function of time in seconds."""
    f = freq if callable(freq) else (lambda _t, v=freq: v)
    wave = _shape(kind)
    rate_v, depth_v = vibrato
    out = array("f", bytes(4 * n(seconds)))
    ph = phase
    for i in range(len(out)):
        t = i / RATE
        hz = f(t)
        if depth_v:
            hz *= 1.0 + depth_v * math.sin(2 * math.pi * rate_v * t)
        out[i] = wave(ph)
        ph += hz / RATE
        ph -= math.floor(ph)
    return out


def glide(f0, f1, seconds, curve="exp"):
    """A frequency function that moves from f0 to f1 over `seconds`."""
    if curve == "exp":
        return lambda t: f0 * (f1 / f0) ** min(1.0, t / seconds)
    return lambda t: f0 + (f1 - f0) * min(1.0, t / seconds)


def additive(freq, seconds, partials, vibrato=(0.0, 0.0)):
    """Sum of sines at freq × ratio with (ratio, gain, decay seconds) partials."""
    out = [0.0] * n(seconds)
    rate_v, depth_v = vibrato
    for ratio, gain, dec in partials:
        k = math.log(1000) / (dec * RATE)
        w = 2 * math.pi * freq * ratio / RATE
        if depth_v:
            ph = 0.0
            for i in range(len(out)):
                out[i] += gain * math.sin(ph) * math.exp(-k * i)
                ph += w * (1.0 + depth_v * math.sin(2 * math.pi * rate_v * i / RATE))
        else:
            for i in range(len(out)):
                out[i] += gain * math.sin(w * i) * math.exp(-k * i)
    return array("f", out)


def bell(freq, seconds=2.0, bright=1.0):
    """A struck bell or chime: slightly inharmonic partials, the high ones dying first."""
    return decay(additive(freq, seconds, [
        (1.0, 1.0, seconds), (2.0, 0.5 * bright, seconds * 0.6), (2.76, 0.35 * bright, seconds * 0.45),
        (4.07, 0.2 * bright, seconds * 0.3), (5.4, 0.1 * bright, seconds * 0.2)]), seconds * 4, 0.001)


def noise(seconds, rng, kind="white"):
    """White noise from Python's generator (brown: integrated and leaky)."""
    if kind == "white":
        return array("f", [rng.uniform(-1.0, 1.0) for _ in range(n(seconds))])
    acc, out = 0.0, array("f")
    for _ in range(n(seconds)):
        acc = acc * 0.995 + rng.uniform(-1.0, 1.0) * 0.1
        out.append(acc)
    return out


# ---- filters ---------------------------------------------------------------------------------

def biquad_bandpass(sig, centre, q):
    """Constant-peak band-pass; `centre` may be a function of time (a resonance that moves)."""
    c = centre if callable(centre) else (lambda _t, v=centre: v)
    out = array("f", bytes(4 * len(sig)))
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(sig):
        if i % 32 == 0:
            w0 = 2 * math.pi * min(c(i / RATE), RATE * 0.45) / RATE
            alpha = math.sin(w0) / (2 * q)
            a0 = 1 + alpha
            b0, b2 = alpha / a0, -alpha / a0
            a1, a2 = -2 * math.cos(w0) / a0, (1 - alpha) / a0
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def formants(source, spec):
    """Vowel colour: parallel resonances, spec = [(centre or function, q, gain)]."""
    return mix([(biquad_bandpass(source, c, q), 0.0, g) for c, q, g in spec])


def onepole_lowpass(sig, hz):
    a = math.exp(-2 * math.pi * hz / RATE)
    out, y = array("f", bytes(4 * len(sig))), 0.0
    for i, x in enumerate(sig):
        y = (1 - a) * x + a * y
        out[i] = y
    return out


def varispeed(sig, rate_of_time, seconds):
    """Reads `sig` at a speed that changes with time (1 = normal, negative = backwards)."""
    out, pos = array("f", bytes(4 * n(seconds))), 0.0
    last = len(sig) - 2
    for i in range(len(out)):
        p = min(max(pos, 0.0), last)
        j = int(p)
        frac = p - j
        out[i] = sig[j] * (1 - frac) + sig[j + 1] * frac
        pos += rate_of_time(i / RATE)
    return out


def rng_for(name):
    """A generator seeded from the effect's name, the same on every run and every machine."""
    seed = 0
    for b in name.encode("utf-8"):
        seed = (seed * 131 + b) % (2 ** 61 - 1)
    return random.Random(seed)


# ---- loudness and mastering ------------------------------------------------------------------

def _k_weighting():
    """The two K-weighting stages of loudness measurement, derived for 44.1 kHz."""
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    a = 10 ** (gain_db / 40)
    w0 = 2 * math.pi * f0 / RATE
    alpha = math.sin(w0) / (2 * q)
    cw, sa = math.cos(w0), 2 * math.sqrt(a) * alpha
    shelf = (a * ((a + 1) + (a - 1) * cw + sa), -2 * a * ((a - 1) + (a + 1) * cw), a * ((a + 1) + (a - 1) * cw - sa),
             (a + 1) - (a - 1) * cw + sa, 2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - sa)
    f0, q = 38.13547087602444, 0.5003270373238773
    w0 = 2 * math.pi * f0 / RATE
    alpha, cw = math.sin(w0) / (2 * q), math.cos(w0)
    highpass = ((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha)
    words = []
    for coeffs in (shelf, highpass):
        words += ["biquad"] + [repr(c) for c in coeffs]
    return words


K_WEIGHTING = _k_weighting()


def loudness(sig):
    """Integrated loudness in LUFS: K-weighted 400 ms blocks, gated at -70 LUFS and 10 LU below
    the ungated mean. Blocks step by 10 ms rather than 100 ms and the clip is measured with silence
    around it, so that for the many sub-second effects the figure does not depend on where the
    sound falls against the block grid."""
    # Silence on both sides lets every block placement see a short sound whole, wherever it starts.
    weighted = cat(silence(0.4), sox(K_WEIGHTING, sig), silence(0.4))
    cumulative, acc = [0.0], 0.0
    for x in weighted:
        acc += x * x
        cumulative.append(acc)
    block, hop = n(0.4), n(0.01)
    powers = [(cumulative[s + block] - cumulative[s]) / block for s in range(0, len(weighted) - block + 1, hop)]
    lufs = lambda z: -0.691 + 10 * math.log10(z) if z > 0 else -200.0
    above = [z for z in powers if lufs(z) > -70]
    if not above:
        return -200.0
    gate = lufs(sum(above) / len(above)) - 10
    kept = [z for z in above if lufs(z) > gate]
    return lufs(sum(kept) / len(kept))


TARGET_LUFS = -19.0
CEILING_DB = -1.0


def limit(sig, ceiling, look=0.002, release=0.08):
    """Look-ahead peak limiter: the gain needed at a peak is reached smoothly before it, never late."""
    from collections import deque
    half = max(1, n(look))
    need = [min(1.0, ceiling / abs(x)) if abs(x) > ceiling else 1.0 for x in sig]
    size = len(need)
    low, window = [1.0] * size, deque()
    for i in range(size + half):  # low[i] = min(need[i - 2*half .. i]), shifted to centre below
        if i < size:
            while window and need[window[-1]] >= need[i]:
                window.pop()
            window.append(i)
        while window and window[0] < i - 2 * half:
            window.popleft()
        if i - half >= 0 and window:
            low[i - half] = need[window[0]]
    smooth, acc = [1.0] * size, 0.0
    span = half + 1
    padded = [1.0] * (span // 2) + low + [1.0] * span
    acc = sum(padded[:span])
    for i in range(size):
        smooth[i] = acc / span
        acc += padded[i + span] - padded[i]
    rel = 1 - math.exp(-1 / (release * RATE))
    out, g = array("f", bytes(4 * size)), 1.0
    for i in range(size):
        g = min(smooth[i], g + (1 - g) * rel)
        out[i] = sig[i] * g
    return out


SHORTEST = 0.6  # seconds: shorter effects get a quiet tail, so every file lasts at least this


def master(sig):
    """Brings an effect to the common loudness with its peaks at most at the ceiling: gain, then
    the limiter where the gain pushes peaks over, repeated until both hold (sparse clicks need a
    few rounds, since each limiting pass takes some loudness back)."""
    sig = fade(trim_silence(sox("highpass 20", sig), 1e-4), 0.005, 0.03)  # no DC or sub-audio drift
    if len(sig) < n(SHORTEST):
        sig = cat(sig, silence(SHORTEST - length(sig)))
    ceiling = 10 ** (CEILING_DB / 20)
    for _ in range(24):
        gain_db = TARGET_LUFS - loudness(sig)
        if abs(gain_db) < 0.1 and peak(sig) <= ceiling:
            break
        sig = scale(sig, 10 ** (gain_db / 20))
        if peak(sig) > ceiling:
            sig = limit(sig, ceiling * 0.98)
    p = peak(sig)
    if p > ceiling:
        sig = scale(sig, ceiling / p)
    return fade(sig, 0.005, 0.03)
