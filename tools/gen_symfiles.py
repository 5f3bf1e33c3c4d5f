#!/usr/bin/python3
"""Writes the Cartesian point-group files data/SYM/*.sym that the point-group dialog offers:
the 23 finite groups outside the 32 crystal classes and the two linear groups.

Source: the public character tables of the point groups with their Mulliken labels and
basis functions, as printed in the textbooks of molecular symmetry (e.g. F. A. Cotton,
"Chemical Applications of Group Theory", appendix IIA), in their standard orientation:
principal axis along z, the first C2' axis along x, the first sigma_v the xz plane; the
icosahedral groups with their three perpendicular C2 axes along x, y, z, a C3 axis along
(1, 1, 1) and a C5 axis along (0, 1, phi).

Every group is built from its generators by closure. The script checks, and refuses to write
a file otherwise: closure, orthogonal matrices, the group order; for every species that its
first basis function spans, under the file's matrices, a space of the species' dimension
that the program can read back (the term block that the symmetry-coordinate step selects
is invertible); the characters so obtained are orthonormal, sum with the degeneracies to the
regular character, and are as many as the group has classes; the translation/rotation flags
and the infrared and Raman tables agree with the character projections.

What the fields mean (they are what the symmetry coordinates read):
  degeneracy   dimension of the complex irreducible representation; a real species that
               joins a complex-conjugate pair (the E species of the cyclic groups C5, C7, C8,
               C5h, C7h, C8h, S8) has degeneracy 1 and two basis functions, as the E species
               of C3, C4 and C6 in the program's own tables. So the sum over the species of
               degeneracy x function count is the group order.
  functions    the partners of the representation; the symmetry coordinates use the images
               of the first function, expressed in the partners through the first terms
               (the first d terms, or for d = 2 the rule that skips a term both partners
               lack). The first function is always complete. Where the whole representation
               does not fit in six terms (T2 and G of the icosahedral groups) the other
               partners are given on the listed terms only, which is all the program reads
               of them.
  flags        translations x, y, z and rotations x, y, z belonging to the species (1 or 0);
               in a centric group translations go with the u and rotations with the g species.
A centric group lists only its rotation subgroup; the reader appends the products with the
inversion. Its species come as g records followed by u records in the same order, each g/u
pair with the same functions (the inversion enters through the sign of the second pass).

The linear groups stand in as finite subgroups that keep their species apart as far as a
vibrating linear molecule needs: C-infinity-v as C8v (file Civ.sym) and D-infinity-h as D8h
(file Dih.sym, rotation subgroup D8). The species carry linear-group names in the letters of
term symbols: S (Sigma), P (Pi), D (Delta), F (Phi), G (Gamma), with +/- and g/u; the
Gamma species splits into G1 and G2 in the finite group. Names are at most three characters,
which the species labels of the calculation keep whole.

Run from the repository root:  /usr/bin/python3 tools/gen_symfiles.py
"""

import itertools
import math
import os
import sys

import numpy as np

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "SYM")

MAX_TERMS = 6          # SpeciesRecord.termCount
MAX_FUNCTIONS = 5      # SpeciesRecord.functionCount
MAX_SPECIES = 16       # species slots of the data set
MAX_NAME = 3           # species label slots of the calculation hold three characters
DET_MIN = 1.0e-4       # the symmetry-coordinate step reports "Determinant = zero" below this
TOL = 1.0e-9           # numerical agreement of the checks
PHI = (1.0 + math.sqrt(5.0)) / 2.0

# Raman component codes of the activity tables.
XX, YY, ZZ, XY, XZ, YZ, XXpYY, XXmYY, R2, Z2 = range(1, 11)
IR_X, IR_Y, IR_Z = 1, 2, 3


# ---------------------------------------------------------------------------------------
# POLYNOMIALS: {(ex, ey, ez): coefficient}
# ---------------------------------------------------------------------------------------

def mono(ex, ey, ez, c=1.0):
    return {(ex, ey, ez): float(c)}


def padd(*polys):
    out = {}
    for p in polys:
        for m, c in p.items():
            out[m] = out.get(m, 0.0) + c
    return {m: c for m, c in out.items() if abs(c) > 1e-14}


def pscale(p, s):
    return {m: c * s for m, c in p.items()}


def pmul(p, q):
    out = {}
    for m1, c1 in p.items():
        for m2, c2 in q.items():
            m = (m1[0] + m2[0], m1[1] + m2[1], m1[2] + m2[2])
            out[m] = out.get(m, 0.0) + c1 * c2
    return {m: c for m, c in out.items() if abs(c) > 1e-14}


X, Y, Z = mono(1, 0, 0), mono(0, 1, 0), mono(0, 0, 1)


