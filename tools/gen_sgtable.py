#!/usr/bin/python3
"""Writes the table of the 530 space-group settings (src/cryst/sgtable_data.cpp) and the
space-group list of the space-group dialog (data/HALL.DAT).

Sources (public crystallographic data shipped in Debian packages):
  - python3-spglib: the 530 settings in the order of International Tables for
    Crystallography Vol. B (Hall symbols, Table A1.4.2.7), their numbers, setting codes and
    the Schoenflies symbols of the 230 groups;
  - python3-cctbx (cctbx.sgtbx): the Hermann-Mauguin symbols of the settings in the
    notation of International Tables Vol. A before the 'e' glide (Cmca, Abm2).
The Volume I (1952) standard symbols of the monoclinic groups with cell choices (the
"first setting", unique axis c) are listed below; they give the third label form.

Run from the repository root:  /usr/bin/python3 tools/gen_sgtable.py
(apt-get install python3-spglib python3-cctbx). The build itself does not need Python.
"""

import collections
import os
import sys

import spglib
from cctbx import sgtbx

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE_CPP = os.path.join(ROOT, "src", "cryst", "sgtable_data.cpp")
HALL_DAT = os.path.join(ROOT, "data", "HALL.DAT")

SETTING_COUNT = 530
GROUP_COUNT = 230

# Settings per code that the lookup relies on (counts of the published table).
EXPECTED_CODE_COUNTS = {
    "": 186, "cab": 44, "bca": 44, "ba-c": 25, "-cba": 23, "a-cb": 23,
    "1": 24, "2": 24, "H": 7, "R": 7,
}

# International Tables Vol. I (1952), monoclinic groups in the first setting (unique axis c),
# for the groups that have cell choices: number -> full symbol of that setting. The first
# table entry of the number with this full symbol carries the short symbol as third form.
VOLUME_I_STANDARD = {
    5: "B 1 1 2", 7: "P 1 1 b", 8: "B 1 1 m", 9: "B 1 1 b",
    12: "B 1 1 2/m", 13: "P 1 1 2/b", 14: "P 1 1 21/b", 15: "B 1 1 2/b",
}

# HALL.DAT columns (counted from 0): number[:code] 3-10, H-M 14-26, Hall 28-45.
COL_NUMBER, WIDTH_NUMBER = 3, 8
COL_HM, WIDTH_HM = 14, 13
COL_HALL, WIDTH_HALL = 28, 18

MONOCLINIC = range(3, 16)


def fail(text):
    sys.exit("gen_sgtable: " + text)


def short_symbol(full):
    """P 1 21/c 1 -> P 21/c: the parts of a monoclinic full symbol that are not 1."""
    parts = full.split()
    return " ".join([parts[0]] + [p for p in parts[1:] if p != "1"])


def joined(symbol):
    return "_".join(symbol.split())


def read_spglib():
    rows = []
    for hall_number in range(1, SETTING_COUNT + 1):
        t = spglib.get_spacegroup_type(hall_number)
        hall = t["hall_symbol"].strip()
        if not hall.startswith("-"):
            hall = " " + hall
        rows.append({"number": t["number"], "code": t["choice"], "hall": hall,
                     "schoenflies": t["schoenflies"]})
    return rows


def read_cctbx():
    rows = []
    for s in sgtbx.space_group_symbol_iterator():
        ext = s.extension()
        ext = "" if ext == "\0" else ext
        rows.append({"number": s.number(), "code": ext + s.qualifier(),
                     "hm": s.hermann_mauguin(), "ext": ext})
    return rows


def build_rows():
    settings = read_spglib()
    symbols = read_cctbx()
    if len(settings) != SETTING_COUNT or len(symbols) != SETTING_COUNT:
        fail("expected %d settings, got %d and %d" % (SETTING_COUNT, len(settings), len(symbols)))
    rows = []
    standard_short = {}
    volume_i_done = set()
    for i, (a, b) in enumerate(zip(settings, symbols)):
        if (a["number"], a["code"]) != (b["number"], b["code"]):
            fail("setting %d differs between the sources: %r %r" % (i, a, b))
        number, full = a["number"], b["hm"]
        if number in MONOCLINIC:
            standard_short.setdefault(number, short_symbol(full))
            forms = [standard_short[number], full]
            if VOLUME_I_STANDARD.get(number) == full and number not in volume_i_done:
                forms.append(short_symbol(full))
                volume_i_done.add(number)
        else:
            forms = [full]
        rows.append({"hall": a["hall"], "number": number, "code": a["code"],
                     "labels": " = ".join(joined(f) for f in forms),
                     "hm": full + (":" + b["ext"] if b["ext"] else "")})
    if volume_i_done != set(VOLUME_I_STANDARD):
        fail("Volume I standard settings not found: %s" % (set(VOLUME_I_STANDARD) - volume_i_done))
    return rows, settings


