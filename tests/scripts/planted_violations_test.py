#!/usr/bin/env python3
"""Every rule of the layer table holds: a violation planted for each row is caught.

    planted_violations_test.py SOURCE_ROOT COMPILE_COMMANDS_JSON CMAKE GENERATOR MAKE_PROGRAM CXX

For each folder of cmake/layers.txt, a scratch copy of the tree gets one file of that folder
including a header its row does not allow, once in quotes and once in angle brackets, and
scripts/check_layers.py must name that line; a row's forbidden system header, a path that
climbs out with "..", an absolute path and a macro are planted the same way. Then the build's
side: a file compiled with the flags the build gives that folder's target (from
compile_commands.json) must fail to compile with the header outside its row, and compile with
one inside it; a few cases written out by hand (a row inside another's folder, a name that begins
as a row's folder does) hold for both without the check's own reading of the table; and a small
project on cmake/targets.cmake (planted_build.py, built with CMAKE, GENERATOR, MAKE_PROGRAM and
CXX) must refuse the includes the include roots cannot, and the links past a row.
"""
import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(sys.argv[1])
COMPILE_COMMANDS = sys.argv[2]
CMAKE, GENERATOR, MAKE_PROGRAM, CXX = sys.argv[3:7]
sys.path.insert(0, os.path.join(ROOT, "scripts"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402
import planted_build  # noqa: E402

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def tracked(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True, capture_output=True).stdout
    return [p for p in out.decode().split("\0") if p]


def scratch_copy(files, target):
    for path in files:
        if not (path.endswith((".h", ".cpp")) or path == "cmake/layers.txt"):
            continue
        os.makedirs(os.path.join(target, os.path.dirname(path)), exist_ok=True)
        shutil.copy2(os.path.join(ROOT, path), os.path.join(target, path))
    subprocess.run(["git", "init", "-q", target], check=True)
    subprocess.run(["git", "-C", target, "add", "-A"], check=True)


def headers(files):
    return [p for p in files if p.endswith(".h")]


def representatives(all_headers):
    """One header of each folder of the table (the folder's own, not a subfolder's with a row of
    its own), and machine/machine.h beside the door's headers: what a row may or may not reach."""
    chosen = {}
    for header in all_headers:
        folder = check_layers.row_of(header, ROWS)
        if folder is not None and "." not in ROWS[folder][0] and folder not in chosen:
            chosen[folder] = header
    chosen["machine (past the door)"] = "machine/machine.h"
    return chosen


def allowed_header(folder, allowed, all_headers):
    """A header the row allows from another folder, else one of its own, named from the root."""
    others = [h for h in all_headers if not h.startswith(folder + "/") and check_layers.allows(allowed, h)]
    own = [h for h in all_headers if check_layers.row_of(h, ROWS) == folder]
    return (others or own or [None])[0]


def planted_are_caught(scratch, path, lines):
    """Plants LINES at the top of PATH in the scratch copy; the numbers of those the check missed."""
    full = os.path.join(scratch, path)
    with open(full, encoding="utf-8") as f:
        original = f.read()
    with open(full, "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in lines) + original)
    try:
        result = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "check_layers.py"), scratch],
                                capture_output=True, text=True)
    finally:
        with open(full, "w", encoding="utf-8") as f:
            f.write(original)
    if result.returncode != 1:
        return list(range(len(lines)))
    return [i for i in range(len(lines)) if f"{path}:{i + 1}:" not in result.stdout]


def check_says(scratch, path, line):
    """What the check prints of LINE planted at the top of PATH in the scratch copy, or None."""
    full = os.path.join(scratch, path)
    with open(full, encoding="utf-8") as f:
        original = f.read()
    with open(full, "w", encoding="utf-8") as f:
        f.write(line + "\n" + original)
    try:
        result = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "check_layers.py"), scratch],
                                capture_output=True, text=True)
    finally:
        with open(full, "w", encoding="utf-8") as f:
            f.write(original)
    return next((said for said in result.stdout.splitlines() if said.startswith(f"{path}:1:")), None)


def compiles(command, directory, include_line):
    with tempfile.TemporaryDirectory() as tmp:
        probe = os.path.join(tmp, "probe.cpp")
        with open(probe, "w", encoding="utf-8") as f:
            f.write(include_line + "\n")
        args = shlex.split(command)
        out, skip = [], False
        for i, arg in enumerate(args):
            if skip:
                skip = False
                continue
            if arg in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
                continue
            if arg in ("-c", "-MD", "-MMD") or arg.endswith((".cpp", ".cc")) and i > 0:
                continue
            out.append(arg)
        result = subprocess.run(out + ["-fsyntax-only", probe], cwd=directory, capture_output=True, text=True)
        return result.returncode == 0


