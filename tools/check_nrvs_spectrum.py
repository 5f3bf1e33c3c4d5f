#!/usr/bin/env python3
"""Independent check of the calculated NRVS spectrum at observed points
(tests/solve/nrvsspectrum_numpy_test.cpp).

The script finds the area of its own unit-height line of half width w by numerical
integration (Gaussian of sigma = w / 1.1774 cut at five sigma, Lorentzian with its tails in
closed form, Voigt as f Gaussian + (1 - f) Lorentzian), normalises every mode to factor / n
(n NRVS-active atoms), sums the lines of all modes at each observed point and compares the four
components with the program's values (1e-6 relative to the largest value of the component).

Input: "shape w f n", "modes M" and M lines "freq a x y z", "points P" and P lines
"x calc_a calc_x calc_y calc_z". Exit 0 when everything agrees, 1 with the failures printed,
77 without numpy."""
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

SIGMA_PER_HWHM = 1.1774  # the program's half width per sigma


def gauss(d, w):
    s = w / SIGMA_PER_HWHM
    z = (d / s) ** 2
    return np.where(z <= 25.0, np.exp(-z / 2.0), 0.0)


def lorentz(d, w):
    return 1.0 / (1.0 + (d / w) ** 2)


def area(shape, w, f):
    # Simpson on a fine grid; the Lorentzian beyond the grid in closed form.
    half = 400.0 * w
    d = np.linspace(-half, half, 800001)
    gw, lw = {0: (1.0, 0.0), 1: (0.0, 1.0), 2: (f, 1.0 - f)}[shape]
    y = gw * gauss(d, w) + lw * lorentz(d, w)
    h = d[1] - d[0]
    simpson = h / 3.0 * (y[0] + y[-1] + 4.0 * y[1:-1:2].sum() + 2.0 * y[2:-1:2].sum())
    tails = lw * 2.0 * w * (np.pi / 2.0 - np.arctan(half / w))
    return simpson + tails, gw, lw


def main(path):
    lines = [l.split() for l in open(path) if l.strip()]
    shape, w, f, n = int(lines[0][0]), float(lines[0][1]), float(lines[0][2]), int(lines[0][3])
    m = int(lines[1][1])
    modes = np.array([[float(v) for v in l] for l in lines[2:2 + m]])
    p = int(lines[2 + m][1])
    pts = np.array([[float(v) for v in l] for l in lines[3 + m:3 + m + p]])
    a, gw, lw = area(shape, w, f)
    norm = 1.0 / (a * n)
    bad = 0
    x = pts[:, 0]
    for j in range(4):
        calc = np.zeros_like(x)
        for freq, *factors in modes:
            amp = norm * max(factors[j], 0.0)
            d = x - freq
            if shape in (0, 2):
                calc += amp * gw * gauss(d, w)
            if shape in (1, 2):
                calc += amp * lw * lorentz(d, w)
        scale = max(np.abs(calc).max(), 1e-300)
        err = np.abs(calc - pts[:, 1 + j]) / scale
        if err.max() > 1e-6:
            i = int(err.argmax())
            print(f"component {j}: at {x[i]} numpy {calc[i]!r} program {pts[i, 1 + j]!r}")
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
