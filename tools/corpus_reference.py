#!/usr/bin/env python3
"""The structures of the real-file corpus as other programs read them, for the import tests.

gemmi reads the CIF, mmCIF and PDB files, cctbx the SHELX files; the GSAS files, which
neither reads, are read here from their fixed columns and their symbol looked up by gemmi. For each file the script
prints the cell, the whole operation set (centring included, translations in 24ths of an
edge, brought into 0..23) and the atoms of the cell after expansion: every site of the file
under every operation, brought into the cell, where the first site (in file order) to reach
a position keeps it. The import test expands the imported structure the same way and
compares. Sites the importer passes over by the rules of its formats are left out here too:
CIF rows of a disorder group above 1, and PDB atoms in an alternate location other than the
first one met.

Usage: corpus_reference.py KIND FILE [KIND FILE ...]   (KIND: cif, mmcif, pdb, shelx, gsas)
Prints per file:
  FILE path
  NOTE text                        what the peer could not read or compare
  CELL a b c alpha beta gamma      (a crystal) or MOLECULE (Cartesian coordinates)
  OP r11 r12 r13 r21 r22 r23 r31 r32 r33 t1 t2 t3
  SITE Z x y z                     (Z -1: the peer knows no element for the site)
  ASYM Z x y z                     a site as the file gives it (without symmetry to expand)
  END
Exits with 77 when gemmi or cctbx is missing.
"""
import math
import re
import sys

try:
    import gemmi
except ImportError:
    sys.exit(77)

DEN = 24            # translations in 24ths of an edge
SAME = 2e-3         # two fractional positions this close (per coordinate, modulo 1) are one


def wrap(v):
    v -= math.floor(v)
    return 0.0 if v > 1.0 - 1e-6 else v


def expand(sites, ops):
    """sites: [(Z, (x, y, z))] in file order; ops: [(R rows, t in DEN)]; the cell's atoms."""
    kept = []
    grid = {}

    def key(p):
        return tuple(int(round(c / SAME)) for c in p)

    def taken(p):
        k = key(p)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for dz in (-1, 0, 1):
                    kk = ((k[0] + dx) % int(round(1 / SAME)), (k[1] + dy) % int(round(1 / SAME)),
                          (k[2] + dz) % int(round(1 / SAME)))
                    for q in grid.get(kk, ()):
                        if all(min(abs(a - b), 1 - abs(a - b)) < SAME for a, b in zip(p, q)):
                            return True
        return False

    for z, x in sites:
        for r, t in ops:
            p = tuple(wrap(sum(r[i][j] * x[j] for j in range(3)) + t[i] / DEN) for i in range(3))
            if taken(p):
                continue
            k = tuple(c % int(round(1 / SAME)) for c in key(p))
            grid.setdefault(k, []).append(p)
            kept.append((z, p))
    return kept


