#!/usr/bin/env python3
"""The layers of the tree, as its #include lines show them.

    check_layers.py [ROOT]

Reads cmake/layers.txt (each folder and what it may include) and every tracked .h and .cpp
file, and prints each include that goes past its folder's row: a header of the tree (named
from the tree's root, in quotes or in angle brackets) outside the row, a path that climbs out
with ".." or is absolute, a header named by a macro, or a system header the row forbids with
"!". The table's `library` lines (what the build may link from outside the tree) are checked
by the build's configuration, not here. Exit status 0 when the layers hold, 1 when an include
crosses one, 2 when the table is unreadable.
"""
import fnmatch
import os
import re
import subprocess
import sys

DIRECTIVE = re.compile(r'^\s*#\s*include(_next)?\b')
INCLUDE = re.compile(r'^\s*#\s*include(?:_next)?\s*([<"])([^">]+)[">]')


def read_table(root):
    """The rows of cmake/layers.txt: {folder: (allowed entries, forbidden patterns)}."""
    rows = {}
    with open(os.path.join(root, "cmake", "layers.txt"), encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            folder, *entries = line.split()
            if folder == "library":
                if len(entries) < 2:
                    raise ValueError(f"cmake/layers.txt:{number}: a library line names a library and its headers")
                continue
            if folder in rows:
                raise ValueError(f"cmake/layers.txt:{number}: {folder} has two rows")
            allowed = [e for e in entries if not e.startswith("!")]
            forbidden = [e[1:] for e in entries if e.startswith("!")]
            rows[folder] = (allowed, forbidden)
    return rows


def row_of(path, rows):
    """The longest folder of the table that holds PATH, or None."""
    best = None
    for folder in rows:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def tracked_sources(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard",
                          "*.h", "*.cpp"], check=True, capture_output=True).stdout
    return sorted({p for p in out.decode().split("\0") if p and os.path.exists(os.path.join(root, p))})


def allows(entries, header):
    for entry in entries:
        if entry == "." or header == entry or header.startswith(entry + "/"):
            return True
    return False


def check(root):
    rows = read_table(root)
    tops = {folder.split("/")[0] for folder in rows}
    findings = []
    for path in tracked_sources(root):
        folder = row_of(path, rows)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            lines = source.readlines()
        for number, line in enumerate(lines, 1):
            if not DIRECTIVE.match(line):
                continue
            where = f"{path}:{number}: {line.strip()}"
            match = INCLUDE.match(line)
            if not match:
                findings.append(f"{where}: names its header by a macro")
                continue
            header = match.group(2)
            if folder is None:
                if header.split("/")[0] in tops:
                    findings.append(f"{where}: {path} is in no folder of cmake/layers.txt")
                continue
            allowed, forbidden = rows[folder]
            if ".." in header.split("/"):
                findings.append(f"{where}: climbs out of its folder ({folder})")
            elif header.startswith("/"):
                findings.append(f"{where}: names its header by an absolute path")
            elif "/" in header and header.split("/")[0] in tops:
                if not allows(allowed, header):
                    findings.append(f"{where}: {folder} may not include {header}")
            elif any(fnmatch.fnmatch(header, pattern) for pattern in forbidden):
                findings.append(f"{where}: {folder} uses no host library or system service ({header})")
    return findings


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    try:
        findings = check(root)
    except (OSError, ValueError) as error:
        print(f"check_layers: {error}", file=sys.stderr)
        return 2
    for finding in findings:
        print(finding)
    if findings:
        return 1
    print("ok: the layers hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
