#!/usr/bin/env python3
"""Writes the element file data/ELEMENTS.DAT and the built-in element tables
src/cryst/elements_tables.cpp from the public element data held below.

Sources, column by column (data/README repeats them for users of the file):
  atomic weight   IUPAC CIAAW, Standard Atomic Weights 2021: the standard value, the
                  conventional value where the standard is an interval (H, Li, B, C, N, O,
                  Mg, Si, S, Cl, Ar, Br, Tl), and the mass number of the longest-lived
                  isotope in brackets for elements without a standard atomic weight.
  radius          covalent radii of B. Cordero et al., "Covalent radii revisited",
                  Dalton Trans. 2008, 2832-2838 (Z 1-96; carbon sp3, Mn/Fe/Co low spin);
                  Z 97-103 single-bond radii of P. Pyykko and M. Atsumi,
                  Chem. Eur. J. 15 (2009) 186-197.
  colour          the extended CPK (Corey-Pauling-Koltun) colour convention as commonly
                  published for all elements (e.g. the "CPK coloring" table of Wikipedia).
  grey shade      derived from the colour: 15 x (1 - luma / 255), luma of ITU-R BT.601
                  (0.299 R + 0.587 G + 0.114 B), rounded; 0 white, 15 black.
  charge          a common oxidation state: the program's built-in charge table for
                  Z 1-102, +3 for lawrencium.
The built-in tables (standardMasses, standardCharges) are the program's own fixed values:
atomic weights cut to one decimal with older values for the heaviest elements, and the
charges above.

Run from the repository root:  python3 tools/gen_elements.py
"""

import os
import sys

