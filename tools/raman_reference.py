#!/usr/bin/env python3
"""Reference Raman intensity and depolarisation ratio of a bond-polarisability mode, for the
intensities test of hydrogen peroxide (tests/solve/intensities_test.cpp). Independent of the
program: each bond from atom a1 to atom a2, of length r and polarisability w, adds the
symmetric tensor (w / r) (e d' + d e') / 2, with e the bond vector and d the difference of the
two atoms' displacements. From the principal values (numpy eigvalsh) the isotropic part
alpha^2 = (mean)^2 and the anisotropy gamma^2 = ((a1 - a2)^2 + (a1 - a3)^2 + (a2 - a3)^2) / 2
give R = (45 alpha^2 + 0.3 gamma^2) / 45 and rho = 0.3 x 0.75 gamma^2 / 45 / R.

Prints the tensor (xx, yy, zz, xy, xz, yz), R and rho with 17 digits. Exit 77 without numpy."""
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

A, B = 45.0, 0.3

# H1, O1, O2, H2 (Angstrom) and the displacements of a mode (Angstrom).
POS = np.array([[-0.0795, 0.9467, 0.0], [0.0, 0.0, 0.0], [1.475, 0.0, 0.0],
                [1.5545, -0.347, 0.8808]])
DISP = np.array([[0.021, -0.013, 0.008], [-0.004, 0.006, -0.002], [0.003, -0.005, 0.004],
                 [-0.017, 0.011, 0.019]])
# (a1, a2, polarisability), 0-based atoms: the O-H bonds 1.2, the O-O bond 2.3.
BONDS = [(1, 0, 1.2), (2, 3, 1.2), (1, 2, 2.3)]


def main():
    t = np.zeros((3, 3))
    for a1, a2, w in BONDS:
        e = POS[a2] - POS[a1]
        d = DISP[a2] - DISP[a1]
        t += w / np.linalg.norm(e) * (np.outer(e, d) + np.outer(d, e)) / 2
    a = np.linalg.eigvalsh(t)
    alpha2 = a.mean() ** 2
    gamma2 = ((a[0] - a[1]) ** 2 + (a[0] - a[2]) ** 2 + (a[1] - a[2]) ** 2) / 2
    r = (A * alpha2 + B * gamma2) / 45
    rho = B * 0.75 * gamma2 / 45 / r
    print("tensor", " ".join(repr(x) for x in (t[0, 0], t[1, 1], t[2, 2], t[0, 1], t[0, 2],
                                                 t[1, 2])))
    print("raman", repr(r))
    print("depol", repr(rho))
    return 0


if __name__ == "__main__":
    sys.exit(main())
