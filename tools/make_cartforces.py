#!/usr/bin/env python3
"""Writes the Cartesian force file of a known valence field, independent of the program's
s-vectors and derivative build: Wilson's B from central differences of the coordinate value
functions (tests/model/svec_check.py), F from the force constants (diagonal) and interaction
constants (both off-diagonal places), and the Cartesian matrix B' F B as its packed lower
triangle, row by row (1,1), (2,1), (2,2), (3,1), ...

Usage: make_cartforces.py INPUT OUTPUT
INPUT lines, read by the reader of tools/check_frequencies.py:
  atoms N                      primary atoms, then N lines "mass" (unused here)
  coord kind scale f a1 x y z a2 x y z ...
  pair i j f
Exit 0 on success, 77 when numpy is missing."""
import os
import sys

# Exits 77 itself when numpy is missing.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_frequencies import cartesianforces, readgf  # noqa: E402


def main(src, dst):
    _, rows, diag, pairs, _ = readgf(src)
    fx = cartesianforces(rows, diag, pairs)
    with open(dst, "w") as out:
        for r in range(fx.shape[0]):
            out.write(" ".join("%.17g" % fx[r, c] for c in range(r + 1)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
