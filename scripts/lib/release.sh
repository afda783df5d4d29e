# Shared by scripts/release and its tests (tests/release): the steps of a release from the images of the
# shipped i686 product to dist/.

RELEASE_IMAGES=(Update.exe TkZip.dll)

# release_version: the version, from VERSION alone.
release_version() {
  head -n 1 VERSION
}

# A release is of a commit: its folder must be a git checkout of its own (its top level: a folder without .git
# inside another checkout's work tree, such as the release tests' copy under build/, is none) and hold exactly
# its commit. The file beside the sums that says that a release is not of a commit:
UNCOMMITTED_NOTE=UNCOMMITTED.txt

# own_checkout: whether this folder is the top level of a git checkout.
own_checkout() {
  local top
  top=$(git rev-parse --show-toplevel 2>/dev/null) && [ "$(cd "$top" && pwd -P)" = "$(pwd -P)" ]
}

# release_commit: the checkout's commit; nothing (and failure) where the folder is no checkout of its own.
release_commit() {
  own_checkout && git rev-parse HEAD
}

# checkout_changes: what keeps this folder from being its commit, one line each, as git status shows it:
# tracked files changed, staged or deleted, and untracked files that are not ignored (the build's file globs
# compile an untracked source in). One line that says so where the folder is no checkout of its own. Nothing
# for a commit.
checkout_changes() {
  if own_checkout; then git status --porcelain --untracked-files=all; else echo "not a git checkout: no commit to be the release of"; fi
}

# compiled_source_changes TREE: what keeps the files that build/TREE read from the source tree (sources,
# headers, resources, the build's own files: the build's record of its inputs, tools/compiled_sources.py)
# from being the commit's, one line each: a file that differs from the commit's byte for byte, or that the
# commit lacks. No git flag (skip-worktree, assume-unchanged) and no ignore file hides either. Nothing for a
# commit; run after building TREE, in a checkout of its own.
compiled_source_changes() {
  local path
  python3 tools/compiled_sources.py "build/$1" . Update TkZip | while read -r path; do
    if ! git cat-file -e "HEAD:$path" 2>/dev/null; then
      echo "compiled, not in the commit: $path"
    elif ! git cat-file blob "HEAD:$path" | cmp -s - "$path"; then
      echo "compiled, differs from the commit: $path"
    fi
  done
}

# source_changes TREE: checkout_changes, and in a checkout of its own compiled_source_changes TREE below them.
source_changes() {
  checkout_changes
  if own_checkout; then compiled_source_changes "$1"; fi
}

# made_from: what a release is made from: its commit, or a folder that is no git checkout.
made_from() {
  local commit
  if commit=$(release_commit); then echo "commit $commit"; else echo "a folder that is no git checkout"; fi
}

# uncommitted_note CHANGES: the text of UNCOMMITTED.txt, for a release made with CHANGES.
uncommitted_note() {
  echo "This release is not that of a commit: it was made with RELEASE_ALLOW_CHANGES=1 from $(made_from) and these changes:"
  echo "$1"
}

# release_source CHANGES: what the bill of materials says that the release was made from.
release_source() {
  if [ -n "$1" ]; then echo "$(made_from) with changes, noted in $UNCOMMITTED_NOTE"; else made_from; fi
}

# release_epoch: the time that the release's files carry: SOURCE_DATE_EPOCH when set, else the time of the
# checkout's commit. The images carry none (cmake/Windows.cmake).
release_epoch() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then echo "$SOURCE_DATE_EPOCH"; return; fi
  own_checkout && git log -1 --format=%ct || { echo "release: not a git checkout; set SOURCE_DATE_EPOCH" >&2; return 1; }
}

# build_release_images TREE: Update.exe and TkZip.dll built in build/TREE by the recipe of build/win32, without
# the tests.
build_release_images() {
  configure_shipped_tree "$1" OFF
  cmake --build "build/$1" -j2 --target Update TkZip
}