def re_im(m):
    """Real and imaginary parts of (x + iy)^m."""
    re, im = {}, {}
    for k in range(m + 1):
        c = math.comb(m, k)
        term = (m - k, k, 0)
        if k % 2 == 0:
            re[term] = c * (-1) ** (k // 2)
        else:
            im[term] = c * (-1) ** (k // 2)
    return re, im


def re_(m, zpow=0):
    return pmul(re_im(m)[0], mono(0, 0, zpow))


def im_(m, zpow=0):
    return pmul(re_im(m)[1], mono(0, 0, zpow))


def pair(m, zpow=0):
    """The E partners Re and Im of (x + iy)^m z^zpow."""
    return [re_(m, zpow), im_(m, zpow)]


def transform(p, M):
    """f(M^T r): each variable x_a replaced by sum_i M[i][a] x_i, the program's expansion."""
    lin = [{(1, 0, 0): M[0][a], (0, 1, 0): M[1][a], (0, 0, 1): M[2][a]} for a in range(3)]
    out = {}
    for m, c in p.items():
        term = {(0, 0, 0): c}
        for a in range(3):
            for _ in range(m[a]):
                term = pmul(term, lin[a])
        out = padd(out, term)
    return out


# ---------------------------------------------------------------------------------------
# GROUPS
# ---------------------------------------------------------------------------------------

def rot_z(n, k=1):
    t = 2.0 * math.pi * k / n
    return np.array([[math.cos(t), -math.sin(t), 0.0], [math.sin(t), math.cos(t), 0.0],
                     [0.0, 0.0, 1.0]])


def rot_axis(axis, t):
    a = np.array(axis, float) / np.linalg.norm(axis)
    K = np.array([[0.0, -a[2], a[1]], [a[2], 0.0, -a[0]], [-a[1], a[0], 0.0]])
    return np.eye(3) + math.sin(t) * K + (1.0 - math.cos(t)) * K @ K


C2X = np.diag([1.0, -1.0, -1.0])     # C2' along x
SIGMA_V = np.diag([1.0, -1.0, 1.0])  # the xz plane
SIGMA_H = np.diag([1.0, 1.0, -1.0])


def s_z(n):
    return SIGMA_H @ rot_z(n)


def same(a, b):
    return np.max(np.abs(a - b)) < 1e-9


def key(M):
    """A hashable form of a matrix, equal for matrices that agree to 1e-6."""
    return tuple(int(round(v * 1.0e6)) for v in M.flat)


def closure(generators):
    """The group of the generators, identity first, then in order of discovery."""
    elements = [np.eye(3)]
    frontier = [np.eye(3)]
    while frontier:
        nxt = []
        for a in frontier:
            for g in generators:
                p = g @ a
                if not any(same(p, e) for e in elements):
                    elements.append(p)
                    nxt.append(p)
        frontier = nxt
        if len(elements) > 200:
            sys.exit("closure does not end")
    return elements


ICOSAHEDRAL = [np.diag([-1.0, -1.0, 1.0]),
               np.array([[0.0, 0.0, 1.0], [1.0, 0.0, 0.0], [0.0, 1.0, 0.0]]),
               rot_axis((0.0, 1.0, PHI), 2.0 * math.pi / 5.0)]


# ---------------------------------------------------------------------------------------
# SPECIES TABLES
# ---------------------------------------------------------------------------------------

class Species:
    def __init__(self, name, degeneracy, partners, flags="", terms=None):
        self.name = name
        self.degeneracy = degeneracy
        self.partners = partners    # full polynomials; the first is always written whole
        self.flags = [int(f in flags.split()) for f in ("Tx", "Ty", "Tz", "Rx", "Ry", "Rz")]
        self.terms = terms          # listed terms when the partners do not fit in six


def sp(name, deg, partners, flags=""):
    return Species(name, deg, partners if isinstance(partners, list) else [partners], flags)


def gu(species):
    """g records then u records of a centric group from its rotation-subgroup species:
    (name g, name u, degeneracy, partners, flags g, flags u)."""
    g = [sp(n, d, p, fg) for n, _, d, p, fg, _ in species]
    u = [sp(n, d, p, fu) for _, n, d, p, _, fu in species]
    return g + u


R2POLY = padd(mono(2, 0, 0), mono(0, 2, 0), mono(0, 0, 2))
XXYY = padd(mono(2, 0, 0), mono(0, 2, 0))
ZSQ = mono(0, 0, 2)
XZ_YZ = [mono(1, 0, 1), mono(0, 1, 1)]

# Icosahedral partners that do not fit in six terms. T2: the octupole triplet whose
# x partner is x^3 - 3 phi x y^2 + 3 (phi - 1) x z^2 and whose others follow by the C3
# about (1, 1, 1); G: xyz with the triplet x^3 - phi^-2 x y^2 - phi^2 x z^2 and its images.
def cyclic(p):
    return {(m[2], m[0], m[1]): c for m, c in p.items()}


T2X = padd(mono(3, 0, 0), mono(1, 2, 0, -3.0 * PHI), mono(1, 0, 2, 3.0 * (PHI - 1.0)))
GX = padd(mono(3, 0, 0), mono(1, 2, 0, -1.0 / PHI ** 2), mono(1, 0, 2, -PHI ** 2))
ICO_T2 = Species("T2", 3, [T2X, cyclic(T2X), cyclic(cyclic(T2X))],
                 terms=[(3, 0, 0), (0, 3, 0), (0, 0, 3), (1, 2, 0), (1, 0, 2)])
ICO_G = Species("G", 4, [mono(1, 1, 1), GX, cyclic(GX), cyclic(cyclic(GX))],
                terms=[(1, 1, 1), (3, 0, 0), (0, 3, 0), (0, 0, 3), (1, 2, 0), (1, 0, 2)])
ICO_H = [padd(pscale(ZSQ, 2.0), pscale(XXYY, -1.0)), padd(mono(2, 0, 0), mono(0, 2, 0, -1.0)),
         mono(1, 1, 0), mono(1, 0, 1), mono(0, 1, 1)]


def copy_species(s, name, flags):
    c = Species(name, s.degeneracy, s.partners, flags, s.terms)
    return c


# Each group: file name, Schoenflies name in the file, generators, centric (the generators
# then give the rotation subgroup), order of the whole group, species, infrared and Raman
# tables as (species name, component code).
GROUPS = []


def group(file, name, generators, centric, order, species, ir, raman):
    GROUPS.append(dict(file=file, name=name, generators=generators, centric=centric,
                       order=order, species=species, ir=ir, raman=raman))


AXIAL_RAMAN = lambda a1, e1, e2: [(a1, XXpYY), (a1, ZZ), (e2, XXmYY), (e2, XY), (e1, XZ),
                                  (e1, YZ)]

group("D4d", "D4d", [s_z(8), C2X], False, 16, [
    sp("A1", 1, ZSQ), sp("A2", 1, re_(4, 1), "Rz"), sp("B1", 1, re_(4)), sp("B2", 1, Z, "Tz"),
    sp("E1", 2, pair(1), "Tx Ty"), sp("E2", 2, pair(2)), sp("E3", 2, XZ_YZ, "Rx Ry")],
    [("B2", IR_Z), ("E1", IR_X), ("E1", IR_Y)], AXIAL_RAMAN("A1", "E3", "E2"))

group("C5", "C5", [rot_z(5)], False, 5, [
    sp("A", 1, Z, "Tz Rz"), sp("E1", 1, pair(1), "Tx Ty Rx Ry"), sp("E2", 1, pair(2))],
    [("A", IR_Z), ("E1", IR_X), ("E1", IR_Y)], AXIAL_RAMAN("A", "E1", "E2"))

group("C5v", "C5v", [rot_z(5), SIGMA_V], False, 10, [
    sp("A1", 1, Z, "Tz"), sp("A2", 1, im_(5), "Rz"), sp("E1", 2, pair(1), "Tx Ty Rx Ry"),
    sp("E2", 2, pair(2))],
    [("A1", IR_Z), ("E1", IR_X), ("E1", IR_Y)], AXIAL_RAMAN("A1", "E1", "E2"))

group("C5h", "C5h", [rot_z(5), SIGMA_H], False, 10, [
    sp("A'", 1, XXYY, "Rz"), sp("E1'", 1, pair(1), "Tx Ty"), sp("E2'", 1, pair(2)),
    sp('A"', 1, Z, "Tz"), sp('E1"', 1, XZ_YZ, "Rx Ry"), sp('E2"', 1, pair(2, 1))],
    [("E1'", IR_X), ("E1'", IR_Y), ('A"', IR_Z)],
    [("A'", XXpYY), ("A'", ZZ), ("E2'", XXmYY), ("E2'", XY), ('E1"', XZ), ('E1"', YZ)])

group("D5", "D5", [rot_z(5), C2X], False, 10, [
    sp("A1", 1, ZSQ), sp("A2", 1, Z, "Tz Rz"), sp("E1", 2, pair(1), "Tx Ty Rx Ry"),
    sp("E2", 2, pair(2))],
    [("A2", IR_Z), ("E1", IR_X), ("E1", IR_Y)], AXIAL_RAMAN("A1", "E1", "E2"))

group("D5h", "D5h", [rot_z(5), C2X, SIGMA_H], False, 20, [
    sp("A1'", 1, ZSQ), sp("A2'", 1, im_(5), "Rz"), sp("E1'", 2, pair(1), "Tx Ty"),
    sp("E2'", 2, pair(2)), sp('A1"', 1, im_(5, 1)), sp('A2"', 1, Z, "Tz"),
    sp('E1"', 2, XZ_YZ, "Rx Ry"), sp('E2"', 2, pair(2, 1))],
    [("E1'", IR_X), ("E1'", IR_Y), ('A2"', IR_Z)],
    [("A1'", XXpYY), ("A1'", ZZ), ("E2'", XXmYY), ("E2'", XY), ('E1"', XZ), ('E1"', YZ)])

group("D5d", "D5d", [rot_z(5), C2X], True, 20, gu([
    ("A1g", "A1u", 1, ZSQ, "", ""), ("A2g", "A2u", 1, Z, "Rz", "Tz"),
    ("E1g", "E1u", 2, pair(1), "Rx Ry", "Tx Ty"), ("E2g", "E2u", 2, pair(2), "", "")]),
    [("A2u", IR_Z), ("E1u", IR_X), ("E1u", IR_Y)], AXIAL_RAMAN("A1g", "E1g", "E2g"))

group("D6d", "D6d", [s_z(12), C2X], False, 24, [
    sp("A1", 1, ZSQ), sp("A2", 1, re_(6, 1), "Rz"), sp("B1", 1, re_(6)), sp("B2", 1, Z, "Tz"),
    sp("E1", 2, pair(1), "Tx Ty"), sp("E2", 2, pair(2)), sp("E3", 2, pair(3)),
    sp("E4", 2, pair(2, 1)), sp("E5", 2, XZ_YZ, "Rx Ry")],
    [("B2", IR_Z), ("E1", IR_X), ("E1", IR_Y)], AXIAL_RAMAN("A1", "E5", "E2"))

group("C7", "C7", [rot_z(7)], False, 7, [
    sp("A", 1, Z, "Tz Rz"), sp("E1", 1, pair(1), "Tx Ty Rx Ry"), sp("E2", 1, pair(2)),
    sp("E3", 1, pair(3))],
    [("A", IR_Z), ("E1", IR_X), ("E1", IR_Y)], AXIAL_RAMAN("A", "E1", "E2"))

group("C7v", "C7v", [rot_z(7), SIGMA_V], False, 14, [
    sp("A1", 1, Z, "Tz"), sp("A2", 1, im_(7), "Rz"), sp("E1", 2, pair(1), "Tx Ty Rx Ry"),
    sp("E2", 2, pair(2)), sp("E3", 2, pair(3))],
    [("A1", IR_Z), ("E1", IR_X), ("E1", IR_Y)], AXIAL_RAMAN("A1", "E1", "E2"))

group("C7h", "C7h", [rot_z(7), SIGMA_H], False, 14, [
    sp("A'", 1, XXYY, "Rz"), sp("E1'", 1, pair(1), "Tx Ty"), sp("E2'", 1, pair(2)),
    sp("E3'", 1, pair(3)), sp('A"', 1, Z, "Tz"), sp('E1"', 1, XZ_YZ, "Rx Ry"),
    sp('E2"', 1, pair(2, 1)), sp('E3"', 1, pair(3, 1))],
    [("E1'", IR_X), ("E1'", IR_Y), ('A"', IR_Z)],
    [("A'", XXpYY), ("A'", ZZ), ("E2'", XXmYY), ("E2'", XY), ('E1"', XZ), ('E1"', YZ)])

group("D7", "D7", [rot_z(7), C2X], False, 14, [
    sp("A1", 1, ZSQ), sp("A2", 1, Z, "Tz Rz"), sp("E1", 2, pair(1), "Tx Ty Rx Ry"),
    sp("E2", 2, pair(2)), sp("E3", 2, pair(3))],
    [("A2", IR_Z), ("E1", IR_X), ("E1", IR_Y)], AXIAL_RAMAN("A1", "E1", "E2"))

group("D7h", "D7h", [rot_z(7), C2X, SIGMA_H], False, 28, [
    sp("A1'", 1, ZSQ), sp("A2'", 1, im_(7), "Rz"), sp("E1'", 2, pair(1), "Tx Ty"),
    sp("E2'", 2, pair(2)), sp("E3'", 2, pair(3)), sp('A1"', 1, im_(7, 1)),
    sp('A2"', 1, Z, "Tz"), sp('E1"', 2, XZ_YZ, "Rx Ry"), sp('E2"', 2, pair(2, 1)),
    sp('E3"', 2, pair(3, 1))],
    [("E1'", IR_X), ("E1'", IR_Y), ('A2"', IR_Z)],
    [("A1'", XXpYY), ("A1'", ZZ), ("E2'", XXmYY), ("E2'", XY), ('E1"', XZ), ('E1"', YZ)])

group("D7d", "D7d", [rot_z(7), C2X], True, 28, gu([
    ("A1g", "A1u", 1, ZSQ, "", ""), ("A2g", "A2u", 1, Z, "Rz", "Tz"),
    ("E1g", "E1u", 2, pair(1), "Rx Ry", "Tx Ty"), ("E2g", "E2u", 2, pair(2), "", ""),
    ("E3g", "E3u", 2, pair(3), "", "")]),
    [("A2u", IR_Z), ("E1u", IR_X), ("E1u", IR_Y)], AXIAL_RAMAN("A1g", "E1g", "E2g"))

group("C8", "C8", [rot_z(8)], False, 8, [
    sp("A", 1, Z, "Tz Rz"), sp("B", 1, re_(4)), sp("E1", 1, pair(1), "Tx Ty Rx Ry"),
    sp("E2", 1, pair(2)), sp("E3", 1, pair(3))],
    [("A", IR_Z), ("E1", IR_X), ("E1", IR_Y)], AXIAL_RAMAN("A", "E1", "E2"))

C8V_SPECIES = [("A1", 1, Z, "Tz"), ("A2", 1, im_(8), "Rz"), ("B1", 1, re_(4), ""),
               ("B2", 1, im_(4), ""), ("E1", 2, pair(1), "Tx Ty Rx Ry"), ("E2", 2, pair(2), ""),
               ("E3", 2, pair(3), "")]
group("C8v", "C8v", [rot_z(8), SIGMA_V], False, 16,
      [sp(n, d, p, f) for n, d, p, f in C8V_SPECIES],
      [("A1", IR_Z), ("E1", IR_X), ("E1", IR_Y)], AXIAL_RAMAN("A1", "E1", "E2"))

group("C8h", "C8h", [rot_z(8)], True, 16, gu([
    ("Ag", "Au", 1, Z, "Rz", "Tz"), ("Bg", "Bu", 1, re_(4), "", ""),
    ("E1g", "E1u", 1, pair(1), "Rx Ry", "Tx Ty"), ("E2g", "E2u", 1, pair(2), "", ""),
    ("E3g", "E3u", 1, pair(3), "", "")]),
    [("Au", IR_Z), ("E1u", IR_X), ("E1u", IR_Y)], AXIAL_RAMAN("Ag", "E1g", "E2g"))

D8_SPECIES = [(ZSQ, 1), (Z, 1), (re_(4), 1), (im_(4), 1), (pair(1), 2), (pair(2), 2),
              (pair(3), 2)]
group("D8", "D8", [rot_z(8), C2X], False, 16, [
    sp("A1", 1, ZSQ), sp("A2", 1, Z, "Tz Rz"), sp("B1", 1, re_(4)), sp("B2", 1, im_(4)),
    sp("E1", 2, pair(1), "Tx Ty Rx Ry"), sp("E2", 2, pair(2)), sp("E3", 2, pair(3))],
    [("A2", IR_Z), ("E1", IR_X), ("E1", IR_Y)], AXIAL_RAMAN("A1", "E1", "E2"))

D8H_NAMES = [("A1g", "A1u", "", ""), ("A2g", "A2u", "Rz", "Tz"), ("B1g", "B1u", "", ""),
             ("B2g", "B2u", "", ""), ("E1g", "E1u", "Rx Ry", "Tx Ty"), ("E2g", "E2u", "", ""),
             ("E3g", "E3u", "", "")]
group("D8h", "D8h", [rot_z(8), C2X], True, 32,
      gu([(g, u, d, p, fg, fu) for (g, u, fg, fu), (p, d) in zip(D8H_NAMES, D8_SPECIES)]),
      [("A2u", IR_Z), ("E1u", IR_X), ("E1u", IR_Y)], AXIAL_RAMAN("A1g", "E1g", "E2g"))

group("D8d", "D8d", [s_z(16), C2X], False, 32, [
    sp("A1", 1, ZSQ), sp("A2", 1, re_(8, 1), "Rz"), sp("B1", 1, re_(8)), sp("B2", 1, Z, "Tz"),
    sp("E1", 2, pair(1), "Tx Ty"), sp("E2", 2, pair(2)), sp("E3", 2, pair(3)),
    sp("E4", 2, pair(4)), sp("E5", 2, pair(3, 1)), sp("E6", 2, pair(2, 1)),
    sp("E7", 2, XZ_YZ, "Rx Ry")],
    [("B2", IR_Z), ("E1", IR_X), ("E1", IR_Y)], AXIAL_RAMAN("A1", "E7", "E2"))

group("S8", "S8", [s_z(8)], False, 8, [
    sp("A", 1, ZSQ, "Rz"), sp("B", 1, Z, "Tz"), sp("E1", 1, pair(1), "Tx Ty"),
    sp("E2", 1, pair(2)), sp("E3", 1, XZ_YZ, "Rx Ry")],
    [("B", IR_Z), ("E1", IR_X), ("E1", IR_Y)], AXIAL_RAMAN("A", "E3", "E2"))

ICO_RAMAN = lambda a, h: [(a, R2), (h, Z2), (h, XXmYY), (h, XY), (h, XZ), (h, YZ)]

group("I", "I", ICOSAHEDRAL, False, 60, [
    sp("A", 1, R2POLY), sp("T1", 3, [X, Y, Z], "Tx Ty Tz Rx Ry Rz"), ICO_T2, ICO_G,
    sp("H", 5, ICO_H)],
    [("T1", IR_X), ("T1", IR_Y), ("T1", IR_Z)], ICO_RAMAN("A", "H"))

group("Ih", "Ih", ICOSAHEDRAL, True, 120, [
    sp("Ag", 1, R2POLY), sp("T1g", 3, [X, Y, Z], "Rx Ry Rz"), copy_species(ICO_T2, "T2g", ""),
    copy_species(ICO_G, "Gg", ""), sp("Hg", 5, ICO_H),
    sp("Au", 1, R2POLY), sp("T1u", 3, [X, Y, Z], "Tx Ty Tz"), copy_species(ICO_T2, "T2u", ""),
    copy_species(ICO_G, "Gu", ""), sp("Hu", 5, ICO_H)],
    [("T1u", IR_X), ("T1u", IR_Y), ("T1u", IR_Z)], ICO_RAMAN("Ag", "Hg"))

LINEAR_NAMES = {"A1": "S+", "A2": "S-", "E1": "P", "E2": "D", "E3": "F", "B1": "G1",
                "B2": "G2"}
LINEAR_ORDER = ["A1", "A2", "E1", "E2", "E3", "B1", "B2"]
C8V_BY_NAME = {n: (d, p, f) for n, d, p, f in C8V_SPECIES}
group("Civ", "Civ", [rot_z(8), SIGMA_V], False, 16,
      [sp(LINEAR_NAMES[n], *C8V_BY_NAME[n]) for n in LINEAR_ORDER],
      [("S+", IR_Z), ("P", IR_X), ("P", IR_Y)], AXIAL_RAMAN("S+", "P", "D"))

# D8 species in the linear order: Sigma(g)+ = A1g, Sigma(g)- = A2g, Sigma(u)+ = A2u (z),
# Sigma(u)- = A1u.
DIH = [("Sg+", "Su-", 1, ZSQ, "", ""), ("Sg-", "Su+", 1, Z, "Rz", "Tz"),
       ("Pg", "Pu", 2, pair(1), "Rx Ry", "Tx Ty"), ("Dg", "Du", 2, pair(2), "", ""),
       ("Fg", "Fu", 2, pair(3), "", ""), ("Gg1", "Gu1", 1, re_(4), "", ""),
       ("Gg2", "Gu2", 1, im_(4), "", "")]
group("Dih", "Dih", [rot_z(8), C2X], True, 32, gu(DIH),
      [("Su+", IR_Z), ("Pu", IR_X), ("Pu", IR_Y)], AXIAL_RAMAN("Sg+", "Pg", "Dg"))


# ---------------------------------------------------------------------------------------
# CHECKS
# ---------------------------------------------------------------------------------------

def fail(group_name, text):
    sys.exit("%s: %s" % (group_name, text))


def selected_terms(coef, d):
    """The terms whose coefficients the symmetry-coordinate step inverts (0-based)."""
    if d == 1:
        return [0]
    if d == 2:
        if abs(coef[0][0]) < 1e-14 and abs(coef[0][1]) < 1e-14:
            return [1, 2]
        if abs(coef[1][0]) < 1e-14 and abs(coef[1][1]) < 1e-14:
            return [0, 2]
        return [0, 1]
    return list(range(d))


def order_terms(s):
    """Terms in an order whose selected block is invertible, for species without a list."""
    if s.terms is not None:
        return list(s.terms)
    union = sorted({m for p in s.partners for m in p}, key=lambda m: (-sum(m), m[::-1]))
    union.sort(key=lambda m: (-sum(m), -m[0], -m[1]))
    if len(union) > MAX_TERMS:
        return None
    d = len(s.partners)
    for perm in itertools.permutations(range(len(union))):
        terms = [union[i] for i in perm]
        coef = [[p.get(t, 0.0) for p in s.partners] for t in terms]
        sel = selected_terms(coef, d)
        if max(sel) < len(terms):
            A = np.array([coef[i] for i in sel])
            if abs(np.linalg.det(A)) >= 1.0:
                return terms
    return None


def vec(p, basis):
    return np.array([p.get(m, 0.0) for m in basis])


def species_characters(g, s, elements, terms):
    """Checks the species against the file's matrices; returns its character on them."""
    d = len(s.partners)
    f1 = s.partners[0]
    if any(m not in terms for m in f1):
        fail(g["file"], "first function of %s not whole in its terms" % s.name)
    images = [transform(f1, M) for M in elements]
    basis = sorted({m for p in images for m in p})
    O = np.array([vec(p, basis) for p in images]).T
    U, sv, _ = np.linalg.svd(O)
    rank = int(np.sum(sv > 1e-8 * sv[0]))
    if rank != d:
        fail(g["file"], "%s: first function spans %d dimensions, not %d" % (s.name, rank, d))
    Q = U[:, :rank]
    chars = []
    for M in elements:
        TQ = np.array([vec(transform({m: c for m, c in zip(basis, Q[:, j]) if abs(c) > 1e-15},
                                     M), basis) for j in range(rank)]).T
        rho = Q.T @ TQ
        if np.max(np.abs(Q @ rho - TQ)) > 1e-8:
            fail(g["file"], "%s: space not invariant" % s.name)
        chars.append(np.trace(rho))
    # What the program reads back: the selected block of the listed coefficients.
    coef = [[p.get(t, 0.0) for p in s.partners] for t in terms]
    sel = selected_terms(coef, d)
    A = np.array([coef[i] for i in sel])
    if abs(np.linalg.det(A)) < DET_MIN:
        fail(g["file"], "%s: selected block singular" % s.name)
    idx = [basis.index(terms[i]) if terms[i] in basis else None for i in sel]
    if None in idx:
        fail(g["file"], "%s: a selected term lies outside the species space" % s.name)
    Qs = Q[idx, :]
    if abs(np.linalg.det(Qs)) < 1e-8:
        fail(g["file"], "%s: the selected terms do not determine the partners" % s.name)
    for p_index, p in enumerate(s.partners):
        full = Q @ np.linalg.solve(Qs, A[:, p_index])
        listed = {t: c for t, c in zip(basis, full) if t in terms}
        for t in terms:
            if abs(listed.get(t, 0.0) - p.get(t, 0.0)) > 1e-8:
                fail(g["file"], "%s: partner %d is not in the species space" % (s.name,
                                                                               p_index + 1))
    return np.array(chars)


def classes(elements):
    seen, count = set(), 0
    for a in elements:
        if key(a) in seen:
            continue
        seen.update(key(h @ a @ h.T) for h in elements)
        count += 1
    return count


QUADRATIC = {XX: [(0, 0, 1)], YY: [(1, 1, 1)], ZZ: [(2, 2, 1)], XY: [(0, 1, 1)],
             XZ: [(0, 2, 1)], YZ: [(1, 2, 1)], XXpYY: [(0, 0, 1), (1, 1, 1)],
             XXmYY: [(0, 0, 1), (1, 1, -1)], R2: [(0, 0, 1), (1, 1, 1), (2, 2, 1)],
             Z2: [(2, 2, 2), (0, 0, -1), (1, 1, -1)]}


def quadratic_form(code):
    q = np.zeros((3, 3))
    for i, j, c in QUADRATIC[code]:
        q[i][j] = q[j][i] = c
    return q


def check_group(g):
    proper = closure(g["generators"])
    for M in proper:
        if np.max(np.abs(M @ M.T - np.eye(3))) > TOL:
            fail(g["file"], "matrix not orthogonal")
    full = proper + ([-M for M in proper] if g["centric"] else [])
    if len(full) != g["order"]:
        fail(g["file"], "order %d, expected %d" % (len(full), g["order"]))
    keys = {key(M) for M in full}
    if len(keys) != len(full) or any(key(a @ b) not in keys for a in full for b in full):
        fail(g["file"], "not closed")
    if g["centric"] and any(np.linalg.det(M) < 0 for M in proper):
        fail(g["file"], "the listed half of a centric group must hold rotations only")
    species = g["species"]
    m = len(species) // 2 if g["centric"] else len(species)
    if len(species) > MAX_SPECIES:
        fail(g["file"], "too many species")
    names = [s.name for s in species]
    if len(set(names)) != len(names):
        fail(g["file"], "repeated species name")
    order = len(full)
    chars, terms_of = [], []
    for k, s in enumerate(species):
        if len(s.name) > MAX_NAME or len(s.partners) > MAX_FUNCTIONS:
            fail(g["file"], "%s: name or functions too long" % s.name)
        terms = order_terms(s)
        if terms is None or len(terms) > MAX_TERMS:
            fail(g["file"], "%s: no term order fits" % s.name)
        terms_of.append(terms)
        c = species_characters(g, s, proper, terms)
        if g["centric"]:
            c = np.concatenate([c, c if k < m else -c])
        chars.append(c)
    degs = [s.degeneracy for s in species]
    dims = [len(s.partners) for s in species]
    if sum(d * n for d, n in zip(degs, dims)) != order:
        fail(g["file"], "degeneracies do not sum to the order")
    if sum(n // d for d, n in zip(degs, dims)) != classes(full):
        fail(g["file"], "species do not match the classes")
    for i, ci in enumerate(chars):
        for j, cj in enumerate(chars):
            want = dims[i] // degs[i] if i == j else 0
            if abs(ci @ cj / order - want) > 1e-8:
                fail(g["file"], "characters of %s and %s not orthogonal" % (names[i], names[j]))
    regular = sum(d * c for d, c in zip(degs, chars))
    if abs(regular[0] - order) > 1e-8 or np.max(np.abs(regular[1:])) > 1e-8:
        fail(g["file"], "characters do not sum to the regular character")
    # Projections of translations, rotations, infrared and Raman components.
    def projector(k, action):
        return sum(chars[k][r] * action(M) for r, M in enumerate(full)) * degs[k] / order
    for k, s in enumerate(species):
        PT = projector(k, lambda M: M)
        PR = projector(k, lambda M: np.linalg.det(M) * M)
        if np.max(np.abs(PT - np.diag(s.flags[:3]))) > 1e-8 or \
           np.max(np.abs(PR - np.diag(s.flags[3:]))) > 1e-8:
            fail(g["file"], "%s: translation/rotation flags disagree" % s.name)
    if sorted(c for _, c in g["ir"]) != [IR_X, IR_Y, IR_Z]:
        fail(g["file"], "infrared table must name x, y and z once each")
    for name, code in g["ir"]:
        k = names.index(name)
        v = np.eye(3)[code - 1]
        if np.max(np.abs(projector(k, lambda M: M) @ v - v)) > 1e-8:
            fail(g["file"], "infrared %d is not in %s" % (code, name))
    forms = []
    for name, code in g["raman"]:
        k = names.index(name)
        q = quadratic_form(code)
        pq = sum(chars[k][r] * (M @ q @ M.T) for r, M in enumerate(full)) * degs[k] / order
        if np.max(np.abs(pq - q)) > 1e-8:
            fail(g["file"], "Raman %d is not in %s" % (code, name))
        forms.append(q[np.triu_indices(3)])
    if np.linalg.matrix_rank(np.array(forms)) != 6:
        fail(g["file"], "Raman components do not span the quadratic forms")
    return proper, m, terms_of


# ---------------------------------------------------------------------------------------
# OUTPUT
# ---------------------------------------------------------------------------------------

def number(v):
    if abs(v - round(v)) < 1e-12:
        return "%d" % round(v)
    return ("%.12f" % v).rstrip("0")


def write_group(g, proper, m, terms_of):
    species = g["species"]
    names = [s.name for s in species]
    lines = ["%s %d %d %d" % (g["name"], 0 if g["centric"] else 1, len(proper), m)]
    for M in proper:
        lines.append("  ".join(" ".join(number(M[i][j]) for j in range(3)) for i in range(3)))
    lines.append("  ".join("%d %d" % (names.index(n) + 1, c) for n, c in g["ir"]))
    lines.append("  ".join("%d %d" % (names.index(n) + 1, c) for n, c in g["raman"]))
    for s, terms in zip(species, terms_of):
        lines.append("%s %d %d %d" % (s.name, s.degeneracy, len(s.partners), len(terms)))
        lines.append(" ".join(str(f) for f in s.flags))
        lines.append("  ".join("%d %d %d" % t for t in terms))
        for p in s.partners:
            lines.append(" ".join(number(p.get(t, 0.0)) for t in terms))
    lines.append("")
    lines.append("Generated by tools/gen_symfiles.py from the public character tables; "
                 "do not edit.")
    lines.append("Nothing after the last species record is read.")
    path = os.path.join(OUT_DIR, g["file"] + ".sym")
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    expected = ["D4d", "C5", "C5v", "C5h", "D5", "D5h", "D5d", "D6d", "C7", "C7v", "C7h",
                "D7", "D7h", "D7d", "C8", "C8v", "C8h", "D8", "D8h", "D8d", "S8", "I", "Ih",
                "Civ", "Dih"]
    if [g["file"] for g in GROUPS] != expected:
        sys.exit("the group list must follow the point-group dialog's file list")
    os.makedirs(OUT_DIR, exist_ok=True)
    for g in GROUPS:
        proper, m, terms_of = check_group(g)
        write_group(g, proper, m, terms_of)
        print("%-4s order %3d, %2d species" % (g["file"], g["order"], len(g["species"])))


if __name__ == "__main__":
    main()
