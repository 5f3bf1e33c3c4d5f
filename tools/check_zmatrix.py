#!/usr/bin/python3
"""Checks converted Z-matrices with numpy, independently of the program's conversion.

Input (file named on the command line), one Z-matrix after the other:
    ZMAT <rows> <radians per degree used by the conversion>
    ORIENT px py pz vx vy vz nx ny nz
    ROW label bond distance angle-partner angle dihedral-partner dihedral   (one per row)
    ATOM x y z                                                              (one per row)
For every Z-matrix the atoms must give back each row's distance, angle and IUPAC dihedral
(dihedral partner - angle partner - bond partner - atom), atom 1 must sit at the position,
P2 - P1 must point along the vector and, when row 3's dihedral is 0, the normal of the
1-2-3 plane, (P3 - P1) x (P2 - P1), along the normal.  Prints one line per failure and
"checked <n> Z-matrices"; exits 1 on any failure.
"""
import sys

import numpy as np

TOL = 1e-6


def dihedral(p0, p1, p2, p3):
    """IUPAC torsion p0-p1-p2-p3 in radians (positive: clockwise looking from p1 to p2)."""
    b0 = p0 - p1
    b1 = p2 - p1
    b2 = p3 - p2
    b1u = b1 / np.linalg.norm(b1)
    v = b0 - np.dot(b0, b1u) * b1u
    w = b2 - np.dot(b2, b1u) * b1u
    x = np.dot(v, w)
    y = np.dot(np.cross(b1u, v), w)
    return np.arctan2(y, x)


def angle(a, b, c):
    """Angle a-b-c in radians."""
    u = a - b
    v = c - b
    cosine = np.dot(u, v) / (np.linalg.norm(u) * np.linalg.norm(v))
    return np.arccos(np.clip(cosine, -1.0, 1.0))


def wrap(d):
    return (d + np.pi) % (2 * np.pi) - np.pi


def parallel(a, b):
    a = a / np.linalg.norm(a)
    b = b / np.linalg.norm(b)
    return np.linalg.norm(a - b) < TOL


def check(index, radians, orient, rows, atoms, fail):
    """The program turns degrees into radians by its own factor (a little above pi / 180);
    angles are compared in radians, to TOL times that factor."""
    tol = TOL * radians
    p = np.array(atoms)
    pos, vec, nor = orient[0:3], orient[3:6], orient[6:9]
    if np.linalg.norm(p[0] - pos) > TOL:
        fail(index, "atom 1 not at the position")
    if len(rows) >= 2 and not parallel(p[1] - p[0], vec):
        fail(index, "P2 - P1 not along the vector")
    if len(rows) >= 3 and abs(rows[2][6]) < 1e-12:
        if not parallel(np.cross(p[2] - p[0], p[1] - p[0]), nor):
            fail(index, "plane normal not along n")
    for k, r in enumerate(rows):
        if k == 0:
            continue
        b = r[1] - 1
        if abs(np.linalg.norm(p[k] - p[b]) - r[2]) > TOL:
            fail(index, "row %d distance" % (k + 1))
        if k < 2:
            continue
        a = r[3] - 1
        if abs(angle(p[k], p[b], p[a]) - r[4] * radians) > tol:
            fail(index, "row %d angle" % (k + 1))
        if k < 3:
            continue
        d = r[5] - 1
        got = dihedral(p[d], p[a], p[b], p[k])
        if abs(wrap(got - r[6] * radians)) > tol:
            fail(index, "row %d dihedral %.9f, wanted %.9f" % (k + 1, got / radians, r[6]))


def main():
    failures = []

    def fail(index, what):
        failures.append("Z-matrix %d: %s" % (index, what))

    with open(sys.argv[1]) as f:
        tokens = [line.split() for line in f if line.strip()]
    i = 0
    count = 0
    while i < len(tokens):
        assert tokens[i][0] == "ZMAT", tokens[i]
        n = int(tokens[i][1])
        radians = float(tokens[i][2])
        orient = np.array([float(t) for t in tokens[i + 1][1:10]])
        rows = []
        for t in tokens[i + 2:i + 2 + n]:
            rows.append([t[1], int(t[2]), float(t[3]), int(t[4]), float(t[5]), int(t[6]),
                         float(t[7])])
        atoms = [np.array([float(x) for x in t[1:4]]) for t in tokens[i + 2 + n:i + 2 + 2 * n]]
        check(count + 1, radians, orient, rows, atoms, fail)
        count += 1
        i += 2 + 2 * n
    for line in failures:
        print(line)
    print("checked %d Z-matrices" % count)
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
