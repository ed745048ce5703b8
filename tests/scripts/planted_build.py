"""The build's side of the layer table, in a small CMake project on the tree's cmake/targets.cmake.

The project lives in a scratch copy of the tree's sources (and cmake/layers.txt): one library in
each of a few folders, made by brolik_library from a source of that folder, so each gets its
row's include roots, its include check and its row's links, as the tree's targets do. Then:

- includes: with the allowed links the project builds; each planted include (a ".." beside the
  including file, through a root's link, in a header the source includes; an absolute path; a
  macro) fails the build, named by file and line, and once it is gone the project builds again;
- links: each planted link configures or fails to configure as the table says, and a failure
  names the target and what it linked.
"""
import os
import subprocess

# The libraries of the project: name, folder, the source of the folder it compiles.
LIBRARIES = [
    ("planted_pc", "machine", "pc.cpp"),
    ("planted_crt", "machine", "crt.cpp"),
    ("planted_kit", "kit", "cells.cpp"),
    ("planted_viewer", "viewer", "menu.cpp"),
    ("planted_start", "viewer/start", "issue_folder.cpp"),
    ("planted_demo", "kit_demo", "backdrop.cpp"),
    ("planted_realtime", "hosts/realtime", "key_input.cpp"),
    ("planted_terminal", "hosts/terminal", "hang_watch.cpp"),
    ("planted_tests", "tests", "kit/cells_test.cpp"),
]

# Links the table allows: {library: links}, with the project built from them.
ALLOWED = {
    "planted_viewer": "planted_kit",  # a folder the row names
    "planted_kit": "planted_pc",  # machine/pc.h: the library that compiles machine/pc.cpp
    "planted_terminal": "planted_realtime SDL2::SDL2",  # a row's host; SDL.h, which the row leaves
    "planted_tests": "planted_terminal planted_viewer planted_crt",  # tests: anything
}

# Links past the table: (library, links, or a line of the top CMakeLists.txt; what the failure names).
REFUSED = [
    ("planted_viewer", "planted_terminal", "planted_viewer (viewer) links planted_terminal (hosts/terminal)"),
    ("planted_kit", "planted_crt", "planted_kit (kit) links planted_crt (machine)"),
    ("planted_viewer", "planted_pc planted_crt", "planted_viewer (viewer) links planted_crt (machine)"),
    ("planted_realtime", "SDL2::SDL2", "planted_realtime (hosts/realtime) links SDL2::SDL2, whose SDL.h"),
    ("planted_terminal", "planted_unnamed", "planted_terminal (hosts/terminal) links planted_unnamed, which no"),
    # viewer/start's own row, not viewer's, which names kit.
    ("planted_start", "planted_kit", "planted_start (viewer/start) links planted_kit (kit)"),
    # viewer's row names kit, the folder: kit_demo is not in it.
    ("planted_viewer", "planted_demo", "planted_viewer (viewer) links planted_demo (kit_demo)"),
    (None, "target_link_libraries(planted_kit PRIVATE planted_viewer)",
     "planted_kit (kit) links planted_viewer (viewer)"),
    (None, "add_library(planted_bare STATIC viewer/menu.cpp)", "planted_bare: made without brolik_library"),
]


def includes_planted(scratch):
    """(file, lines planted at its top, the number of the line the failure names)."""
    return [
        ("viewer/menu.cpp", ['#include "../hosts/terminal/tty.h"'], 1),  # beside the including file
        ("viewer/menu.cpp", ["#include <kit/../hosts/terminal/tty.h>"], 1),  # through the kit's root
        ("viewer/menu.h", ['#include "../hosts/terminal/tty.h"'], 1),  # in a header menu.cpp includes
        ("viewer/menu.cpp", [f'#include "{scratch}/hosts/terminal/tty.h"'], 1),  # no root at all
        ("viewer/menu.cpp", ['#define PLANTED_HEADER "../hosts/terminal/tty.h"', "#include PLANTED_HEADER"], 2),
    ]


