#!/usr/bin/env python3
"""Times large CIF imports beside gemmi (not a test).

Generates a 20,000-atom mmCIF with Cartesian coordinates and a 2,000-atom small-molecule
CIF with 8 operators, imports both through the program's dispatcher (the disabled
ImportTest.DISABLED_BenchLargeCif of build/tests/test_import) and reads the same files with
gemmi, then prints both times and their ratio.

Usage: tools/bench_import.py [build folder, default build]
"""
import os
import random
import subprocess
import sys
import tempfile
import time

import gemmi


def write_mmcif(path, n):
    rnd = random.Random(1)
    lines = ["data_BENCH", "_cell.length_a 100.0", "_cell.length_b 100.0", "_cell.length_c 100.0",
             "_cell.angle_alpha 90", "_cell.angle_beta 90", "_cell.angle_gamma 90",
             "_symmetry.space_group_name_H-M 'P 1'", "loop_"]
    for tag in ("group_PDB", "id", "type_symbol", "label_atom_id", "label_comp_id",
                "label_asym_id", "label_seq_id", "Cartn_x", "Cartn_y", "Cartn_z", "occupancy",
                "B_iso_or_equiv", "auth_seq_id", "pdbx_PDB_model_num"):
        lines.append("_atom_site." + tag)
    names = [("N", "N"), ("CA", "C"), ("C", "C"), ("O", "O")]
    for i in range(n):
        name, element = names[i % 4]
        seq = i // 4 + 1
        lines.append("ATOM %d %s %s GLY A %d %.3f %.3f %.3f 1.00 20.00 %d 1" % (
            i + 1, element, name, seq, rnd.uniform(0, 100), rnd.uniform(0, 100),
            rnd.uniform(0, 100), seq))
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


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    with tempfile.TemporaryDirectory() as folder:
        large = os.path.join(folder, "large.cif")
        small = os.path.join(folder, "small.cif")
        write_mmcif(large, 20000)
        write_small(small, 2000)
        env = dict(os.environ, KELNARO_BENCH_DIR=folder)
        out = subprocess.run([os.path.join(build, "tests", "test_import"),
                              "--gtest_also_run_disabled_tests",
                              "--gtest_filter=ImportTest.DISABLED_BenchLargeCif"],
                             env=env, capture_output=True, text=True)
        ours = {}
        for line in out.stdout.splitlines():
            if line.startswith("BENCH "):
                _, name, seconds = line.split()
                ours[name] = float(seconds)
        if len(ours) != 2:
            print(out.stdout[-3000:], out.stderr[-3000:])
            sys.exit("the import benchmark did not run")
        start = time.perf_counter()
        gemmi.read_structure(large)
        theirs = {"large.cif": time.perf_counter() - start}
        start = time.perf_counter()
        gemmi.make_small_structure_from_block(gemmi.cif.read(small).sole_block())
        theirs["small.cif"] = time.perf_counter() - start
        for name in ("large.cif", "small.cif"):
            print("%-10s import %.4f s  gemmi %.4f s  ratio %.2f" % (
                name, ours[name], theirs[name], ours[name] / theirs[name]))


if __name__ == "__main__":
    main()
