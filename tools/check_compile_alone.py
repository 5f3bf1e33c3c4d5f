#!/usr/bin/env python3
"""Checks that every source file and header of the tree compiles on its own.

The window code and the window tests are built with a precompiled header, which hides a
missing include: a file that uses wxButton without including <wx/button.h> builds there and
fails everywhere else. This check takes the compile commands of a build folder
(compile_commands.json), drops the precompiled header and the object output, and compiles
each file of src/ and tests/ with -fsyntax-only; each header of src/ and tests/ is compiled
alone as well, with the flags of a file of its folder. Warnings are errors here, so with
--compiler clang++ the check also holds the tree to zero clang warnings.

    python3 tools/check_compile_alone.py [--compiler clang++] [--jobs N] [--only REGEX]
                                         [--pch-only] [build-folder]

--only: check just the files whose path (from the top of the tree) matches REGEX.
--pch-only: check just the sources the build compiles with a precompiled header (where a
missing include can hide), and no header.

A unity build (KELNARO_UNITY_BUILD) compiles batches of files as one unit; each file of a unit
is checked alone with the unit's flags.

Prints each file that fails with the compiler's first lines, then a count; exits 1 on any.
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHOWN_LINES = 12  # compiler lines shown per failing file


def options():
    args = sys.argv[1:]
    compiler, jobs, only, pchonly, folder = None, os.cpu_count() or 2, None, False, "build"
    i = 0
    while i < len(args):
        if args[i] == "--compiler":
            compiler = args[i + 1]
            i += 2
        elif args[i] == "--only":
            only = re.compile(args[i + 1])
            i += 2
        elif args[i] == "--pch-only":
            pchonly = True
            i += 1
        elif args[i] == "--jobs":
            jobs = int(args[i + 1])
            i += 2
        else:
            folder = args[i]
            i += 1
    return compiler, jobs, only, pchonly, folder


def ownfile(path):
    rel = os.path.relpath(path, ROOT)
    return rel.startswith(("src" + os.sep, "tests" + os.sep)) and "CMakeFiles" not in rel


# Warning options of GCC that clang does not know (the sanitized copies of the core and the unity
# builds of the tests carry them).
GCC_ONLY_FLAGS = ("-Wno-maybe-uninitialized", "-Wno-subobject-linkage")


def standalone(arguments, compiler):
    """The compile arguments without launcher, output, dependency file and precompiled header."""
    if os.path.basename(arguments[0]) in ("ccache", "sccache"):
        arguments = arguments[1:]
    out = [compiler or arguments[0]]
    skip = 0
    for a in arguments[1:]:
        if skip:
            skip -= 1
            continue
        if a in ("-o", "-MT", "-MF", "-include", "-Xclang"):
            # -Xclang -include-pch -Xclang <file> comes in pairs too
            skip = 1
            continue
        if a in ("-c", "-MD", "-Winvalid-pch") or a.startswith("-include-pch"):
            continue
        if a.endswith(("cmake_pch.hxx", ".gch", ".pch")):
            continue
        if "clang" in os.path.basename(out[0]) and a in GCC_ONLY_FLAGS:
            continue
        out.append(a)
    return out


def commands(folder, compiler, pchonly):
    with open(os.path.join(folder, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    sources, flagsbyfolder = {}, {}
    for e in entries:
        unit = os.path.normpath(os.path.join(e["directory"], e["file"]))
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        if pchonly and not any(a.endswith("cmake_pch.hxx") for a in args):
            continue
        args = [a for a in standalone(args, compiler) if a != e["file"] and a != unit]
        for path in unitfiles(unit):
            if not ownfile(path) or path in sources:
                continue
            sources[path] = (e["directory"], args)
            flagsbyfolder.setdefault(os.path.dirname(path), (e["directory"], args))
    return sources, flagsbyfolder


UNITY_INCLUDE = re.compile(r'^#include "(.+)"$', re.M)


def unitfiles(unit):
    """The files a compile command compiles: those a unity build's unit includes, or itself."""
    if not re.fullmatch(r"unity_\d+_cxx\.cxx", os.path.basename(unit)):
        return [unit]
    with open(unit, encoding="utf-8") as f:
        return [os.path.normpath(p) for p in UNITY_INCLUDE.findall(f.read())]


def headers(flagsbyfolder):
    """Each header of src/ and tests/ with the flags of a source of its folder (or above)."""
    found = {}
    for top in ("src", "tests"):
        for dirpath, _, files in os.walk(os.path.join(ROOT, top)):
            for name in sorted(files):
                if not name.endswith(".h"):
                    continue
                d = dirpath
                while d.startswith(ROOT) and d not in flagsbyfolder:
                    d = os.path.dirname(d)
                if d in flagsbyfolder:
                    found[os.path.join(dirpath, name)] = flagsbyfolder[d]
    return found


def check(path, directory, args, scratch):
    if path.endswith(".h"):
        # A one-line file that includes the header, so #pragma once does not warn.
        unit = os.path.join(scratch, os.path.relpath(path, ROOT).replace(os.sep, "_") + ".cpp")
        with open(unit, "w", encoding="utf-8") as f:
            f.write(f'#include "{path}"\n')
        target = unit
    else:
        target = path
    run = subprocess.run(args + ["-fsyntax-only", "-Werror", target], cwd=directory,
                         capture_output=True, text=True)
    return path, run.returncode, run.stderr


def main():
    compiler, jobs, only, pchonly, folder = options()
    sources, flagsbyfolder = commands(folder, compiler, pchonly)
    if not sources:
        print(f"no sources of the tree in {folder}/compile_commands.json")
        return 1
    work = [(p, d, a) for p, (d, a) in sorted(sources.items())]
    if not pchonly:
        work += [(p, d, a) for p, (d, a) in sorted(headers(flagsbyfolder).items())]
    if only:
        work = [w for w in work if only.search(os.path.relpath(w[0], ROOT))]
    faults = 0
    with tempfile.TemporaryDirectory() as scratch, ThreadPoolExecutor(jobs) as pool:
        for path, code, err in pool.map(lambda w: check(*w, scratch), work):
            if code != 0:
                faults += 1
                print(f"== {os.path.relpath(path, ROOT)}")
                print("\n".join(err.splitlines()[:SHOWN_LINES]))
    name = compiler or "the build's compiler"
    if faults:
        print(f"{faults} of {len(work)} files do not compile alone without warnings ({name})")
        return 1
    print(f"{len(work)} files compile alone without warnings ({name})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
