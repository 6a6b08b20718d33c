"""What the program played, from the ALSA capture file (16-bit stereo at 44.1 kHz), after a byte
offset taken before the action. A device opened meanwhile starts the file afresh: then all of it counts.

    capture.py peak FILE OFFSET        the loudest sample, 0..32767
    capture.py frequency FILE OFFSET   the left channel's frequency in Hz over the first second of
                                       sound, from its zero crossings; 0 when silent
    capture.py onset FILE OFFSET       frames from OFFSET to the first sample that is not silence
                                       (any value but 0); -1 when there is none
    capture.py tone FILE OFFSET        the median of the left channel's frequencies in 50 ms windows over
                                       the first second of sound: a glitch of a loaded machine (a window
                                       with a gap) does not move it; 0 when silent
    capture.py starts FILE OFFSET HZ   how often a stretch of sound below HZ begins (after silence or
                                       a higher sound), judged in 20 ms windows: how often an effect
                                       that opens low and goes on high was started
"""
import array
import sys

RATE = 44100


def left_channel_since(path, offset):
    try:
        with open(path, 'rb') as f:
            data = f.read()
    except FileNotFoundError:
        data = b''
    if offset <= len(data):
        data = data[offset - offset % 4:]
    return array.array('h', data[:len(data) - len(data) % 4])[0::2]


def peak(samples):
    return max((abs(s) for s in samples), default=0)


def frequency(samples):
    loud = next((i for i, s in enumerate(samples) if abs(s) > 1000), None)
    if loud is None:
        return 0
    part = samples[loud:loud + RATE]
    crossings = sum(1 for a, b in zip(part, part[1:]) if (a < 0) != (b < 0))
    return round(crossings / 2 / (len(part) / RATE))


def tone(samples):
    loud = next((i for i, s in enumerate(samples) if abs(s) > 1000), None)
    if loud is None:
        return 0
    window = RATE // 20
    heard = []
    for at in range(loud, min(loud + RATE, len(samples) - window + 1), window):
        part = samples[at:at + window]
        heard.append(sum(1 for a, b in zip(part, part[1:]) if (a < 0) != (b < 0)) / 2 * 20)
    heard.sort()
    return round(heard[len(heard) // 2]) if heard else 0


def onset(samples):
    return next((i for i, s in enumerate(samples) if s != 0), -1)


def starts(samples, split_hz):
    # A stretch counts from two low windows on: one alone may be a higher sound with a gap in it.
    window = RATE // 50
    count, low_run = 0, 0
    for at in range(0, len(samples) - window + 1, window):
        part = samples[at:at + window]
        crossings = sum(1 for a, b in zip(part, part[1:]) if (a < 0) != (b < 0))
        low = peak(part) > 1000 and crossings / 2 * 50 < split_hz
        low_run = low_run + 1 if low else 0
        count += low_run == 2
    return count


if __name__ == '__main__':
    what, path, offset = sys.argv[1], sys.argv[2], int(sys.argv[3])
    samples = left_channel_since(path, offset)
    if what == 'starts':
        print(starts(samples, float(sys.argv[4])))
    else:
        print({'peak': peak, 'frequency': frequency, 'tone': tone, 'onset': onset}[what](samples))
