#!/usr/bin/env bash
# clang-tidy over the program's own sources (.clang-tidy names the checks),
# with the compile commands of the host build in build/default. The Windows
# face's sources are not in that build; the MinGW build compiles them with
# warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build/default
[[ -f $build_dir/compile_commands.json ]] || { echo "clang-tidy: run 'cmake --preset default' first"; exit 1; }
compiled=$(/usr/bin/python3 -c 'import json, os, sys
for entry in json.load(open(sys.argv[1])): print(os.path.relpath(entry["file"]))' "$build_dir/compile_commands.json")
mapfile -t sources < <(git ls-files '*.cpp' | grep -Ev '^(tests|bench|fuzz|tools)/' | grep -Fx "$compiled")
echo "clang-tidy: ${#sources[@]} files"
run-clang-tidy-14 -p "$build_dir" -j "$(nproc)" -quiet "${sources[@]}" > "$build_dir/clang-tidy.log" 2>&1 || {
  grep -E 'warning:|error:' "$build_dir/clang-tidy.log" | sort -u
  echo "clang-tidy: findings above (all of its output: $build_dir/clang-tidy.log)"
  exit 1
}
