#!/usr/bin/env python3
"""Times large CIF imports beside gemmi in the same run (not a test).

Generates a 20,000-atom mmCIF with Cartesian coordinates and a 2,000-atom small-molecule
CIF with 8 operators, times their import through the program's dispatcher with the Google
Benchmark program build/tests/bench_import and their reading by gemmi, then prints both times
and their ratio.

Usage: tools/bench_import.py [build folder, default build] [benchmark options...]
Build the program first: cmake --build build --target bench_import
"""
import json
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


FILES = ("large.cif", "small.cif")


def gemmi_seconds(read, path, min_time=0.5, min_runs=3):
    """Mean seconds of one read, repeated until min_time and min_runs are both reached."""
    runs, total = 0, 0.0
    while runs < min_runs or total < min_time:
        start = time.perf_counter()
        read(path)
        total += time.perf_counter() - start
        runs += 1
    return total / runs


def program_seconds(build, folder, options):
    """Mean real seconds of one import of each file (over any repetitions), from the JSON
    report of the benchmark program."""
    program = os.path.join(build, "tests", "bench_import")
    if not os.path.exists(program):
        sys.exit("%s is missing: cmake --build %s --target bench_import" % (program, build))
    out = subprocess.run([program, "--benchmark_format=json"] + options + [folder],
                         capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(out.stdout[-3000:] + out.stderr[-3000:] + "\nthe import benchmark failed")
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    seconds = {}
    for run in json.loads(out.stdout)["benchmarks"]:
        if run.get("error_occurred"):
            sys.exit("%s: %s" % (run["name"], run.get("error_message", "")))
        if run.get("run_type", "iteration") != "iteration":
            continue
        name = run["name"].split("/")[1]
        seconds.setdefault(name, []).append(run["real_time"] * scale[run["time_unit"]])
    if sorted(seconds) != sorted(FILES):
        sys.exit("the import benchmark timed %s, not %s" % (sorted(seconds), list(FILES)))
    return {name: sum(times) / len(times) for name, times in seconds.items()}


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    with tempfile.TemporaryDirectory() as folder:
        large = os.path.join(folder, "large.cif")
        small = os.path.join(folder, "small.cif")
        write_mmcif(large, 20000)
        write_small(small, 2000)
        ours = program_seconds(build, folder, sys.argv[2:])
        theirs = {
            "large.cif": gemmi_seconds(gemmi.read_structure, large),
            "small.cif": gemmi_seconds(
                lambda p: gemmi.make_small_structure_from_block(gemmi.cif.read(p).sole_block()),
                small),
        }
        for name in FILES:
            print("%-10s import %.4f s  gemmi %.4f s  ratio %.2f" % (
                name, ours[name], theirs[name], ours[name] / theirs[name]))


if __name__ == "__main__":
    main()
