#!/usr/bin/env python3
"""Checks the names, labels and time limits of the tests CTest knows in a build folder.

Every test needs a TIMEOUT and at least one label; a test of a window executable (its
program is test_<folder>_ui, test_mainwin, test_dialogs, ...) needs the label "gui" beside
its subsystem's, and `ctest -L gui` must select at least one test when the window tests are
built. Every name is readable and the same from run to run: letters, digits and "_" in the
GoogleTest form Prefix/Suite.Case/Row, and a row of a case table named, not numbered. Both
ways CTest runs the programs are checked: one test per case, and with KELNARO_TEST_WHOLE one
test per program. Run in the build folder (under Xvfb: listing the window tests starts the
toolkit).

    python3 tools/check_test_labels.py [--gui] [build-folder]

--gui: the window tests are built, so `ctest -N -L gui` listing none is a fault.
"""
import json
import os
import re
import subprocess
import sys

GUI_PROGRAMS = ("test_mainwin", "test_dialogs", "test_manual", "test_auto", "test_params",
                "test_plots", "test_output")


def properties(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def isguiprogram(command):
    program = os.path.basename(command[0]) if command else ""
    return program.endswith("_ui") or program in GUI_PROGRAMS


# Prefix/Suite.Case/Row with the prefix and the row optional, or a whole program
# (test_plots, test_plots.RealInput). A row named by its number alone is not readable.
NAME = re.compile(r"[A-Za-z0-9_]+(/[A-Za-z0-9_]+)?\.[A-Za-z0-9_]+(/[A-Za-z0-9_]*[A-Za-z_][A-Za-z0-9_]*)?"
                  r"|test_[a-z_]+(\.[A-Za-z]+)?")


def check(folder, wantgui, whole):
    env = dict(os.environ)
    env.pop("KELNARO_TEST_WHOLE", None)
    if whole:
        env["KELNARO_TEST_WHOLE"] = "1"
    shown = subprocess.run(["ctest", "--show-only=json-v1"], cwd=folder, check=True,
                           capture_output=True, text=True, env=env)
    tests = json.loads(shown.stdout)["tests"]
    faults = []
    guicount = 0
    for test in tests:
        props = properties(test)
        labels = props.get("LABELS", [])
        name = test["name"]
        if not NAME.fullmatch(name):
            faults.append(f"{name}: not a readable, stable name")
        if not props.get("TIMEOUT"):
            faults.append(f"{name}: no TIMEOUT")
        if not labels:
            faults.append(f"{name}: no label")
        if isguiprogram(test.get("command", [])):
            guicount += 1
            if "gui" not in labels or len(labels) < 2:
                faults.append(f"{name}: labels {labels}, wanted its subsystem and \"gui\"")
    selected = subprocess.run(["ctest", "-N", "-L", "gui"], cwd=folder, check=True,
                              capture_output=True, text=True, env=env).stdout
    total = [line for line in selected.splitlines() if line.startswith("Total Tests:")]
    selectedcount = int(total[0].split(":")[1]) if total else 0
    if wantgui and selectedcount == 0:
        faults.append("ctest -N -L gui lists no test")
    if guicount and selectedcount != guicount:
        faults.append(f"ctest -L gui selects {selectedcount} tests of {guicount} window tests")
    if not tests:
        faults.append("CTest lists no test")
    way = "one per program" if whole else "one per case"
    for fault in faults[:40]:
        print(fault)
    if faults:
        print(f"{len(faults)} faults in the test names, labels and time limits ({way})")
        return 1
    print(f"{len(tests)} tests ({way}) with readable names, labels and time limits, "
          f"{selectedcount} selected by -L gui")
    return 0


def main():
    args = sys.argv[1:]
    wantgui = "--gui" in args
    args = [a for a in args if a != "--gui"]
    folder = args[0] if args else "."
    failed = check(folder, wantgui, whole=False)
    failed |= check(folder, wantgui, whole=True)
    return failed


if __name__ == "__main__":
    sys.exit(main())