def schoenflies_symbols(settings):
    by_number = {}
    for s in settings:
        if by_number.setdefault(s["number"], s["schoenflies"]) != s["schoenflies"]:
            fail("two Schoenflies symbols for number %d" % s["number"])
    if sorted(by_number) != list(range(1, GROUP_COUNT + 1)):
        fail("Schoenflies symbols do not cover 1..%d" % GROUP_COUNT)
    return [by_number[n] for n in range(1, GROUP_COUNT + 1)]


def check(rows):
    numbers = [r["number"] for r in rows]
    if numbers != sorted(numbers) or set(numbers) != set(range(1, GROUP_COUNT + 1)):
        fail("settings are not in number order or miss a number")
    counts = collections.Counter(r["code"] for r in rows)
    for code, n in EXPECTED_CODE_COUNTS.items():
        if counts[code] != n:
            fail("%d settings with code %r, expected %d" % (counts[code], code, n))
    keys = collections.Counter((r["number"], r["code"]) for r in rows)
    if max(keys.values()) != 1:
        fail("a number and code occur twice")
    hm = collections.Counter(r["hm"] for r in rows)
    if max(hm.values()) != 1:
        fail("an H-M symbol occurs twice: %s" % [k for k, v in hm.items() if v > 1])
    for r in rows:
        if r["hall"][0] not in " -":
            fail("Hall symbol without leading blank or minus: %r" % r["hall"])
        if len(r["hall"]) > 39 or len(r["labels"]) > 80:
            fail("text too long in %r" % r)


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_table(rows, schoenflies):
    out = []
    out.append("// The 530 settings of the 230 space groups and the Schoenflies symbols of the groups.")
    out.append("// Generated by tools/gen_sgtable.py from python3-spglib (Hall symbols of International")
    out.append("// Tables Vol. B, setting codes, Schoenflies symbols) and python3-cctbx sgtbx")
    out.append("// (Hermann-Mauguin symbols); do not edit.")
    out.append('#include "cryst/sgtable.h"')
    out.append("")
    out.append("#include <iterator>")
    out.append("")
    out.append("// Hall symbol, number, setting code, Hermann-Mauguin label forms; index in the comment.")
    out.append("const TabSgName TabSgNameTable[] = {")
    for i, r in enumerate(rows):
        out.append("    {%s, %d, %s, %s}, // %d" % (c_string(r["hall"]), r["number"],
                                                   c_string(r["code"]), c_string(r["labels"]), i))
    out.append("    {nullptr, 0, nullptr, nullptr}, // %d: end of the table" % len(rows))
    out.append("};")
    out.append("static_assert(std::size(TabSgNameTable) == TabSgNameCount + 1, \"530 settings and the end\");")
    out.append("")
    out.append("// Schoenflies symbols of the space groups 1..230 ('^' before the serial number); index")
    out.append("// in the comment is the space-group number.")
    out.append("const char* const SchoenfliesTable[] = {")
    for n, s in enumerate(schoenflies, start=1):
        out.append("    %s, // %d" % (c_string(s), n))
    out.append("};")
    out.append("static_assert(std::size(SchoenfliesTable) == SpaceGroupCount, \"230 space groups\");")
    with open(TABLE_CPP, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def hall_dat_line(r):
    number = str(r["number"]) + (":" + r["code"] if r["code"] else "")
    fields = ((COL_NUMBER, WIDTH_NUMBER, number), (COL_HM, WIDTH_HM, r["hm"]),
              (COL_HALL, WIDTH_HALL, r["hall"]))
    line = ""
    for col, width, text in fields:
        if len(text) > width:
            fail("%r does not fit its HALL.DAT column of %d" % (text, width))
        line = line.ljust(col) + text.ljust(width)
    return line.rstrip()


def write_hall_dat(rows):
    with open(HALL_DAT, "w", newline="\n") as f:
        for r in rows:
            f.write(hall_dat_line(r) + "\n")


def main():
    rows, settings = build_rows()
    check(rows)
    write_table(rows, schoenflies_symbols(settings))
    write_hall_dat(rows)
    print("gen_sgtable: %d settings written to %s and %s" % (len(rows), TABLE_CPP, HALL_DAT))


if __name__ == "__main__":
    main()
