#!/usr/bin/env python3
"""Checks located internal coordinates against their value functions, independently of the
program: every s-vector must equal the central-difference gradient of the coordinate's value
(bond length in Angstrom; angle, torsion and bond-plane angle in radians, times the scale) with
respect to the position of its atom, to 1e-6; the out-of-plane bend is built from its geometric
definition; every coordinate's s-vectors sum to zero.

Input lines: kind units value scale, then the atoms' positions as reached (x y z each) and
their s-vectors (x y z each), 2 atoms for "bond", 3 for "angle" and "perp", 4 for "tau" and
"psi". Exit 0 when all agree, 1 with the failures printed, 77 when numpy is missing."""
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

H = 1e-6
TOL = 1e-6


def angle(p):
    a, b = p[1] - p[0], p[2] - p[0]
    return np.arctan2(np.linalg.norm(np.cross(a, b)), a @ b)


def tau(p):
    b1, b2, b3 = p[1] - p[0], p[2] - p[1], p[3] - p[2]
    n1, n2 = np.cross(b1, b2), np.cross(b2, b3)
    return np.arctan2(np.linalg.norm(b2) * (b1 @ n2), n1 @ n2)


def psi(p):
    e = [(p[k] - p[1]) / np.linalg.norm(p[k] - p[1]) for k in (0, 2, 3)]
    n = np.cross(e[1], e[2])
    return np.arcsin((n @ e[0]) / np.linalg.norm(n))


def bond(p):
    return np.linalg.norm(p[1] - p[0])


def scale_of(kind, p, units):
    if not units or kind == "bond":
        return 1.0
    if kind in ("angle", "perp"):
        return np.sqrt(np.linalg.norm(p[1] - p[0]) * np.linalg.norm(p[2] - p[0]))
    if kind == "tau":
        return np.cbrt(np.prod([np.linalg.norm(p[k + 1] - p[k]) for k in range(3)]))
    return np.cbrt(np.prod([np.linalg.norm(p[k] - p[1]) for k in (0, 2, 3)]))


def gradient(f, p):
    g = np.zeros_like(p)
    for a in range(p.shape[0]):
        for i in range(3):
            q1, q2 = p.copy(), p.copy()
            q1[a, i] += H
            q2[a, i] -= H
            g[a, i] = (f(q1) - f(q2)) / (2 * H)
    return g


def sign_rule(v):
    c = v[2] if abs(v[2]) > 1e-4 else (v[0] if abs(v[0]) > 1e-4 else v[1])
    return -v if c < 0 else v


def perp_vectors(p):
    """Legs move together along the plane's normal, each by 1 over its distance from the foot
    of the perpendicular dropped from the centre onto the line leg 1 - leg 2."""
    c, l1, l2 = p
    n = sign_rule(np.cross(l1 - c, l2 - c))
    n = n / np.linalg.norm(n)
    d = (l2 - l1) / np.linalg.norm(l2 - l1)
    foot = l1 + ((c - l1) @ d) * d
    s1 = n / np.linalg.norm(l1 - foot)
    s2 = n / np.linalg.norm(l2 - foot)
    return np.array([-(s1 + s2), s1, s2])


FUNCS = {"bond": bond, "angle": angle, "tau": tau, "psi": psi}
COUNTS = {"bond": 2, "angle": 3, "perp": 3, "tau": 4, "psi": 4}


def main(path):
    failures = []
    lines = [l.split() for l in open(path) if l.strip()]
    for n, w in enumerate(lines, 1):
        kind, units = w[0], int(w[1])
        value, scale = float(w[2]), float(w[3])
        k = COUNTS[kind]
        nums = np.array([float(x) for x in w[4:]])
        p = nums[: 3 * k].reshape(k, 3)
        s = nums[3 * k: 6 * k].reshape(k, 3)
        want_scale = scale_of(kind, p, units)
        if abs(scale - want_scale) > 1e-9:
            failures.append(f"line {n} {kind}: scale {scale} not {want_scale}")
        if kind == "perp":
            ref = perp_vectors(p) * want_scale
        else:
            f = FUNCS[kind]
            if kind == "tau":
                # a torsion near 180 degrees wraps round: measure it from its own value
                t0 = tau(p)
                f = lambda q, t0=t0: (tau(q) - t0 + np.pi) % (2 * np.pi) - np.pi + t0
            ref = gradient(lambda q: f(q) * want_scale, p)
            deg = f(p) * (1 if kind == "bond" else 180 / np.pi)
            if abs(deg - value) > 1e-5:
                failures.append(f"line {n} {kind}: value {value} not {deg}")
        if np.max(np.abs(ref - s)) > TOL:
            failures.append(f"line {n} {kind}: s-vectors\n{s}\nnot\n{ref}")
        if np.max(np.abs(s.sum(axis=0))) > 1e-9:
            failures.append(f"line {n} {kind}: s-vectors sum to {s.sum(axis=0)}")
    for f in failures:
        print(f)
    print(f"{len(lines)} coordinates checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
