#!/usr/bin/python3
"""Independent projection of an atoms plot: reads a structure (view-frame atoms, bonds, mode
vectors, cell, rotation since the calculation) and writes the shapes the plot must draw, in
drawing order, on the drawing port (device units, y down) and in PostScript (dots).

Usage: plot_geometry.py structure.txt expected.txt   (exit 77 without numpy)
Lines of the result: "port ..." shapes on the port, "ps ..." in PostScript, "dc atom n X Y r"
and "dc bond X1 Y1 X2 Y2" the atoms (centre, radius) and bonds in drawing order for probes.

Mapping: a point (x, y, z) is drawn at (u, v) = (y, z), depth x (towards the viewer). The
scale s makes the sphere of radius max|p| + 0.2 fill `fraction` of the smaller half-frame.
Port: X = round(W/2 + s u), Y = round(H/2 - s v); PostScript (portrait, frame W x H dots):
X = round(W/2 + s u), Y = round(H/2 - s v) with s fitted to the same half sizes. Items are
drawn farthest first (atoms by depth; bonds by mean depth + 2e-7 + 1e-5; atoms before bonds
on equal keys); a bond is pulled back by the atom radius at both ends; a vector runs from the
sphere outwards, scale x |d| long, and is drawn before its atom when it points away.
"""
import sys

try:
    import numpy as np
except ImportError:
    sys.exit(77)


def rnd(x):
    return int(np.sign(x) * np.floor(abs(x) + 0.5))


def read(path):
    d = {"atoms": [], "bonds": [], "vectors": [], "hidden": []}
    for line in open(path):
        f = line.split()
        if not f:
            continue
        key, vals = f[0], f[1:]
        if key == "atom":
            d["atoms"].append([float(v) for v in vals[:3]])
        elif key == "bond":
            d["bonds"].append((int(vals[0]), int(vals[1]), int(vals[2]), float(vals[3])))
        elif key == "vector":
            d["vectors"].append([float(v) for v in vals])
        elif key == "hidden":
            d["hidden"] = [int(v) for v in vals]
        else:
            d[key] = [float(v) for v in vals]
    return d


def shapes(d, width, height, dpi_rim, dpi_vec, port, probes=None):
    atoms = np.array(d["atoms"])
    r = d["radius"][0]
    scale_len = d["plotscale"][0]
    ox, oy = width / 2.0, height / 2.0
    R = max(np.linalg.norm(atoms, axis=1)) + 0.2
    s = min(d["fraction"][0] * ox / R, d["fraction"][0] * oy / R)
    rot = np.array(d["rotation"]).reshape(3, 3)
    vec = np.array(d["vectors"])
    q_vec = max(1, int(d["linevector"][0] * dpi_vec + 0.5)) // 2 if port else 0

    def pt(u, v):
        return rnd(ox + s * u), rnd(oy - s * v)

    out = []

    def line(a, b, q=0):
        x1, y1 = pt(*a)
        x2, y2 = pt(*b)
        out.append("line %d %d %d %d" % (x1 - q, y1 - q, x2 - q, y2 - q))

    items = [(atoms[i, 0], 0, i + 1) for i in range(len(atoms))]
    for k, (a, b, fcon, length) in enumerate(d["bonds"]):
        key = (atoms[a - 1, 0] + atoms[b - 1, 0]) / 2.0 + 2e-7 + 1e-5
        items.append((key, 1, k + 1))
    for key, kind, n in sorted(items):
        if kind == 1:
            a, b, fcon, length = d["bonds"][n - 1]
            if d["hidden"][fcon - 1]:
                continue
            p1, p2 = atoms[a - 1, 1:], atoms[b - 1, 1:]
            t = r / length
            line(p1 + t * (p2 - p1), p2 + t * (p1 - p2))
            if probes is not None:
                probes.append("dc bond %d %d %d %d" % (pt(*(p1 + t * (p2 - p1))) + pt(*(p2 + t * (p1 - p2)))))
            continue
        y, z = atoms[n - 1, 1:]
        if probes is not None:
            probes.append("dc atom %d %d %d %d" % ((n,) + pt(y, z) + (rnd(s * r),)))
        disp = vec[n - 1] @ rot
        L = scale_len * np.linalg.norm(vec[n - 1])
        shown = []
        if abs(L) > 0.001:
            a_, b_ = r / L, (r + L) / L
            shown.append(((y + scale_len * a_ * disp[1], z + scale_len * a_ * disp[2]),
                          (y + scale_len * b_ * disp[1], z + scale_len * b_ * disp[2])))
        if port:
            circle = "oval %d %d %d %d" % (rnd(oy - s * (z + r)), rnd(ox + s * (y - r)),
                                           rnd(oy - s * (z - r)), rnd(ox + s * (y + r)))
        else:
            X, Y = pt(y, z)
            circle = "%5d %5d %5d 0.0 360.0 a" % (X, Y, rnd(s * r))
        if disp[0] > -1e-5:
            out.append(circle)
            for a_, b_ in shown:
                line(a_, b_, q_vec)
        else:
            for a_, b_ in shown:
                line(a_, b_, q_vec)
            out.append(circle)
    lat = np.array(d["lattice"]).reshape(3, 3)
    o = -np.array(d["centre"])[1:]
    e = [lat[1:, j] for j in range(3)]
    for axis in range(3):
        others = [e[j] for j in range(3) if j != axis]
        for start in (o, o + others[0], o + others[1], o + others[0] + others[1]):
            line(start, start + e[axis])
    return out


def main():
    d = read(sys.argv[1])
    w, h = d["frame"]
    pw, ph = d["psframe"]
    probes = []
    with open(sys.argv[2], "w") as f:
        for s in shapes(d, w, h, 72.0, 72.0, True, probes):
            f.write("port " + s + "\n")
        for s in probes:
            f.write(s + "\n")
        for s in shapes(d, pw, ph, 300.0, 300.0, False):
            f.write("ps " + s + "\n")


if __name__ == "__main__":
    main()
