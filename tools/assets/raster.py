"""A tiny anti-aliased rasteriser for the carried pictures: shapes are signed distance functions
(negative inside, in pixels), painted over a premultiplied RGBA canvas and written as 32-bit PNG.
Pure Python and byte-stable, so the committed pictures are exactly what this produces."""
import math
import struct
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def rgba(hexcolour, alpha=1.0):
    v = int(hexcolour.lstrip("#"), 16)
    return ((v >> 16) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, alpha)


# ---- shapes ------------------------------------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def sdf(x, y):
        dx, dy = abs(x - cx) - hw, abs(y - cy) - hh
        return math.hypot(max(dx, 0.0), max(dy, 0.0)) + min(max(dx, dy), 0.0) - radius
    return sdf


def ellipse(cx, cy, rx, ry):
    # Not exact, but close enough near the edge for anti-aliasing at these sizes.
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def segment(ax, ay, bx, by, r):
    vx, vy = bx - ax, by - ay
    ll = vx * vx + vy * vy or 1e-9

    def sdf(x, y):
        t = clamp(((x - ax) * vx + (y - ay) * vy) / ll)
        return math.hypot(x - ax - vx * t, y - ay - vy * t) - r
    return sdf


def polyline(points, r):
    parts = [segment(*points[i], *points[i + 1], r) for i in range(len(points) - 1)]
    return union(*parts)


def polygon(points):
    pts = list(points)

    def sdf(x, y):
        d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        s = 1.0
        j = len(pts) - 1
        for i in range(len(pts)):
            ex, ey = pts[j][0] - pts[i][0], pts[j][1] - pts[i][1]
            wx, wy = x - pts[i][0], y - pts[i][1]
            t = clamp((wx * ex + wy * ey) / ((ex * ex + ey * ey) or 1e-9))
            bx, by = wx - ex * t, wy - ey * t
            d = min(d, bx * bx + by * by)
            c1, c2, c3 = y >= pts[i][1], y < pts[j][1], ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)
    return sdf


