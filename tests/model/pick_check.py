#!/usr/bin/env python3
"""Recomputes the measures of picked quadruples with numpy.

Each line: twelve coordinates (four points in pick order, oldest first), then the distance
(last two points), the angle at the third point, tau and psi as the program found them.
Tau is the dihedral of the chain with the sign opposite to the IUPAC convention (the hand
cases fix it: picks (1,1,0), (1,0,0), (0,0,0), (0,0,1) give -90); psi is the angle between
the bond from the second point to the first and the plane of the second, third and fourth.
Exit 0 when all agree to 0.01 degree, 1 otherwise, 77 without numpy.
"""
import sys

try:
    import numpy as np
except ImportError:
    sys.exit(77)


def dihedral_iupac(p0, p1, p2, p3):
    b1, b2, b3 = p1 - p0, p2 - p1, p3 - p2
    n1, n2 = np.cross(b1, b2), np.cross(b2, b3)
    m1 = np.cross(n1, b2 / np.linalg.norm(b2))
    return np.degrees(np.arctan2(m1 @ n2, n1 @ n2))


def angle(a, v, c):
    u, w = a - v, c - v
    return np.degrees(np.arccos(np.clip(u @ w / np.linalg.norm(u) / np.linalg.norm(w), -1, 1)))


def psi(out, centre, q, r):
    n = np.cross(q - centre, r - centre)
    b = out - centre
    return np.degrees(np.arcsin(abs(n @ b) / np.linalg.norm(n) / np.linalg.norm(b)))


bad = 0
rows = 0
for line in open(sys.argv[1]):
    v = np.array([float(x) for x in line.split()])
    p = v[:12].reshape(4, 3)
    dist, ang, tau, ps = v[12:]
    rows += 1
    want_tau = -dihedral_iupac(*p)
    dtau = (tau - want_tau + 180) % 360 - 180
    checks = [
        abs(dist - np.linalg.norm(p[3] - p[2])) < 1e-6,
        abs(ang - angle(p[1], p[2], p[3])) < 0.01,
        abs(dtau) < 0.01,
        abs(ps - psi(p[0], p[1], p[2], p[3])) < 0.01,
    ]
    if not all(checks):
        bad += 1
        print("mismatch:", line.strip(), "numpy:", np.linalg.norm(p[3] - p[2]),
              angle(p[1], p[2], p[3]), want_tau, psi(p[0], p[1], p[2], p[3]))
print(rows, "quadruples,", bad, "mismatches")
sys.exit(1 if bad or rows == 0 else 0)