# (file, include planted in it, why it must be refused, or None where its row allows it).
NAMED = [
    # viewer/start has a row of its own inside viewer's, the longer of the two: its rule applies,
    # and it does not take viewer's.
    ("viewer/start/issue_folder.cpp", '#include "viewer/menu.h"', "viewer/start may not include viewer/menu.h"),
    ("viewer/start/issue_folder.cpp", '#include "viewer/issue_files.h"', None),
    # viewer's row names kit: that is the folder kit/, not every name that begins with "kit".
    ("viewer/menu.cpp", '#include "kit_demo/kit_demo.h"', "viewer may not include kit_demo/kit_demo.h"),
    ("viewer/menu.cpp", "#include <kit_demo/kit_demo.h>", "viewer may not include kit_demo/kit_demo.h"),
    ("viewer/menu.cpp", '#include "kit/cells.h"', None),
]

ROWS = check_layers.read_table(ROOT)
files = tracked(ROOT)
all_headers = sorted(headers(files))
with open(COMPILE_COMMANDS, encoding="utf-8") as f:
    commands = json.load(f)
REPRESENTATIVES = representatives(all_headers)

with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(8) as pool:
    scratch_copy(files, scratch)
    # The copy holds the layers as the tree does, or nothing planted means anything.
    clean = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "check_layers.py"), scratch],
                           capture_output=True, text=True)
    if clean.returncode != 0:
        fail("the unplanted copy does not pass: " + clean.stdout)

    rules = 0
    for folder, (allowed, forbidden) in ROWS.items():
        if "." in allowed:
            continue
        sources = [p for p in files if p.endswith(".cpp") and check_layers.row_of(p, ROWS) == folder]
        if not sources:
            fail(f"{folder}: no source to plant in")
            continue
        target = sources[0]
        bad = [h for f2, h in REPRESENTATIVES.items() if f2 != folder and not check_layers.allows(allowed, h)]
        if not bad:
            fail(f"{folder}: its row allows every folder, so it holds no rule")
            continue
        lines = []
        for header in bad:
            lines += [f'#include "{header}"', f"#include <{header}>"]
        lines.append(f'#include "../{bad[0]}"')
        lines += [f"#include <{pattern.replace('*', 'x')}>" for pattern in forbidden]
        # The include roots cannot refuse these two (an absolute path needs no root, a macro may
        # name any path): the build's include check does, below.
        check_only = [f'#include "{ROOT}/{bad[0]}"', "#include PLANTED_HEADER"]
        lines += check_only
        for i in planted_are_caught(scratch, target, lines):
            fail(f"{folder}: `{lines[i]}` in {target} not caught by the check")
        rules += len(lines)

        # The build's side: the include roots of the folder's own targets.
        entry = next((c for c in commands
                      if check_layers.row_of(os.path.relpath(c["file"], ROOT), ROWS) == folder), None)
        if entry is None:
            print(f"{folder}: not compiled in this build; the check holds it")
            continue
        good = allowed_header(folder, allowed, all_headers)
        probes = [(f'#include "{good}"', True)] if good else []
        probes += [(line, False) for line in lines
                   if line not in check_only and (not line.startswith("#include <") or "/" in line)]
        results = pool.map(lambda probe: compiles(entry["command"], entry["directory"], probe[0]), probes)
        for (line, should), did in zip(probes, results):
            if did != should:
                fail(f"{folder}: `{line}` {'does not compile' if should else 'compiles'} with its target's flags")
        print(f"{folder}: {len(bad)} folders refused in both forms by the check and the build"
              + (f"; {good} taken" if good else ""))

    if rules == 0:
        fail("the table holds no rule to plant")

    # Two rules the loop above reaches through the check's own row_of and allows, so a fault in
    # those could hide from it: here each case says by itself what must happen, for the check and
    # for the include roots of the file's target.
    for path, line, finding in NAMED:
        said = check_says(scratch, path, line)
        if finding and said != f"{path}:1: {line}: {finding}":
            fail(f"`{line}` in {path}: the check says {said!r}, not {finding!r}")
        elif not finding and said is not None:
            fail(f"`{line}` in {path}: the check says {said!r}, but its row allows it")
        entry = next((c for c in commands if os.path.relpath(c["file"], ROOT) == path), None)
        if entry is None:
            fail(f"{path} is not compiled in this build")
        elif compiles(entry["command"], entry["directory"], line) != (finding is None):
            fail(f"`{line}` {'compiles' if finding else 'does not compile'} with the flags of {path}")
        else:
            print(f"{path}: `{line}` " + (f"refused: {finding}" if finding else "taken"))

    with tempfile.TemporaryDirectory() as build:
        planted_build.check(planted_build.Project(ROOT, scratch, build, CMAKE, GENERATOR, MAKE_PROGRAM, CXX), fail)

if failures:
    print(f"{len(failures)} rules not held")
    sys.exit(1)
print("ok: every rule caught")