# sign_images PFX PASSWORD EPOCH FOLDER [TIMESTAMP_URL]: signs the images in FOLDER with Authenticode
# (SHA-256), the signing time set to EPOCH, so that one certificate gives the same signed bytes from the same
# images; with TIMESTAMP_URL, an RFC 3161 timestamp server countersigns each signature with its own time
# (those bytes then differ at every signing), so that it verifies after the certificate has expired. The
# password reaches osslsigncode through a pipe, never its command line.
sign_images() {
  local pfx=$1 password=$2 epoch=$3 folder=$4 url=${5:-} image timestamp=()
  [ -n "$url" ] && timestamp=(-ts "$url")
  for image in "${RELEASE_IMAGES[@]}"; do
    osslsigncode sign -pkcs12 "$pfx" -readpass <(printf '%s' "$password") -h sha256 -time "$epoch" \
      "${timestamp[@]}" -in "$folder/$image" -out "$folder/$image.signed" >/dev/null ||
      { echo "release: cannot sign $image${url:+ with a timestamp from $url}" >&2; return 1; }
    mv "$folder/$image.signed" "$folder/$image"
  done
}

# signature_report CAFILE IMAGE [TSA_CAFILE]: osslsigncode's verification of IMAGE's signature against the
# certificates in CAFILE (PEM), and with TSA_CAFILE of its timestamp against the timestamp authorities'
# certificates there; fails when the signature does not verify. CRL distribution points are not fetched where
# osslsigncode can be told so: no machine of ours reaches them.
signature_report() {
  local options=()
  osslsigncode verify --help 2>&1 | grep -q -- -ignore-cdp && options+=(-ignore-cdp)
  [ -n "${3:-}" ] && options+=(-TSA-CAfile "$3")
  osslsigncode verify "${options[@]}" -CAfile "$1" -in "$2" 2>&1
}

# timestamp_verified REPORT: whether a signature_report says that the timestamp verified. osslsigncode accepts
# a signature whose timestamp fails while the certificate is still valid, so the timestamp's own verdict is
# required.
timestamp_verified() {
  grep -q '^Timestamp Server Signature verification: ok' <<<"$1"
}

# verify_images CAFILE FOLDER [TSA_CAFILE]: verifies the signature of each image in FOLDER against the
# certificates in CAFILE, and with TSA_CAFILE its timestamp too.
verify_images() {
  local cafile=$1 folder=$2 tsa=${3:-} image report
  for image in "${RELEASE_IMAGES[@]}"; do
    report=$(signature_report "$cafile" "$folder/$image" "$tsa") || {
      echo "release: the signature of $image does not verify:" >&2
      echo "$report" >&2
      return 1
    }
    if [ -n "$tsa" ] && ! timestamp_verified "$report"; then
      echo "release: the timestamp of $image does not verify against $tsa:" >&2
      echo "$report" >&2
      return 1
    fi
  done
}

# pfx_pem PFX PASSWORD [OPTION...]: the PFX file's certificates as PEM (openssl pkcs12's options, as -clcerts
# for the signer's alone). PFX files exported on Windows are often encrypted with RC2, which OpenSSL 3 reads
# only with its legacy provider.
pfx_pem() {
  local pfx=$1 password=$2 pem; shift 2
  pem=$(openssl pkcs12 -in "$pfx" -nokeys "$@" -passin fd:3 3< <(printf '%s' "$password") 2>/dev/null) ||
    pem=$(openssl pkcs12 -legacy -in "$pfx" -nokeys "$@" -passin fd:3 3< <(printf '%s' "$password")) || return 1
  printf '%s\n' "$pem"
}

# pfx_certificates PFX PASSWORD OUT: the PFX file's certificates, with the system's trusted ones, as the
# PEM file that verify_images trusts: a signature verifies when it chains to either.
pfx_certificates() {
  pfx_pem "$1" "$2" >"$3" || return 1
  [ -f /etc/ssl/certs/ca-certificates.crt ] && cat /etc/ssl/certs/ca-certificates.crt >>"$3"
  return 0
}

# pfx_signer PFX PASSWORD: the subject of the PFX file's signing certificate.
pfx_signer() {
  pfx_pem "$1" "$2" -clcerts | openssl x509 -noout -subject
}

# write_sums FOLDER NAME [FILE...]: NAME in FOLDER, the SHA-256 sums of its images (and of the FILEs) in
# sha256sum's format.
write_sums() {
  local folder=$1 name=$2; shift 2
  (cd "$folder" && sha256sum "${RELEASE_IMAGES[@]}" "$@" >"$name")
}

