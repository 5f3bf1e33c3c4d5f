#!/usr/bin/env python3
"""Wilson GF check of a calculation's frequencies, independent of the program's s-vectors,
blocks and solver: Wilson's B from central differences of the coordinate value functions
(bond length in Angstrom; angle, torsion and bond-plane angle in radians, times the scale of
"md/A" units), G = B M^-1 B', F from the force constants (diagonal) and the interaction
constants (off-diagonal), and the eigenvalues of G F as frequencies 1302.8 sqrt(lambda) cm-1.

Input lines:
  atoms N                      primary atoms, then N lines "mass"
  coord kind scale f a1 x y z a2 x y z ...   atoms as reached (a: 0-based primary atom that
                               the position is a lattice image of, or the atom itself)
  pair i j f                   interaction constant f between coordinates i and j (0-based)
  freq value                   one frequency listed by the program (degenerate modes once)
Every distinct non-zero frequency of G F (to 1e-7 relative) must equal a listed one and every
listed one a frequency of G F, to 1e-6 relative. Exit 0 when all agree, 1 with the
differences printed, 77 when numpy is missing."""
import os
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

# The coordinate value functions of the s-vector check (bond, angle, tau, psi).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "model"))
from svec_check import angle, bond, psi, tau  # noqa: E402

H = 1e-5
COUNTS = {"bond": 2, "angle": 3, "tau": 4, "psi": 4}
CM_PER_ROOT = 1302.8
ZERO = 1.0  # cm-1: translations and rotations
TOL = 1e-6


FUNCS = {"bond": bond, "angle": angle, "tau": tau, "psi": psi}


def brow(kind, scale, atoms, pos, natoms):
    row = np.zeros(3 * natoms)
    f = FUNCS[kind]
    for k, a in enumerate(atoms):
        for i in range(3):
            q1, q2 = pos.copy(), pos.copy()
            q1[k, i] += H
            q2[k, i] -= H
            row[3 * a + i] += scale * (f(q1) - f(q2)) / (2 * H)
    return row


def readgf(path, positions=None):
    """Masses, B-matrix rows, diagonal force constants, interaction pairs and listed
    frequencies of an input file; with a dict as positions, also the "position a x y z" lines
    into it (atom a to its position)."""
    masses, rows, diag, pairs, listed = [], [], [], [], []
    lines = [l.split() for l in open(path) if l.strip()]
    i = 0
    while i < len(lines):
        w = lines[i]
        if w[0] == "atoms":
            n = int(w[1])
            masses = [float(lines[i + 1 + k][0]) for k in range(n)]
            i += n + 1
            continue
        if w[0] == "coord":
            kind, scale, f = w[1], float(w[2]), float(w[3])
            cnt = COUNTS[kind]
            atoms = [int(w[4 + 4 * k]) for k in range(cnt)]
            pos = np.array([[float(x) for x in w[5 + 4 * k:8 + 4 * k]] for k in range(cnt)])
            rows.append(brow(kind, scale, atoms, pos, len(masses)))
            diag.append(f)
        elif w[0] == "pair":
            pairs.append((int(w[1]), int(w[2]), float(w[3])))
        elif w[0] == "position" and positions is not None:
            positions[int(w[1])] = np.array([float(x) for x in w[2:5]])
        elif w[0] == "freq":
            listed.append(float(w[1]))
        i += 1
    return masses, rows, diag, pairs, listed


def forcematrix(diag, pairs):
    """F: the force constants on the diagonal, each interaction constant at both of its
    off-diagonal places."""
    f = np.diag(diag)
    for a, c, v in pairs:
        f[a, c] += v
        f[c, a] += v
    return f


def cartesianforces(rows, diag, pairs):
    """The Cartesian force matrix B' F B."""
    b = np.array(rows)
    return b.T @ forcematrix(diag, pairs) @ b


def gffrequencies(masses, rows, diag, pairs):
    """The frequencies of G F above ZERO, highest first."""
    b = np.array(rows)
    g = b @ np.diag(np.repeat(1.0 / np.array(masses), 3)) @ b.T
    f = forcematrix(diag, pairs)
    lam = np.linalg.eigvals(g @ f).real
    return sorted((CM_PER_ROOT * np.sqrt(l) for l in lam if l > 0 and CM_PER_ROOT * np.sqrt(l) > ZERO),
                  reverse=True)


def main(path):
    masses, rows, diag, pairs, listed = readgf(path)
    freqs = gffrequencies(masses, rows, diag, pairs)
    distinct = []
    for x in freqs:
        if not distinct or abs(distinct[-1] - x) > 1e-7 * x:
            distinct.append(x)
    listed = sorted((x for x in listed if x > ZERO), reverse=True)
    bad = []
    for x in listed:
        best = min(distinct, key=lambda y: abs(y - x)) if distinct else None
        if best is None or abs(best - x) > TOL * best:
            bad.append(f"listed {x!r} has no G F frequency (nearest {best!r})")
    for y in distinct:
        best = min(listed, key=lambda x: abs(y - x)) if listed else None
        if best is None or abs(best - y) > TOL * y:
            bad.append(f"G F frequency {y!r} is not listed (nearest {best!r})")
    if bad:
        print("\n".join(bad))
        print("G F:", distinct)
        print("listed:", listed)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
