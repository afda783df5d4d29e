#!/usr/bin/env bash
# release.uncommitted: the copy of release_of_copy.sh made a git checkout of its own and committed. Its release
# must be of that commit, without the note, and a second release of it the same bytes, the bill included; every
# change must be refused before anything is written to dist/ (a changed, a staged and an untracked source,
# which the build's globs would compile in, refused before anything is built; and a changed source hidden by
# skip-worktree, a header by assume-unchanged and a new source by .git/info/exclude); an untracked file
# released with RELEASE_ALLOW_CHANGES=1 must be named in the output and in the note beside the sums and in the
# archive, and give the same images. The copy is left without .git again.
# Usage: uncommitted.sh CHECKOUT COPY
set -euo pipefail
checkout=$1 copy=$2
source "$checkout/scripts/lib/release.sh"
source "$checkout/tests/release/lib.sh"
images=$(mktemp -d)
trap 'rm -rf "$images" "$copy/.git" "$copy/notes.txt" "$copy/tkzip/Stray.cpp" "$copy/tkzip/Hidden.cpp"' EXIT
git_in_copy() { git -C "$copy" -c user.name=Tester -c user.email=tester@invalid "$@"; }
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(cat "$copy.epoch")
unset RELEASE_ALLOW_CHANGES RELEASE_PFX RELEASE_PFX_PASSWORD RELEASE_TIMESTAMP_URL

git_in_copy init -q
git_in_copy add -A
git_in_copy commit -q -m "The release tests' copy"
commit=$(git_in_copy rev-parse HEAD)
out=$("$copy/scripts/release" 2>&1) || { echo "$out"; echo "FAILED: scripts/release of a commit"; exit 1; }
echo "$out"
grep -q "^release .* of commit $commit, in dist/" <<<"$out" || fail "the release does not name its commit"
[ ! -e "$copy/dist/$UNCOMMITTED_NOTE" ] || fail "the release of a commit carries $UNCOMMITTED_NOTE"
unzip -Z1 "$copy/dist"/Update-*.zip | tr '\n' ' ' | grep -qx "Update.exe TkZip.dll SHA256SUMS $NOTICES $BILL " ||
  fail "the archive of a commit's release does not hold exactly Update.exe, TkZip.dll, SHA256SUMS, $NOTICES and $BILL"
cp -a "$copy/dist" "$images/first"
cp "$copy/dist/Update.exe" "$copy/dist/TkZip.dll" "$images/"
sleep 1
out=$("$copy/scripts/release" 2>&1) || { echo "$out"; echo "FAILED: scripts/release of a commit again"; exit 1; }
diff -r "$images/first" "$copy/dist" || fail "two releases of one commit differ"

# make_change NAME: one change of the checkout, as its name says. The last three are hidden from git status:
# a git flag on a changed file, and a new source that an ignore file hides.
make_change() {
  case $1 in
    changed-source) printf '\n' >>"$copy/app/ProgramWin32.cpp" ;;
    staged-text) printf 'more\n' >>"$copy/VERSION" && git_in_copy add VERSION ;;
    untracked-source) printf 'int stray;\n' >"$copy/tkzip/Stray.cpp" ;;
    skip-worktree-source) git_in_copy update-index --skip-worktree app/ProgramWin32.cpp &&
      printf '\n' >>"$copy/app/ProgramWin32.cpp" ;;
    assume-unchanged-header) git_in_copy update-index --assume-unchanged common/UnitPublic.h &&
      printf '\n' >>"$copy/common/UnitPublic.h" ;;
    excluded-source) echo /tkzip/Hidden.cpp >>"$copy/.git/info/exclude" &&
      printf 'int hidden;\n' >"$copy/tkzip/Hidden.cpp" ;;
  esac
}
# undo_changes: the checkout as committed again, its flags and its ignore file cleared.
undo_changes() {
  git_in_copy update-index --no-skip-worktree app/ProgramWin32.cpp
  git_in_copy update-index --no-assume-unchanged common/UnitPublic.h
  sed -i '/Hidden.cpp/d' "$copy/.git/info/exclude"
  rm -f "$copy/tkzip/Hidden.cpp"
  git_in_copy reset -q --hard
  git_in_copy clean -q -f
}
# state: the release's folder and the images built, as a release refused before building must leave them;
# dist_state: the release's folder alone.
dist_state() { folder_state "$copy/dist"; }
state() { dist_state; stat -c '%n %s %Y' "$copy/build/release/"{Update.exe,TkZip.dll}; }

# What git status shows is refused before anything is built, so neither dist/ nor build/release changes; what
# it hides is found in what the build read, so only dist/ stays as it was.
# change                  as the refusal names it                                   unchanged
cases=(
  "changed-source|         M app/ProgramWin32.cpp|                                     state"
  "staged-text|            M  VERSION|                                                 state"
  "untracked-source|       ?? tkzip/Stray.cpp|                                         state"
  "skip-worktree-source|   compiled, differs from the commit: app/ProgramWin32.cpp|    dist_state"
  "assume-unchanged-header|compiled, differs from the commit: common/UnitPublic.h|     dist_state"
  "excluded-source|        compiled, not in the commit: tkzip/Hidden.cpp|              dist_state"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name shown unchanged <<<"$case"
  read -r name <<<"$name"; read -r unchanged <<<"$unchanged"; shown=$(sed 's/ *$//; s/^ *//' <<<"$shown")
  make_change "$name"
  before=$($unchanged)
  out=$("$copy/scripts/release" 2>&1) && fail "$name: scripts/release makes a release of a checkout with changes"
  grep -q '^release: refused: a release is of a commit' <<<"$out" && grep -qF "$shown" <<<"$out" &&
    grep -q 'RELEASE_ALLOW_CHANGES=1' <<<"$out" || { echo "$out"; fail "$name: the refusal does not name the change"; }
  [ "$($unchanged)" = "$before" ] || fail "$name: the refused release changed what it must leave ($unchanged)"
  undo_changes
done

echo "notes of the day" >"$copy/notes.txt"
out=$(RELEASE_ALLOW_CHANGES=1 "$copy/scripts/release" 2>&1) || { echo "$out"; echo "FAILED: scripts/release told to release changes"; exit 1; }
echo "$out"
grep -q "^release .* NOT OF A COMMIT (RELEASE_ALLOW_CHANGES=1): made from commit $commit with changes" <<<"$out" ||
  fail "the release does not say that it is not of its commit"
grep -q "from commit $commit" "$copy/dist/$UNCOMMITTED_NOTE" && grep -qx '?? notes.txt' "$copy/dist/$UNCOMMITTED_NOTE" ||
  fail "$UNCOMMITTED_NOTE does not name the commit and the change"
unzip -Z1 "$copy/dist"/Update-*.zip | grep -qx "$UNCOMMITTED_NOTE" || fail "the archive lacks $UNCOMMITTED_NOTE"
for image in "${RELEASE_IMAGES[@]}"; do
  cmp "$copy/dist/$image" "$images/$image" || fail "$image differs from the commit's though nothing built changed"
done
[ $status = 0 ] && echo "a release is of its commit; changes are refused, and released only when asked, marked"
exit $status
