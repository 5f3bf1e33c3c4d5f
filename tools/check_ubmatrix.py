#!/usr/bin/env python3
"""Checks the Urey-Bradley part of a packed Cartesian force matrix, built here on its own.

For every centre the potential is written in its bond lengths r_i and X-T-X angles theta_ij
(radians): per ligand pair with q from the law of cosines, q^2 = r_i^2 + r_j^2 - 2 r_i r_j cos,
    V = 1/2 F (q - q0)^2 + f' q0 (q - q0),
F = f times the distance factor (d0/q0)^n when one is given, and f' by the model: 0, from
kappa, -kappa/(r_i r_j sin theta); 1, the given f'; 2, -0.1 f. Its second derivatives at the
equilibrium (central differences) are the valence constants on (r, theta); an angle coordinate
carries the scale sqrt(r_i r_j) in "md/A" units, so its constants are divided by it. Kappa adds
3 kappa/(2 sqrt 2) on every angle of a 4-coordinate centre and kappa/sqrt 2 (C.N. 4) or kappa/2
(C.N. 6) between two angles that share a ligand and whose third angle exists (divided by the
lengths r_i sqrt(r_j r_k) in "md/A" units). Pairs whose angle is straight stay out.
Wilson's B comes from complex-step gradients of r and theta (times the scale); F_cart = B^T H B
must equal the program's matrix to 1e-6 relative, and the frequencies of both (mass-weighted
eigenvalues, 1302.8 sqrt(lambda) cm-1) must agree to 1e-6.

Input lines: "atoms N", N lines "mass"; "units u"; "model m"; per centre
"centre cn kappa central x y z", then cn lines "ligand primary x y z" (as reached, 0-based
primary atom), then per ligand pair "pair i j f fprime d0 n" (0-based ligands; d0 0 = none);
optionally "freq value" lines, frequencies listed by a calculation (degenerate ones once), which
must be the distinct non-zero frequencies of the numpy matrix to 1e-6 relative; optionally
"disp" with a small displacement of every atom (x, y, z each) and "rows" with the program's
energies of the f, f' and kappa rows in it (0 for a row the model has not), which must equal
the linearised energies d^T F_part d to 1e-3 of their sum; "packed" with the lower triangle row
by row. Exit 0 when all agree, 1 when not, 77 without numpy."""
import itertools
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

CM_PER_ROOT = 1302.8
STRAIGHT_SINE = 1e-6
STEP = 1e-4
CSTEP = 1e-30
ZERO = 1.0  # cm-1: translations and rotations


def read(path):
    lines = [l.split() for l in open(path) if l.strip()]
    data = {"centres": []}
    i = 0
    while i < len(lines):
        w = lines[i]
        if w[0] == "atoms":
            n = int(w[1])
            data["masses"] = [float(lines[i + 1 + k][0]) for k in range(n)]
            i += n + 1
            continue
        if w[0] in ("units", "model"):
            data[w[0]] = int(w[1])
        elif w[0] == "centre":
            cn = int(w[1])
            c = {"cn": cn, "kappa": float(w[2]), "central": int(w[3]),
                 "cpos": np.array([float(x) for x in w[4:7]]), "ligands": [], "pairs": {}}
            for k in range(cn):
                lw = lines[i + 1 + k]
                c["ligands"].append((int(lw[1]), np.array([float(x) for x in lw[2:5]])))
            data["centres"].append(c)
            i += cn + 1
            continue
        elif w[0] == "pair":
            a, b = int(w[1]), int(w[2])
            data["centres"][-1]["pairs"][(a, b)] = [float(x) for x in w[3:7]]
        elif w[0] == "freq":
            data.setdefault("freqs", []).append(float(w[1]))
        elif w[0] == "disp":
            data["disp"] = np.array([float(x) for x in w[1:]])
        elif w[0] == "rows":
            data["rows"] = [float(x) for x in w[1:4]]
        elif w[0] == "packed":
            data["packed"] = np.array([float(x) for x in w[1:]])
        i += 1
    return data


