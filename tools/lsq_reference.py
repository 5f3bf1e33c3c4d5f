#!/usr/bin/env python3
"""Reference optimum of a force-field refinement on observed frequencies, for the analytical
least-squares tests of ammonia (tests/solve/lsqanalytic_test.cpp, tests/app/lsqexample_test.cpp).
Independent of the program: its own Wilson B (central differences of bond lengths in Angstrom
and valence angles in radians), G = B M^-1 B', F diagonal with one constant per group of
coordinates, and the frequencies 1302.8 sqrt(lambda) cm-1 of G F. Gauss-Newton on the
deviations calculated minus observed, one per observed mode (a degenerate pair counts once,
as in the program's species), finds the least-squares optimum of the frequency deviations.

A second route checks the model before any figure is printed: the Cartesian Hessian of the
valence potential V = 1/2 sum f_k (q_k - q_k0)^2 by second differences of V itself (the angle
from atan2 of the cross and dot products, not arccos), mass-weighted, gives the frequencies of
the same field; both routes must agree to 1e-7 at the start and at the optimum, and the
gradient of the summed squared deviations, taken by the second route, must vanish there.

Ammonia in C3v: N on the threefold axis at height zN above the plane of the H atoms, which
stand rH from the axis; N-H stretches (constant 1) and H-N-H bends (constant 2); masses
14.007 and 1.008. Two geometries:
  fixture   the test data set of tests/app/calcrun_fixture.h: rH 0.94, zN 0.38
  example   data/examples/ammonia.knr (its ATOM lines: N at height 0.381480, the H atoms at
            0.000005): rH 0.937348, zN 0.381475
Observed: 3337 and 950 cm-1 (A1), 3444 and 1627 cm-1 (E); start 7.084 and 0.594.

Usage: lsq_reference.py [--out FILE] [fixture|example ...] (default both). Prints per geometry
the optimum constants, the deviations there and their average absolute value; with --out also
writes one line per geometry to FILE: "name bond angle average-absolute-deviation". Exit 1 when
the two routes disagree, 77 when numpy is missing."""
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

CM_PER_ROOT = 1302.8
STEP = 1e-6  # Angstrom, central differences of the coordinates
HESSIAN_STEP = 1e-4  # Angstrom, second differences of the potential
ROUTES_AGREE = 1e-7  # relative, on the frequencies
MASSES = [14.007, 1.008, 1.008, 1.008]
OBSERVED = np.array([3337.0, 950.0, 3444.0, 1627.0])
START = np.array([7.084, 0.594])
GEOMETRIES = {"fixture": (0.94, 0.38), "example": (0.937348, 0.381480 - 0.000005)}
# Bonds N-H, then the angles H-N-H, as (atoms, group).
BONDS = [(0, 1), (0, 2), (0, 3)]
ANGLES = [(1, 0, 2), (1, 0, 3), (2, 0, 3)]


def bond(p, i, j):
    return np.linalg.norm(p[j] - p[i])


def angle(p, i, c, j):
    u, v = p[i] - p[c], p[j] - p[c]
    return np.arccos(np.dot(u, v) / (np.linalg.norm(u) * np.linalg.norm(v)))


def positions(rh, zn):
    return np.array([[0, 0, zn]] + [[rh * np.cos(a), rh * np.sin(a), 0.0]
                                    for a in np.radians([90, 210, 330])])


def wilsonb(pos, coords):
    rows = []
    for f, atoms in coords:
        row = np.zeros(pos.size)
        for a in atoms:
            for x in range(3):
                p1, p2 = pos.copy(), pos.copy()
                p1[a, x] += STEP
                p2[a, x] -= STEP
                row[3 * a + x] = (f(p1, *atoms) - f(p2, *atoms)) / (2 * STEP)
        rows.append(row)
    return np.array(rows)


def gmatrix(pos):
    coords = [(bond, b) for b in BONDS] + [(angle, a) for a in ANGLES]
    b = wilsonb(pos, coords)
    return b @ np.diag(np.repeat(1.0 / np.array(MASSES), 3)) @ b.T


def gffrequencies(g, f):
    """Route 1: the eigenvalues of G F."""
    lam = np.linalg.eigvals(g @ np.diag([f[0]] * 3 + [f[1]] * 3)).real
    return sorted((CM_PER_ROOT * np.sqrt(x) for x in lam if x > 0), reverse=True)