# Z, symbol, atomic weight (as published), covalent radius (Angstrom), colour (RGB hex).
ELEMENTS = [
    (1, "H", "1.008", 0.31, "FFFFFF"),
    (2, "He", "4.002602", 0.28, "D9FFFF"),
    (3, "Li", "6.94", 1.28, "CC80FF"),
    (4, "Be", "9.0121831", 0.96, "C2FF00"),
    (5, "B", "10.81", 0.84, "FFB5B5"),
    (6, "C", "12.011", 0.76, "909090"),
    (7, "N", "14.007", 0.71, "3050F8"),
    (8, "O", "15.999", 0.66, "FF0D0D"),
    (9, "F", "18.998403162", 0.57, "90E050"),
    (10, "Ne", "20.1797", 0.58, "B3E3F5"),
    (11, "Na", "22.98976928", 1.66, "AB5CF2"),
    (12, "Mg", "24.305", 1.41, "8AFF00"),
    (13, "Al", "26.9815384", 1.21, "BFA6A6"),
    (14, "Si", "28.085", 1.11, "F0C8A0"),
    (15, "P", "30.973761998", 1.07, "FF8000"),
    (16, "S", "32.06", 1.05, "FFFF30"),
    (17, "Cl", "35.45", 1.02, "1FF01F"),
    (18, "Ar", "39.95", 1.06, "80D1E3"),
    (19, "K", "39.0983", 2.03, "8F40D4"),
    (20, "Ca", "40.078", 1.76, "3DFF00"),
    (21, "Sc", "44.955907", 1.70, "E6E6E6"),
    (22, "Ti", "47.867", 1.60, "BFC2C7"),
    (23, "V", "50.9415", 1.53, "A6A6AB"),
    (24, "Cr", "51.9961", 1.39, "8A99C7"),
    (25, "Mn", "54.938043", 1.39, "9C7AC7"),
    (26, "Fe", "55.845", 1.32, "E06633"),
    (27, "Co", "58.933194", 1.26, "F090A0"),
    (28, "Ni", "58.6934", 1.24, "50D050"),
    (29, "Cu", "63.546", 1.32, "C88033"),
    (30, "Zn", "65.38", 1.22, "7D80B0"),
    (31, "Ga", "69.723", 1.22, "C28F8F"),
    (32, "Ge", "72.630", 1.20, "668F8F"),
    (33, "As", "74.921595", 1.19, "BD80E3"),
    (34, "Se", "78.971", 1.20, "FFA100"),
    (35, "Br", "79.904", 1.20, "A62929"),
    (36, "Kr", "83.798", 1.16, "5CB8D1"),
    (37, "Rb", "85.4678", 2.20, "702EB0"),
    (38, "Sr", "87.62", 1.95, "00FF00"),
    (39, "Y", "88.905838", 1.90, "94FFFF"),
    (40, "Zr", "91.222", 1.75, "94E0E0"),
    (41, "Nb", "92.90637", 1.64, "73C2C9"),
    (42, "Mo", "95.95", 1.54, "54B5B5"),
    (43, "Tc", "97", 1.47, "3B9E9E"),
    (44, "Ru", "101.07", 1.46, "248F8F"),
    (45, "Rh", "102.90549", 1.42, "0A7D8C"),
    (46, "Pd", "106.42", 1.39, "006985"),
    (47, "Ag", "107.8682", 1.45, "C0C0C0"),
    (48, "Cd", "112.414", 1.44, "FFD98F"),
    (49, "In", "114.818", 1.42, "A67573"),
    (50, "Sn", "118.710", 1.39, "668080"),
    (51, "Sb", "121.760", 1.39, "9E63B5"),
    (52, "Te", "127.60", 1.38, "D47A00"),
    (53, "I", "126.90447", 1.39, "940094"),
    (54, "Xe", "131.293", 1.40, "429EB0"),
    (55, "Cs", "132.90545196", 2.44, "57178F"),
    (56, "Ba", "137.327", 2.15, "00C900"),
    (57, "La", "138.90547", 2.07, "70D4FF"),
    (58, "Ce", "140.116", 2.04, "FFFFC7"),
    (59, "Pr", "140.90766", 2.03, "D9FFC7"),
    (60, "Nd", "144.242", 2.01, "C7FFC7"),
    (61, "Pm", "145", 1.99, "A3FFC7"),
    (62, "Sm", "150.36", 1.98, "8FFFC7"),
    (63, "Eu", "151.964", 1.98, "61FFC7"),
    (64, "Gd", "157.249", 1.96, "45FFC7"),
    (65, "Tb", "158.925354", 1.94, "30FFC7"),
    (66, "Dy", "162.500", 1.92, "1FFFC7"),
    (67, "Ho", "164.930329", 1.92, "00FF9C"),
    (68, "Er", "167.259", 1.89, "00E675"),
    (69, "Tm", "168.934219", 1.90, "00D452"),
    (70, "Yb", "173.045", 1.87, "00BF38"),
    (71, "Lu", "174.9668", 1.87, "00AB24"),
    (72, "Hf", "178.486", 1.75, "4DC2FF"),
    (73, "Ta", "180.94788", 1.70, "4DA6FF"),
    (74, "W", "183.84", 1.62, "2194D6"),
    (75, "Re", "186.207", 1.51, "267DAB"),
    (76, "Os", "190.23", 1.44, "266696"),
    (77, "Ir", "192.217", 1.41, "175487"),
    (78, "Pt", "195.084", 1.36, "D0D0E0"),
    (79, "Au", "196.966570", 1.36, "FFD123"),
    (80, "Hg", "200.592", 1.32, "B8B8D0"),
    (81, "Tl", "204.38", 1.45, "A6544D"),
    (82, "Pb", "207.2", 1.46, "575961"),
    (83, "Bi", "208.98040", 1.48, "9E4FB5"),
    (84, "Po", "209", 1.40, "AB5C00"),
    (85, "At", "210", 1.50, "754F45"),
    (86, "Rn", "222", 1.50, "428296"),
    (87, "Fr", "223", 2.60, "420066"),
    (88, "Ra", "226", 2.21, "007D00"),
    (89, "Ac", "227", 2.15, "70ABFA"),
    (90, "Th", "232.0377", 2.06, "00BAFF"),
    (91, "Pa", "231.03588", 2.00, "00A1FF"),
    (92, "U", "238.02891", 1.96, "008FFF"),
    (93, "Np", "237", 1.90, "0080FF"),
    (94, "Pu", "244", 1.87, "006BFF"),
    (95, "Am", "243", 1.80, "545CF2"),
    (96, "Cm", "247", 1.69, "785CE3"),
    (97, "Bk", "247", 1.68, "8A4FE3"),
    (98, "Cf", "251", 1.68, "A136D4"),
    (99, "Es", "252", 1.65, "B31FD4"),
    (100, "Fm", "257", 1.67, "B31FBA"),
    (101, "Md", "258", 1.73, "B30DA6"),
    (102, "No", "259", 1.76, "BD0D87"),
    (103, "Lr", "262", 1.61, "C70066"),
]

# The program's built-in masses (amu) for Z 1-102: weights cut to one decimal, older values
# for the heaviest elements. Holmium is 164.9 (its weight cut, like its neighbours).
STANDARD_MASSES = [
    1.0, 4.0, 6.9, 9.0, 10.8, 12.0, 14.0, 16.0, 19.0, 20.1,
    22.9, 24.3, 26.9, 28.0, 30.9, 32.0, 35.4, 39.9, 39.1, 40.0,
    44.9, 47.9, 50.9, 52.0, 54.9, 55.8, 58.9, 58.7, 63.5, 65.3,
    69.7, 72.6, 74.9, 78.9, 79.9, 83.8, 85.4, 87.6, 88.9, 91.2,
    92.9, 95.9, 97.0, 101.1, 102.9, 106.4, 107.8, 112.4, 114.8, 118.7,
    121.7, 127.6, 126.9, 131.3, 132.9, 137.3, 138.9, 140.1, 140.9, 144.2,
    145.0, 150.3, 152.0, 157.2, 158.9, 162.5, 164.9, 167.2, 168.9, 173.0,
    174.9, 178.5, 180.9, 183.8, 186.2, 190.2, 192.2, 195.0, 197.0, 200.6,
    204.3, 207.2, 208.9, 209.0, 210.0, 222.0, 223.0, 226.0, 227.0, 232.0,
    231.0, 238.0, 237.0, 244.0, 243.0, 247.0, 247.0, 251.0, 254.0, 257.0,
    256.0, 254.0,
]