def angle(c, p1, p2):
    u, v = p1 - c, p2 - c
    return np.arccos((u @ v) / np.sqrt((u @ u) * (v @ v)))


def length(c, p):
    d = p - c
    return np.sqrt(d @ d)


def centreparts(c, units, model, natoms):
    """The Cartesian matrices of the F terms, the f' terms and the kappa terms of a centre."""
    cn, kappa = c["cn"], c["kappa"]
    pos = [p for _, p in c["ligands"]]
    r0 = np.array([length(c["cpos"], p) for p in pos])
    pairs = [(i, j) for i, j in itertools.combinations(range(cn), 2)
             if abs(np.sin(angle(c["cpos"], pos[i], pos[j]))) > STRAIGHT_SINE]
    th0 = np.array([angle(c["cpos"], pos[i], pos[j]) for i, j in pairs])
    consts = []
    for (i, j), th in zip(pairs, th0):
        f, fp, d0, n = c["pairs"].get((i, j), c["pairs"].get((j, i)))
        q0 = np.sqrt(r0[i] ** 2 + r0[j] ** 2 - 2 * r0[i] * r0[j] * np.cos(th))
        F = f * (d0 / q0) ** n if d0 > 0 else f
        fprime = (-kappa / (r0[i] * r0[j] * np.sin(th)), fp, -0.1 * f)[model]
        consts.append((F, fprime, q0))

    def potential(x, useF, usePrime):
        r, th = x[:cn], x[cn:]
        v = 0.0
        for (i, j), t, (F, fprime, q0) in zip(pairs, th, consts):
            q = np.sqrt(r[i] ** 2 + r[j] ** 2 - 2 * r[i] * r[j] * np.cos(t))
            v += useF * 0.5 * F * (q - q0) ** 2 + usePrime * fprime * q0 * (q - q0)
        return v

    def hessian(useF, usePrime):
        h = np.zeros((m, m))
        for a in range(m):
            for b in range(m):
                e = np.zeros(m)
                g = np.zeros(m)
                e[a], g[b] = STEP, STEP
                h[a, b] = (potential(x0 + e + g, useF, usePrime)
                           - potential(x0 + e - g, useF, usePrime)
                           - potential(x0 - e + g, useF, usePrime)
                           + potential(x0 - e - g, useF, usePrime)) / (4 * STEP * STEP)
        return h

    x0 = np.concatenate([r0, th0])
    m = len(x0)
    hessF, hessP, hessK = hessian(1, 0), hessian(0, 1), np.zeros((m, m))
    scale = np.ones(m)
    if units:
        for k, (i, j) in enumerate(pairs):
            scale[cn + k] = np.sqrt(r0[i] * r0[j])
    hessF /= np.outer(scale, scale)
    hessP /= np.outer(scale, scale)
    index = {p: cn + k for k, p in enumerate(pairs)}
    if cn == 4:
        for (i, j) in pairs:
            hessK[index[(i, j)], index[(i, j)]] += 3 * kappa / (2 * np.sqrt(2)) / (
                r0[i] * r0[j] if units else 1.0)
    if cn in (4, 6):
        aa = kappa / np.sqrt(2) if cn == 4 else kappa / 2
        for i in range(cn):
            others = [j for j in range(cn) if j != i]
            for j, k in itertools.combinations(others, 2):
                keys = [tuple(sorted(p)) for p in ((i, j), (i, k), (j, k))]
                if not all(p in index for p in keys):
                    continue
                v = aa / (r0[i] * np.sqrt(r0[j] * r0[k]) if units else 1.0)
                hessK[index[keys[0]], index[keys[1]]] += v
                hessK[index[keys[1]], index[keys[0]]] += v

    # Wilson's B of the centre's coordinates, by complex steps.
    atoms = [(c["central"], c["cpos"])] + c["ligands"]
    pts = np.array([p for _, p in atoms])

    def coordvalues(p):
        vals = [np.sqrt((p[1 + i] - p[0]) @ (p[1 + i] - p[0])) for i in range(cn)]
        for k, (i, j) in enumerate(pairs):
            u, w = p[1 + i] - p[0], p[1 + j] - p[0]
            vals.append(scale[cn + k] * np.arccos((u @ w) / np.sqrt((u @ u) * (w @ w))))
        return vals

    bmat = np.zeros((m, 3 * natoms))
    for a, (prim, _) in enumerate(atoms):
        for i in range(3):
            p = pts.astype(complex)
            p[a, i] += 1j * CSTEP
            bmat[:, 3 * prim + i] += np.array([v.imag for v in coordvalues(p)]) / CSTEP
    return [bmat.T @ h @ bmat for h in (hessF, hessP, hessK)]


