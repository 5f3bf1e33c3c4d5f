#!/usr/bin/env python3
"""An observed NRVS spectrum made from a known force field, for the refinement tests
(tests/app/nrvsrefine_test.cpp).

From the program's Cartesian force matrix of the known field and the masses, the script takes
its own eigenvectors and the active kinetic-energy fractions of every set of degenerate modes
(tools/check_nrvs_factors.py), normalises each line to factor / n (n active atoms; Gaussian area
sqrt(2 pi) w / 1.1774 cut at five sigma, Lorentzian pi w, Voigt f Gaussian + (1 - f)
Lorentzian) and writes the spectrum at the given points, average and x, y, z, and the
frequencies of the modes above 2 cm-1.

Input as check_nrvs_factors.py with "shape s w f" and "points first step count".
Output: "x a x y z" per point, then "freq f" per set. Exit 77 without numpy."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import numpy as np
    import check_nrvs_factors as nf
except ImportError:
    print("numpy missing")
    sys.exit(77)

SIGMA_PER_HWHM = 1.1774


def main(inpath, outpath):
    masses, active, fx, orient, _, rest = nf.readinput(inpath)
    opts = {w[0]: w[1:] for w in rest}
    shape, w, f = int(opts["shape"][0]), float(opts["shape"][1]), float(opts["shape"][2])
    first, step, count = float(opts["points"][0]), float(opts["points"][1]), int(opts["points"][2])
    n = sum(1 for a in active if a)
    gauss_area = np.sqrt(2.0 * np.pi) * w / SIGMA_PER_HWHM
    gw, lw = {0: (1.0, 0.0), 1: (0.0, 1.0), 2: (f, 1.0 - f)}[shape]
    norm = 1.0 / ((gw * gauss_area + lw * np.pi * w) * n)
    x = first + step * np.arange(count)
    spectrum = np.zeros((count, 4))
    sets = [s for s in nf.modesets(masses, active, fx) if s[0] > 2.0]
    for freq, _, sums in sets:
        d = x - freq
        z = (d * SIGMA_PER_HWHM / w) ** 2
        line = gw * np.where(z <= 25.0, np.exp(-z / 2.0), 0.0) + lw / (1.0 + (d / w) ** 2)
        for j, a in enumerate(nf.oriented(sums, orient)):
            spectrum[:, j] += norm * max(a, 0.0) * line
    with open(outpath, "w") as out:
        for xi, row in zip(x, spectrum):
            out.write("%.17g %.17g %.17g %.17g %.17g\n" % (xi, *row))
        for freq, _, _ in sets:
            out.write("freq %.17g\n" % freq)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
