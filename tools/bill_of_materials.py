#!/usr/bin/env python3
"""Writes the release's bill of materials, a CycloneDX 1.6 JSON document: both images with their SHA-256,
each package linked into them (read from their link maps) with its version, licences and package URL, and the
build tools with their versions. The same inputs give the same bytes: the time is the release's (EPOCH, not
the clock's), every list is sorted, and the serial number is derived from the content.

Usage: bill_of_materials.py OUT DEPS_SRC VERSION EPOCH SOURCE FOLDER TOOLS IMAGE=MAP...
FOLDER holds the shipped images; SOURCE says what the release was made from; TOOLS is a comma-separated
list of the Debian packages of the build tools. Fails, naming the file, when a linked file belongs to no
package with a copyright file.
"""
import datetime
import hashlib
import json
import subprocess
import sys
import urllib.parse
import uuid

from linked_components import UnknownLibrary, linked_components, parse_maps

FREE_FORM_LICENCE = "as its Debian copyright file says, given whole in THIRD-PARTY-NOTICES.txt"


def sha256(path):
    with open(path, "rb") as image:
        return hashlib.sha256(image.read()).hexdigest()


def purl(component):
    """The package URL with the name and version percent-encoded, as the format asks for Debian's + and :."""
    path, _, rest = component["purl"].partition("@")
    namespace, _, name = path.rpartition("/")
    version, _, qualifiers = rest.partition("?")
    encode = lambda text: urllib.parse.quote(text, safe=".-_~")
    return f"{namespace}/{encode(name)}@{encode(version)}?{qualifiers}"


def library(component):
    names = component["licences"] or [FREE_FORM_LICENCE]
    entry = {"type": "library", "bom-ref": purl(component), "name": component["name"],
             "version": component["version"], "description": component["origin"],
             "licenses": [{"license": {"name": name}} for name in names], "purl": purl(component)}
    return entry


def tool(package):
    version, arch = subprocess.run(["dpkg-query", "-W", "-f", "${Version} ${Architecture}", package],
                                   capture_output=True, text=True, check=True).stdout.split()
    component = {"purl": f"pkg:deb/debian/{package}@{version}?arch={arch}"}
    return {"type": "application", "bom-ref": purl(component), "name": package, "version": version,
            "purl": purl(component)}


def image_component(image, version, folder):
    return {"type": "application" if image.endswith(".exe") else "library", "bom-ref": image, "name": image,
            "version": version, "hashes": [{"alg": "SHA-256", "content": sha256(f"{folder}/{image}")}]}


def bill(components, maps, version, epoch, source, folder, tools):
    images = sorted(maps)
    time = datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    dependencies = [{"ref": "release", "dependsOn": images}]
    for image in images:
        needs = sorted(purl(c) for c in components if image in c["files"])
        needs += [other for other in images if other != image and other.endswith(".dll") and image.endswith(".exe")]
        dependencies.append({"ref": image, "dependsOn": needs})
    document = {
        "bomFormat": "CycloneDX", "specVersion": "1.6", "version": 1,
        "metadata": {
            "timestamp": time,
            "tools": {"components": [tool(package) for package in sorted(tools)]},
            "component": {"type": "application", "bom-ref": "release", "name": "Update", "version": version,
                          "properties": [{"name": "source", "value": source}]},
        },
        "components": [image_component(image, version, folder) for image in images]
                      + [library(c) for c in components],
        "dependencies": dependencies,
    }
    content = json.dumps(document, ensure_ascii=False, sort_keys=True)
    return {"bomFormat": "CycloneDX", "specVersion": "1.6",
            "serialNumber": f"urn:uuid:{uuid.uuid5(uuid.NAMESPACE_URL, content)}", **document}


def main(argv):
    if len(argv) < 8:
        sys.exit(__doc__)
    out, deps_src, version, epoch, source, folder, tools = argv[:7]
    maps = parse_maps(argv[7:])
    try:
        components = linked_components(maps, deps_src)
    except UnknownLibrary as unknown:
        sys.exit(f"bill of materials: {unknown}")
    document = bill(components, maps, version, epoch, source, folder, [t for t in tools.split(",") if t])
    with open(out, "w", encoding="utf-8", newline="\n") as bill_file:
        json.dump(document, bill_file, ensure_ascii=False, indent=2)
        bill_file.write("\n")


if __name__ == "__main__":
    main(sys.argv[1:])
