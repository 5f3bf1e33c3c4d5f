#!/usr/bin/env python3
"""Checks a packed Cartesian force matrix against Wilson's B matrix built here on its own: each
row of B is the gradient of the coordinate's value (bond length in Angstrom; bond angle,
torsion and bond-plane angle in radians, times the coordinate's scale) with respect to the
Cartesian positions, taken by complex-step differentiation (exact to rounding) and gathered on
the primary atom of every atom as reached. The matrix must equal B^T F B, F holding the force
constants on its diagonal and every interaction constant at both of its places, to 1e-10
relative.

Input: "atoms N"; per coordinate "coord kind f scale" and, per atom, its primary number and
x y z as reached; per interaction "pair a b f" (1-based coordinates); "packed" and the lower
triangle row by row. Exit 0 when equal, 1 when not, 77 when numpy is missing."""
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

H = 1e-30
COUNTS = {"bond": 2, "angle": 3, "tau": 4, "psi": 4}


def norm(v):
    return np.sqrt(v @ v)


def bond(p):
    return norm(p[1] - p[0])


def angle(p):
    u, v = p[1] - p[0], p[2] - p[0]
    return np.arccos((u @ v) / np.sqrt((u @ u) * (v @ v)))


def tau(p):
    b1, b2, b3 = p[1] - p[0], p[2] - p[1], p[3] - p[2]
    n1, n2 = np.cross(b1, b2), np.cross(b2, b3)
    y, x = norm(b2) * (b1 @ n2), n1 @ n2
    # arctan of the ratio has the derivative of the two-argument form; the branch is constant
    return np.arctan(y / x) if abs(x.real) > abs(y.real) else -np.arctan(x / y)


def psi(p):
    e = [(p[k] - p[1]) / norm(p[k] - p[1]) for k in (0, 2, 3)]
    n = np.cross(e[1], e[2])
    return np.arcsin((n @ e[0]) / norm(n))


FUNCS = {"bond": bond, "angle": angle, "tau": tau, "psi": psi}


def gradient(f, p):
    g = np.zeros(p.shape)
    for a in range(p.shape[0]):
        for i in range(3):
            q = p.astype(complex)
            q[a, i] += 1j * H
            g[a, i] = f(q).imag / H
    return g


def main(path):
    words = open(path).read().split()
    at = 0

    def nxt():
        nonlocal at
        at += 1
        return words[at - 1]

    assert nxt() == "atoms"
    n3 = 3 * int(nxt())
    rows, forces, pairs, packed = [], [], [], None
    while at < len(words):
        tag = nxt()
        if tag == "coord":
            kind, f, scale = nxt(), float(nxt()), float(nxt())
            k = COUNTS[kind]
            prim = []
            pos = np.zeros((k, 3))
            for a in range(k):
                prim.append(int(nxt()))
                pos[a] = [float(nxt()) for _ in range(3)]
            g = gradient(FUNCS[kind], pos) * scale
            row = np.zeros(n3)
            for a in range(k):
                row[3 * (prim[a] - 1):3 * prim[a]] += g[a]
            rows.append(row)
            forces.append(f)
        elif tag == "pair":
            pairs.append((int(nxt()) - 1, int(nxt()) - 1, float(nxt())))
        elif tag == "packed":
            packed = np.array([float(nxt()) for _ in range(n3 * (n3 + 1) // 2)])
    b = np.array(rows)
    f = np.diag(forces)
    for i, j, v in pairs:
        f[i, j] += v
        f[j, i] += v
    want = b.T @ f @ b
    mine = np.zeros((n3, n3))
    mine[np.tril_indices(n3)] = packed
    mine = mine + np.tril(mine, -1).T
    err = np.abs(mine - want).max() / np.abs(want).max()
    print(f"{len(rows)} coordinates, {len(pairs)} interactions, relative difference {err:.2e}")
    return 0 if err < 1e-10 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
