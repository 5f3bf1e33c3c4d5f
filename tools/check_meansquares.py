#!/usr/bin/env python3
"""Mean-square distance changes of the neighbours of one atom of a molecule, mode by mode,
independent of the program's modes: the Cartesian force matrix B' F B from the coordinate value
functions (tools/check_frequencies.py), the normal modes of Fx x = lambda M x, each scaled to the
potential energy h c nu (1.98648e-5 md A per cm-1), displaced by theta / sqrt 2 with theta^2 =
1/2 + 1/(exp(0.228997 x 2 pi x nu / T) - 1) (pi = 3.1415927), and the squared change of each
distance from the centre, averaged over the neighbours.

Usage: check_meansquares.py FIELD CENTRE T
FIELD as written by the tests' exportfield with masses and positions; CENTRE the 0-based
primary atom. Prints one line per mode above 0.1 cm-1: "frequency plus minus", the average over
all other atoms for the vector and for its negative (the sign of a mode vector is arbitrary).
Exit 77 when numpy is missing."""
import os
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_frequencies import CM_PER_ROOT, cartesianforces, readgf  # noqa: E402

ENERGY_PER_WAVENUMBER = 1.98648e-5
TWO_PI = 2 * 3.1415927


def main(path, centre, t):
    pos = {}
    masses, rows, diag, pairs, _ = readgf(path, pos)
    fx = cartesianforces(rows, diag, pairs)
    mroot = np.repeat(1.0 / np.sqrt(np.array(masses)), 3)
    lam, vec = np.linalg.eigh(mroot[:, None] * fx * mroot[None, :])
    n = len(masses)
    p = np.array([pos[k] for k in range(n)])
    others = [k for k in range(n) if k != centre]
    for j in range(len(lam)):
        if lam[j] <= 0:
            continue
        nu = CM_PER_ROOT * np.sqrt(lam[j])
        if nu <= 0.1:
            continue
        v = (mroot * vec[:, j]).reshape(n, 3)
        amp = np.sqrt(2 * ENERGY_PER_WAVENUMBER * nu / lam[j])
        theta2 = 0.5 + (1.0 / (np.exp(0.228997 * TWO_PI * nu / t) - 1.0) if t > 0 else 0.0)
        s = np.sqrt(theta2) / 1.4142135623730951
        out = []
        for sign in (1.0, -1.0):
            u = sign * amp * v
            q = 0.0
            for k in others:
                d = np.linalg.norm(p[k] - p[centre])
                d2 = np.linalg.norm((p[k] + s * u[k]) - (p[centre] + s * u[centre]))
                q += (d2 - d) ** 2
            out.append(q / len(others))
        print("%.10f %.12e %.12e" % (nu, out[0], out[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]), float(sys.argv[3])))