# The program's built-in charges for Z 1-102: a common oxidation state.
STANDARD_CHARGES = [
    1, 0, 1, 2, 3, 4, 5, -2, -1, 0,
    1, 2, 3, 4, 5, -2, -1, 0, 1, 2,
    3, 4, 5, 2, 2, 2, 2, 2, 2, 2,
    3, 4, 5, -2, -1, 0, 1, 2, 3, 4,
    5, 5, 4, 4, 4, 4, 1, 2, 3, 4,
    -3, 6, -1, 0, 1, 2, 3, 3, 3, 3,
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
    3, 4, 5, 6, 6, 4, 4, 4, 1, 2,
    1, 2, 3, 1, 1, 0, 1, 2, 3, 4,
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    4, 4,
]

EXTRA_CHARGES = {103: 3}  # lawrencium: its common oxidation state

BUILTIN_COUNT = 102  # elements of the built-in tables
FILE_COUNT = 103     # element lines of ELEMENTS.DAT
MAX_LINE = 126       # longest line the element-table reader takes


def grey_shade(rgb):
    """Grey 0 (white) .. 15 (black) from the BT.601 luma of a colour."""
    r, g, b = rgb
    luma = 0.299 * r + 0.587 * g + 0.114 * b
    return int(15.0 * (1.0 - luma / 255.0) + 0.5)


def check_tables():
    assert len(ELEMENTS) == FILE_COUNT
    assert len(STANDARD_MASSES) == BUILTIN_COUNT
    assert len(STANDARD_CHARGES) == BUILTIN_COUNT
    for i, row in enumerate(ELEMENTS):
        z, sym, weight, radius, colour = row
        assert z == i + 1, row
        assert 1 <= len(sym) <= 2 and sym[0].isupper() and sym.isalpha(), row
        assert float(weight) > 0.0 and 0.2 < radius < 3.0, row
        assert len(colour) == 6, row
    # The cut masses sit within 0.1 amu of today's weights except where the built-in table
    # keeps older values for the heaviest elements (Es, Md, No).
    for z in range(1, BUILTIN_COUNT + 1):
        diff = abs(STANDARD_MASSES[z - 1] - float(ELEMENTS[z - 1][2]))
        assert diff < 0.1 or z in (99, 101, 102), (z, diff)


def charge_of(z):
    return STANDARD_CHARGES[z - 1] if z <= BUILTIN_COUNT else EXTRA_CHARGES[z]


def element_lines():
    lines = []
    for z, sym, weight, radius, colour in ELEMENTS:
        rgb = tuple(int(colour[k:k + 2], 16) for k in (0, 2, 4))
        line = "%3d %-2s %4.2f %3d %3d %3d %2d %12s %4.1f" % (
            z, sym, radius, rgb[0], rgb[1], rgb[2], grey_shade(rgb), weight,
            float(charge_of(z)))
        assert len(line) <= MAX_LINE
        lines.append(line)
    return lines


def tables_source():
    out = []
    out.append("// Built-in masses and charges of the elements 1 to 102 that seed the atom types.")
    out.append("// Generated by tools/gen_elements.py from the program's own element values;"
               " do not edit.")
    out.append('#include "cryst/elements.h"')
    out.append("")
    out.append("// amu; entry i is atomic number i + 1; atomic weights cut to one decimal.")
    out.append("const double standardMasses[kStandardElementCount] = {")
    for z in range(1, BUILTIN_COUNT + 1):
        sym = ELEMENTS[z - 1][1]
        out.append("    %.1f, // %d %s" % (STANDARD_MASSES[z - 1], z, sym))
    out.append("};")
    out.append("")
    out.append("// Elementary charges; entry i is atomic number i + 1; a common oxidation state.")
    out.append("const double standardCharges[kStandardElementCount] = {")
    for z in range(1, BUILTIN_COUNT + 1):
        sym = ELEMENTS[z - 1][1]
        out.append("    %.1f, // %d %s" % (STANDARD_CHARGES[z - 1], z, sym))
    out.append("};")
    out.append("")
    out.append("static_assert(sizeof(standardMasses) / sizeof(standardMasses[0]) == 102,")
    out.append('              "one mass per element 1..102");')
    out.append("static_assert(sizeof(standardCharges) / sizeof(standardCharges[0]) == 102,")
    out.append('              "one charge per element 1..102");')
    return "\n".join(out) + "\n"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    check_tables()
    # LF line ends and no closing "0" line: both readers of the file accept that form.
    with open(os.path.join(root, "data", "ELEMENTS.DAT"), "w", newline="\n") as f:
        f.write("\n".join(element_lines()) + "\n")
    with open(os.path.join(root, "src", "cryst", "elements_tables.cpp"), "w",
              newline="\n") as f:
        f.write(tables_source())
    return 0


if __name__ == "__main__":
    sys.exit(main())
