#!/usr/bin/env bash
# Builds the Windows tests with MinGW-w64 and runs them under Wine in a
# throwaway prefix. Exits non-zero when a build step or a test fails.
# Usage: scripts/run-wine-tests.sh [cross build folder, default build/mingw]
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(realpath -m "${1:-$source_dir/build/mingw}")"
tests=(torv_windows_face_test torv_windows_sequences_test torv_windows_odbc_test torv_windows_update_test)

for tool in wine wineboot wineserver x86_64-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null || { echo "wine-tests: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DTORV_BUILD_WINDOW=OFF \
  -DTORV_BUILD_TESTS=ON >/dev/null
cmake --build "$build_dir" -j2 --target "${tests[@]}"

# A prefix of our own, with no display, no .NET or Gecko installer prompts,
# and the Russian user locale the product's users have.
WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/torv-wine.XXXXXX")"
export WINEPREFIX
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

wineboot --init >/dev/null 2>&1
wineserver -w

failed=()
for test in "${tests[@]}"; do
  echo "wine-tests: $test"
  # Started from a C: folder so that nothing depends on the build folder's
  # Z: path being the current directory.
  if ! (cd "$WINEPREFIX/drive_c" && wine "$build_dir/tests/windows/$test.exe" --gtest_color=no); then
    failed+=("$test")
  fi
done

if ((${#failed[@]})); then
  echo "wine-tests: failed: ${failed[*]}"
  exit 1
fi
echo "wine-tests: all passed"
