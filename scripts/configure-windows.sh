#!/usr/bin/env bash
# Configures the MinGW cross build of the window, the programs and their
# Windows tests: Qt for MinGW from its cache (scripts/build-qt-mingw.sh builds
# it the first time) and the installer folder's payload, by default the
# demo's stand-in, which the host build's make_windows_demo_payload writes
# (a setup made from it is not for release).
# Usage: scripts/configure-windows.sh [cross build folder, default build/mingw]
#                                     [host build folder, default build/default]
# TORV_WINDOWS_PAYLOAD names a maker's payload instead of the demo's.
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(realpath -m "${1:-$source_dir/build/mingw}")"
host_build_dir="$(realpath -m "${2:-$source_dir/build/default}")"

qt="$(bash "$source_dir/scripts/build-qt-mingw.sh")"
payload="${TORV_WINDOWS_PAYLOAD:-}"
if [[ -z "$payload" ]]; then
  [[ -f "$host_build_dir/CMakeCache.txt" ]] || cmake -S "$source_dir" -B "$host_build_dir" -G Ninja >/dev/null
  cmake --build "$host_build_dir" -j2 --target make_windows_demo_payload >/dev/null
  payload="$("$host_build_dir/tools/make_windows_demo_payload" "$host_build_dir/windows-demo-payload")"
fi

cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DTORV_BUILD_WINDOW=ON \
  -DTORV_BUILD_TESTS=ON \
  -DTORV_QT_MINGW="$qt" \
  -DTORV_WINDOWS_PAYLOAD="$payload" >/dev/null