def arc(cx, cy, r, width, start_deg, end_deg):
    """A stroke along a circle from start to end angle (degrees, clockwise from +x, y down)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    mid, half = (a0 + a1) / 2, (a1 - a0) / 2
    p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))

    def sdf(x, y):
        ang = math.atan2(y - cy, x - cx)
        diff = (ang - mid + math.pi) % (2 * math.pi) - math.pi
        if abs(diff) <= half:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        return min(math.hypot(x - p0[0], y - p0[1]), math.hypot(x - p1[0], y - p1[1])) - width / 2
    return sdf


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def moved(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


# ---- paints ------------------------------------------------------------------------------------

def solid(colour):
    return lambda x, y: colour


def linear(x0, y0, c0, x1, y1, c1):
    vx, vy = x1 - x0, y1 - y0
    ll = vx * vx + vy * vy or 1e-9

    def paint(x, y):
        t = clamp(((x - x0) * vx + (y - y0) * vy) / ll)
        return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(4))
    return paint


def radial(cx, cy, r, c0, c1):
    def paint(x, y):
        t = clamp(math.hypot(x - cx, y - cy) / r)
        return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(4))
    return paint


# ---- canvas ------------------------------------------------------------------------------------

class Canvas:
    """Premultiplied RGBA in floats; (0, 0) is the top left corner of the first pixel."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [0.0] * (width * height * 4)

    def fill(self, shape, paint, bounds=None, soft=1.0):
        """Paints `paint` where `shape` is inside; `soft` widens the edge (in pixels)."""
        x0, y0, x1, y1 = bounds if bounds else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        px = self.px
        for y in range(y0, y1):
            cy = y + 0.5
            row = y * self.w
            for x in range(x0, x1):
                cov = 0.5 - shape(x + 0.5, cy) / soft
                if cov <= 0.0:
                    continue
                r, g, b, a = paint(x + 0.5, cy)
                a *= cov if cov < 1.0 else 1.0
                if a <= 0.0:
                    continue
                i = (row + x) * 4
                k = 1.0 - a
                px[i] = r * a + px[i] * k
                px[i + 1] = g * a + px[i + 1] * k
                px[i + 2] = b * a + px[i + 2] * k
                px[i + 3] = a + px[i + 3] * k

    def set_pixel(self, x, y, colour):
        r, g, b, a = colour
        i = (y * self.w + x) * 4
        self.px[i:i + 4] = [r * a, g * a, b * a, a]

    def alpha(self):
        return self.px[3::4]

    def shadow(self, colour, dx, dy, radius, strength=1.0):
        """Puts a blurred, offset copy of the current alpha, in `colour`, under what is drawn."""
        a = self.alpha()
        shifted = [0.0] * (self.w * self.h)
        for y in range(self.h):
            for x in range(self.w):
                sx, sy = x - dx, y - dy
                if 0 <= sx < self.w and 0 <= sy < self.h:
                    shifted[y * self.w + x] = a[sy * self.w + sx]
        blurred = blur(shifted, self.w, self.h, radius)
        r, g, b, ca = colour
        px = self.px
        for j, s in enumerate(blurred):
            sa = clamp(s * ca * strength)
            i = j * 4
            k = 1.0 - px[i + 3]
            px[i] += r * sa * k
            px[i + 1] += g * sa * k
            px[i + 2] += b * sa * k
            px[i + 3] += sa * k

    def scaled_down(self, factor):
        """Box-filtered copy at 1/factor of the size (for tiny pictures drawn large first)."""
        out = Canvas(self.w // factor, self.h // factor)
        norm = 1.0 / (factor * factor)
        for y in range(out.h):
            for x in range(out.w):
                acc = [0.0, 0.0, 0.0, 0.0]
                for yy in range(y * factor, y * factor + factor):
                    base = (yy * self.w + x * factor) * 4
                    for c in range(factor * 4):
                        acc[c % 4] += self.px[base + c]
                o = (y * out.w + x) * 4
                out.px[o:o + 4] = [v * norm for v in acc]
        return out

    def rgba_bytes(self):
        out = bytearray(self.w * self.h * 4)
        px = self.px
        for i in range(0, len(px), 4):
            a = px[i + 3]
            if a <= 0.0:
                continue
            a = min(a, 1.0)
            out[i] = int(round(clamp(px[i] / a) * 255))
            out[i + 1] = int(round(clamp(px[i + 1] / a) * 255))
            out[i + 2] = int(round(clamp(px[i + 2] / a) * 255))
            out[i + 3] = int(round(a * 255))
        return bytes(out)

    def png(self):
        return png_bytes(self.w, self.h, self.rgba_bytes())

    def save(self, path):
        with open(path, "wb") as f:
            f.write(self.png())


def blur(values, w, h, radius):
    """Three box passes each way: close to a gaussian of the given radius."""
    r = max(1, int(round(radius / 1.7)))
    cur = list(values)
    for _ in range(3):
        nxt = [0.0] * (w * h)
        for y in range(h):
            row = y * w
            for x in range(w):
                lo, hi = max(0, x - r), min(w - 1, x + r)
                nxt[row + x] = sum(cur[row + lo: row + hi + 1]) / (2 * r + 1)
        cur = nxt
        nxt = [0.0] * (w * h)
        for x in range(w):
            for y in range(h):
                lo, hi = max(0, y - r), min(h - 1, y + r)
                nxt[y * w + x] = sum(cur[yy * w + x] for yy in range(lo, hi + 1)) / (2 * r + 1)
        cur = nxt
    return cur


def png_bytes(width, height, rgba_data):
    """A 32-bit RGBA PNG; every row uses the Paeth filter, which suits smooth pictures."""
    stride = width * 4
    raw = bytearray()
    prev = bytes(stride)
    for y in range(height):
        row = rgba_data[y * stride:(y + 1) * stride]
        out = bytearray(stride)
        for i in range(stride):
            a = row[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
            out[i] = (row[i] - pred) & 255
        raw += b"\x04" + out
        prev = row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))