def frequencies(f, masses):
    w = np.repeat(1.0 / np.sqrt(np.array(masses)), 3)
    lam = np.linalg.eigvalsh(f * np.outer(w, w))
    freq = np.sort(CM_PER_ROOT * np.sqrt(np.clip(lam, 0, None)))
    freq[freq < ZERO] = 0.0
    return freq


def listedfrequencies(listed, own):
    """Differences between listed frequencies and the distinct non-zero ones of numpy."""
    if not listed:
        return []
    distinct = []
    for x in sorted(own[own > 0], reverse=True):
        if not distinct or abs(distinct[-1] - x) > 1e-7 * x:
            distinct.append(x)
    listed = sorted((x for x in listed if x > ZERO), reverse=True)
    bad = []
    for x in listed:
        best = min(distinct, key=lambda y: abs(y - x))
        if abs(best - x) > 1e-6 * best:
            bad.append(f"listed {x!r} has no numpy frequency (nearest {best!r})")
    for y in distinct:
        best = min(listed, key=lambda x: abs(y - x)) if listed else None
        if best is None or abs(best - y) > 1e-6 * y:
            bad.append(f"numpy frequency {y!r} is not listed (nearest {best!r})")
    return bad


def rowenergies(d, rows, parts, model):
    """The program's f, f' and kappa row energies (twice the energy) of displacement d against
    the linearised energies of numpy's parts: the f' terms belong to the kappa row in model 0,
    to the f' row in model 1 and to the f row in model 2."""
    eF, eP, eK = (d @ part @ d for part in parts)
    want = {0: (eF, 0.0, eP + eK), 1: (eF, eP, eK), 2: (eF + eP, 0.0, eK)}[model]
    total = abs(eF) + abs(eP) + abs(eK)
    return [f"row {name}: program {got!r}, numpy {exp!r}"
            for name, got, exp in zip(("f", "f'", "kappa"), rows, want)
            if abs(got - exp) > 1e-3 * total]


def main(path):
    data = read(path)
    n = len(data["masses"])
    model = data.get("model", 0)
    parts = [np.zeros((3 * n, 3 * n)) for _ in range(3)]
    for c in data["centres"]:
        for k, part in enumerate(centreparts(c, data.get("units", 0), model, n)):
            parts[k] += part
    own = parts[0] + parts[1] + parts[2]
    prog = np.zeros((3 * n, 3 * n))
    e = 0
    for r in range(3 * n):
        for col in range(r + 1):
            prog[r, col] = prog[col, r] = data["packed"][e]
            e += 1
    scale = np.max(np.abs(own))
    worst = np.max(np.abs(prog - own)) / scale
    fo, fp = frequencies(own, data["masses"]), frequencies(prog, data["masses"])
    fworst = np.max(np.abs(fo - fp) / np.maximum(fo, 1.0))
    bad = listedfrequencies(data.get("freqs", []), fo)
    if "disp" in data:
        bad += rowenergies(data["disp"], data["rows"], parts, model)
    if bad:
        print("\n".join(bad))
        return 1
    if worst > 1e-6 or fworst > 1e-6:
        np.set_printoptions(precision=6, suppress=True, linewidth=200)
        print("matrix difference", worst, "frequency difference", fworst)
        print("numpy:\n", own)
        print("program:\n", prog)
        print("frequencies numpy", fo, "\nprogram", fp)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
