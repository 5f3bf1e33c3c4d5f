#!/usr/bin/env python3
"""Reference orbits for the atom-generation tests, computed with spglib and numpy.

  ref_orbits.py sg HALL x y z [x y z ...]
      Symmetry operations of spglib's Hall setting HALL (1..530) from spglib's own database.
      Prints "centring n" and n lines "c x y z" (the lattice centring vectors), then per input
      atom "atom i m" and m lines "p x y z": the images of the atom, one per lattice class,
      reduced into 0..1.
  ref_orbits.py hexmol OPS x y z [x y z ...]
      OPS is a ';'-separated list of operators such as "-y,x-y,z" on hexagonal axes a, b at
      120 degrees (|a| = |b| = |c| = 1); the atoms are Cartesian positions of a molecule.
      Prints per atom "atom i m" and m lines "p x y z" with the distinct Cartesian images.
"""
import sys

import numpy as np

TOL = 1e-6


def parse_op(text):
    rot = np.zeros((3, 3))
    trans = np.zeros(3)
    for row, part in enumerate(text.lower().replace(" ", "").split(",")):
        sign, number, i = 1.0, "", 0
        part = part + "+"
        while i < len(part):
            ch = part[i]
            if ch in "+-":
                if number:
                    num, _, den = number.partition("/")
                    trans[row] += sign * float(num) / (float(den) if den else 1.0)
                    number = ""
                sign = 1.0 if ch == "+" else -1.0
            elif ch in "xyz":
                rot[row, "xyz".index(ch)] += sign
            else:
                number += ch
            i += 1
    return rot, trans


def distinct(points, same):
    kept = []
    for p in points:
        if not any(same(p, q) for q in kept):
            kept.append(p)
    return kept


def spacegroup(hall, atoms):
    import spglib
    sym = spglib.get_symmetry_from_database(hall)
    rots, trans = sym["rotations"], sym["translations"]
    ident = np.eye(3, dtype=int)
    centring = distinct([np.mod(t, 1.0) for r, t in zip(rots, trans) if (r == ident).all()],
                        lambda p, q: np.allclose(p, q, atol=TOL))

    def same_class(p, q):
        for c in centring:
            d = p - q - c
            if np.allclose(d, np.round(d), atol=1e-5):
                return True
        return False

    print("centring", len(centring))
    for c in centring:
        print("c %.10f %.10f %.10f" % tuple(c))
    for i, x in enumerate(atoms):
        images = [np.mod(r @ x + t, 1.0) for r, t in zip(rots, trans)]
        orbit = distinct(images, same_class)
        print("atom", i + 1, len(orbit))
        for p in orbit:
            print("p %.10f %.10f %.10f" % tuple(p))


def hexmolecule(ops, atoms):
    h0 = np.array([[np.sqrt(3.0) / 2.0, -0.5, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]])
    cart = []
    for text in ops.split(";"):
        rot, _ = parse_op(text)
        c = np.linalg.inv(h0) @ rot.T @ h0
        assert np.allclose(c @ c.T, np.eye(3), atol=1e-9), "not a Cartesian symmetry: " + text
        cart.append(c)
    for i, x in enumerate(atoms):
        orbit = distinct([x @ c for c in cart], lambda p, q: np.allclose(p, q, atol=1e-6))
        print("atom", i + 1, len(orbit))
        for p in orbit:
            print("p %.10f %.10f %.10f" % tuple(p))


def main():
    mode, key = sys.argv[1], sys.argv[2]
    values = [float(v) for v in sys.argv[3:]]
    atoms = [np.array(values[k:k + 3]) for k in range(0, len(values), 3)]
    if mode == "sg":
        spacegroup(int(key), atoms)
    else:
        hexmolecule(key, atoms)


if __name__ == "__main__":
    main()
