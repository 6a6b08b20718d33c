#!/usr/bin/env python3
"""Checks the carried files under assets/: each one exists with the format, pixel size, frame count
and frame delays the program relies on; the effect archive holds exactly the catalogue's effects
under GBK names, each a 44.1 kHz MP3 of 0.5 to 10 s, unclipped, quiet at both ends and at the
common loudness; the default store table names only files in the archive. With --regenerate it also
checks that the generators in tools/assets/ still produce the committed bytes (the table, all small
pictures, two icons, the background, one banner and a sample of effects; the rest take minutes and
are left to a full regeneration). The test suite leaves that to whoever changes the generators: on a
fresh machine espeak-ng's first runs have been seen to give other bytes than later ones.

    check_carried_files.py --top REPO --work SCRATCH_DIR [--regenerate]"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib
from multiprocessing import Pool

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)
    return condition


# ---- picture formats ---------------------------------------------------------------------------

def png_info(blob):
    """(width, height, bit depth, colour type) of a PNG, checking every chunk's CRC on the way."""
    if blob[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    at, info = 8, None
    while at < len(blob):
        size, kind = struct.unpack_from(">I4s", blob, at)
        data = blob[at + 8: at + 8 + size]
        if struct.unpack_from(">I", blob, at + 8 + size)[0] != zlib.crc32(kind + data):
            return None
        if kind == b"IHDR":
            info = struct.unpack(">IIBB", data[:10])
        if kind == b"IEND":
            return info
        at += 12 + size
    return None


def jpeg_size(blob):
    if blob[:2] != b"\xff\xd8":
        return None
    at = 2
    while at + 4 <= len(blob):
        marker, length = blob[at + 1], struct.unpack_from(">H", blob, at + 2)[0]
        if marker in (0xC0, 0xC1, 0xC2):
            h, w = struct.unpack_from(">HH", blob, at + 5)
            return w, h
        at += 2 + length
    return None


def gif_info(blob):
    """(width, height, loop count, [frame delays in 1/100 s]) of a GIF89a."""
    if blob[:6] != b"GIF89a":
        return None
    w, h, flags = struct.unpack_from("<HHB", blob, 6)
    at = 13 + (3 * 2 ** ((flags & 7) + 1) if flags & 0x80 else 0)
    loops, delays, pending = None, [], None

    def skip_blocks(pos):
        while blob[pos]:
            pos += blob[pos] + 1
        return pos + 1
    while at < len(blob):
        kind = blob[at]
        if kind == 0x3B:
            return w, h, loops, delays
        if kind == 0x21:
            label = blob[at + 1]
            if label == 0xF9:
                pending = struct.unpack_from("<H", blob, at + 4)[0]
            elif label == 0xFF and blob[at + 3: at + 14] == b"NETSCAPE2.0":
                loops = struct.unpack_from("<H", blob, at + 16)[0]
            at = skip_blocks(at + 2)
        elif kind == 0x2C:
            lflags = blob[at + 9]
            at += 10 + (3 * 2 ** ((lflags & 7) + 1) if lflags & 0x80 else 0)
            at = skip_blocks(at + 1)
            delays.append(pending)
            pending = None
        else:
            return None
    return None


def ico_sizes(blob):
    """{size: 'png' or bits per pixel} of an .ico."""
    reserved, kind, count = struct.unpack_from("<HHH", blob, 0)
    if reserved != 0 or kind != 1:
        return None
    out = {}
    for i in range(count):
        w, h, _c, _r, _planes, _bpp, size, offset = struct.unpack_from("<BBBBHHII", blob, 6 + 16 * i)
        image = blob[offset: offset + size]
        side = w or 256
        if image[:8] == b"\x89PNG\r\n\x1a\n":
            info = png_info(image)
            out[side] = "png" if info and info[:2] == (side, side) and info[3] == 6 else "bad png"
        else:
            hsize, bw, bh, _p, bpp = struct.unpack_from("<IiiHH", image, 0)
            out[side] = bpp if (hsize, bw, bh) == (40, side, 2 * side) else "bad bitmap"
    return out


PNGS = {
    "glyph_help.png": (26, 18), "glyph_menu.png": (26, 18), "glyph_minimise.png": (26, 18),
    "glyph_maximise.png": (26, 18), "glyph_restore.png": (26, 18), "glyph_close.png": (38, 18),
    "check_unchecked.png": (13, 13), "check_checked.png": (13, 13), "arrow_combo.png": (7, 4),
    "arrow_up.png": (7, 4), "arrow_down.png": (7, 4), "arrow_left.png": (4, 7), "arrow_right.png": (4, 7),
    "arrow_nav.png": (7, 5), "dialog_close.png": (38, 18),
    **{f"nav_{page}.png": (512, 512) for page in ("host", "mc", "comedy", "people", "life", "custom")},
}
GIFS = {"banner_a.gif": (320, 180, 50, 12), "banner_b.gif": (500, 200, 25, 6), "banner_c.gif": (450, 100, 12, 6),
        "banner_d.gif": (500, 260, 23, 8)}


def check_pictures(assets):
    for name, size in PNGS.items():
        info = png_info(read(assets, name))
        expect(info == (*size, 8, 6), f"{name}: want a {size[0]}x{size[1]} 32-bit RGBA PNG, found {info}")
    for name, (w, h, frames, delay) in GIFS.items():
        info = gif_info(read(assets, name))
        expect(info is not None and info[:3] == (w, h, 0) and info[3] == [delay] * frames,
               f"{name}: want {w}x{h}, endless loop, {frames} frames of {delay * 10} ms; found "
               f"{info and (info[0], info[1], info[2], len(info[3]), sorted(set(info[3]), key=str))}")
    expect(jpeg_size(read(assets, "background.jpg")) == (625, 685), "background.jpg: want a 625x685 JPEG")
    sizes = ico_sizes(read(assets, "program.ico"))
    expect(sizes == {256: "png", 48: 32, 32: 32, 16: 32}, f"program.ico: want 16, 32, 48 (32-bit) and 256 (PNG); {sizes}")


# ---- the effect archive ----------------------------------------------------------------------

def zip_entries(blob):
    """(name bytes, flags, method, data) per central-directory entry, data inflated and CRC-checked."""
    end = blob.rindex(b"PK\x05\x06")
    count, _size, start = struct.unpack_from("<HII", blob, end + 10)
    rows, at = [], start
    for _ in range(count):
        fields = struct.unpack_from("<IHHHHHHIIIHHHHHII", blob, at)
        flags, method, crc, csize, usize, nlen, xlen, clen, offset = (fields[3], fields[4], fields[7], fields[8],
                                                                      fields[9], fields[10], fields[11], fields[12],
                                                                      fields[16])
        name = blob[at + 46: at + 46 + nlen]
        lnlen, lxlen = struct.unpack_from("<HH", blob, offset + 26)
        expect(blob[offset: offset + 4] == b"PK\x03\x04" and blob[offset + 30: offset + 30 + lnlen] == name,
               f"music.zip: local header of {name!r} does not match its central entry")
        packed = blob[offset + 30 + lnlen + lxlen: offset + 30 + lnlen + lxlen + csize]
        data = zlib.decompress(packed, -15) if method == 8 else packed
        expect(zlib.crc32(data) == crc and len(data) == usize, f"music.zip: {name!r} fails its CRC or size")
        rows.append((name, flags, method, data))
        at += 46 + nlen + xlen + clen
    return rows


def mp3_first_frame(data):
    """(MPEG version bits, layer bits, sample rate index, channel mode) of the first audio frame."""
    at = 0
    if data[:3] == b"ID3":
        at = 10 + ((data[6] & 127) << 21 | (data[7] & 127) << 14 | (data[8] & 127) << 7 | (data[9] & 127))
    if data[at] != 0xFF or data[at + 1] & 0xE0 != 0xE0:
        return None
    return (data[at + 1] >> 3) & 3, (data[at + 1] >> 1) & 3, (data[at + 2] >> 2) & 3, data[at + 3] >> 6


def measure(job):
    """Decodes one effect: (name, seconds, loudness, peak, how abrupt its harder edge is)."""
    name, path, kit_dir = job
    sys.path.insert(0, kit_dir)
    import audio_kit as kit
    raw = subprocess.run(["sox", "-R", path] + kit._RAW + ["-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         check=True).stdout
    sig = kit._from_bytes(raw)
    # The encoder's delay and padding are silence, not the effect's edges. A faded edge is quiet in
    # its outermost millisecond next to the effect's peak; a click is not.
    body = kit.trim_silence(sig, 1e-3)
    ms = kit.n(0.001)
    edges = max(kit.peak(body[:ms]), kit.peak(body[-ms:])) / max(kit.peak(body), 1e-9)
    return name, len(sig) / kit.RATE, kit.loudness(sig), kit.peak(sig), edges


def check_archive(assets, tools, work):
    sys.path.insert(0, tools)
    import catalogue
    blob = read(assets, "music.zip")
    entries = zip_entries(blob)
    names = [n.decode("gbk", errors="replace") for n, *_ in entries]
    wanted = ["music/" + file for _p, _q, file, _t in catalogue.all_effects()]
    expect(len(wanted) == 113 and len(set(wanted)) == 113, f"catalogue: want 113 distinct effects, has {len(set(wanted))}")
    expect(names[:1] == ["music/"] and entries[0][3] == b"", "music.zip: the first entry must be the directory music/")
    expect(sorted(names[1:]) == sorted(wanted), "music.zip: entries differ from the catalogue: "
           f"extra {sorted(set(names[1:]) - set(wanted))[:5]}, missing {sorted(set(wanted) - set(names[1:]))[:5]}")
    for (raw, flags, method, data), name in zip(entries, names):
        expect(flags & 0x800 == 0, f"music.zip: {name} has the UTF-8 flag set")
        expect(raw == name.encode("gbk"), f"music.zip: {name} is not stored as GBK")
        if name != "music/":
            expect(method == 8, f"music.zip: {name} is not deflated")
            expect(mp3_first_frame(data) == (3, 1, 0, 3), f"{name}: want MPEG-1 layer III, 44.1 kHz, mono; "
                                                           f"found {mp3_first_frame(data)}")
    decoded = os.path.join(work, "decoded")
    shutil.rmtree(decoded, ignore_errors=True)
    os.makedirs(decoded)
    jobs = []
    for i, ((_raw, _f, _m, data), name) in enumerate(zip(entries[1:], names[1:])):
        path = os.path.join(decoded, f"{i:03d}.mp3")
        with open(path, "wb") as f:
            f.write(data)
        jobs.append((name, path, tools))
    with Pool(os.cpu_count() or 1) as pool:
        figures = pool.map(measure, jobs, chunksize=4)
    levels = []
    for name, seconds, lufs, peak, ends in figures:
        expect(0.5 <= seconds <= 10.0, f"{name}: lasts {seconds:.2f} s, want 0.5 to 10 s")
        expect(peak < 0.999, f"{name}: clips (peak {peak:.3f})")
        expect(ends < 0.25, f"{name}: starts or ends abruptly (edge at {ends:.2f} of its peak)")
        levels.append((lufs, name))
    low, high = min(levels), max(levels)
    expect(high[0] - low[0] <= 3.0, f"loudness spread {high[0] - low[0]:.1f} LU: {low[1]} {low[0]:.1f}, "
                                     f"{high[1]} {high[0]:.1f} LUFS")
    print(f"check: archive {len(blob)} bytes, loudness {low[0]:.1f} .. {high[0]:.1f} LUFS")
    return set(n[len("music/"):] for n in names[1:])


def check_store_table(assets, archived):
    with open(os.path.join(assets, "default_store_slots.cpp"), encoding="utf-8") as f:
        rows = re.findall(r'\{(\d+), "([^"]*)", "([^"]*)"\}', f.read())
    slots = {int(s): (title, file) for s, title, file in rows}
    expect(len(slots) == len(rows), "default store: a slot appears twice")
    expect(sorted(slots) == list(range(1, 101)) + [141, 142], "default store: want slots 1..100, 141 and 142")
    expect(slots.get(141) == ("停止", "") and slots.get(142) == ("继续", ""), "default store: 141 停止 and 142 继续")
    for slot, (title, file) in slots.items():
        if slot <= 100:
            expect(title and file in archived, f"default store: slot {slot} ({title}) names {file}, not in music.zip")
    files = [file for s, (_t, file) in slots.items() if s <= 100]
    expect(len(set(files)) == len(files), "default store: an effect fills two slots")


# ---- the generators reproduce the committed bytes -------------------------------------------

SAMPLE_EFFECTS = ["答对了", "大家好(女)", "敲门声"]  # a synthesised cue, a spoken line, a noise-built one


def check_regeneration(top, assets, tools, work):
    out = os.path.join(work, "regenerated")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    run = lambda script, *args: subprocess.run([sys.executable, os.path.join(tools, script), *args], check=True,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run("make_effects.py", "--table", "--assets", out)
    run("make_pictures.py", "--out", out, "--only", "glyphs", "controls", "program")
    run("make_pictures.py", "--out", out, "--only", "icons", "--icons", "nav_host.png", "nav_people.png")
    run("make_scenes.py", "--out", out, "--only", "background", "C")
    run("make_effects.py", "--work", out, "--only", *SAMPLE_EFFECTS)
    with open(os.path.join(assets, "music.zip"), "rb") as f:
        archived = {n.decode("gbk"): d for n, _f, _m, d in zip_entries(f.read())}
    for name in sorted(os.listdir(out)):
        with open(os.path.join(out, name), "rb") as f:
            fresh = f.read()
        committed = archived.get("music/" + name) if name.endswith(".mp3") else read(assets, name)
        expect(fresh == committed, f"{name}: the generator no longer produces the committed file")
    print(f"check: {len(os.listdir(out))} files regenerated and compared with the committed ones")


def read(assets, name):
    path = os.path.join(assets, name)
    if not expect(os.path.exists(path), f"{name}: missing"):
        return b""
    with open(path, "rb") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--top", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--regenerate", action="store_true", help="also compare the generators' output byte for byte")
    args = parser.parse_args()
    assets, tools = os.path.join(args.top, "assets"), os.path.join(args.top, "tools", "assets")
    os.makedirs(args.work, exist_ok=True)
    missing = [tool for tool in ("sox", "lame", "espeak-ng") if not shutil.which(tool)]
    if missing:
        print(f"check: {', '.join(missing)} missing (tools/setup.sh installs them)")
        return 1
    with open(os.path.join(assets, "carried_files.rc"), encoding="utf-8") as f:
        for name in re.findall(r'^\w+\s+(?:RCDATA|ICON)\s+"([^"]+)"', f.read(), re.M):
            expect(os.path.exists(os.path.join(assets, name)), f"carried_files.rc names {name}, which is missing")
    check_pictures(assets)
    archived = check_archive(assets, tools, args.work)
    check_store_table(assets, archived)
    if args.regenerate:
        check_regeneration(args.top, assets, tools, args.work)
    for message in failures:
        print("FAILED:", message)
    print(f"check: {'failed' if failures else 'passed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
