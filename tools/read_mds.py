#!/usr/bin/env python3
"""Reads a displacement file (.mds) with the struct module alone, as an outside program would,
and prints what it holds: "header primary secondary modes", "iprim ..." and per mode record
"record k position label frequency ir raman depol" (label blanks as ".", NULs as "_") and "atom k a dx dy dz length". Checks the
layout on the way: counts at bytes 80, 84 and 88, the primary atoms of the secondary atoms from
byte 92, one 8-byte position per mode, records of 48 + 32 N bytes each carrying their own
position, a fourth double per atom that is the length of the first three, and zero records for
still modes (frequency 0.1 cm-1 or less). Exit 0 when the layout holds, 1 otherwise."""
import math
import struct
import sys


def main(path):
    data = open(path, "rb").read()
    failures = []
    primary, secondary, modes = struct.unpack_from("<iii", data, 80)
    print(f"header {primary} {secondary} {modes}")
    iprim = struct.unpack_from(f"<{secondary}i", data, 92)
    print("iprim " + " ".join(str(i) for i in iprim))
    positions = struct.unpack_from(f"<{modes}q", data, 92 + 4 * secondary)
    size = 48 + 32 * primary
    for k, pos in enumerate(positions, 1):
        if pos + size > len(data):
            failures.append(f"record {k} at {pos} runs past the end ({len(data)} bytes)")
            continue
        label = data[pos:pos + 8]
        freq, ir, raman, depol, own = struct.unpack_from("<ddddq", data, pos + 8)
        if own != pos:
            failures.append(f"record {k} says it is at {own}, not {pos}")
        if label[4:] != b"\0\0\0\0":
            failures.append(f"record {k}: label bytes {label!r}")
        text = label[:4].decode("latin-1").replace("\0", "_").replace(" ", ".")
        print(f"record {k} {pos} {text} {freq!r} {ir!r} {raman!r} {depol!r}")
        for a in range(primary):
            dx, dy, dz, length = struct.unpack_from("<dddd", data, pos + 48 + 32 * a)
            if abs(length - math.sqrt(dx * dx + dy * dy + dz * dz)) > 1e-12:
                failures.append(f"record {k} atom {a + 1}: length {length}")
            if freq <= 0.1 and (dx, dy, dz, length) != (0.0, 0.0, 0.0, 0.0):
                failures.append(f"record {k} of a still mode moves atom {a + 1}")
            print(f"atom {k} {a + 1} {dx!r} {dy!r} {dz!r} {length!r}")
    for line in failures:
        print("FAIL " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
