#!/usr/bin/env python3
"""Writes data/DEFAULT.PNG, the picture of the start-up window: a bent three-atom molecule
with the arrows of one of its stretching modes, beside a spectrum of three bands.

Drawn here from simple shapes (supersampled for smooth edges) and written with zlib only,
so that the picture can be made again without any image library.
"""
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 340, 110   # pixels of the picture
SCALE = 4                  # supersampling factor per axis
BACKGROUND = (246, 245, 244)
ATOM_CENTRE = (200, 60, 50)
ATOM_OUTER = (90, 110, 170)
BOND = (90, 90, 90)
ARROW = (30, 130, 60)
AXIS = (90, 90, 90)
CURVE = (40, 80, 160)


def inside_disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def near_segment(x, y, ax, ay, bx, by, half_width):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= half_width * half_width


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def arrow_shapes(ax, ay, bx, by):
    """A shaft and a head from (ax, ay) towards (bx, by)."""
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length
    head = 7.0
    base = (bx - head * ux, by - head * uy)
    left = (base[0] - 3.5 * uy, base[1] + 3.5 * ux)
    right = (base[0] + 3.5 * uy, base[1] - 3.5 * ux)
    return (ax, ay, base[0], base[1]), ((bx, by), left, right)


def spectrum(x):
    """Three Lorentzian bands on 0..1 (band centre, height, half width)."""
    bands = ((0.22, 0.55, 0.025), (0.55, 1.0, 0.02), (0.8, 0.35, 0.03))
    return sum(h * w * w / ((x - c) ** 2 + w * w) for c, h, w in bands)


def colour_at(x, y):
    # Molecule: the centre atom above, two outer atoms below it.
    centre = (70.0, 24.0)
    outer = ((34.0, 60.0), (106.0, 60.0))
    shafts, heads = [], []
    for ox, oy in outer:
        dx, dy = ox - centre[0], oy - centre[1]
        norm = math.hypot(dx, dy)
        sx, sy = ox + 13 * dx / norm, oy + 13 * dy / norm
        shaft, head = arrow_shapes(sx, sy, sx + 20 * dx / norm, sy + 20 * dy / norm)
        shafts.append(shaft)
        heads.append(head)
    if inside_disc(x, y, *centre, 12):
        return ATOM_CENTRE
    for ox, oy in outer:
        if inside_disc(x, y, ox, oy, 9):
            return ATOM_OUTER
    for ox, oy in outer:
        if near_segment(x, y, centre[0], centre[1], ox, oy, 2.2):
            return BOND
    for shaft, head in zip(shafts, heads):
        if near_segment(x, y, *shaft, 1.4) or inside_triangle(x, y, *head):
            return ARROW
    # Spectrum: axes and the curve.
    left, right, bottom, top = 170.0, 330.0, 98.0, 12.0
    if near_segment(x, y, left, bottom, right, bottom, 0.8) or \
            near_segment(x, y, left, top, left, bottom, 0.8):
        return AXIS
    if left < x < right:
        u = (x - left) / (right - left)
        curve_y = bottom - 2 - (bottom - top - 6) * spectrum(u)
        slope = (spectrum(u + 0.002) - spectrum(u - 0.002)) / 0.004
        half = 1.3 * math.sqrt(1 + (slope * (bottom - top - 6) / (right - left)) ** 2)
        if abs(y - curve_y) <= half:
            return CURVE
    return BACKGROUND


def render():
    rows = []
    for py in range(HEIGHT):
        row = bytearray()
        for px in range(WIDTH):
            acc = [0, 0, 0]
            for sy in range(SCALE):
                for sx in range(SCALE):
                    c = colour_at(px + (sx + 0.5) / SCALE, py + (sy + 0.5) / SCALE)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            n = SCALE * SCALE
            row += bytes(round(v / n) for v in acc)
        rows.append(bytes(row))
    return rows


def png_chunk(kind, data):
    chunk = kind + data
    return struct.pack(">I", len(data)) + chunk + struct.pack(">I", zlib.crc32(chunk) & 0xFFFFFFFF)


def write_png(path, rows):
    raw = b"".join(b"\x00" + r for r in rows)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(png_chunk(b"IHDR", header))
        f.write(png_chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(png_chunk(b"IEND", b""))


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    write_png(os.path.join(root, "data", "DEFAULT.PNG"), render())
