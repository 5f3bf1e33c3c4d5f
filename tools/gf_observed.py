#!/usr/bin/env python3
"""Observed frequencies of a known force field for the least-squares tests: Wilson's G F of
the coordinates and force constants given (the input format of check_frequencies.py, whose
B-matrix rows it reuses), solved by numpy, written one frequency per line, highest first,
translations and rotations left out. Exit 77 when numpy is missing."""
import os
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_frequencies import CM_PER_ROOT, COUNTS, ZERO, brow  # noqa: E402


def main(path, out):
    masses, rows, diag, pairs = [], [], [], []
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
        i += 1
    b = np.array(rows)
    g = b @ np.diag(np.repeat(1.0 / np.array(masses), 3)) @ b.T
    f = np.diag(diag)
    for a, c, v in pairs:
        f[a, c] += v
        f[c, a] += v
    lam = np.linalg.eigvals(g @ f).real
    freqs = sorted((CM_PER_ROOT * np.sqrt(l) for l in lam if l > 0 and CM_PER_ROOT * np.sqrt(l) > ZERO),
                   reverse=True)
    with open(out, "w") as o:
        for x in freqs:
            o.write(f"{x!r}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
