# Shared by scripts/check-release and its tests (tests/release): the verdict on each file of a release folder.
# Each check prints one line, "NAME: VERDICT ...", with VERDICT one of matches, DIFFERS, MISSING, EXTRA,
# INVALID SIGNATURE and NO TIMESTAMP; they only read the folder checked. CHECK_CA names the PEM file of the
# certificate chain that signatures must verify against (else the system's trusted roots, and an unsigned image
# is accepted); CHECK_TSA the timestamp authority's root, which makes a verified timestamp required.

# make_expected TREE EXPECTED SHIPPED CHANGES: what the release of this checkout, with CHANGES, holds beside
# its images, made again in EXPECTED from build/TREE: SHA256SUMS.unsigned, the notices, the note where there are
# CHANGES, and the bill of the images in SHIPPED where both are there.
make_expected() {
  local tree=$1 expected=$2 shipped=$3 changes=$4 image
  for image in "${RELEASE_IMAGES[@]}"; do cp "build/$tree/$image" "$expected/"; done
  write_sums "$expected" SHA256SUMS.unsigned
  write_notices "$tree" "$expected"
  [ -z "$changes" ] || uncommitted_note "$changes" >"$expected/$UNCOMMITTED_NOTE"
  mkdir "$expected/shipped"
  for image in "${RELEASE_IMAGES[@]}"; do [ -f "$shipped/$image" ] && cp "$shipped/$image" "$expected/shipped/"; done
  if [ "$(ls "$expected/shipped" | wc -l)" = "${#RELEASE_IMAGES[@]}" ]; then
    write_bill "$tree" "$expected/shipped" "$(release_version)" "$(release_epoch)" "$(release_source "$changes")"
    mv "$expected/shipped/$BILL" "$expected/"
  fi
}

