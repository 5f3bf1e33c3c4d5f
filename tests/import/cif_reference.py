#!/usr/bin/env python3
"""Reference reading of a CIF fixture by gemmi, for the CIF import tests.

Usage: cif_reference.py small FILE   - a small-molecule block (the first one)
       cif_reference.py mm FILE      - an mmCIF file with Cartesian coordinates
Prints one item a line:
  CELL a b c alpha beta gamma
  OP operator-without-blanks          (small)
  ATOM label x y z                    (fractional coordinates)
"""
import sys

import gemmi

kind, path = sys.argv[1], sys.argv[2]
if kind == "small":
    block = gemmi.cif.read(path).sole_block() if False else gemmi.cif.read(path)[0]
    small = gemmi.make_small_structure_from_block(block)
    c = small.cell
    print("CELL", c.a, c.b, c.c, c.alpha, c.beta, c.gamma)
    for tag in ("_symmetry_equiv_pos_as_xyz", "_space_group_symop_operation_xyz"):
        for value in block.find_values(tag):
            print("OP", gemmi.cif.as_string(value).replace(" ", ""))
    for site in small.sites:
        print("ATOM", site.label, site.fract.x, site.fract.y, site.fract.z)
else:
    st = gemmi.read_structure(path)
    c = st.cell
    print("CELL", c.a, c.b, c.c, c.alpha, c.beta, c.gamma)
    for atom in st[0].all():
        f = st.cell.fractionalize(atom.atom.pos)
        print("ATOM", atom.atom.name, f.x, f.y, f.z)
