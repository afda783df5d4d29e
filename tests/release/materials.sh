#!/usr/bin/env bash
# release.materials: the notices and the bill of materials of the release that release_of_copy.sh made. The
# bill must be valid against the published CycloneDX schema (validate_bill.js; the validator must also refuse
# a bill with a field that the format lacks), name both images with the sums of the shipped files, and each
# library linked in with its version, licence and package URL; the notices must hold an entry, with the
# package's copyright file, for every library of the link maps, and their check must fail on notices that lack
# one. Making the notices must fail on a link map that names a library of no package.
# Usage: materials.sh CHECKOUT COPY
set -euo pipefail
checkout=$1 copy=$2
source "$checkout/scripts/lib/release.sh"
source "$checkout/tests/release/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dist=$copy/dist
deps=${UPDATER_DEPS:-/opt/updater-deps}
validate() { NODE_PATH=$deps/cyclonedx/node_modules node "$checkout/tests/release/validate_bill.js" "$1"; }
maps=("Update.exe=$copy/build/release/Update.exe.map" "TkZip.dll=$copy/build/release/TkZip.dll.map")
notices() { python3 "$checkout/tools/third_party_notices.py" "$1" "$2" "$deps/src/i686" "${@:3}"; }

validate "$dist/$BILL" || fail "the bill is not valid against the schema"
python3 - "$dist/$BILL" "$work/extended.json" <<'EDIT'
import json, sys
bill = json.load(open(sys.argv[1]))
bill["components"][0]["linkedBy"] = "release"
json.dump(bill, open(sys.argv[2], "w"))
EDIT
validate "$work/extended.json" >/dev/null && fail "the validator accepts a bill with a field that the format lacks"

# The libraries that the images link, as the build is set up: each with the package that holds it.
python3 - "$dist" "$BILL" <<'READ' >"$work/bill.txt" || fail "the bill cannot be read"
import hashlib, json, sys
folder, name = sys.argv[1:3]
bill = json.load(open(f"{folder}/{name}"))
for c in bill["components"]:
    if "hashes" in c:
        ok = c["hashes"][0]["content"] == hashlib.sha256(open(f"{folder}/{c['name']}", "rb").read()).hexdigest()
        print("image", c["name"], "sum-of-the-file" if ok else "other-sum")
    else:
        licences = ",".join(l["license"]["name"] for l in c["licenses"])
        print("library", c["name"], c["version"], c["purl"], licences)
print("tools", " ".join(t["name"] for t in bill["metadata"]["tools"]["components"]))
READ
cat "$work/bill.txt"
for image in "${RELEASE_IMAGES[@]}"; do
  grep -qx "image $image sum-of-the-file" "$work/bill.txt" || fail "the bill lacks $image with its shipped sum"
done
# package              licence it must name
libraries=(
  "libzip              BSD-3-clause"
  "libjpeg-turbo       BSD-3-clause"
  "libz-mingw-w64-dev  Zlib"
  "mingw-w64-i686-dev  BSD-3-clause"
  "gcc-mingw-w64-i686-posix GCC-exception"
)
for library in "${libraries[@]}"; do
  read -r name licence <<<"$library"
  version=$(grep "^library $name " "$work/bill.txt" | cut -d' ' -f3)
  [ -n "$version" ] || { fail "the bill lacks $name"; continue; }
  grep -q "^library $name $version pkg:deb/debian/$name@" "$work/bill.txt" || fail "$name has no package URL"
  [ -z "$licence" ] || grep "^library $name " "$work/bill.txt" | grep -qi "$licence" || fail "$name's licence is not $licence"
  grep -qx "Package: $name" "$dist/$NOTICES" && grep -qx "Version: $version" "$dist/$NOTICES" ||
    fail "the notices lack $name $version"
done
grep -q '^tools .*g++-mingw-w64-i686-posix' "$work/bill.txt" || fail "the bill does not name the compiler"
grep -q 'Redistribution and use in source and binary forms' "$dist/$NOTICES" ||
  fail "the notices lack the BSD licence text of the copyright files"

notices check "$dist/$NOTICES" "${maps[@]}" || fail "the notices check fails on the release's notices"
python3 - "$dist/$NOTICES" "$work/lacking.txt" <<'DROP'
import sys
rule = "=" * 100 + "\n"
entries = open(sys.argv[1]).read().split(rule)
open(sys.argv[2], "w").write(rule.join(e for e in entries if not e.startswith("Package: libzip\n")))
DROP
out=$(notices check "$work/lacking.txt" "${maps[@]}" 2>&1) && fail "the notices check passes notices without libzip"
grep -q 'TkZip.dll: libzip.a of libzip .* has no entry' <<<"$out" || { echo "$out"; fail "the check does not name libzip"; }

printf '%s\n' 'Archive member included to satisfy reference by file (symbol)' '' \
  "$work/libmystery.a(mystery.o)" '                              CMakeFiles/x.obj (mystery)' >"$work/mystery.map"
: >"$work/libmystery.a"
out=$(notices write "$work/n.txt" "Mystery.exe=$work/mystery.map" 2>&1) && fail "notices are made for a library of no package"
grep -q "libmystery.a: no Debian package" <<<"$out" || { echo "$out"; fail "making the notices does not name the library"; }
[ $status = 0 ] && echo "the bill is valid and names every library with its licence; the notices hold each"
exit $status