# verdict_line NAME MATCHED [FAULT...]: NAME's line: MATCHED where there is no fault, else the faults, the
# first one's verdict first.
verdict_line() {
  local name=$1 matched=$2 joined
  shift 2
  if [ $# = 0 ]; then echo "$name: $matched"; return; fi
  joined=$(printf '%s; ' "$@")
  echo "$name: ${joined%; }"
}

# is_signed IMAGE: whether IMAGE carries an Authenticode signature.
is_signed() {
  local work status=0
  work=$(mktemp -d)
  osslsigncode extract-signature -in "$1" -out "$work/signature" >/dev/null 2>&1 || status=1
  rm -rf "$work"
  return $status
}

# image_verdict TREE SHIPPED IMAGE MADE: the shipped image against the one built in build/TREE (from MADE), and
# its signature and timestamp.
image_verdict() {
  local tree=$1 shipped=$2/$3 image=$3 made=$4 faults=() report signed=unsigned
  [ -f "$shipped" ] || { echo "$image: MISSING"; return; }
  same_image "$shipped" "build/$tree/$image" || faults+=("DIFFERS from $made")
  if is_signed "$shipped"; then
    signed="signed, signature verified"
    if ! report=$(signature_report "${CHECK_CA:-/etc/ssl/certs/ca-certificates.crt}" "$shipped" "${CHECK_TSA:-}"); then
      faults+=("INVALID SIGNATURE: it does not verify against ${CHECK_CA:-the trusted roots of the system}")
    elif [ -n "${CHECK_TSA:-}" ]; then
      if ! grep -q 'Timestamp time:' <<<"$report"; then
        faults+=("NO TIMESTAMP: its signature carries none")
      elif ! timestamp_verified "$report"; then
        faults+=("INVALID SIGNATURE: its timestamp does not verify against $CHECK_TSA")
      fi
      signed+=", timestamp verified"
    fi
  elif [ -n "${CHECK_CA:-}${CHECK_TSA:-}" ]; then
    faults+=("INVALID SIGNATURE: it is unsigned, where a certificate chain was given")
  fi
  verdict_line "$image" "matches $made, $signed" "${faults[@]}"
}

# file_verdict EXPECTED SHIPPED NAME: the shipped file against the one made again.
file_verdict() {
  local expected=$1/$3 shipped=$2/$3 name=$3
  if [ ! -e "$shipped" ]; then
    [ -e "$expected" ] && echo "$name: MISSING"
  elif [ ! -e "$expected" ]; then
    echo "$name: EXTRA: this checkout makes no such file"
  elif cmp -s "$shipped" "$expected"; then
    echo "$name: matches"
  else
    echo "$name: DIFFERS from the one made again"
  fi
}

# sums_verdict EXPECTED SHIPPED: SHA256SUMS against the files it names, which must be those that the release
# sums.
sums_verdict() {
  local expected=$1 shipped=$2 sums=$2/SHA256SUMS faults=() listed wanted sum name
  [ -f "$sums" ] || { echo "SHA256SUMS: MISSING"; return; }
  listed=$(awk '{ sub(/^\*/, "", $2); print $2 }' "$sums" | sort | tr '\n' ' ')
  wanted=$({ printf '%s\n' "${RELEASE_IMAGES[@]}"; release_extras "$expected"; } | sort | tr '\n' ' ')
  [ "$listed" = "$wanted" ] || faults+=("it lists ${listed% }, not ${wanted% }")
  while read -r sum name; do
    name=${name#\*}
    [ -f "$shipped/$name" ] && [ "$(sha256sum <"$shipped/$name" | cut -d' ' -f1)" = "$sum" ] ||
      faults+=("the sum of $name is not the file's")
  done <"$sums"
  verdict_line SHA256SUMS matches "${faults[@]/#/DIFFERS: }"
}

# archive_verdict EXPECTED SHIPPED NAME: the archive NAME, whose members must be the release's, each the
# folder's file of its name byte for byte.
archive_verdict() {
  local expected=$1 shipped=$2 name=$3 faults=() members wanted member
  [ -f "$shipped/$name" ] || { echo "$name: MISSING"; return; }
  members=$(unzip -Z1 "$shipped/$name" 2>/dev/null) || { echo "$name: DIFFERS: it is no zip archive"; return; }
  wanted=$(archive_members "$expected")
  [ "$members" = "$wanted" ] || faults+=("it holds $(tr '\n' ' ' <<<"$members"), not $(tr '\n' ' ' <<<"$wanted")")
  while read -r member; do
    unzip -p "$shipped/$name" "$member" | cmp -s - "$shipped/$member" || faults+=("its $member is not the folder's")
  done <<<"$members"
  verdict_line "$name" matches "${faults[@]/#/DIFFERS: }"
}

# check_folder TREE EXPECTED SHIPPED MADE: the verdict on every file of the release folder SHIPPED, and on
# each that it lacks, against build/TREE and the files made again in EXPECTED (make_expected).
check_folder() {
  local tree=$1 expected=$2 shipped=$3 made=$4 image name archive known
  archive=Update-$(release_version).zip
  for image in "${RELEASE_IMAGES[@]}"; do image_verdict "$tree" "$shipped" "$image" "$made"; done
  sums_verdict "$expected" "$shipped"
  for name in SHA256SUMS.unsigned "$NOTICES" "$UNCOMMITTED_NOTE"; do file_verdict "$expected" "$shipped" "$name"; done
  if [ -e "$expected/$BILL" ] || [ ! -e "$shipped/$BILL" ]; then
    file_verdict "$expected" "$shipped" "$BILL"
  else
    echo "$BILL: DIFFERS: not made again, for it holds the sums of both images and one is missing"
  fi
  archive_verdict "$expected" "$shipped" "$archive"
  known=" ${RELEASE_IMAGES[*]} SHA256SUMS SHA256SUMS.unsigned $NOTICES $BILL $UNCOMMITTED_NOTE $archive "
  while IFS= read -r name; do
    [[ "$known" == *" $name "* ]] || echo "$name: EXTRA: no release holds it"
  done < <(ls -A "$shipped")
}
