#!/usr/bin/env python3
"""Neighbour distances of one atom of a crystal, independent of the program's symmetry and
metric code: gemmi's space-group operators (with centring) and unit cell.

Usage: check_neighbours.py "a b c alpha beta gamma" "space group" central limit x y z [x y z ...]
central is the 1-based atom whose neighbours are wanted; every atom is given by its fractional
x y z. Prints the distances (Angstrom) of all distinct positions within limit, one a line,
ascending, with 6 decimals. Exit 77 when gemmi is missing."""
import itertools
import sys

try:
    import gemmi
except ImportError:
    print("gemmi missing")
    sys.exit(77)


def main(argv):
    cell = gemmi.UnitCell(*[float(v) for v in argv[1].split()])
    ops = gemmi.SpaceGroup(argv[2]).operations()
    central, limit = int(argv[3]), float(argv[4])
    xyz = [float(v) for v in argv[5:]]
    atoms = [xyz[i:i + 3] for i in range(0, len(xyz), 3)]
    x0 = atoms[central - 1]
    x0 = [v - 1.0 if v >= 1.0 else (v + 1.0 if v < 0.0 else v) for v in x0]
    found = []
    for atom in atoms:
        seen = []
        for op in ops:
            p = op.apply_to_xyz(atom)
            p = [v - int(v // 1) for v in p]
            if any(all(abs(p[k] - q[k]) < 1e-4 for k in range(3)) for q in seen):
                continue
            seen.append(p)
            for n in itertools.product(range(-4, 5), repeat=3):
                d = [p[k] + n[k] - x0[k] for k in range(3)]
                r = cell.orthogonalize(gemmi.Fractional(*d)).length()
                if 1e-3 < r <= limit:
                    found.append(r)
    for r in sorted(found):
        print("%.6f" % r)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
