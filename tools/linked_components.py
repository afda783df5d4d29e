"""The third-party components linked into the shipped images, read from the linker's maps.

A component is the package that a linked file came from: a Debian package that owns it (dpkg -S), or a Debian
source package that scripts/setup built into the dependencies' prefix (found by its install manifest). Each
carries its version, its package URL, the path of its copyright file and the licences that file names.
Shared by the notices (third_party_notices.py) and the bill of materials (bill_of_materials.py).
"""
import os
import re
import subprocess

ARCHIVE_MEMBER = re.compile(r"^(\S.*\.a)\(([^()]*)\)$")
LOADED = re.compile(r"^LOAD (\S+)$")
# This checkout: what the link takes from it (the export definitions) is ours, not a third party's.
OWN_TREE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class UnknownLibrary(Exception):
    """A linked file that no installed package and no built source package holds."""


def linked_files(map_text):
    """The files of a link map that came from outside the build: every archive with a member taken in, and
    every object loaded by its path (the run-time's start-up files). Files of the build tree are named
    relative to it in the map and are left out: they are ours."""
    files, in_members = set(), False
    for line in map_text.splitlines():
        if line.startswith("Archive member included"):
            in_members = True
        elif line.startswith(("Discarded input sections", "Memory Configuration")):
            in_members = False
        elif in_members and ARCHIVE_MEMBER.match(line):
            files.add(ARCHIVE_MEMBER.match(line).group(1))
        elif LOADED.match(line) and not line.endswith(".a"):
            files.add(LOADED.match(line).group(1))
    return sorted(os.path.normpath(f) for f in files if os.path.isabs(f))


# Licences told by their texts in a free-form copyright file, which names none: a phrase of each text.
KNOWN_TEXTS = (
    ("BSD-3-Clause", ("Redistribution and use in source and binary forms", "to endorse or promote products derived")),
    ("GPL-3.0-or-later WITH GCC-exception-3.1", ("GCC RUNTIME LIBRARY EXCEPTION",)),
)


def licence_names(copyright_text):
    """The licences that a machine-readable Debian copyright file names for its files, in order; for a
    free-form one, those whose texts it holds; an empty list where it holds none of these."""
    if not copyright_text.startswith("Format:"):
        words = " ".join(copyright_text.split())
        return [name for name, phrases in KNOWN_TEXTS if all(p in words for p in phrases)]
    names = []
    for paragraph in re.split(r"\n\s*\n", copyright_text):
        if not re.search(r"^Files:", paragraph, re.M):
            continue
        found = re.search(r"^License:[ \t]*(\S[^\n]*)", paragraph, re.M)
        if found and found.group(1).strip() not in names:
            names.append(found.group(1).strip())
    return names


def changelog_version(source_dir):
    """The version at the top of a Debian source package's changelog."""
    with open(os.path.join(source_dir, "debian", "changelog"), encoding="utf-8") as changelog:
        return re.match(r"^\S+ \(([^)]+)\)", changelog.readline()).group(1)


def built_source_package(path, deps_src):
    """The component of a file that scripts/setup built from a Debian source package into the dependencies'
    prefix (deps_src holds one folder per package, with its unpacked source and its build's install
    manifest), or None."""
    if not os.path.isdir(deps_src):
        return None
    for name in sorted(os.listdir(deps_src)):
        work = os.path.join(deps_src, name)
        manifest = os.path.join(work, "build", "install_manifest.txt")
        if not os.path.isfile(manifest):
            continue
        with open(manifest, encoding="utf-8") as installed:
            if path not in {os.path.normpath(line.strip()) for line in installed}:
                continue
        source = next(os.path.join(work, d) for d in sorted(os.listdir(work))
                      if d != "build" and os.path.isdir(os.path.join(work, d, "debian")))
        version = changelog_version(source)
        return {"name": name, "version": version, "copyright": os.path.join(source, "debian", "copyright"),
                "purl": f"pkg:deb/debian/{name}@{version}?arch=source",
                "origin": f"Debian source package {name} {version}, built by scripts/setup"}
    return None


def owners(paths):
    """The installed Debian package that owns each of the paths that one owns, asked of dpkg at once."""
    found = subprocess.run(["dpkg", "-S", *paths], capture_output=True, text=True).stdout
    owned = {}
    for line in found.splitlines():
        names, _, path = line.partition(": ")
        if path in paths:
            owned[path] = names.split(",")[0].strip()
    return owned


def installed_package(name):
    """The component of an installed Debian package."""
    version, arch = subprocess.run(["dpkg-query", "-W", "-f", "${Version} ${Architecture}", name],
                                   capture_output=True, text=True, check=True).stdout.split()
    return {"name": name, "version": version, "copyright": f"/usr/share/doc/{name}/copyright",
            "purl": f"pkg:deb/debian/{name}@{version}?arch={arch}",
            "origin": f"Debian package {name} {version} ({arch})"}


def components_of(paths, deps_src):
    """The component that each linked file came from; UnknownLibrary, naming the first, when none holds a file
    or its package has no copyright file."""
    real = {path: os.path.realpath(path) for path in paths}
    owned = owners(sorted(set(real.values())))
    packages, found = {}, {}
    for path in paths:
        component = built_source_package(real[path], deps_src)
        if component is None and real[path] in owned:
            name = owned[real[path]]
            if name not in packages:
                packages[name] = installed_package(name)
            component = packages[name]
        if component is None:
            raise UnknownLibrary(f"{path}: no Debian package and no source package of the dependencies holds it")
        if not os.path.isfile(component["copyright"]):
            raise UnknownLibrary(f"{path}: its package {component['name']} has no copyright file "
                                 f"{component['copyright']}")
        found[path] = component
    return found


def linked_components(maps, deps_src):
    """The components linked into each image: maps names each image's link map; the result lists each
    component once, sorted by name, with its copyright text, licences and the files that each image took
    from it."""
    linked = {}
    for image, map_path in sorted(maps.items()):
        with open(map_path, encoding="utf-8", errors="replace") as linker_map:
            linked[image] = [f for f in linked_files(linker_map.read()) if not f.startswith(OWN_TREE + os.sep)]
    found = components_of(sorted({f for files in linked.values() for f in files}), deps_src)
    components = {}
    for image, files in linked.items():
        for path in files:
            entry = components.setdefault(found[path]["name"], dict(found[path]))
            entry.setdefault("files", {}).setdefault(image, []).append(os.path.realpath(path))
    for entry in components.values():
        with open(entry["copyright"], encoding="utf-8", errors="replace") as copyright_file:
            entry["copyright_text"] = copyright_file.read()
        entry["licences"] = licence_names(entry["copyright_text"])
    return [components[name] for name in sorted(components)]


def parse_maps(arguments):
    """IMAGE=MAP arguments as a dictionary."""
    return dict(argument.split("=", 1) for argument in arguments)
