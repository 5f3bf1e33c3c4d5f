#!/usr/bin/env python3
"""Independent check of the NRVS factors of a whole calculation
(tests/app/nrvsfactors_numpy_test.cpp).

From the program's Cartesian force matrix and the masses the script forms its own
mass-weighted eigenvectors and frequencies (1302.8 sqrt(lambda) cm-1). For every set of
degenerate modes (frequencies within 1e-6 relative) it sums, over the set, the kinetic-energy
fractions of the NRVS-active atoms: in total (the average factor) and per axis x, y, z. An
orientation (theta, phi) takes sin^2 theta (cos^2 phi X + sin^2 phi Y) + cos^2 theta Z of the
axis sums. Each program mode above 2 cm-1 is matched to the set of its frequency; its four
factors must agree to 1e-6 relative (absolute below 1e-9).

Input: "atoms N" and N lines "mass active", "fx" and the packed lower triangle of the 3N x 3N
matrix on one line, "orient theta1 phi1 theta2 phi2 theta3 phi3" (degrees; "standard" for the
axes themselves), and one "mode f a x y z" line per program mode. Exit 0 when everything
agrees, 1 with the failures printed, 77 without numpy."""
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

FREQ = 1302.8


def readinput(path):
    """Masses, active flags, packed force matrix, orientation and program modes of a file."""
    masses, active, fx, orient, modes, rest = [], [], None, None, [], []
    with open(path) as f:
        lines = [l.split() for l in f if l.strip()]
    it = iter(lines)
    for words in it:
        if words[0] == "atoms":
            for _ in range(int(words[1])):
                m, a = next(it)
                masses.append(float(m))
                active.append(int(a))
        elif words[0] == "fx":
            fx = np.array([float(v) for v in words[1:]])
        elif words[0] == "orient":
            orient = None if words[1] == "standard" else [float(v) for v in words[1:]]
        elif words[0] == "mode":
            modes.append([float(v) for v in words[1:]])
        else:
            rest.append(words)
    return masses, active, fx, orient, modes, rest


def modesets(masses, active, fx):
    """Frequencies and, per set of degenerate modes, the active kinetic-energy fractions:
    a list of (frequency, size, [total, x, y, z])."""
    n3 = 3 * len(masses)
    F = np.zeros((n3, n3))
    k = 0
    for i in range(n3):
        for j in range(i + 1):
            F[i, j] = F[j, i] = fx[k]
            k += 1
    w = 1.0 / np.sqrt(np.repeat(masses, 3))
    lam, vec = np.linalg.eigh(w[:, None] * F * w[None, :])
    freqs = FREQ * np.sqrt(np.clip(lam, 0.0, None))
    act = np.repeat(np.array(active, dtype=bool), 3)
    axis = np.tile(np.arange(3), len(masses))
    sets, done = [], np.zeros(n3, dtype=bool)
    for i in range(n3):
        if done[i]:
            continue
        group = np.abs(freqs - freqs[i]) <= 1e-6 * max(freqs[i], 1e-300)
        done |= group
        v2 = vec[:, group] ** 2  # kinetic-energy fractions (columns are unit vectors)
        sums = [v2[act].sum()] + [v2[act & (axis == a)].sum() for a in range(3)]
        sets.append((freqs[i], int(group.sum()), sums))
    return sets


def oriented(sums, orient):
    """The four factors of a set: total, then the axes or the orientations given."""
    if orient is None:
        return list(sums)
    ref = [sums[0]]
    for t, p in zip(orient[0::2], orient[1::2]):
        st, ct = np.sin(np.radians(t)) ** 2, np.cos(np.radians(t)) ** 2
        sp, cp = np.sin(np.radians(p)) ** 2, np.cos(np.radians(p)) ** 2
        ref.append(st * (cp * sums[1] + sp * sums[2]) + ct * sums[3])
    return ref


def main(path):
    masses, active, fx, orient, modes, _ = readinput(path)
    sets = modesets(masses, active, fx)
    bad = 0
    for f, *program in modes:
        if f <= 2.0:
            continue
        match = [s for s in sets if abs(s[0] - f) <= 1e-6 * f]
        if not match:
            print(f"mode at {f}: no numpy frequency")
            bad += 1
            continue
        _, size, sums = match[0]
        ref = oriented(sums, orient)
        for j in range(4):
            tol = max(1e-6 * abs(ref[j]), 1e-9)
            if abs(ref[j] - program[j]) > tol:
                print(f"mode at {f} component {j}: numpy {ref[j]!r} program {program[j]!r}"
                      f" (set of {size})")
                bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
