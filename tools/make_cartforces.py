#!/usr/bin/env python3
"""Writes the Cartesian force file of a known valence field, independent of the program's
s-vectors and derivative build: Wilson's B from central differences of the coordinate value
functions (tests/model/svec_check.py), F from the force constants (diagonal) and interaction
constants (both off-diagonal places), and the Cartesian matrix B' F B as its packed lower
triangle, row by row (1,1), (2,1), (2,2), (3,1), ...

Usage: make_cartforces.py INPUT OUTPUT
INPUT lines, as tools/check_frequencies.py reads them:
  atoms N                      primary atoms, then N lines "mass" (unused here)
  coord kind scale f a1 x y z a2 x y z ...
  pair i j f
Exit 0 on success, 77 when numpy is missing."""
import os
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_frequencies import COUNTS, brow  # noqa: E402


def main(src, dst):
    natoms, rows, diag, pairs = 0, [], [], []
    lines = [l.split() for l in open(src) if l.strip()]
    i = 0
    while i < len(lines):
        w = lines[i]
        if w[0] == "atoms":
            natoms = int(w[1])
            i += natoms + 1
            continue
        if w[0] == "coord":
            kind, scale, f = w[1], float(w[2]), float(w[3])
            cnt = COUNTS[kind]
            atoms = [int(w[4 + 4 * k]) for k in range(cnt)]
            pos = np.array([[float(x) for x in w[5 + 4 * k:8 + 4 * k]] for k in range(cnt)])
            rows.append(brow(kind, scale, atoms, pos, natoms))
            diag.append(f)
        elif w[0] == "pair":
            pairs.append((int(w[1]), int(w[2]), float(w[3])))
        i += 1
    b = np.array(rows)
    f = np.diag(diag)
    for a, c, v in pairs:
        f[a, c] += v
        f[c, a] += v
    fx = b.T @ f @ b
    with open(dst, "w") as out:
        for r in range(fx.shape[0]):
            out.write(" ".join("%.17g" % fx[r, c] for c in range(r + 1)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
