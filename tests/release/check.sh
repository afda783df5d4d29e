#!/usr/bin/env bash
# release.check: scripts/check-release in the copy of release_of_copy.sh, as a company checks a release folder
# it was handed, with the signer's certificate and the timestamp authority's root. Three releases are made
# there with throwaway certificates and a timestamp authority of the test's own: signed and timestamped (the
# good one), signed without a timestamp, and signed by another certificate. Each case copies one of them to a
# folder elsewhere, changes it or not, and checks it: the good release untouched must match on every line; each
# fault must give its file its verdict (the first on the file's line), make check-release fail, and leave the
# folder as it was. check-release must refuse to check the folder that it builds in.
# Usage: check.sh CHECKOUT COPY
set -euo pipefail
checkout=$1 copy=$2
source "$checkout/scripts/lib/release.sh"
source "$checkout/tests/release/lib.sh"
work=$(mktemp -d)
trap 'stop_server; rm -rf "$work"' EXIT

password=throwaway-$$
make_signer "$work" "$password"
mkdir "$work/other"
make_signer "$work/other" "$password"
start_timestamp_authority "$checkout" "$work"

# The copy is no git checkout: released all the same (release_of_copy.sh shows the refusal).
export SOURCE_DATE_EPOCH RELEASE_ALLOW_CHANGES=1 RELEASE_PFX_PASSWORD=$password
SOURCE_DATE_EPOCH=$(cat "$copy.epoch")
# release NAME PFX [TIMESTAMP_URL]: the copy's release signed with PFX, kept as $work/NAME.
release() {
  local out
  out=$(RELEASE_PFX=$2 RELEASE_TIMESTAMP_URL=${3:-} RELEASE_TIMESTAMP_CA=$work/tsa-root.pem "$copy/scripts/release" 2>&1) ||
    { echo "$out"; echo "FAILED: scripts/release for the $1 release"; exit 1; }
  cp -a "$copy/dist" "$work/$1"
}
release timestamped "$work/signer.pfx" "$url"
release untimestamped "$work/signer.pfx"
release other-signer "$work/other/signer.pfx"
archive=Update-$(cd "$checkout" && release_version).zip

# change NAME FOLDER: the fault that the case NAME makes in FOLDER.
change() {
  local folder=$2
  case $1 in
    image-byte) flip_byte "$folder/Update.exe" 4100 ;;
    sum) sed -i '/ TkZip.dll$/ s/^./x/' "$folder/SHA256SUMS" ;;
    archive-member)
      mkdir "$work/member" && cp "$folder/TkZip.dll" "$work/member/"
      flip_byte "$work/member/TkZip.dll" 4100
      (cd "$work/member" && zip -q "$folder/$archive" TkZip.dll) && rm -rf "$work/member" ;;
    missing-file) rm "$folder/$NOTICES" ;;
    extra-file) echo "notes of the day" >"$folder/notes.txt" ;;
  esac
}

# case            release        change          file                     verdict
cases=(
  "good           timestamped    -               -                        matches"
  "image-byte     timestamped    image-byte      Update.exe               DIFFERS"
  "sum            timestamped    sum             SHA256SUMS               DIFFERS"
  "archive-member timestamped    archive-member  $archive                 DIFFERS"
  "missing-file   timestamped    missing-file    $NOTICES  MISSING"
  "extra-file     timestamped    extra-file      notes.txt                EXTRA"
  "broken-sign    other-signer   -               Update.exe               INVALID SIGNATURE"
  "no-timestamp   untimestamped  -               Update.exe               NO TIMESTAMP"
)
for case in "${cases[@]}"; do
  read -r name made fault file verdict <<<"$case"
  folder=$work/shipped
  rm -rf "$folder" && cp -a "$work/$made" "$folder"
  [ "$fault" = - ] || change "$fault" "$folder"
  before=$(folder_state "$folder")
  code=0
  out=$("$copy/scripts/check-release" --ca "$work/cert.pem" --timestamp-ca "$work/tsa-root.pem" "$folder" 2>&1) || code=$?
  echo "$name:"; sed 's/^/  /' <<<"$out"
  if [ "$file" = - ]; then
    [ "$code" = 0 ] || fail "$name: check-release fails on a release that it should pass"
    ! grep -v -e '^check-release: ' -e '^[^:]*: matches' <<<"$out" || fail "$name: not every file matches"
  else
    grep -q "^$file: $verdict" <<<"$out" || fail "$name: $file is not given $verdict"
    [ "$code" != 0 ] || fail "$name: check-release succeeds"
  fi
  [ "$(folder_state "$folder")" = "$before" ] || fail "$name: the checked folder changed"
done

own=$copy/build/check-release
before=$(folder_state "$own")
out=$("$copy/scripts/check-release" "$own" 2>&1) && fail "check-release checks the folder that it builds in"
grep -q 'is the folder that check-release builds in' <<<"$out" || { echo "$out"; fail "check-release does not say why it refuses"; }
[ "$(folder_state "$own")" = "$before" ] || fail "the refused check changed its build folder"
[ $status = 0 ] && echo "check-release gives each fault of a release folder its verdict and leaves the folder alone"
exit $status
