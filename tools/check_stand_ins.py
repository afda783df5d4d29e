#!/usr/bin/env python3
"""Checks that the fault injector stands in for every file, folder, process and module call of the shipped images.

Each function that an image imports, and each function of a system library that it looks up at run time
with GetProcAddress, must either have a stand-in in the injector's table (StandIns in
tests/win/inject/FileHooksWin32.cpp) or be in the list of calls left alone, with the reason why faulting it
adds nothing; a call with neither goes unnoticed by the fault sweep, and a reason for a call that no image
makes is stale. A look-up at run time shows in the image as the function's name beside its library's file
name, both as text: every text of the image's data that a library it imports or names exports (read from a
folder of the system's libraries) counts as looked up.

Usage: check_stand_ins.py OBJDUMP --stand-ins SOURCE --left-alone LIST --system-dlls FOLDER IMAGE...
                          [--without NAME,...]
Prints one line per fault and exits 1 when there is any.
"""
import argparse
import os
import re
import subprocess
import sys

from check_pe import exported, headers, imported


def stood_in(source):
    """The names in the injector's table of stand-ins."""
    with open(source, encoding="utf-8") as file:
        table = re.search(r"\bStandIns\[\]\s*=\s*\{(.*?)\n\};", file.read(), re.DOTALL)
    if not table:
        sys.exit(f"{source}: no table StandIns")
    return set(re.findall(r'\{\s*"(\w+)"\s*,', table.group(1)))


def left_alone(path):
    """{name: reason} of the list (one `Name  reason` a line, # for comments), and its faults."""
    calls, faults = {}, []
    with open(path, encoding="utf-8") as file:
        for number, line in enumerate(file, 1):
            words = line.split(None, 1)
            if not words or words[0].startswith("#"):
                continue
            if len(words) < 2:
                faults.append(f"{path}:{number}: {words[0]} is left alone without a reason")
            if words[0] in calls:
                faults.append(f"{path}:{number}: {words[0]} is listed twice")
            calls[words[0]] = words[-1].strip()
    return calls, faults


def texts(objdump, image):
    """The NUL-ended texts of the image's loaded data that look like a function's or a library's name: not
    those of its import table (read apart), symbol table or debugging sections (which name every function
    linked in)."""
    done = subprocess.run([objdump, "-h", image], capture_output=True, text=True, check=True)
    sections = re.findall(r"^\s*\d+\s+(\S+)\s+([0-9a-f]+)\s+[0-9a-f]+\s+[0-9a-f]+\s+([0-9a-f]+)\s+\S+\n\s*(.*)$",
                          done.stdout, re.MULTILINE)
    with open(image, "rb") as file:
        data = file.read()
    found = set()
    for name, size, offset, flags in sections:
        if "LOAD" in flags and "CODE" not in flags and name != ".idata":
            start = int(offset, 16)
            chunk = data[start:start + int(size, 16)]
            found |= {m.decode() for m in re.findall(rb"(?<![\x20-\x7e])([A-Za-z_][\w.-]{2,})\x00", chunk)}
    return found


class SystemLibraries:
    """The exports of the system's libraries in a folder, read when first asked for."""

    def __init__(self, objdump, folder):
        if not os.path.isfile(os.path.join(folder, "kernel32.dll")):
            sys.exit(f"{folder}: no kernel32.dll, not a folder of the system's libraries")
        self.objdump, self.folder, self.exports = objdump, folder, {}

    def exporting(self, library):
        """The names that the library exports; none for a library that is not the system's."""
        library = library.lower()
        if library not in self.exports:
            path = os.path.join(self.folder, library)
            self.exports[library] = exported(headers(self.objdump, path)) if os.path.isfile(path) else set()
        return self.exports[library]


def calls(objdump, image, system):
    """{function: (library, how)} of every function the image imports or looks up at run time."""
    tables = imported(headers(objdump, image))
    found = {name: (dll, "imports") for dll, names in tables.items() for name in names}
    strings = texts(objdump, image)
    for library in sorted(set(tables) | {s.lower() for s in strings if s.lower().endswith(".dll")}):
        for name in sorted(strings & system.exporting(library)):
            found.setdefault(name, (library, "looks up at run time"))
    return found


def check(args):
    stand_ins = stood_in(args.stand_ins)
    kept, faults = left_alone(args.left_alone)
    without = set(args.without.split(",")) if args.without else set()
    stand_ins -= without
    kept = {name: reason for name, reason in kept.items() if name not in without}
    faults += [f"{args.left_alone}: {name} has a stand-in and is left alone too" for name in sorted(stand_ins & set(kept))]
    system = SystemLibraries(args.objdump, args.system_dlls)
    called = set()
    for image in args.images:
        found = calls(args.objdump, image, system)
        called |= set(found)
        faults += [f"{image}: {how} {name} ({dll}), which has no stand-in and is not left alone"
                   for name, (dll, how) in sorted(found.items()) if name not in stand_ins and name not in kept]
    faults += [f"{args.left_alone}: {name} is left alone, but no image calls it" for name in sorted(set(kept) - called)]
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("objdump")
    parser.add_argument("images", nargs="+", metavar="IMAGE")
    parser.add_argument("--stand-ins", required=True, help="the injector's source that holds the table StandIns")
    parser.add_argument("--left-alone", required=True, help="the list of calls left alone, each with its reason")
    parser.add_argument("--system-dlls", required=True, help="a folder of the system's libraries of the images' machine")
    parser.add_argument("--without", help="names checked as if neither stood in for nor left alone (the check's own test)")
    args = parser.parse_args()
    faults = check(args)
    for fault in faults:
        print(fault)
    if not faults:
        print(f"every call of {', '.join(os.path.basename(i) for i in args.images)} is stood in for or left alone")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
