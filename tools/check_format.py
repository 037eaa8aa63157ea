"""Fails when a C++ file of ours differs from what clang-format writes.

  python3 tools/check_format.py [CLANG_FORMAT]

Runs `clang-format --dry-run -Werror` over every .cpp and .h under app, game, platform, tests, bench,
tools and fuzz, and prints the files that differ. Fix with `clang-format -i FILE`.
"""
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
FOLDERS = ["app", "game", "platform", "tests", "bench", "tools", "fuzz"]


def main():
    tool = sys.argv[1] if len(sys.argv) > 1 else "clang-format"
    files = []
    for top in FOLDERS:
        for base, _, names in os.walk(os.path.join(ROOT, top)):
            files += [os.path.join(base, n) for n in sorted(names) if n.endswith((".cpp", ".h"))]
    bad = []
    for start in range(0, len(files), 100):
        batch = files[start:start + 100]
        done = subprocess.run([tool, "--dry-run", "-Werror", *batch], cwd=ROOT, capture_output=True, text=True)
        if done.returncode != 0:
            bad += sorted({line.split(":")[0] for line in done.stderr.splitlines() if ": error:" in line})
    for path in bad:
        print(f"{os.path.relpath(path, ROOT)}: not as clang-format writes it")
    print(f"check_format: {len(files)} files, {len(bad)} to format")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
