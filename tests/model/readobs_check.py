#!/usr/bin/env python3
"""Checks the NRVS grids joined by the observed-spectrum reader against numpy.interp.

usage: readobs_check.py new|old RESULT FILE...
  new: FILES are the average, the z component and the new x component (x read "Use New");
  old: FILES are the average and the new x component (x read "Use Old").
RESULT holds the stored rows "grid", "got0" .. "got3". Exit 77 when numpy is missing.
"""
import sys

try:
    import numpy as np
except ImportError:
    sys.exit(77)

TOL = 1e-9
SLACK = 0.001  # cm-1 a grid end may be passed by rounding


def rows(path):
    out = {}
    with open(path) as f:
        for line in f:
            words = line.split()
            if words:
                out[words[0]] = np.array([float(w) for w in words[1:]])
    return out


def continued(grid, step, end):
    """grid continued past its last point in steps of step while within end."""
    extra = []
    k = 1
    while grid[-1] + k * step <= end + SLACK:
        extra.append(grid[-1] + k * step)
        k += 1
    return np.concatenate([grid, extra])


def laid(grid, x, y, slack):
    """numpy's linear interpolation of (x, y) on grid, 0 at index 0 and outside the data; the
    result ends at the last grid point within the data."""
    n = 1 + int(np.count_nonzero(grid[1:] <= x[-1] + slack))
    values = np.interp(grid[:n], x, y, left=0.0, right=0.0)
    inside = grid[:n] <= x[-1]
    values = np.where(inside, values, y[-1])  # within the slack: the last value
    values[0] = 0.0
    return values


def same(name, got, want):
    if got.shape != want.shape or not np.allclose(got, want, rtol=TOL, atol=TOL):
        print(f"{name}: got {got.shape} {got[:8]}..., want {want.shape} {want[:8]}...")
        return False
    return True


def main():
    mode, result, files = sys.argv[1], rows(sys.argv[2]), [np.loadtxt(p) for p in sys.argv[3:]]
    ok = True
    if mode == "new":
        avg, z, x = files
        step = x[-1, 0] / (len(x) - 1)
        grid = continued(x[:, 0], step, avg[-1, 0])
        ok &= same("grid", result["grid"], grid)
        ok &= same("new component", result["got1"], x[:, 1])
        ok &= same("average", result["got0"], laid(grid, avg[:, 0], avg[:, 1], 0.0))
        ok &= same("z", result["got3"], laid(grid, z[:, 0], z[:, 1], 0.0))
    else:
        avg, x = files
        step = avg[-1, 0] / (len(avg) - 1)
        grid = continued(avg[:, 0], step, x[-1, 0])
        ok &= same("grid", result["grid"], grid)
        ok &= same("average", result["got0"], avg[:, 1])
        ok &= same("new component", result["got1"], laid(grid, x[:, 0], x[:, 1], SLACK))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
