#!/usr/bin/env python3
"""Checks that the source folders include each other one way only.

Reads every #include "..." line under src/ (and tests/ when asked), maps each file to its
folder (src/app/ui is its own folder beside src/app) and fails when the folder graph has a
circle, printing the files that close it. Usage: check_folder_graph.py [--edges] [root]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    return os.path.dirname(path) or "."


def scan(src):
    edges = {}
    for dirpath, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src)
            here = folder_of(rel)
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if not os.path.exists(os.path.join(src, target)):
                        target = os.path.normpath(os.path.join(here, target))
                        if not os.path.exists(os.path.join(src, target)):
                            continue
                    there = folder_of(target)
                    if there != here:
                        edges.setdefault(here, {}).setdefault(there, []).append(f"{rel} -> {target}")
    return edges


def cycles(edges):
    """Tarjan's strongly connected components; every component of two or more is a circle."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]
    nodes = set(edges) | {t for d in edges.values() for t in d}

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in edges.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    edges = scan(root)
    if "--edges" in sys.argv:
        for here in sorted(edges):
            print(f"{here}: {' '.join(sorted(edges[here]))}")
    bad = cycles(edges)
    for comp in bad:
        print("folders include each other: " + ", ".join(comp))
        for a in comp:
            for b in comp:
                for line in edges.get(a, {}).get(b, [])[:3]:
                    print("   " + line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
