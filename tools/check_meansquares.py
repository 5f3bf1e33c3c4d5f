#!/usr/bin/env python3
"""Mean-square amplitudes of the distances from one atom of a molecule to the others, mode by
mode, by Cyvin's formula (S. J. Cyvin, Molecular Vibrations and Mean Square Amplitudes,
Elsevier 1968) and independent of the program: the Cartesian force matrix B' F B from the
coordinate value functions (tools/check_frequencies.py), the normal modes of Fx x = lambda M x
with orthonormal mass-weighted vectors l, the Cartesian form L = M^-1/2 l, and for mode k and
the distance from the centre c to atom a (unit vector e from c to a)

    sigma_k = (e . (L_a,k - L_c,k))^2  h / (8 pi^2 c nu_k)  coth(h c nu_k / 2 k T)

with CODATA constants: h / (8 pi^2 c) in amu Angstrom^2 cm-1, hc/k = 1.438776877 cm K, and
nu_k = sqrt(lambda_k / amu) / (2 pi c) for lambda in mdyn/A per amu.

Usage: check_meansquares.py FIELD CENTRE T
FIELD as written by the tests' exportfield with masses and positions; CENTRE the 0-based
primary atom. Prints one line per mode above 0.1 cm-1: the frequency, then sigma_k of the
distance to every other atom in atom order. Exit 77 when numpy is missing."""
import math
import os
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_frequencies import cartesianforces, readgf  # noqa: E402

PLANCK = 6.62607015e-34  # J s
LIGHT = 2.99792458e10  # cm/s
AMU = 1.66053906660e-27  # kg
SECOND_RADIATION = 1.438776877  # hc/k, cm K
# h / (8 pi^2 c) in amu Angstrom^2 cm-1 (about 16.8576)
CYVIN = PLANCK / (8 * math.pi**2 * LIGHT) / (AMU * 1e-20)
# mdyn/Angstrom = 100 N/m
MDYN_PER_A = 100.0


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
        nu = math.sqrt(lam[j] * MDYN_PER_A / AMU) / (2 * math.pi * LIGHT)
        if nu <= 0.1:
            continue
        big_l = (mroot * vec[:, j]).reshape(n, 3)
        q2 = CYVIN / nu
        if t > 0:
            q2 /= math.tanh(SECOND_RADIATION * nu / (2 * t))
        out = []
        for k in others:
            e = p[k] - p[centre]
            e /= np.linalg.norm(e)
            out.append(float(e @ (big_l[k] - big_l[centre])) ** 2 * q2)
        print("%.10f %s" % (nu, " ".join("%.12e" % v for v in out)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]), float(sys.argv[3])))
