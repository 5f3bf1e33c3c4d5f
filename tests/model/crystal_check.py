#!/usr/bin/env python3
"""Enumerates the internal coordinates of a periodic structure independently of the program
and compares them with the coordinates it located.

Input (one item a line): "lattice" with the 3 x 3 cell-vector matrix by rows of Cartesian
components (column k is cell vector k), "use" with three 0/1 flags (1: repeated along the
axis), "atom n type x y z" (Cartesian Angstrom), specification lines
  "bond fcon t1 t2 dmin dmax", "angle fcon kind tc t1 t2 dmax1 dmax2",
  "tau fcon t1 t2 t3 t4 dmax12 dmax23 dmax34", "psi fcon oneonly t1 t2 t3 t4 d12 d23 d24",
and located coordinates "coord kind fcon n1 .. nk x y z ..." with the in-cell atoms and the
positions of the atoms as reached. Every coordinate is compared as a set of (atom, lattice
offset) up to a lattice translation: a bond and a torsion also up to their reading direction,
the legs of an angle and the plane atoms of a psi as unordered pairs. The independent
enumeration takes offsets -2..2 along every repeated axis. Exit 0 when equal, 1 with the
differences, 77 when numpy is missing."""
import itertools
import sys
from collections import Counter

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)


def matches(atom_type, spec_type):
    return atom_type % 100 == -spec_type if spec_type < 0 else atom_type == spec_type


class Structure:
    def __init__(self, lattice, use, atoms):
        self.L = np.array(lattice)
        self.use = use
        self.atoms = atoms  # n -> (type, position)
        ranges = [range(-2, 3) if u else range(0, 1) for u in use]
        self.offsets = [tuple(t) for t in itertools.product(*ranges)]

    def pos(self, n, t):
        return self.atoms[n][1] + self.L @ np.array(t, dtype=float)

    def images(self, spec_type):
        for n, (typ, _) in self.atoms.items():
            if matches(typ, spec_type):
                for t in self.offsets:
                    yield (n, t)

    def offset_of(self, n, p):
        t = np.linalg.solve(self.L, p - self.atoms[n][1])
        r = np.round(t)
        assert np.max(np.abs(t - r)) < 1e-6, (n, p, t)
        return tuple(int(x) for x in r)


def shift(item, t):
    n, u = item
    return (n, tuple(a - b for a, b in zip(u, t)))


def dist(s, a, b):
    return np.linalg.norm(s.pos(*a) - s.pos(*b))


def bond_key(a, b):
    forward = (a, b)
    backward = (shift(b, b[1]), shift(a, b[1]))
    return min(forward, backward)


def tau_key(chain):
    t3 = chain[2][1]
    backward = tuple(shift(x, t3) for x in reversed(chain))
    return min(tuple(chain), backward)


