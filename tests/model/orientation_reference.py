#!/usr/bin/env python3
"""Reference alignments for the orientation tests, computed with numpy from first principles.

Draws random oblique cells in random orientations and random index pairs (hkl), [uvw] with
hu + kv + lw = 0, and prints for each case the cell before, the two triples, the cell matrix
after the alignment and the four current-orientation lines. The aligned frame is built
directly: x along the first direction (towards the viewer), z along the second (up) and
y = z cross x; the turned cell is the old one expressed in that frame.

Output, one case a line:
  CASE mode c00..c22 f1 f2 f3 s1 s2 s3 a00..a22 | line0 | line1 | line2 | line3
where mode 0 aligns a face (first triple hkl, second uvw) and 1 a vector (first uvw, second
hkl); the lines are "%6.3f %6.3f %6.3f" texts.
Usage: orientation_reference.py [count] [seed]
"""
import math
import sys

import numpy as np


def cellmatrix(a, b, c, alpha, beta, gamma):
    """Rows a, b, c of a cell with a along x and b in the x-y plane (angles in degrees)."""
    ca, cb, cg = (math.cos(math.radians(t)) for t in (alpha, beta, gamma))
    sg = math.sin(math.radians(gamma))
    cx = c * cb
    cy = c * (ca - cb * cg) / sg
    cz = math.sqrt(c * c - cx * cx - cy * cy)
    return np.array([[a, 0, 0], [b * cg, b * sg, 0], [cx, cy, cz]])


def randomrotation(rng):
    q, r = np.linalg.qr(rng.normal(size=(3, 3)))
    q = q @ np.diag(np.sign(np.diag(r)))
    if np.linalg.det(q) < 0:
        q[:, 0] = -q[:, 0]
    return q


def randomcell(rng):
    while True:
        lengths = rng.uniform(3.0, 15.0, size=3)
        angles = rng.uniform(60.0, 120.0, size=3)
        ca, cb, cg = np.cos(np.radians(angles))
        volume2 = 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg
        if volume2 > 0.1:
            return cellmatrix(*lengths, *angles)


def randompair(rng):
    """A non-zero (hkl) and a non-zero [uvw] in that face, small integers."""
    while True:
        hkl = rng.integers(-4, 5, size=3)
        other = rng.integers(-3, 4, size=3)
        uvw = np.cross(hkl, other)
        if not hkl.any() or not uvw.any():
            continue
        g = math.gcd(math.gcd(int(uvw[0]), int(uvw[1])), int(uvw[2]))
        uvw = uvw // g
        assert int(hkl @ uvw) == 0
        return hkl, uvw


def aligned(cell, first, second, mode):
    recip = np.linalg.inv(cell)  # columns a*, b*, c*
    normal = lambda hkl: recip @ hkl
    direction = lambda uvw: uvw @ cell
    if mode == 0:
        x, z = normal(first), direction(second)
    else:
        x, z = direction(first), normal(second)
    x = x / np.linalg.norm(x)
    z = z / np.linalg.norm(z)
    y = np.cross(z, x)
    frame = np.array([x, y, z])
    return cell @ frame.T


def line(v):
    v = v / np.linalg.norm(v)
    return "%6.3f %6.3f %6.3f" % tuple(v)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 40
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 20261213
    rng = np.random.default_rng(seed)
    for _ in range(count):
        cell = randomcell(rng) @ randomrotation(rng).T
        hkl, uvw = randompair(rng)
        mode = int(rng.integers(0, 2))
        first, second = (hkl, uvw) if mode == 0 else (uvw, hkl)
        after = aligned(cell, first, second, mode)
        recip = np.linalg.inv(after)
        lines = [line(recip[0, :]), line(after[:, 0]), line(recip[2, :]), line(after[:, 2])]
        numbers = [mode] + ["%.17g" % v for v in cell.ravel()]
        numbers += [int(v) for v in first] + [int(v) for v in second]
        numbers += ["%.17g" % v for v in after.ravel()]
        print("CASE", " ".join(str(n) for n in numbers), "|", " | ".join(lines))


if __name__ == "__main__":
    main()
