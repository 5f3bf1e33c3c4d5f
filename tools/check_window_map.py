#!/usr/bin/env python3
"""Checks that docs/windows.md names every window and dialog class of the program.

Finds each class under src/ that derives (directly or through another class of the tree) from
a toolkit window (wxDialog, wxFrame, wxPanel, wxWindow, ...) and fails when the map does not
name it in backticks. With --draft it prints a draft row per class instead: class, file, base,
title and help page, as far as the source shows them (the title and help key of its Create
call, the help page by the rule of Validialog::HelpPageFromKey).

    python3 tools/check_window_map.py [--draft] [root]
"""
import os
import re
import sys

WINDOW_ROOTS = {"wxDialog", "wxFrame", "wxPanel", "wxWindow", "wxScrolledWindow",
                "wxScrolledCanvas", "wxControl", "wxHtmlWindow", "wxTopLevelWindow"}
CLASS = re.compile(r"^\s*class\s+(\w+)\s*(?:final\s*)?:\s*public\s+([\w:<>]+)", re.M)
CREATE = re.compile(r'Create\((?:this,\s*)?\w+,\s*"([^"]*)",\s*"([A-Z_0-9]+)"')
HELPKEY = re.compile(r'"(HIDD_[A-Z_0-9]+|STR_[A-Z_0-9]+)"')


def classes(src):
    found = {}
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for m in CLASS.finditer(text):
                found.setdefault(m.group(1), (m.group(2), os.path.relpath(path, src)))
    return found


def windowclasses(found):
    def iswindow(name, seen=()):
        if name in WINDOW_ROOTS:
            return True
        if name not in found or name in seen:
            return False
        return iswindow(found[name][0], seen + (name,))
    return sorted(n for n in found if iswindow(n))


def helppage(key):
    page = key.replace("STR_", "HIDD_", 1) if "STR_" in key else key
    return page.lower() + ".htm"


def draft(root, found, names):
    for name in names:
        base, header = found[name]
        source = os.path.join(root, "src", header[:-2] + ".cpp")
        title, key = "", ""
        if os.path.exists(source):
            with open(source, encoding="utf-8", errors="replace") as f:
                text = f.read()
            m = CREATE.search(text)
            if m:
                title, key = m.group(1), m.group(2)
            else:
                k = HELPKEY.search(text)
                key = k.group(1) if k else ""
        page = helppage(key) if key else ""
        print(f"| `{name}` | src/{header} | {base} | {title} | {page} |")


def main():
    args = [a for a in sys.argv[1:] if a != "--draft"]
    root = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = classes(os.path.join(root, "src"))
    names = windowclasses(found)
    if "--draft" in sys.argv:
        draft(root, found, names)
        return 0
    mappath = os.path.join(root, "docs", "windows.md")
    with open(mappath, encoding="utf-8") as f:
        named = set(re.findall(r"`(\w+)`", f.read()))
    missing = [n for n in names if n not in named]
    for n in missing:
        print(f"docs/windows.md does not name the window class `{n}` ({found[n][1]})")
    if missing:
        print(f"{len(missing)} of {len(names)} window classes missing from docs/windows.md")
        return 1
    print(f"docs/windows.md names all {len(names)} window classes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
