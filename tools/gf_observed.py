#!/usr/bin/env python3
"""Observed frequencies of a known force field for the least-squares tests: Wilson's G F of
the coordinates and force constants given (the input format of check_frequencies.py, whose
reader and G F it reuses), solved by numpy, written one frequency per line, highest first,
translations and rotations left out. Exit 77 when numpy is missing."""
import os
import sys

# Exits 77 itself when numpy is missing.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_frequencies import gffrequencies, readgf  # noqa: E402


def main(path, out):
    masses, rows, diag, pairs, _ = readgf(path)
    freqs = gffrequencies(masses, rows, diag, pairs)
    with open(out, "w") as o:
        for x in freqs:
            o.write(f"{x!r}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
