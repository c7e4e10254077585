#!/usr/bin/env bash
# The mutation check: applies each mutation of a list (default
# tests/mutations.txt) to a scratch copy of the sources, rebuilds it, runs the
# unit and window tests (or the labels the mutation names), and reports each
# mutation as
#   killed    a test failed, as it should,
#   survived  every test passed: a changed fixed text or rule went unnoticed,
#   stale     the code no longer holds the text (or holds it more than once),
#   broken    the mutated copy does not build.
# Exits non-zero unless every mutation is killed. Not part of `make test`.
#
# A list line is "<file>\t<exact text>\t<replacement>[\t<labels>]": the text
# is found in the file verbatim, once; <labels> is a CTest label expression
# for the mutations that only tests with loopback servers can see
# ("servers"). Blank lines and lines starting with "#" are skipped.
#
# Usage: scripts/mutants.sh [list]
#   MUTANTS_JOBS     build and test jobs (4)
#   MUTANTS_SCRATCH  a folder for the scratch copy and its build, kept for the
#                    next run, which then rebuilds only what changed (default:
#                    a temporary folder, removed at the end)
set -euo pipefail

repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
list=$(realpath "${1:-$repo/tests/mutations.txt}")
jobs=${MUTANTS_JOBS:-4}
started=$(date +%s)

if [[ -n "${MUTANTS_SCRATCH:-}" ]]; then
  scratch=$(mkdir -p "$MUTANTS_SCRATCH" && realpath "$MUTANTS_SCRATCH")
else
  scratch=$(mktemp -d /tmp/torv-mutants.XXXXXX)
  trap 'rm -rf "$scratch"' EXIT
fi
src=$scratch/src
mkdir -p "$src"
# The tracked files as they stand in the working tree, uncommitted edits
# included; a file is written only when its content differs, so that a kept
# build rebuilds only what changed.
git -C "$repo" ls-files -z --cached --others --exclude-standard |
  REPO="$repo" SRC="$src" /usr/bin/python3 -c '
import os, shutil, sys
repo, src = os.environ["REPO"], os.environ["SRC"]
for name in sys.stdin.buffer.read().decode().split("\0"):
    origin, copy = os.path.join(repo, name), os.path.join(src, name)
    if not name or not os.path.isfile(origin):
        continue
    with open(origin, "rb") as f:
        content = f.read()
    if os.path.isfile(copy):
        with open(copy, "rb") as f:
            if f.read() == content:
                continue
    os.makedirs(os.path.dirname(copy), exist_ok=True)
    with open(copy, "wb") as f:
        f.write(content)
    shutil.copymode(origin, copy)
'

# The tests read sample Access files beside the repository.
if [[ -d "$repo/../shared" && ! -e "$scratch/shared" ]]; then
  ln -s "$(realpath "$repo/../shared")" "$scratch/shared"
fi

log=$scratch/log
build() { (cd "$src" && cmake --build --preset default -j "$jobs") >"$log" 2>&1; }
# Runs the tests of the labels $1 (unit and window when empty).
run_tests() {
  (cd "$src" && LANG=ru_RU.UTF-8 ctest --preset default -L "${1:-unit|window}" -j "$jobs" \
    --stop-on-failure) >"$log" 2>&1
}

echo "mutants: building the scratch copy in $src"
(cd "$src" && cmake --preset default) >"$log" 2>&1 || { cat "$log"; exit 2; }
build || { tail -40 "$log"; echo "mutants: the unmutated copy does not build"; exit 2; }
# The baseline runs every label a mutation names.
labels_used=$( (grep -v '^#' "$list" | cut -s -f4 | grep -v '^$' | sort -u | paste -sd'|') || true)
run_tests "unit|window${labels_used:+|$labels_used}" ||
  { tail -40 "$log"; echo "mutants: the unmutated copy fails its tests"; exit 2; }

# Replaces the one occurrence of $TEXT in $FILE by $REPLACEMENT; exit 3 when
# the text is missing or not unique.
apply() {
  FILE="$1" TEXT="$2" REPLACEMENT="$3" /usr/bin/python3 - <<'EOF'
import os, sys
path, text, replacement = os.environ["FILE"], os.environ["TEXT"], os.environ["REPLACEMENT"]
with open(path, encoding="utf-8") as f:
    content = f.read()
if content.count(text) != 1:
    sys.exit(3)
with open(path, "w", encoding="utf-8") as f:
    f.write(content.replace(text, replacement))
EOF
}

declare -A counts=([killed]=0 [survived]=0 [stale]=0 [broken]=0)
total=0
while IFS=$'\t' read -r -u 3 file text replacement labels || [[ -n "$file" ]]; do
  [[ -z "$file" || "$file" == \#* ]] && continue
  total=$((total + 1))
  target=$src/$file
  saved=$scratch/saved
  if [[ ! -f "$target" ]] || ! cp -p "$target" "$saved" || ! apply "$target" "$text" "$replacement"; then
    outcome=stale
  elif ! build; then
    outcome=broken
  elif run_tests "$labels"; then
    outcome=survived
  else
    outcome=killed
  fi
  # A fresh time stamp, so that the next build compiles the file again.
  if [[ -f "$saved" ]]; then cp "$saved" "$target" && rm -f "$saved"; fi
  counts[$outcome]=$((counts[$outcome] + 1))
  printf '%-8s %s: %s -> %s\n' "$outcome" "$file" "$text" "$replacement"
done 3<"$list" </dev/null

seconds=$(($(date +%s) - started))
echo "mutants: $total mutations: ${counts[killed]} killed, ${counts[survived]} survived," \
  "${counts[stale]} stale, ${counts[broken]} broken; ${seconds} s"
[[ ${counts[killed]} -eq $total ]]