# The files that every release holds beside its images, made from the images' link maps: the licence notices
# of the libraries linked in, and the bill of materials (CycloneDX JSON).
NOTICES=THIRD-PARTY-NOTICES.txt
BILL=bom.cdx.json
# The Debian packages of the tools that build a release, named in its bill with their versions.
BUILD_TOOLS=(g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev mingw-w64-tools cmake ninja-build
  python3 osslsigncode zip)

# linked_maps TREE: each image's link map in build/TREE, as the tools/ scripts take them (IMAGE=MAP).
linked_maps() {
  local image
  for image in "${RELEASE_IMAGES[@]}"; do echo "$image=build/$1/$image.map"; done
}

# deps_sources: where scripts/setup built the shipped i686 tree's libraries from their source packages.
deps_sources() {
  echo "${UPDATER_DEPS:-/opt/updater-deps}/src/i686"
}

# write_notices TREE FOLDER: the notices of the libraries linked into build/TREE's images, in FOLDER, checked
# to have an entry for each; fails, naming it, on a linked library that no package with a copyright file holds.
write_notices() {
  local maps
  mapfile -t maps < <(linked_maps "$1")
  python3 tools/third_party_notices.py write "$2/$NOTICES" "$(deps_sources)" "${maps[@]}" &&
    python3 tools/third_party_notices.py check "$2/$NOTICES" "$(deps_sources)" "${maps[@]}"
}

# write_bill TREE FOLDER VERSION EPOCH SOURCE: the bill of materials in FOLDER, of the images there (their
# sums) and the libraries linked into build/TREE's images.
write_bill() {
  local maps tools
  mapfile -t maps < <(linked_maps "$1")
  tools=$(IFS=,; echo "${BUILD_TOOLS[*]}")
  python3 tools/bill_of_materials.py "$2/$BILL" "$(deps_sources)" "$3" "$4" "$5" "$2" "$tools" "${maps[@]}"
}

# release_extras FOLDER: the files of a release beside its images and sums, one a line: the notices, the bill,
# and the note that the release is not of a commit where FOLDER has one.
release_extras() {
  printf '%s\n' "$NOTICES" "$BILL"
  [ -f "$1/$UNCOMMITTED_NOTE" ] && echo "$UNCOMMITTED_NOTE"
  return 0
}

# archive_members FOLDER: what the release's archive holds, one a line in its order: the images, SHA256SUMS and
# the release_extras.
archive_members() {
  printf '%s\n' "${RELEASE_IMAGES[@]}" SHA256SUMS
  release_extras "$1"
}

# make_archive FOLDER EPOCH NAME: the archive NAME (a .zip) in FOLDER of archive_members, the same bytes from
# the same files: names in a fixed order, every member dated EPOCH (UTC) and readable by all, no owners and no
# extra fields.
make_archive() {
  local folder=$1 epoch=$2 name=$3 members
  mapfile -t members < <(archive_members "$folder")
  (
    cd "$folder"
    chmod 0644 "${members[@]}"
    TZ=UTC touch -d "@$epoch" "${members[@]}"
    rm -f "$name"
    TZ=UTC zip -X -D -q -9 "$name" "${members[@]}"
  )
}

# same_image SHIPPED BUILT: whether the shipped image is the built one, signed or not. A signed image is
# compared after its signature is attached to a copy of the built image, which osslsigncode does exactly as
# signing did (padding, checksum, certificate table), so the two are byte-identical when the code is.
same_image() {
  local shipped=$1 built=$2 work status=0
  work=$(mktemp -d)
  if osslsigncode extract-signature -in "$shipped" -out "$work/signature" >/dev/null 2>&1; then
    # attach-signature fails when the signature does not chain to a certificate that this machine trusts,
    # but still writes the image, which is all that the comparison needs.
    osslsigncode attach-signature -sigin "$work/signature" -in "$built" -out "$work/image" >/dev/null 2>&1 || true
    cmp -s "$shipped" "$work/image" || status=1
  else
    cmp -s "$shipped" "$built" || status=1
  fi
  rm -rf "$work"
  return $status
}
