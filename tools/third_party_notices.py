#!/usr/bin/env python3
"""Writes or checks THIRD-PARTY-NOTICES.txt: for each package linked into the shipped images (read from their
link maps), its name, version, the files that each image took from it and its licence text, the package's
Debian copyright file whole.

Usage: third_party_notices.py write OUT DEPS_SRC IMAGE=MAP...
       third_party_notices.py check NOTICES DEPS_SRC IMAGE=MAP...
write fails, naming the file, when a linked file belongs to no package with a copyright file; check fails,
naming each, when a linked file has no entry in NOTICES that lists it under its image.
"""
import os
import sys

from linked_components import UnknownLibrary, linked_components, parse_maps

RULE = "=" * 100
HEADER = """Third-party software in {images}

The images link the libraries below statically. Each entry names the Debian package that the build took them
from, its version, the files that each image took from it, and the package's copyright file, which holds the
copyright notices and licence texts that come with it.
"""


def linked_line(image, files):
    return f"Linked into {image}: " + " ".join(sorted({os.path.basename(f) for f in files}))


def notices(components, images):
    parts = [HEADER.format(images=" and ".join(images))]
    for component in components:
        parts.append(RULE)
        parts.append(f"Package: {component['name']}")
        parts.append(f"Version: {component['version']}")
        parts.append(f"Origin: {component['origin']}")
        parts.extend(linked_line(image, files) for image, files in sorted(component["files"].items()))
        parts.append("")
        parts.append(component["copyright_text"].rstrip("\n"))
        parts.append("")
    return "\n".join(parts) + "\n"


def entries(text):
    """Each entry of a notices file as (package, version, set of its "Linked into" lines' words)."""
    found = []
    for block in text.split(RULE + "\n")[1:]:
        fields = {}
        linked = set()
        for line in block.splitlines():
            if not line:
                break
            key, _, value = line.partition(": ")
            if key.startswith("Linked into "):
                linked.update((key[len("Linked into "):], name) for name in value.split())
            else:
                fields[key] = value
        found.append((fields.get("Package"), fields.get("Version"), linked))
    return found


def missing_entries(text, components):
    """What a notices text lacks: one line per linked file that no entry of its package lists."""
    listed = {(name, version): linked for name, version, linked in entries(text)}
    missing = []
    for component in components:
        linked = listed.get((component["name"], component["version"]), set())
        for image, files in sorted(component["files"].items()):
            for name in sorted({os.path.basename(f) for f in files}):
                if (image, name) not in linked:
                    missing.append(f"{image}: {name} of {component['name']} {component['version']} has no entry")
    return missing


def main(argv):
    if len(argv) < 4 or argv[0] not in ("write", "check"):
        sys.exit(__doc__)
    command, path, deps_src, maps = argv[0], argv[1], argv[2], parse_maps(argv[3:])
    try:
        components = linked_components(maps, deps_src)
    except UnknownLibrary as unknown:
        sys.exit(f"third-party notices: {unknown}")
    if command == "write":
        with open(path, "w", encoding="utf-8", newline="\n") as out:
            out.write(notices(components, sorted(maps)))
        return
    with open(path, encoding="utf-8", errors="replace") as notices_file:
        missing = missing_entries(notices_file.read(), components)
    if missing:
        sys.exit("third-party notices: " + path + " lacks what the images link:\n  " + "\n  ".join(missing))


if __name__ == "__main__":
    main(sys.argv[1:])
