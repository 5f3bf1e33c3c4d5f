#!/usr/bin/env python3
"""The classical Gram-Schmidt orthonormalisation of symmetry-coordinate rows, written from its
description with numpy, as the independent reference of the program's gramschmidt:

  eps = 1e-9 / sqrt(n); for k = 1..count in order: w = row k as given; row k -= (w . row q) row q
  for every earlier row q (as stored, zero rows included); s = |row k|^2; row k *= 1 / sqrt(s)
  when s > 1e-5, else 0; elements of magnitude below eps become 0. Then the rows after the
  first `fixed` that have an element of magnitude above eps are kept, in order.

Input (whitespace-separated): n fixed count, then count rows of n numbers.
Output: the number of rows kept, then the kept rows, one a line, with 17 significant digits.
Exit 77 when numpy is missing."""
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)


def classical(rows, fixed):
    count, n = rows.shape
    eps = 1e-9 / np.sqrt(n)
    out = rows.copy()
    for k in range(count):
        w = out[k].copy()
        if k > 0:
            earlier = out[:k]
            out[k] = w - (earlier @ w) @ earlier
        s = out[k] @ out[k]
        out[k] *= 1.0 / np.sqrt(s) if s > 1e-5 else 0.0
        out[k][np.abs(out[k]) < eps] = 0.0
    kept = [out[k] for k in range(fixed, count) if np.any(np.abs(out[k]) > eps)]
    return kept


def main():
    words = open(sys.argv[1]).read().split()
    n, fixed, count = int(words[0]), int(words[1]), int(words[2])
    rows = np.array([float(x) for x in words[3:3 + n * count]]).reshape(count, n)
    kept = classical(rows, fixed)
    lines = [str(len(kept))] + [" ".join("%.17g" % v for v in row) for row in kept]
    print("\n".join(lines))


if __name__ == "__main__":
    main()