def gemmiops(sg):
    out = set()
    for op in sg.operations():
        r = tuple(tuple(v // gemmi.Op.DEN for v in row) for row in op.rot)
        t = tuple((v * DEN // gemmi.Op.DEN) % DEN for v in op.tran)
        out.add((r, t))
    return sorted(out)


def printcrystal(cell, ops, sites):
    print("CELL %.6f %.6f %.6f %.6f %.6f %.6f" % cell)
    for r, t in ops:
        print("OP", " ".join(str(v) for row in r for v in row), " ".join(str(v) for v in t))
    for z, p in expand(sites, ops):
        print("SITE %d %.6f %.6f %.6f" % (z, p[0], p[1], p[2]))


def cellof(c):
    return (c.a, c.b, c.c, c.alpha, c.beta, c.gamma)


# The dotted tag forms of the newer dictionaries (DDL2, CIF2) and the names they replace,
# which the gemmi of the corpus tests reads in small-molecule files.
DOTTED = re.compile(r"(?m)^(\s*)_(cell|space_group_symop|space_group|atom_site_aniso|atom_site|"
                    r"symmetry_equiv|symmetry)\.")


def readcif(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    undotted = DOTTED.sub(lambda m: m.group(1) + "_" + m.group(2) + "_", text)
    if undotted != text:
        print("NOTE the dotted tags are read as the names they replace (_cell.length_a as "
              "_cell_length_a)")
        block = gemmi.cif.read_string(undotted)[0]
    else:
        block = gemmi.cif.read(path)[0]
    small = gemmi.make_small_structure_from_block(block)
    groups = {}
    table = block.find("_atom_site_", ["label", "?disorder_group"])
    for row in table:
        if row.has(1):
            groups[row[0]] = row[1]
    sites = []
    for site in small.sites:
        group = groups.get(site.label, ".")
        if group[:1] not in (".", "?") and group.lstrip("-").isdigit() and int(group) > 1:
            continue
        f = site.fract
        if not all(math.isfinite(v) for v in (f.x, f.y, f.z)):
            continue  # a row without coordinates ("?"), which the importer passes over too
        z = site.element.atomic_number
        if z == 0:
            print("NOTE gemmi finds no element for the label %s: its place is compared"
                  % site.label)
            z = -1
        sites.append((z, (f.x, f.y, f.z)))
    xyz = []
    for tag in ("_symmetry_equiv_pos_as_xyz", "_space_group_symop_operation_xyz"):
        xyz = xyz or [gemmi.cif.as_string(v) for v in block.find_values(tag)]
    if xyz:
        sg_ops = gemmi.GroupOps([gemmi.Op(t) for t in xyz])
        ops = set()
        for op in sg_ops:
            r = tuple(tuple(v // gemmi.Op.DEN for v in row) for row in op.rot)
            t = tuple((v * DEN // gemmi.Op.DEN) % DEN for v in op.tran)
            ops.add((r, t))
        ops = sorted(ops)
    else:
        sg = small.find_spacegroup()
        if sg is None and small.spacegroup_hm.endswith("{rhombohedral axes}"):
            symbol = small.spacegroup_hm[:small.spacegroup_hm.index("{")].strip() + ":R"
            print("NOTE the symbol %s is looked up as %s" % (small.spacegroup_hm, symbol))
            sg = gemmi.find_spacegroup_by_name(symbol)
        if sg is None:
            print("NOTE the file gives neither operators nor a space-group symbol: the cell "
                  "and the sites are compared")
            print("CELL %.6f %.6f %.6f %.6f %.6f %.6f" % cellof(small.cell))
            for z, x in sites:
                print("ASYM %d %.6f %.6f %.6f" % (z, x[0], x[1], x[2]))
            return
        else:
            ops = gemmiops(sg)
    printcrystal(cellof(small.cell), ops, sites)


def firstaltloc(atoms):
    """The atoms the importer keeps: blank alternate locations and the first letter met."""
    chosen = None
    for a in atoms:
        alt = a[1]
        if alt in ("\0", " ", ""):
            yield a
        elif chosen is None or alt == chosen:
            chosen = alt
            yield a


def readmacro(path, kind):
    st = gemmi.read_structure(path)
    st.setup_entities()
    atoms = []
    for chain in st[0]:  # the first model, as the importer takes it
        for res in chain:
            for atom in res:
                atoms.append((atom, atom.altloc))
    if kind == "pdb":
        atoms = list(firstaltloc(atoms))
    sg = st.find_spacegroup()
    if kind == "pdb" and not pdbhasscale(path):
        print("MOLECULE")
        for atom, _ in atoms:
            p = atom.pos
            print("SITE %d %.6f %.6f %.6f" % (atom.element.atomic_number, p.x, p.y, p.z))
        return
    if sg is None:
        print("NOTE gemmi finds no space group")
        return
    sites = []
    for atom, _ in atoms:
        f = st.cell.fractionalize(atom.pos)
        sites.append((atom.element.atomic_number, (f.x, f.y, f.z)))
    printcrystal(cellof(st.cell), gemmiops(sg), sites)


def pdbhasscale(path):
    with open(path) as f:
        rows = [line for line in f if line.upper().startswith("SCALE")]
    diag = []
    for line in rows:
        n = int(line[5]) - 1
        diag.append(abs(float(line[10:20].split()[0] if n == 0 else
                              line[10:50].split()[n]) - 1.0) > 2e-7)
    return len(diag) == 3 and all(diag)


def readshelx(path):
    try:
        from cctbx import xray
        from iotbx.shelx import crystal_symmetry_from_ins
    except ImportError:
        print("NOTE cctbx is not available")
        return
    try:
        xs = xray.structure.from_shelx(filename=path)
        symmetry = xs.crystal_symmetry()
        scatterers = [(s.scattering_type, s.site) for s in xs.scatterers()]
    except Exception as e:  # the peer cannot read the atoms: compare the symmetry
        print("NOTE cctbx reads no atoms (%s): the cell and operations are compared" %
              str(e).replace("\n", " "))
        symmetry = crystal_symmetry_from_ins.extract_from(path)
        scatterers = []
    sg = symmetry.space_group()
    ops = set()
    for op in sg.all_ops():
        r = tuple(tuple(int(round(v)) for v in op.r().as_double()[3 * i:3 * i + 3])
                  for i in range(3))
        t = tuple(int(round(v * DEN)) % DEN for v in op.t().as_double())
        ops.add((r, t))
    sites = [(gemmi.Element(kind).atomic_number, tuple(site)) for kind, site in scatterers]
    printcrystal(tuple(symmetry.unit_cell().parameters()), sorted(ops), sites)


def readgsas(path):
    """The phase of a one-phase GSAS experiment file from its fixed columns: the cell (ABC,
    ANGLES), the symbol (SG SYM, columns 13-26) and the atoms (A records: element in columns
    13-22, x, y, z and the occupancy in ten columns each from column 23)."""
    cell = [0.0] * 6
    symbol = ""
    sites = []
    with open(path, newline="") as f:
        for line in f.read().splitlines():
            if line[6:12] == "ABC   ":
                cell[0:3] = [float(v) for v in line[12:].split()[:3]]
            elif line[6:12] == "ANGLES":
                cell[3:6] = [float(v) for v in line[12:].split()[:3]]
            elif line[6:8] == "SG":
                symbol = line[12:26].strip()
            elif line[6:8] == "AT" and line[11:12] == "A":
                element = line[12:22].split()[0]
                x, y, z = (float(line[c:c + 10]) for c in (22, 32, 42))
                sites.append((gemmi.Element(element).atomic_number, (x, y, z)))
    sg = gemmi.find_spacegroup_by_name(symbol)
    words = symbol.split()
    if sg is None and len(words) >= 3 and words[2] == "3":
        # GSAS writes the cubic symbols of the older tables, without the bar ("I a 3 d").
        words[2] = "-3"
        sg = gemmi.find_spacegroup_by_name(" ".join(words))
        print("NOTE the symbol %s is looked up as %s" % (symbol, " ".join(words)))
    printcrystal(tuple(cell), gemmiops(sg), sites)


READERS = {"cif": readcif, "gsas": readgsas, "mmcif": lambda p: readmacro(p, "mmcif"),
           "pdb": lambda p: readmacro(p, "pdb"), "shelx": readshelx}

args = sys.argv[1:]
for kind, path in zip(args[0::2], args[1::2]):
    print("FILE", path)
    try:
        READERS[kind](path)
    except Exception as e:  # the peer cannot read the file at all
        print("NOTE the peer cannot read the file: %s" % str(e).replace("\n", " "))
    print("END")
    sys.stdout.flush()
