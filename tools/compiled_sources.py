#!/usr/bin/env python3
"""Lists the files of the source tree that a Ninja build of the given targets read, as the build itself
recorded them: every input of the targets (sources, resources, definition files, the generators' scripts and
data), every header and resource that the compilers and generators reported in their dependency files, and
every file that configuring the tree read (CMakeLists.txt, cmake/, VERSION). One path a line, relative to
SOURCE_DIR, sorted; the build tree's own files are left out. Run after the build, whose records it reads.

Usage: compiled_sources.py BUILD_DIR SOURCE_DIR TARGET...
"""
import os
import re
import subprocess
import sys

DEPFILE = re.compile(r"^  depfile = (/\S+)$", re.M)


def ninja(build_dir, *tool):
    return subprocess.run(["ninja", "-C", build_dir, "-t", *tool], capture_output=True, text=True,
                          check=True).stdout.splitlines()


def kept_depfiles(build_dir):
    """The inputs named in the dependency files that Ninja reads at each build instead of logging them (those
    of the generators' custom commands)."""
    with open(os.path.join(build_dir, "build.ninja"), encoding="utf-8") as manifest:
        depfiles = DEPFILE.findall(manifest.read())
    paths = []
    for depfile in depfiles:
        if os.path.isfile(depfile):
            with open(depfile, encoding="utf-8") as made:
                paths += made.read().replace("\\\n", " ").partition(": ")[2].split()
    return paths


def recorded_paths(build_dir, targets):
    """Every path that the build's graph, its dependency log and its kept dependency files name for the
    targets and for configuring."""
    paths = ninja(build_dir, "inputs", *targets) + ninja(build_dir, "inputs", "build.ninja")
    # Dependency-log entries are indented under the output they belong to.
    paths += [line.strip() for line in ninja(build_dir, "deps") if line.startswith("    ")]
    return paths + kept_depfiles(build_dir)


def sources(build_dir, source_dir, targets):
    source = os.path.realpath(source_dir)
    build = os.path.realpath(build_dir)
    found = set()
    for path in recorded_paths(build_dir, targets):
        real = os.path.realpath(os.path.join(build, path))
        if real.startswith(source + os.sep) and not real.startswith(build + os.sep) and os.path.isfile(real):
            found.add(os.path.relpath(real, source))
    return sorted(found)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    print("\n".join(sources(argv[0], argv[1], argv[2:])))


if __name__ == "__main__":
    main(sys.argv[1:])
