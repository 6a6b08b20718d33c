"""What the program played, from the ALSA capture file (16-bit stereo at 44.1 kHz), after a byte
offset taken before the action. A device opened meanwhile starts the file afresh: then all of it counts.

    capture.py peak FILE OFFSET        the loudest sample, 0..32767
    capture.py frequency FILE OFFSET   the left channel's frequency in Hz over the first second of
                                       sound, from its zero crossings; 0 when silent
    capture.py onset FILE OFFSET       frames from OFFSET to the first sample that is not silence
                                       (any value but 0); -1 when there is none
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


def onset(samples):
    return next((i for i, s in enumerate(samples) if s != 0), -1)


if __name__ == '__main__':
    what, path, offset = sys.argv[1], sys.argv[2], int(sys.argv[3])
    print({'peak': peak, 'frequency': frequency, 'onset': onset}[what](left_channel_since(path, offset)))
