#!/usr/bin/env python3
"""Independent check of a molecule's normal-mode analysis (tests/solve/modes_numpy_test.cpp).

From the atoms, masses, charges and internal coordinates the program located, this script
builds its own Wilson B matrix by central differences of its own coordinate functions, its own
Cartesian force matrix (which must equal the program's), its own mass-weighted eigenvectors and
frequencies, and from them the displacements of the chosen kind scaled to the energy quantum
1.98648e-5 f (times N/100 per 100 atoms) times the displacement factor squared. It compares the
program's displacements (up to sign, 1e-6), infrared intensities (sum of the squared dipole
derivatives, 1e-6 relative) and NRVS factors (kinetic-energy fraction of the active atoms,
1e-6). It then moves the atoms by its own displacements, recomputes every coordinate exactly
(angles projected on the plane normal to their equilibrium normal, torsions wrapped into
-180..180) with the program's constants, takes each change from the coordinate at rest measured
the same way, and compares the energy fractions of every force-constant row (1e-6); at a small
displacement factor also with the linearised distribution (force constant x (B x)^2, 1e-3).

Input: "config kind dispScale angleUnits perMolecule rows activeType", "atoms N T" and T lines
"mass charge element x y z primary" (N primary atoms, then lattice images that move with their
primary atom), "coords M" and M lines "kind fcon force forceScale value" followed by the atoms
whose displacements move the corners and then the atoms whose positions place them,
"fx" with the packed lower triangle, and one "mode f E2 ir nrvs0 d(3N) fractions(rows)" line
per mode. Exit 0 when everything agrees, 1 with the failures printed, 77 without numpy."""
import sys

try:
    import numpy as np
except ImportError:
    print("numpy missing")
    sys.exit(77)

H = 1e-6
PI = 3.1415926536            # the program's pi for degrees
DEG = PI / 180.0
HALF_PI = 1.5707963          # the program's constant in the located angle
QUANTUM = 1.98648e-5         # mdyn A per cm-1
FREQ = 1302.8                # cm-1 per root eigenvalue


def unit(v):
    return v / np.linalg.norm(v)


def angle_value(p, normal):
    u, w = p[1] - p[0], p[2] - p[0]
    u = u - (u @ normal) * normal
    w = w - (w @ normal) * normal
    c = np.clip(u @ w / np.sqrt((u @ u) * (w @ w)), -1, 1)
    return np.arccos(c) / DEG


def tau_value(p):
    a, b, c = unit(p[1] - p[0]), unit(p[2] - p[1]), unit(p[3] - p[2])
    return np.arctan2(a @ np.cross(b, c), np.cross(a, b) @ np.cross(b, c)) / DEG


def psi_value(p):
    a, b, c = (unit(p[k] - p[1]) for k in (0, 2, 3))
    n = np.cross(b, c)
    return np.arcsin(np.clip((n @ a) / np.linalg.norm(n), -1, 1)) / DEG


def located_angle(p):
    e1, e2 = unit(p[1] - p[0]), unit(p[2] - p[0])
    c = e1 @ e2
    return (HALF_PI - np.arctan(c / np.sqrt(1 - c * c))) / DEG


def scale_of(kind, p, units):
    if not units or kind == "bond":
        return 1.0
    if kind == "angle":
        return np.sqrt(np.linalg.norm(p[1] - p[0]) * np.linalg.norm(p[2] - p[0]))
    if kind == "tau":
        return np.cbrt(np.prod([np.linalg.norm(p[k + 1] - p[k]) for k in range(3)]))
    return np.cbrt(np.prod([np.linalg.norm(p[k] - p[1]) for k in (0, 2, 3)]))


class Coord:
    def __init__(self, w, pos, units):
        self.kind, self.row = w[0], int(w[1])
        self.force, self.fscale, self.value = float(w[2]), float(w[3]), float(w[4])
        corners = (len(w) - 5) // 2
        self.moving = [int(x) for x in w[5:5 + corners]]
        self.atoms = [int(x) for x in w[5 + corners:]]
        p0 = pos[self.atoms]
        self.normal = unit(np.cross(p0[1] - p0[0], p0[2] - p0[0])) if self.kind == "angle" else None
        self.scale = scale_of(self.kind, p0, units)
        # A change is measured from the coordinate at rest by the same function, not from the
        # located value: that of an angle is 2.7e-8 rad short (its quarter turn is HALF_PI).
        self.rest = self.measure(pos)

    def measure(self, pos):
        p = pos[self.atoms]
        if self.kind == "bond":
            return np.linalg.norm(p[1] - p[0])
        if self.kind == "angle":
            return angle_value(p, self.normal)
        return tau_value(p) if self.kind == "tau" else psi_value(p)

    def change(self, pos):
        d = self.measure(pos) - self.rest
        if self.kind in ("tau", "psi"):
            d = d - 360.0 if d > 180.0 else (d + 360.0 if d < -180.0 else d)
        return d

    def energy_coordinate(self, d):
        """Coordinate change in the units of the energy: Angstrom, or radians times the scale."""
        return d if self.kind == "bond" else d * DEG * self.scale

    def bvector(self, pos, primaries):
        """Derivatives by the displacement of each primary atom, which moves its images too."""
        b = np.zeros(3 * primaries)
        for a in set(self.moving):
            for i in range(3):
                q1, q2 = pos.copy(), pos.copy()
                for corner, placed in zip(self.moving, self.atoms):
                    if corner == a:
                        q1[placed, i] = pos[placed, i] + H
                        q2[placed, i] = pos[placed, i] - H
                d = (self.energy_coordinate(self.measure(q1)) - self.energy_coordinate(self.measure(q2))) / (2 * H)
                b[3 * a + i] += d
        return b


