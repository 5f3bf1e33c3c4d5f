#!/usr/bin/env python3
"""Reference optimum of a force-field refinement on observed frequencies, for the analytical
least-squares test of ammonia (tests/solve/lsqanalytic_test.cpp). Independent of the program:
its own Wilson B (central differences of bond lengths in Angstrom and valence angles in
radians), G = B M^-1 B', F diagonal with one constant per group of coordinates, and the
frequencies 1302.8 sqrt(lambda) cm-1 of G F. Gauss-Newton on the deviations calculated minus
observed, one per observed mode (a degenerate pair counts once, as in the program's species),
finds the least-squares optimum of the frequency deviations.

Ammonia as the test builds it: N at (0, 0, 0.38), the H atoms 0.94 from the axis in the plane
z = 0, N-H stretches (constant 1) and H-N-H bends (constant 2); masses 14.007 and 1.008.
Observed: 3337 and 950 cm-1 (A1), 3444 and 1627 cm-1 (E); start 7.084 and 0.594.

Prints the optimum constants, the deviations there and their average absolute value.
Exit 77 when numpy is missing."""
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

CM_PER_ROOT = 1302.8
STEP = 1e-6  # Angstrom, central differences of the coordinates


def bond(p, i, j):
    return np.linalg.norm(p[j] - p[i])


def angle(p, i, c, j):
    u, v = p[i] - p[c], p[j] - p[c]
    return np.arccos(np.dot(u, v) / (np.linalg.norm(u) * np.linalg.norm(v)))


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


def ammonia():
    pos = np.array([[0, 0, 0.38]] + [[0.94 * np.cos(a), 0.94 * np.sin(a), 0.0]
                                     for a in np.radians([90, 210, 330])])
    masses = [14.007] + [1.008] * 3
    coords = [(bond, (0, 1)), (bond, (0, 2)), (bond, (0, 3)),
              (angle, (1, 0, 2)), (angle, (1, 0, 3)), (angle, (2, 0, 3))]
    groups = [0, 0, 0, 1, 1, 1]
    b = wilsonb(pos, coords)
    g = b @ np.diag(np.repeat(1.0 / np.array(masses), 3)) @ b.T
    return g, groups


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


def main():
    g, groups = ammonia()
    observed = np.array([3337.0, 950.0, 3444.0, 1627.0])

    def deviations(f):
        lam = np.linalg.eigvals(g @ np.diag([f[k] for k in groups])).real
        freqs = sorted((CM_PER_ROOT * np.sqrt(x) for x in lam if x > 0), reverse=True)
        a1, e = species(freqs)
        return np.array(a1 + e) - observed

    f = np.array([7.084, 0.594])
    for _ in range(50):
        r = deviations(f)
        j = np.zeros((len(r), len(f)))
        for k in range(len(f)):
            h = np.zeros(len(f))
            h[k] = 1e-6 * f[k]
            j[:, k] = (deviations(f + h) - deviations(f - h)) / (2 * h[k])
        f = f - np.linalg.lstsq(j, r, rcond=None)[0]
    r = deviations(f)
    print("optimum", " ".join(repr(x) for x in f))
    print("deviations", " ".join(f"{x:.4f}" for x in r))
    print("average absolute deviation", f"{np.mean(np.abs(r)):.4f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
