#!/usr/bin/env python3
"""Independent check of the sampled curves of the spectra plot
(tests/solve/spectralayout_numpy_test.cpp).

The script writes a mode list (frequencies, infrared and Raman intensities, depolarisation
ratios, NRVS factors and PED fractions, some modes at or below 1 cm-1), the test reads it,
samples it with the program and writes the samples back; the script sums Gaussian lines
(sigma = w / 1.1774, cut where (d / sigma)^2 > 25) and Lorentzian lines (no cut) with numpy
at every sample and compares (1e-12 relative to the largest value of each curve).

Usage: "write FILE" writes the modes; "check FILE SAMPLES" compares. SAMPLES holds
"low step n shape wIr wRaman wNrvs fraction norm wPed" and n + 1 lines
"ir raman depol nrvs ped0 ped1 ped2 ped3". Exit 0 when everything agrees, 1 with the
failures printed, 77 without numpy."""
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

SIGMA_PER_HWHM = 1.1774


def modes():
    rng = np.random.default_rng(20261213)
    n = 40
    freq = np.sort(rng.uniform(-5.0, 1400.0, n))
    freq[:3] = [-2.0, 0.5, 1.0]  # never drawn
    freq[3] = 1.0 + 1e-9
    ir = rng.uniform(0.0, 3.0, n)
    raman = rng.uniform(0.0, 2.0, n)
    depol = rng.uniform(0.0, 0.75, n)
    nrvs = rng.uniform(0.0, 1.0, n)
    ped = rng.uniform(-0.2, 1.0, (n, 4))
    return freq, ir, raman, depol, nrvs, ped


def gauss_sum(nu, freq, height, w):
    s = w / SIGMA_PER_HWHM
    x = (nu[:, None] - freq[None, :]) / s
    g = np.where(x * x <= 25.0, np.exp(-x * x / 2.0), 0.0)
    return g @ height


def lorentz_sum(nu, freq, height, w):
    u = (nu[:, None] - freq[None, :]) / w
    return (1.0 / (1.0 + u * u)) @ height


def main():
    if sys.argv[1] == "write":
        freq, ir, raman, depol, nrvs, ped = modes()
        with open(sys.argv[2], "w") as f:
            f.write("%d\n" % len(freq))
            for i in range(len(freq)):
                f.write(" ".join("%.17g" % v for v in
                                 [freq[i], ir[i], raman[i], depol[i], nrvs[i], *ped[i]]) + "\n")
        return 0
    freq, ir, raman, depol, nrvs, ped = modes()
    with open(sys.argv[3]) as f:
        head = f.readline().split()
        low, step, n, shape = float(head[0]), float(head[1]), int(head[2]), int(head[3])
        w_ir, w_raman, w_nrvs, frac, norm, w_ped = map(float, head[4:10])
        got = np.loadtxt(f).reshape(-1, 8)
    keep = freq > 1.0
    freq, ir, raman, depol, nrvs, ped = freq[keep], ir[keep], raman[keep], depol[keep], nrvs[keep], ped[keep]
    nu = low + np.arange(n + 1) * step
    want = np.zeros((n + 1, 8))
    want[:, 0] = gauss_sum(nu, freq, ir, w_ir)
    want[:, 1] = gauss_sum(nu, freq, raman, w_raman)
    want[:, 2] = gauss_sum(nu, freq, raman * depol, w_raman)
    a = norm * nrvs
    fg, fl = (1.0, 1.0) if shape != 2 else (frac, 1.0 - frac)
    if shape in (1, 2):
        want[:, 3] += fl * lorentz_sum(nu, freq, a, w_nrvs)
    if shape in (0, 2):
        want[:, 3] += fg * gauss_sum(nu, freq, a, w_nrvs)
    for k in range(4):
        want[:, 4 + k] = gauss_sum(nu, freq, ped[:, k], w_ped)
    bad = 0
    names = ["ir", "raman", "depol", "nrvs", "ped0", "ped1", "ped2", "ped3"]
    for c in range(8):
        scale = max(np.max(np.abs(want[:, c])), 1e-300)
        err = np.max(np.abs(got[:, c] - want[:, c])) / scale
        if not err <= 1e-12 or got.shape[0] != n + 1:
            print("%s: relative difference %g" % (names[c], err))
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