class Project:
    def __init__(self, root, scratch, build, cmake, generator, make_program, cxx):
        self.root, self.scratch, self.build = root, scratch, build
        self.cmake, self.generator, self.make_program, self.cxx = cmake, generator, make_program, cxx
        for folder in {folder for _, folder, _ in LIBRARIES}:
            with open(os.path.join(scratch, folder, "CMakeLists.txt"), "w", encoding="utf-8") as f:
                for name, _, source in (library for library in LIBRARIES if library[1] == folder):
                    f.write(f"brolik_library({name} SOURCES {source} LINKS ${{{name}_links}})\n")

    def write(self, links, late=""):
        folders = sorted({folder for _, folder, _ in LIBRARIES})
        text = [
            "cmake_minimum_required(VERSION 3.25)",
            "project(planted LANGUAGES CXX)",
            "set(CMAKE_CXX_STANDARD 20)",
            f"include({self.root}/cmake/targets.cmake)",
            "# A library from outside the tree, as its package gives it.",
            "add_library(SDL2::SDL2 INTERFACE IMPORTED)",
        ]
        text += [f"set({name}_links {links.get(name, '')})" for name, _, _ in LIBRARIES]
        text += [f"add_subdirectory({folder})" for folder in folders]
        text.append(late)
        with open(os.path.join(self.scratch, "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(text) + "\n")

    def configure(self):
        return subprocess.run([self.cmake, "-S", self.scratch, "-B", self.build, "-G", self.generator,
                               f"-DCMAKE_MAKE_PROGRAM={self.make_program}", f"-DCMAKE_CXX_COMPILER={self.cxx}"],
                              capture_output=True, text=True)

    def build_viewer(self):
        return subprocess.run([self.cmake, "--build", self.build, "--target", "planted_viewer"],
                              capture_output=True, text=True)


def planted(path, lines):
    """Puts LINES at the top of PATH; gives back a function that takes them away."""
    with open(path, encoding="utf-8") as f:
        original = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in lines) + original)

    def restore():
        with open(path, "w", encoding="utf-8") as f:
            f.write(original)

    return restore


def check(project, fail):
    """Plants every include and link of the tables in PROJECT; FAIL(message) for each not held."""
    project.write(ALLOWED)
    result = project.configure()
    if result.returncode != 0:
        fail("the project with the allowed links does not configure:\n" + result.stdout + result.stderr)
        return
    result = project.build_viewer()
    if result.returncode != 0:
        fail("the project with nothing planted does not build:\n" + result.stdout)
        return

    for path, lines, number in includes_planted(project.scratch):
        restore = planted(os.path.join(project.scratch, path), lines)
        try:
            result = project.build_viewer()
        finally:
            restore()
        named = f"{path}:{number}: {lines[number - 1]}"
        if result.returncode == 0:
            fail(f"`{lines[number - 1]}` in {path} builds")
        elif named not in result.stdout:
            fail(f"`{lines[number - 1]}` in {path}: the build fails, but not naming {named}:\n{result.stdout}")
        else:
            print(f"build refuses {named}")
    result = project.build_viewer()
    if result.returncode != 0:
        fail("the project does not build again once the plants are gone:\n" + result.stdout)

    for library, links, named in REFUSED:
        if library is None:
            project.write(ALLOWED, late=links)
        else:
            project.write({**ALLOWED, library: links})
        result = project.configure()
        what = links if library is None else f"{library} linking {links}"
        if result.returncode == 0:
            fail(f"{what}: configures")
        elif named not in result.stderr:
            fail(f"{what}: configuring fails, but not naming `{named}`:\n{result.stderr}")
        else:
            print(f"configuring refuses {what}")
    project.write(ALLOWED)
    result = project.configure()
    if result.returncode != 0:
        fail("the project with the allowed links does not configure again:\n" + result.stderr)