def main(path):
    lines = [l.split() for l in open(path) if l.strip()]
    cfg = lines[0]
    kind, disp_scale, units = int(cfg[1]), float(cfg[2]), int(cfg[3])
    per_molecule, rows, active = int(cfg[4]), int(cfg[5]), int(cfg[6])
    n, total = int(lines[1][1]), int(lines[1][2])
    atoms = np.array([[float(x) for x in w] for w in lines[2:2 + total]])
    mass, charge, element = atoms[:n, 0], atoms[:n, 1], atoms[:n, 2].astype(int)
    pos, primary = atoms[:, 3:6], atoms[:, 6].astype(int)
    m_coords = int(lines[2 + total][1])
    coords = [Coord(w, pos, units) for w in lines[3 + total:3 + total + m_coords]]
    packed = np.array([float(x) for x in lines[3 + total + m_coords][1:]])
    modes = [np.array([float(x) for x in w[1:]]) for w in lines[4 + total + m_coords:]]
    failures = []

    n3 = 3 * n
    fx_prog = np.zeros((n3, n3))
    fx_prog[np.tril_indices(n3)] = packed
    fx_prog = fx_prog + np.tril(fx_prog, -1).T

    for c in coords:
        own = located_angle(pos[c.atoms]) if c.kind == "angle" else c.measure(pos)
        if abs(own - c.value) > 1e-5:
            failures.append(f"{c.kind} {c.atoms}: located value {c.value} against {own}")
    B = np.array([c.bvector(pos, n) for c in coords])
    k = np.array([c.force * c.fscale for c in coords])
    fx = B.T @ np.diag(k) @ B
    if np.max(np.abs(fx - fx_prog)) > 1e-6 * np.max(np.abs(fx)):
        failures.append(f"Cartesian force matrix differs by {np.max(np.abs(fx - fx_prog))}")

    m3 = np.repeat(mass, 3)
    hess = fx / np.sqrt(np.outer(m3, m3))
    lam, vec = np.linalg.eigh(hess)
    order = np.argsort(-lam, kind="stable")
    lam, vec = lam[order], vec[:, order]
    freqs = FREQ * np.sqrt(np.clip(lam, 0, None))
    if len(modes) != n3:
        failures.append(f"{len(modes)} modes for {n3} coordinates")
    quantum_factor = 1.0 if per_molecule else n / 100.0
    weight = {0: 1 / np.sqrt(m3), 1: np.ones(n3), 2: np.sqrt(m3)}[kind]

    checked = 0
    for i, mode in enumerate(modes):
        f, ir, nrvs0 = mode[0], mode[2], mode[3]
        d = mode[4:4 + n3]
        fractions = mode[4 + n3:4 + n3 + rows]
        tag = f"mode {i + 1} ({f:.3f} cm-1)"
        if abs(f - freqs[i]) > max(1e-6 * freqs[i], 1e-3):  # zero modes are rounding noise
            failures.append(f"{tag}: frequency {f} against {freqs[i]}")
        if freqs[i] < 1.0:
            if f > 0.1 or np.any(d != 0) or ir != 0 or np.any(fractions != 0):
                failures.append(f"{tag}: a zero mode must stay still")
            continue
        near = [j for j in range(n3) if j != i and abs(freqs[j] - freqs[i]) < 1.0]
        if near:
            continue  # degenerate: the vector is not unique
        checked += 1
        x = vec[:, i] * weight
        v = 0.5 * x @ fx @ x
        x = x * disp_scale * np.sqrt(QUANTUM * freqs[i] * quantum_factor / v)
        err = min(np.max(np.abs(x - d)), np.max(np.abs(x + d)))
        if err > 1e-6 * max(1.0, np.max(np.abs(x))):
            failures.append(f"{tag}: displacements differ by {err}")
        if x @ d < 0:
            x = -x
        dip = (charge[:, None] * x.reshape(n, 3)).sum(axis=0)
        ir_own = np.sum(dip ** 2) * (1.0 if per_molecule else 10000.0 / (n * n))
        if abs(ir - ir_own) > 1e-6 * abs(ir_own) + 1e-15:
            failures.append(f"{tag}: infrared {ir} against {ir_own}")
        kin = (np.repeat(mass, 3) * x * x).reshape(n, 3).sum(axis=1)
        nrvs_own = kin[element == active].sum() / kin.sum() if f > 2.0 else 0.0
        if abs(nrvs0 - nrvs_own) > 1e-6:
            failures.append(f"{tag}: NRVS factor {nrvs0} against {nrvs_own}")

        moved = pos + x.reshape(n, 3)[primary]
        exact = np.zeros(rows)
        linear = np.zeros(rows)
        for c, b in zip(coords, B):
            exact[c.row - 1] += c.force * c.fscale * c.energy_coordinate(c.change(moved)) ** 2
            linear[c.row - 1] += c.force * c.fscale * (b @ x) ** 2
        exact /= exact.sum()
        linear /= linear.sum()
        if np.max(np.abs(fractions - exact)) > 1e-6:
            failures.append(f"{tag}: fractions {fractions} against {exact}")
        if abs(np.sum(fractions) - 1.0) > 1e-9:
            failures.append(f"{tag}: fractions add up to {np.sum(fractions)}")
        if disp_scale <= 0.01 and np.max(np.abs(fractions - linear)) > 1e-3:
            failures.append(f"{tag}: fractions {fractions} against the linearised {linear}")

    if checked < 3:
        failures.append(f"only {checked} of {len(modes)} modes were distinct vibrations to compare")
    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
