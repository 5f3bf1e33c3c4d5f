#!/usr/bin/env python3
"""Reference texts and checks of the GAUSSIAN import tests, read from the test files anew.

Usage:
  gaussian_reference.py car-fchk FILE       the .car text the checkpoint FILE should give
  gaussian_reference.py car-log FILE        the .car text of the last force block of log FILE
  gaussian_reference.py mds MDS LOG N       checks the .mds file MDS written for LOG of N atoms;
                                            prints "ok" and the number of modes, or the faults
The force constants are Hartree/Bohr^2 times 15.56914, written " %e", ten a line from a
checkpoint and six a line from a log, with a line break after the last value.
"""
import struct
import sys

FACTOR = 15.56914


def cartext(values, per_line):
    out = []
    for i, v in enumerate(values):
        out.append(" %e" % (v * FACTOR))
        if (i + 1) % per_line == 0:
            out.append("\n")
    out.append("\n")
    return "".join(out)


def fchk_forces(path):
    lines = open(path).read().splitlines()
    for i, line in enumerate(lines):
        if line.lower().startswith("cartesian force constants"):
            count = int(line.split()[-1])
            words = " ".join(lines[i + 1:]).split()
            return [float(w) for w in words[:count]]
    return []


def log_forces(path):
    """The last complete force block, as a packed lower triangle."""
    lines = open(path).read().splitlines()
    n = None
    result = None
    i = 0
    while i < len(lines):
        line = lines[i]
        if "orientation:" in line:
            j = i + 5
            rows = 0
            while "-----" not in lines[j]:
                if int(lines[j].split()[1]) > 0:
                    rows += 1
                j += 1
            n = rows
        if "Force constants in Cartesian coordinates:" in line:
            size = 3 * n
            matrix = {}
            j = i + 1
            first = 0
            while first < size:
                j += 1  # column numbers
                for r in range(first, size):
                    words = lines[j].replace("D", "E").split()
                    for k, w in enumerate(words[1:]):
                        matrix[(r, first + k)] = float(w)
                    j += 1
                first += 5
            result = [matrix[(r, c)] for r in range(size) for c in range(r + 1)]
            i = j
            continue
        i += 1
    return result or []


def log_modes(path, n):
    """(label, frequency, [(dx, dy, dz)] * n) of every mode of the last frequency section."""
    lines = open(path).read().splitlines()
    modes = []
    for i, line in enumerate(lines):
        if "Harmonic frequencies" in line:
            modes = []
        if "Frequencies --" in line:
            freqs = [float(w) for w in line.split("--")[1].split()]
            labels = lines[i - 1].split()
            j = i + 1
            while "Atom" not in lines[j]:
                j += 1
            rows = [lines[j + 1 + a].split() for a in range(n)]
            for m, (label, f) in enumerate(zip(labels, freqs)):
                vecs = [tuple(float(r[2 + 3 * m + c]) for c in range(3)) for r in rows]
                modes.append((label, f, vecs))
    return modes


def check_mds(mds, log, n):
    data = open(mds, "rb").read()
    faults = []
    path = data[:80].split(b"\0")[0].decode()
    if path != mds[:79]:
        faults.append("path %r, not %r" % (path, mds))
    atoms, secondary, k = struct.unpack_from("<iii", data, 80)
    modes = log_modes(log, n)
    if (atoms, secondary, k) != (n, 0, len(modes)):
        faults.append("counts %d %d %d, not %d 0 %d" % (atoms, secondary, k, n, len(modes)))
    table = struct.unpack_from("<%dq" % k, data, 92)
    record = 48 + 32 * n
    for j, (label, freq, vecs) in enumerate(modes):
        pos = table[j]
        if pos + record > len(data):
            faults.append("mode %d: position %d past the end" % (j + 1, pos))
            continue
        head = struct.unpack_from("<8sddddq", data, pos)
        got_label = head[0].split(b"\0")[0].decode()
        if got_label != label[:4]:
            faults.append("mode %d: label %r, not %r" % (j + 1, got_label, label[:4]))
        if head[1] != freq:
            faults.append("mode %d: frequency %r, not %r" % (j + 1, head[1], freq))
        if head[2:5] != (0.0, 0.0, 0.0):
            faults.append("mode %d: intensities %r" % (j + 1, head[2:5]))
        if head[5] != pos:
            faults.append("mode %d: own position %d, table %d" % (j + 1, head[5], pos))
        for a in range(n):
            got = struct.unpack_from("<4d", data, pos + 48 + 32 * a)
            dx, dy, dz = vecs[a] if freq > 0.1 else (0.0, 0.0, 0.0)
            want = (dx, dy, dz, (dx * dx + dy * dy + dz * dz) ** 0.5)
            if any(abs(g - w) > 1e-12 for g, w in zip(got, want)):
                faults.append("mode %d atom %d: %r, not %r" % (j + 1, a + 1, got, want))
    if faults:
        print("\n".join(faults))
    else:
        print("ok %d" % k)


def main():
    what = sys.argv[1]
    if what == "car-fchk":
        sys.stdout.write(cartext(fchk_forces(sys.argv[2]), 10))
    elif what == "car-log":
        sys.stdout.write(cartext(log_forces(sys.argv[2]), 6))
    elif what == "mds":
        check_mds(sys.argv[2], sys.argv[3], int(sys.argv[4]))


main()
