"""Runs every content generator.

  python3 tools/content_gen/regenerate.py          rewrites the generated files in content/
  python3 tools/content_gen/regenerate.py --check  writes them into a temporary folder instead and
                                                   fails (exit 1) on any file that differs from
                                                   the committed one, naming it
  python3 tools/content_gen/regenerate.py --list   prints each generated file with its generator
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
GENERATORS = ["world.py", "tools.py", "customers.py", "customer_clips.py", "hands.py", "street.py"]


def run_all(out):
    """Runs each generator with its output under `out`; returns {relative path: generator}."""
    written = {}
    for gen in GENERATORS:
        before = set(files_under(out))
        env = dict(os.environ, VR_CONTENT_OUT=out)
        done = subprocess.run([sys.executable, os.path.join(HERE, gen)], cwd=HERE, env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            sys.exit(f"regenerate: {gen} failed:\n{done.stderr}")
        for rel in set(files_under(out)) - before:
            written[rel] = gen
    return written


def files_under(root):
    for base, _, names in os.walk(root):
        for n in names:
            yield os.path.relpath(os.path.join(base, n), root)


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else ""
    if mode not in ("", "--check", "--list"):
        sys.exit(__doc__)
    if mode == "":
        written = run_all(CONTENT)
        print(f"regenerate: wrote {len(written)} files under content/")
        return
    with tempfile.TemporaryDirectory() as out:
        written = run_all(out)
        if mode == "--list":
            for rel in sorted(written):
                print(f"{rel}\t{written[rel]}")
            return
        bad = []
        for rel in sorted(written):
            committed = os.path.join(CONTENT, rel)
            if not os.path.exists(committed):
                bad.append(f"{rel}: written by {written[rel]} but not committed")
            elif not filecmp.cmp(os.path.join(out, rel), committed, shallow=False):
                bad.append(f"{rel}: differs from what {written[rel]} writes (edit the generator, then regenerate)")
        for line in bad:
            print("content/" + line)
        print(f"regenerate --check: {len(written)} generated files, {len(bad)} problem(s)")
        sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
