"""A plain ZIP writer for the effect archive: deflated entries whose names are stored as GBK bytes
with the UTF-8 flag clear (as older Chinese Windows tools write them), with a fixed time stamp so
that the same inputs always give the same archive."""
import struct
import zlib

DOS_TIME = (0 << 11) | (0 << 5) | 0             # 00:00:00
DOS_DATE = ((2024 - 1980) << 9) | (1 << 5) | 1   # 2024-01-01


def write_zip(path, entries):
    """entries: (name, bytes or None for a directory), names with '/' separators."""
    out, central = bytearray(), bytearray()
    for name, data in entries:
        raw_name = name.encode("gbk")
        is_dir = data is None
        data = b"" if is_dir else data
        crc = zlib.crc32(data)
        if is_dir:
            method, packed = 0, b""
        else:
            packer = zlib.compressobj(9, zlib.DEFLATED, -15)
            method, packed = 8, packer.compress(data) + packer.flush()
        offset = len(out)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, method, DOS_TIME, DOS_DATE,
                           crc, len(packed), len(data), len(raw_name), 0)
        out += raw_name + packed
        attributes = 0x10 if is_dir else 0x20  # MS-DOS directory / archive bit
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, method, DOS_TIME, DOS_DATE,
                               crc, len(packed), len(data), len(raw_name), 0, 0, 0, 0, attributes, offset)
        central += raw_name
    start = len(out)
    out += central
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), start, 0)
    with open(path, "wb") as f:
        f.write(out)


def read_zip_names(path):
    """(name bytes, flags, method, uncompressed size, data) per central-directory entry."""
    with open(path, "rb") as f:
        blob = f.read()
    end = blob.rindex(b"PK\x05\x06")
    count, size, start = struct.unpack_from("<HII", blob, end + 10)
    rows, at = [], start
    for _ in range(count):
        (sig, _made, _need, flags, method, _t, _d, crc, csize, usize, nlen, xlen, clen,
         _disk, _iattr, _eattr, offset) = struct.unpack_from("<IHHHHHHIIIHHHHHII", blob, at)
        assert sig == 0x02014B50
        name = blob[at + 46: at + 46 + nlen]
        lnlen, lxlen = struct.unpack_from("<HH", blob, offset + 26)
        packed = blob[offset + 30 + lnlen + lxlen: offset + 30 + lnlen + lxlen + csize]
        data = zlib.decompress(packed, -15) if method == 8 else packed
        assert zlib.crc32(data) == crc and len(data) == usize
        rows.append((name, flags, method, usize, data))
        at += 46 + nlen + xlen + clen
    return rows
