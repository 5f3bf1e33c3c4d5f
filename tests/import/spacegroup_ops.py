#!/usr/bin/env python3
"""Reference symmetry operators of a space group, from gemmi.

Usage: spacegroup_ops.py "F m -3 m"
Prints one operator a line: the rotation row by row (nine integers) and the translation
(three fractions in [0, 1) as decimals).
"""
import sys

import gemmi

for op in gemmi.SpaceGroup(sys.argv[1]).operations():
    rot = [v // gemmi.Op.DEN for row in op.rot for v in row]
    tran = [(t % gemmi.Op.DEN) / gemmi.Op.DEN for t in op.tran]
    print(" ".join(str(v) for v in rot) + " " + " ".join(repr(t) for t in tran))
