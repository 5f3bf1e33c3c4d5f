#!/usr/bin/env python3
"""Checks symmetry coordinates independently of the program that made them, from the
structure, the Cartesian symmetry operations and the rows of every species:
  - all rows together are orthonormal and orthogonal to the translations (and, for a molecule,
    the rotations);
  - the images of each species' rows under the group span a space whose dimension is a whole
    multiple w of the row count, and these spaces with the translations and rotations span the
    whole displacement space;
  - for a random force matrix made invariant by averaging over the operations (and free of
    translations and rotations), every block between two species vanishes, and the eigenvalues
    of the species' F G blocks, each taken w times, are those of the mass-weighted problem.
Atom images are found from the positions (x M + t, modulo the lattice for a crystal).

Input: "atoms N", N lines "x y z mass"; "cell" and nine numbers (rows = cell axes);
"crystal 0|1"; "ops K", K lines of nine matrix numbers (row by row, acting on row vectors) and
three fractional translations; then per species "species name n" and n rows of 3N numbers.
Exit 0 when all agree, 1 with the failures printed, 77 when numpy is missing."""
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

TOL = 1e-10
# Ranks of row images: the genuine singular values are of the order of the orbit sizes, the
# rest is rounding of the operations.
RANK_TOL = 1e-4


def read(path):
    words = open(path).read().split()
    at = [0]

    def nxt():
        at[0] += 1
        return words[at[0] - 1]

    assert nxt() == "atoms"
    n = int(nxt())
    pos = np.zeros((n, 3))
    mass = np.zeros(n)
    for a in range(n):
        pos[a] = [float(nxt()) for _ in range(3)]
        mass[a] = float(nxt())
    assert nxt() == "cell"
    cell = np.array([float(nxt()) for _ in range(9)]).reshape(3, 3)
    assert nxt() == "crystal"
    crystal = int(nxt())
    assert nxt() == "ops"
    ops = []
    for _ in range(int(nxt())):
        m = np.array([float(nxt()) for _ in range(9)]).reshape(3, 3)
        t = np.array([float(nxt()) for _ in range(3)])
        ops.append((m, t))
    species = []
    while at[0] < len(words):
        assert nxt() == "species"
        name = nxt()
        rows = int(nxt())
        u = np.array([float(nxt()) for _ in range(rows * 3 * n)]).reshape(rows, 3 * n)
        species.append((name, u))
    return pos, mass, cell, crystal, ops, species


def operation_matrices(pos, cell, crystal, ops):
    n = len(pos)
    inv = np.linalg.inv(cell)
    result = []
    for m, t in ops:
        image = pos @ m + t @ cell
        o = np.zeros((3 * n, 3 * n))
        for a in range(n):
            d = pos - image[a]
            if crystal:
                f = d @ inv
                d = (f - np.round(f)) @ cell
            b = np.where(np.linalg.norm(d, axis=1) < 1e-4)[0]
            if len(b) != 1:
                raise SystemExit(f"no single image of atom {a + 1}")
            # Displacement row e_j of atom a goes to e_j M at atom b.
            o[3 * b[0]:3 * b[0] + 3, 3 * a:3 * a + 3] = m.T
        result.append(o)
    return result


def transrot(pos, crystal):
    n = len(pos)
    vecs = []
    for i in range(3):
        v = np.zeros(3 * n)
        v[i::3] = 1.0
        vecs.append(v)
    if not crystal:
        for i in range(3):
            e = np.eye(3)[i]
            vecs.append(np.cross(e, pos).reshape(-1))
    q, s, _ = np.linalg.svd(np.array(vecs).T, full_matrices=False)
    return q[:, s > 1e-8 * s[0]]


def main():
    pos, mass, cell, crystal, ops, species = read(sys.argv[1])
    n3 = 3 * len(pos)
    failures = []
    o = operation_matrices(pos, cell, crystal, ops)
    # Operations given to a few digits (the hexagonal frame uses sqrt(3)/2 = 0.8660254) are
    # orthogonal only to that accuracy; the tolerance follows them.
    skew = max(np.abs(m @ m.T - np.eye(3)).max() for m, _ in ops)
    tol = max(TOL, 100 * skew)
    q = transrot(pos, crystal)
    all_rows = np.vstack([u for _, u in species])
    gram = all_rows @ all_rows.T
    if not np.allclose(gram, np.eye(len(all_rows)), atol=tol * 100):
        failures.append(f"rows not orthonormal: {np.abs(gram - np.eye(len(all_rows))).max():.3e}")
    if np.abs(all_rows @ q).max() > 1e-8:
        failures.append(f"rows not orthogonal to translations/rotations: {np.abs(all_rows @ q).max():.3e}")
    weights, spans = [], []
    for name, u in species:
        if len(u) == 0:
            weights.append(0)
            continue
        images = np.hstack([g @ u.T for g in o])
        r = np.linalg.matrix_rank(images, tol=RANK_TOL)
        if r % len(u) != 0:
            failures.append(f"{name}: orbit span {r} is no multiple of {len(u)} rows")
        weights.append(r // len(u))
        spans.append(images)
    total = np.linalg.matrix_rank(np.hstack(spans + [q]), tol=RANK_TOL)
    if total != n3:
        failures.append(f"rows, their images and translations/rotations span {total} of {n3}")
    rng = np.random.default_rng(20261213)
    a = rng.standard_normal((n3, n3))
    a = a + a.T
    f = sum(g @ a @ g.T for g in o) / len(o)
    p = np.eye(n3) - q @ q.T
    f = p @ f @ p
    scale = np.abs(f).max()
    for s, (ns, us) in enumerate(species):
        for t, (nt, ut) in enumerate(species):
            if s < t and len(us) and len(ut):
                block = np.abs(us @ f @ ut.T).max()
                if block > tol * scale * n3:
                    failures.append(f"block {ns}-{nt} is {block:.3e}")
    minv = np.repeat(1.0 / mass, 3)
    full = np.linalg.eigvalsh(f * np.sqrt(np.outer(minv, minv)))
    full = np.sort(full[np.argsort(np.abs(full))][q.shape[1]:])
    mine = []
    for (name, u), w in zip(species, weights):
        if len(u) == 0:
            continue
        ev = np.linalg.eigvals((u @ f @ u.T) @ (u * minv @ u.T)).real
        mine.extend(list(ev) * w)
    mine = np.sort(np.array(mine))
    if len(mine) != len(full) or np.abs(mine - full).max() > max(1e-8, tol) * np.abs(full).max():
        failures.append(f"eigenvalues differ: {len(mine)} of {len(full)}")
    if failures:
        failures.append(f"(operations orthogonal to {skew:.1e}, tolerance {tol:.1e})")
    for line in failures:
        print(line)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