def enumerate_specs(s, specs):
    found = Counter()
    zero = (0, 0, 0)
    for spec in specs:
        kind, fcon = spec[0], int(spec[1])
        if kind == "bond":
            t1, t2, dmin, dmax = int(spec[2]), int(spec[3]), float(spec[4]), float(spec[5])
            keys = set()
            for a in s.atoms:
                typ = s.atoms[a][0]
                partner = t2 if matches(typ, t1) else (t1 if matches(typ, t2) else None)
                if partner is None:
                    continue
                for b in s.images(partner):
                    if b == (a, zero):
                        continue
                    d = dist(s, (a, zero), b)
                    if dmin <= d <= dmax:
                        keys.add(bond_key((a, zero), b))
            for k in keys:
                found[("bond", fcon, k)] += 1
        elif kind == "angle":
            akind = int(spec[2])
            tc, t1, t2 = (int(x) for x in spec[3:6])
            dmax1, dmax2 = float(spec[6]), float(spec[7])
            keys = set()
            for c in s.atoms:
                if not matches(s.atoms[c][0], tc):
                    continue
                centre = (c, zero)
                legs1 = [x for x in s.images(t1) if x != centre and dist(s, centre, x) <= dmax1]
                legs2 = [x for x in s.images(t2) if x != centre and dist(s, centre, x) <= dmax2]
                for x in legs1:
                    for y in legs2:
                        if x != y:
                            keys.add((c, frozenset((x, y))))
            for k in keys:
                found[("angle", fcon, k)] += 2 if akind == 2 else 1
        elif kind == "tau":
            T = [int(x) for x in spec[2:6]]
            d12, d23, d34 = (float(x) for x in spec[6:9])
            keys = set()
            for a2 in s.atoms:
                if not matches(s.atoms[a2][0], T[1]):
                    continue
                p2 = (a2, zero)
                for p3 in s.images(T[2]):
                    if p3 == p2 or dist(s, p2, p3) > d23:
                        continue
                    for p1 in s.images(T[0]):
                        if p1 in (p2, p3) or dist(s, p1, p2) > d12:
                            continue
                        for p4 in s.images(T[3]):
                            if p4 in (p1, p2, p3) or dist(s, p3, p4) > d34:
                                continue
                            keys.add(tau_key((p1, p2, p3, p4)))
            for k in keys:
                found[("tau", fcon, k)] += 1
        elif kind == "psi":
            one_only = int(spec[2])
            T = [int(x) for x in spec[3:7]]
            d1, d3, d4 = (float(x) for x in spec[7:10])
            like = matches(T[2], T[3])
            for a2 in s.atoms:
                if not matches(s.atoms[a2][0], T[1]):
                    continue
                p2 = (a2, zero)
                keys = set()
                for p1 in s.images(T[0]):
                    if p1 == p2 or dist(s, p1, p2) > d1:
                        continue
                    for p3 in s.images(T[2]):
                        if p3 in (p1, p2) or dist(s, p3, p2) > d3:
                            continue
                        for p4 in s.images(T[3]):
                            if p4 in (p1, p2, p3) or dist(s, p4, p2) > d4:
                                continue
                            if like and p4[0] <= p3[0]:
                                continue
                            keys.add((p1, p2, frozenset((p3, p4))))
                if one_only:
                    if keys:
                        found[("psi-centre", fcon, a2)] += 1
                else:
                    for k in keys:
                        found[("psi", fcon, k)] += 1
    return found


def located_keys(s, coords, one_only):
    found = Counter()
    for kind, fcon, atoms, positions in coords:
        items = [(n, s.offset_of(n, p)) for n, p in zip(atoms, positions)]
        base = items[0][1] if kind in ("bond", "angle") else items[1][1]
        items = [shift(x, base) for x in items]
        if kind == "bond":
            key = bond_key(items[0], items[1])
        elif kind == "angle":
            key = (items[0][0], frozenset(items[1:]))
        elif kind == "tau":
            key = tau_key(items)
        elif fcon in one_only:
            found[("psi-centre", fcon, items[1][0])] += 1
            continue
        else:
            key = (items[0], items[1], frozenset(items[2:]))
        found[(kind, fcon, key)] += 1
    return found


def main(path):
    lattice, use, atoms, specs, coords = None, None, {}, [], []
    for line in open(path):
        w = line.split()
        if not w:
            continue
        if w[0] == "lattice":
            lattice = np.array([float(x) for x in w[1:10]]).reshape(3, 3)
        elif w[0] == "use":
            use = [int(x) for x in w[1:4]]
        elif w[0] == "atom":
            atoms[int(w[1])] = (int(w[2]), np.array([float(x) for x in w[3:6]]))
        elif w[0] == "coord":
            kind, fcon = w[1], int(w[2])
            k = {"bond": 2, "angle": 3, "tau": 4, "psi": 4}[kind]
            ns = [int(x) for x in w[3:3 + k]]
            ps = np.array([float(x) for x in w[3 + k:3 + 4 * k]]).reshape(k, 3)
            coords.append((kind, fcon, ns, ps))
        else:
            specs.append(w)
    s = Structure(lattice, use, atoms)
    one_only = {int(w[1]) for w in specs if w[0] == "psi" and int(w[2])}
    want = enumerate_specs(s, specs)
    got = located_keys(s, coords, one_only)
    missing, extra = want - got, got - want
    for k, v in missing.items():
        print("missing", v, k)
    for k, v in extra.items():
        print("extra", v, k)
    print(f"{sum(want.values())} expected, {sum(got.values())} located")
    return 1 if missing or extra else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
