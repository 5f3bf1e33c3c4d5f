#!/usr/bin/python3
# Compares operator texts with gemmi's operators of a space group: prints "same" when the two
# sets are equal (translations modulo 1), else both sets; "skip" when gemmi is missing.
# Usage: symops_reference.py "P 1 21/c 1" "X,Y,Z" "-X,1/2+Y,1/2-Z" ...
import sys

try:
    import gemmi
except ImportError:
    print("skip")
    sys.exit(0)

group = gemmi.SpaceGroup(sys.argv[1])
theirs = {op.wrap().triplet() for op in group.operations()}
ours = {gemmi.Op(text.strip().rstrip(";").strip()).wrap().triplet() for text in sys.argv[2:]}
if ours == theirs:
    print("same")
else:
    print("ours:", sorted(ours), "gemmi:", sorted(theirs))
