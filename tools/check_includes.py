"""Fails when a file includes a header of a library it may not use.

  python3 tools/check_includes.py

The table mirrors the libraries' link lines in CMakeLists.txt: a library may include itself and what it
links, directly or through another library. Keeping it here means a new upward include fails the tests
instead of resolving by luck through some executable's link line. Prints each offending include with its
file and line; exit 1 if there is any.
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# Folder (longest match first) -> library.
FOLDERS = [
    ("platform/render/gl", "render_gl"),
    ("platform/core", "core"), ("platform/tween", "tween"), ("platform/scene", "scene"),
    ("platform/prefs", "prefs"), ("platform/physics", "physics"), ("platform/animation", "animation"),
    ("platform/audio", "audio"), ("platform/ui", "ui"), ("platform/render", "render"),
    ("platform/services", "services"), ("platform/input", "input"),
    ("game", "game"), ("app/world", "world"), ("app/window", "window"), ("app/main.cpp", "main"),
    ("app", "app"),
]

# What each library links directly.
LINKS = {
    "core": [], "tween": ["core"], "scene": ["core"], "prefs": ["core"],
    "physics": ["core", "scene"], "animation": ["core", "scene", "render"], "audio": ["core", "scene"],
    "ui": ["core", "scene"], "render": ["core", "scene"], "services": ["core", "scene", "ui"],
    "render_gl": ["render", "core", "ui"], "input": ["core", "ui", "physics", "prefs"],
    "game": ["core", "tween", "scene", "prefs", "physics", "animation", "audio", "ui", "services",
             "render", "input"],
    "world": ["game"], "app": ["world", "game"], "window": ["app", "render_gl"],
    "main": ["window", "app"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def library_of(rel):
    for folder, lib in FOLDERS:
        if rel == folder or rel.startswith(folder + "/"):
            return lib
    return None


def reachable(lib):
    seen, todo = {lib}, [lib]
    while todo:
        for dep in LINKS[todo.pop()]:
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def main():
    problems = []
    for top in ("platform", "game", "app"):
        for base, _, names in os.walk(os.path.join(ROOT, top)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(base, name)
                rel = os.path.relpath(path, ROOT)
                lib = library_of(rel)
                allowed = reachable(lib)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = library_of(m.group(1))
                        if target and target not in allowed:
                            problems.append(f"{rel}:{number}: includes {m.group(1)} ({lib} may not use {target})")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
