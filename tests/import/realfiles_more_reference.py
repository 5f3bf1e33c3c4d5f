#!/usr/bin/env python3
"""What other programs read of the SHELX, WIEN2K and GAUSSIAN files of tests/data/realfiles,
for realfiles_more_test.cpp.

  shelx FILE   cctbx (iotbx.shelx, not strictly SHELXL, so that the peak height that
               structure-solution programs print after Uiso is allowed): the cell, the whole
               operation set (translations in 24ths, 0..23) and one ATOM line per scatterer:
               label, Z, x, y, z, Uiso (-1 when anisotropic).
  wien2k FILE  the positions the writing program printed for every atom (the first position
               and its multiplicity lines, with the translations of a centred lattice), with Z
               from the name line, and the space-group number spglib finds for them in the
               cell of the file, each atom block a kind of its own.
  gaussian FILE  ASE (ase.io, gaussian-out): the atoms of the last geometry of a log, one
               line "ATOM Z x y z" each (Angstrom).
  spglib FILE  the space-group number spglib finds for a cell given as a first line
               "a b c alpha beta gamma" and then one line "kind x y z" per site.
Exits with 77 when cctbx, ASE, spglib or numpy is missing.
"""
import math
import re
import sys

try:
    import numpy as np
    import spglib
except ImportError:
    sys.exit(77)

DEN = 24
BOHR = 0.529177208
# The lattice translations of the centred lattice codes, which the files do not print.
H = 0.5
CENTRING = {"F": [(0, 0, 0), (0, H, H), (H, 0, H), (H, H, 0)], "B": [(0, 0, 0), (H, H, H)],
            "CXY": [(0, 0, 0), (H, H, 0)], "CXZ": [(0, 0, 0), (H, 0, H)],
            "CYZ": [(0, 0, 0), (0, H, H)]}


def lattice(a, b, c, alpha, beta, gamma):
    ca, cb, cg = (math.cos(math.radians(v)) for v in (alpha, beta, gamma))
    sg = math.sin(math.radians(gamma))
    cx = c * cb
    cy = c * (ca - cb * cg) / sg
    return np.array([[a, 0, 0], [b * cg, b * sg, 0], [cx, cy, math.sqrt(c * c - cx * cx - cy * cy)]])


def group(cell, sites, kinds=None):
    structure = (lattice(*cell), [p for _, p in sites], kinds or [z for z, _ in sites])
    return spglib.get_symmetry_dataset(structure, symprec=1e-3)["number"]


def readshelx(path):
    try:
        from cctbx import xray
        from iotbx import builders, shelx
    except ImportError:
        sys.exit(77)
    builder = builders.crystal_structure_builder()
    with open(path) as f:
        stream = shelx.command_stream(file=f)
        stream = shelx.crystal_symmetry_parser(stream, builder)
        shelx.atom_parser(stream.filtered_commands(), builder=builder,
                          strictly_shelxl=False).parse()
    xs = builder.structure
    print("CELL %.6f %.6f %.6f %.6f %.6f %.6f" % xs.unit_cell().parameters())
    ops = set()
    for op in xs.space_group().all_ops():
        r = tuple(int(round(v)) for v in op.r().as_double())
        t = tuple(int(round(v * DEN)) % DEN for v in op.t().as_double())
        ops.add(r + t)
    for op in sorted(ops):
        print("OP", " ".join(str(v) for v in op))
    import gemmi
    for s in xs.scatterers():
        print("ATOM %s %d %.6f %.6f %.6f %.6f" %
              (s.label, gemmi.Element(s.scattering_type).atomic_number, s.site[0], s.site[1],
               s.site[2], s.u_iso if s.flags.use_u_iso() else -1.0))


def readwien2k(path):
    with open(path) as f:
        lines = [l.rstrip("\n") for l in f]
    code = lines[1][0:3].strip()
    count = int(lines[1][27:30])
    cell = [float(lines[3][10 * i:10 * i + 10] or 0) for i in range(6)]
    if code == "H":
        cell[3:6] = [90.0, 90.0, 120.0]
    if code == "R":  # hexagonal axes a, c to the rhombohedral cell of the file's coordinates
        a, c = cell[0], cell[2]
        ar = math.sqrt(3 * a * a + c * c) / 3
        alpha = math.degrees(2 * math.asin(3 / (2 * math.sqrt(3 + (c / a) ** 2))))
        cell = [ar, ar, ar, alpha, alpha, alpha]
    cell[0:3] = [v * BOHR for v in cell[0:3]]
    sites, kinds = [], []
    i = 4
    for kind in range(count):
        places = [lines[i]]
        mult = int(lines[i + 1][15:17])
        places += lines[i + 2:i + 1 + mult]
        i += 1 + mult
        z = round(float(re.findall(r"[-+]?[0-9]*\.?[0-9]+", lines[i])[-1]))
        for p in places:
            x = tuple(float(p[s:s + 10]) for s in (12, 25, 38))
            for t in CENTRING.get(code, [(0, 0, 0)]):
                sites.append((z, tuple((a + b) % 1.0 for a, b in zip(x, t))))
                kinds.append(kind)
        i += 4
    # Each atom block is a kind of its own: atoms of one element that the file keeps apart
    # (the spins of an antiferromagnet) are not equivalent.
    print("GROUP %d" % group(cell, sites, kinds))
    for z, p in sites:
        print("SITE %d %.8f %.8f %.8f" % (z, p[0], p[1], p[2]))


def readgaussian(path):
    try:
        from ase.io import read
    except ImportError:
        sys.exit(77)
    atoms = read(path, format="gaussian-out", index=-1)
    for z, p in zip(atoms.get_atomic_numbers(), atoms.positions):
        print("ATOM %d %.6f %.6f %.6f" % (z, p[0], p[1], p[2]))


def readsites(path):
    with open(path) as f:
        rows = [l.split() for l in f if l.strip()]
    cell = [float(v) for v in rows[0]]
    sites = [(int(r[0]), tuple(float(v) for v in r[1:4])) for r in rows[1:]]
    print("GROUP %d" % group(cell, sites))


{"shelx": readshelx, "wien2k": readwien2k, "gaussian": readgaussian,
 "spglib": readsites}[sys.argv[1]](sys.argv[2])
