#!/usr/bin/env python3
"""Reference numbers of the mmCIF conversion test, from numpy.

Usage: mmcif_reference.py a b c alpha beta gamma x y z
Builds the cell axes in the usual mmCIF orthogonalisation (a along x, b in the xy plane),
takes the fractionalisation matrix M as their inverse, and prints three lines:
  M column by column (nine numbers),
  the Cartesian position of the fractional point (x, y, z),
  the fractional point again from M and that Cartesian position.
"""
import sys

import numpy as np

a, b, c, al, be, ga, x, y, z = (float(v) for v in sys.argv[1:10])
al, be, ga = np.radians([al, be, ga])
cx = c * np.cos(be)
cy = c * (np.cos(al) - np.cos(be) * np.cos(ga)) / np.sin(ga)
cz = np.sqrt(c * c - cx * cx - cy * cy)
axes = np.array([[a, b * np.cos(ga), cx], [0.0, b * np.sin(ga), cy], [0.0, 0.0, cz]])
m = np.linalg.inv(axes)
cart = axes @ np.array([x, y, z])
print(" ".join(repr(float(v)) for v in m.flatten(order="F")))
print(" ".join(repr(float(v)) for v in cart))
print(" ".join(repr(float(v)) for v in m @ cart))