def potential(x, x0, f):
    """The valence potential of Cartesian positions x (4 x 3) about x0."""
    def values(p):
        lengths = [np.linalg.norm(p[j] - p[i]) for i, j in BONDS]
        bends = []
        for i, c, j in ANGLES:
            u, v = p[i] - p[c], p[j] - p[c]
            bends.append(np.arctan2(np.linalg.norm(np.cross(u, v)), np.dot(u, v)))
        return np.array(lengths), np.array(bends)
    r, a = values(x)
    r0, a0 = values(x0)
    return 0.5 * (f[0] * np.sum((r - r0) ** 2) + f[1] * np.sum((a - a0) ** 2))


def hessianfrequencies(pos, f):
    """Route 2: the mass-weighted Cartesian Hessian of the potential by second differences."""
    n = pos.size
    h = HESSIAN_STEP
    hess = np.zeros((n, n))

    def v(moves):
        x = pos.copy().reshape(-1)
        for k, s in moves:
            x[k] += s
        return potential(x.reshape(pos.shape), pos, f)
    for i in range(n):
        for j in range(i, n):
            d = (v([(i, h), (j, h)]) - v([(i, h), (j, -h)]) - v([(i, -h), (j, h)])
                 + v([(i, -h), (j, -h)])) / (4 * h * h)
            hess[i, j] = hess[j, i] = d
    w = 1.0 / np.sqrt(np.repeat(np.array(MASSES), 3))
    lam = np.linalg.eigvalsh(hess * np.outer(w, w))
    # Translations and rotations: six eigenvalues at rounding level.
    return sorted((CM_PER_ROOT * np.sqrt(x) for x in lam if x > 1e-6), reverse=True)


def species(freqs):
    """Non-degenerate (A1) and degenerate (E, once per pair) frequencies, highest first."""
    a1, e, i = [], [], 0
    while i < len(freqs):
        if i + 1 < len(freqs) and abs(freqs[i] - freqs[i + 1]) < 1e-6 * freqs[i]:
            e.append(freqs[i])
            i += 2
        else:
            a1.append(freqs[i])
            i += 1
    return a1, e


def deviations(freqs):
    a1, e = species(freqs)
    return np.array(a1 + e) - OBSERVED


def routesagree(g, pos, f):
    one, two = gffrequencies(g, f), hessianfrequencies(pos, f)
    if len(one) != len(two):
        return False
    return all(abs(x - y) <= ROUTES_AGREE * x for x, y in zip(one, two))


def optimum(g):
    f = START.copy()
    for _ in range(50):
        r = deviations(gffrequencies(g, f))
        j = np.zeros((len(r), len(f)))
        for k in range(len(f)):
            h = np.zeros(len(f))
            h[k] = 1e-6 * f[k]
            j[:, k] = (deviations(gffrequencies(g, f + h))
                       - deviations(gffrequencies(g, f - h))) / (2 * h[k])
        f = f - np.linalg.lstsq(j, r, rcond=None)[0]
    return f


def gradient(pos, f):
    """Route 2's gradient of the summed squared deviations, relative to its scale."""
    r = deviations(hessianfrequencies(pos, f))
    grad = []
    for k in range(len(f)):
        h = np.zeros(len(f))
        h[k] = 1e-5 * f[k]
        up = np.sum(deviations(hessianfrequencies(pos, f + h)) ** 2)
        down = np.sum(deviations(hessianfrequencies(pos, f - h)) ** 2)
        grad.append((up - down) / (2 * h[k]) * f[k] / np.sum(r ** 2))
    return np.array(grad)


def main(args):
    out = None
    if args[:1] == ["--out"]:
        out, args = open(args[1], "w"), args[2:]
    status = 0
    for name in args or list(GEOMETRIES):
        pos = positions(*GEOMETRIES[name])
        g = gmatrix(pos)
        f = optimum(g)
        agree = routesagree(g, pos, START) and routesagree(g, pos, f)
        grad = gradient(pos, f)
        r = deviations(gffrequencies(g, f))
        print(name)
        print("optimum", " ".join(repr(x) for x in f))
        print("deviations", " ".join(f"{x:.4f}" for x in r))
        print("average absolute deviation", f"{np.mean(np.abs(r)):.4f}")
        print("second route", "agrees" if agree else "DISAGREES",
              "- relative gradient there", " ".join(f"{x:.1e}" for x in grad))
        if not agree or np.max(np.abs(grad)) > 1e-4:
            status = 1
        if out is not None:
            out.write(f"{name} {f[0]!r} {f[1]!r} {np.mean(np.abs(r))!r}\n")
    if out is not None:
        out.close()
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
