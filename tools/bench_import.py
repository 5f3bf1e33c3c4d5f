#!/usr/bin/env python3
"""Times large CIF imports beside gemmi reading the same atoms in the same run (not a test).

Writes mmCIF files of 10,000, 30,000 and 100,000 atoms with Cartesian coordinates (with every
column gemmi's read_structure needs, so that gemmi builds the whole model) and a 2,000-atom
small-molecule CIF with eight operators; checks that gemmi finds every atom of each; times the
import of each through the program's dispatcher with the Google Benchmark program
build/tests/bench_import (the steady state of repeated imports in one process, and the first,
cold import in a fresh process) and the same reads by gemmi (repeated in this process, and the
first read in a fresh Python process); prints the medians side by side with their ratios.

Usage: tools/bench_import.py [build folder, default build] [benchmark options...]
Build the program first: cmake --build build --target bench_import
Needs python3-gemmi (Debian); run it with /usr/bin/python3.
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

import gemmi

MMCIF_SIZES = (10000, 30000, 100000)
SMALL_ATOMS = 2000


def write_mmcif(path, n):
    rnd = random.Random(n)
    lines = ["data_BENCH", "_cell.length_a 100.0", "_cell.length_b 100.0",
             "_cell.length_c 100.0", "_cell.angle_alpha 90", "_cell.angle_beta 90",
             "_cell.angle_gamma 90", "_symmetry.space_group_name_H-M 'P 1'", "loop_"]
    for tag in ("group_PDB", "id", "type_symbol", "label_atom_id", "label_alt_id",
                "label_comp_id", "label_asym_id", "label_entity_id", "label_seq_id",
                "pdbx_PDB_ins_code", "Cartn_x", "Cartn_y", "Cartn_z", "occupancy",
                "B_iso_or_equiv", "auth_seq_id", "auth_comp_id", "auth_asym_id",
                "auth_atom_id", "pdbx_PDB_model_num"):
        lines.append("_atom_site." + tag)
    names = [("N", "N"), ("CA", "C"), ("C", "C"), ("O", "O")]
    for i in range(n):
        name, element = names[i % 4]
        seq = i // 4 + 1
        lines.append("ATOM %d %s %s . GLY A 1 %d ? %.3f %.3f %.3f 1.00 20.00 %d GLY A %s 1" % (
            i + 1, element, name, seq, rnd.uniform(0, 100), rnd.uniform(0, 100),
            rnd.uniform(0, 100), seq, name))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_small(path, n):
    rnd = random.Random(2)
    ops = ["x,y,z", "-x+1/2,-y,z+1/2", "x+1/2,-y+1/2,-z", "-x,y+1/2,-z+1/2",
           "-x,-y,-z", "x-1/2,y,-z-1/2", "-x-1/2,y-1/2,z", "x,-y-1/2,z-1/2"]
    lines = ["data_small", "_cell_length_a 20.0(1)", "_cell_length_b 21.0(1)",
             "_cell_length_c 22.0(1)", "_cell_angle_alpha 90", "_cell_angle_beta 90",
             "_cell_angle_gamma 90", "_symmetry_space_group_name_H-M 'P b c a'", "loop_",
             "_symmetry_equiv_pos_as_xyz"] + ["'%s'" % o for o in ops]
    lines += ["loop_", "_atom_site_label", "_atom_site_type_symbol", "_atom_site_fract_x",
              "_atom_site_fract_y", "_atom_site_fract_z", "_atom_site_U_iso_or_equiv"]
    for i in range(n):
        lines.append("C%d C %.5f(2) %.5f(2) %.5f(2) 0.02" % (
            i + 1, rnd.random(), rnd.random(), rnd.random()))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def read_mmcif(path):
    """gemmi's read of an mmCIF: the structure with its atoms; the count of the first model."""
    st = gemmi.read_structure(path)
    return sum(len(residue) for chain in st[0] for residue in chain) if len(st) else 0


def read_small(path):
    return len(gemmi.make_small_structure_from_block(gemmi.cif.read(path).sole_block()).sites)


READERS = {"mmcif": read_mmcif, "small": read_small}


def gemmi_times(kind, path, runs=7):
    """Median seconds of one read repeated in this process (after one untimed read)."""
    read = READERS[kind]
    read(path)
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        read(path)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def gemmi_cold(kind, path):
    """Seconds of the first read in a fresh Python process (gemmi already imported)."""
    code = ("import sys, time\nsys.path.insert(0, %r)\nimport bench_import as b\n"
            "start = time.perf_counter()\nb.READERS[%r](%r)\n"
            "print(time.perf_counter() - start)\n" % (os.path.dirname(os.path.abspath(__file__)),
                                                      kind, path))
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                         check=True)
    return float(out.stdout.split()[-1])


def program_times(build, folder, options):
    """Steady (median) and cold seconds of each file's import, from the benchmark program."""
    program = os.path.join(build, "tests", "bench_import")
    if not os.path.exists(program):
        sys.exit("%s is missing: cmake --build %s --target bench_import" % (program, build))
    results = os.path.join(folder, "results.txt")
    env = dict(os.environ, KELNARO_BENCH_RESULTS=results)
    run = subprocess.run([program] + options + [folder], env=env)
    if run.returncode != 0 or not os.path.exists(results):
        sys.exit("the import benchmark failed")
    times = {}
    with open(results) as f:
        for line in f:
            kind, name, real, cpu, samples = line.split("\t")
            times[(kind, name)] = (float(real), float(cpu))
    return times


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    with tempfile.TemporaryDirectory() as folder:
        files = []
        for n in MMCIF_SIZES:
            path = os.path.join(folder, "mmcif%d.cif" % n)
            write_mmcif(path, n)
            files.append(("mmcif%d.cif" % n, "mmcif", path, n))
        small = os.path.join(folder, "small.cif")
        write_small(small, SMALL_ATOMS)
        files.append(("small.cif", "small", small, SMALL_ATOMS))
        # gemmi must read the same atoms as the import, or the comparison means nothing.
        for name, kind, path, n in files:
            found = READERS[kind](path)
            if found != n:
                sys.exit("gemmi reads %d atoms of %s, the import %d: no comparison" % (
                    found, name, n))
        ours = program_times(build, folder, sys.argv[2:])
        print("\nMedians, seconds (wall); load average %.1f" % os.getloadavg()[0])
        print("%-16s %7s %10s %10s %7s %10s %10s %7s %9s" % (
            "file", "atoms", "import", "gemmi", "ratio", "cold imp.", "cold gemmi", "ratio",
            "us/atom"))
        for name, kind, path, n in files:
            steady = ours[("steady", name)][0]
            cold = ours[("cold", name)][0]
            theirs = gemmi_times(kind, path)
            theirs_cold = gemmi_cold(kind, path)
            print("%-16s %7d %10.4f %10.4f %7.2f %10.4f %10.4f %7.2f %9.3f" % (
                name, n, steady, theirs, steady / theirs, cold, theirs_cold,
                cold / theirs_cold, 1e6 * steady / n))


if __name__ == "__main__":
    main()
