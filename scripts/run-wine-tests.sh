#!/usr/bin/env bash
# Builds the Windows tests with MinGW-w64 and runs them under Wine in a
# throwaway prefix, against servers on loopback that the host side starts
# first: nginx over HTTPS with test authorities, the FTP service on port 2121
# and a forward proxy (tinyproxy). Their ports, logs and authorities reach the
# programs under Wine as TORV_TEST_* environment variables; the "system" test
# authority is installed into the prefix's root store. Exits non-zero when a
# build step or a test fails. Every server is ended by its PID.
# Usage: scripts/run-wine-tests.sh [cross build folder, default build/mingw]
#                                  [host build folder, default build/default]
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(realpath -m "${1:-$source_dir/build/mingw}")"
host_build_dir="$(realpath -m "${2:-$source_dir/build/default}")"
tests=(torv_windows_face_test torv_windows_sequences_test torv_windows_odbc_test torv_windows_update_test
  torv_windows_signature_test torv_windows_network_test torv_windows_core_test)

for tool in wine wineboot wineserver winepath x86_64-w64-mingw32-g++-posix nginx tinyproxy openssl; do
  command -v "$tool" >/dev/null || { echo "wine-tests: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

bash "$source_dir/scripts/configure-windows.sh" "$build_dir" "$host_build_dir"
cmake --build "$build_dir" -j2
# The host side: the servers and the signing material, from the test fixtures.
[[ -f "$host_build_dir/CMakeCache.txt" ]] || cmake -S "$source_dir" -B "$host_build_dir" -G Ninja >/dev/null
cmake --build "$host_build_dir" -j2 --target torv_wine_stage_servers torv_unattended_under_wine_test

stage_dir="$(mktemp -d "${TMPDIR:-/tmp}/torv-wine-stage.XXXXXX")"
# A prefix of our own, with no display, no .NET or Gecko installer prompts,
# and the Russian user locale the product's users have.
WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/torv-wine.XXXXXX")"
export WINEPREFIX
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
unset DISPLAY WAYLAND_DISPLAY
servers_pid=""
cleanup() {
  wineserver -k 2>/dev/null || true
  if [[ -n "$servers_pid" ]]; then
    kill "$servers_pid" 2>/dev/null || true
    wait "$servers_pid" 2>/dev/null || true
  fi
  rm -rf "$WINEPREFIX" "$stage_dir"
}
trap cleanup EXIT

"$host_build_dir/tests/downloads/torv_wine_stage_servers" "$stage_dir" >"$stage_dir/servers.log" 2>&1 &
servers_pid=$!

wineboot --init >/dev/null 2>&1
wineserver -w

for ((attempt = 0; attempt < 600; ++attempt)); do
  [[ -f "$stage_dir/stage.env" ]] && break
  if ! kill -0 "$servers_pid" 2>/dev/null; then
    echo "wine-tests: the servers did not start:"
    cat "$stage_dir/servers.log"
    exit 1
  fi
  sleep 0.1
done
[[ -f "$stage_dir/stage.env" ]] || { echo "wine-tests: the servers took too long to start"; exit 1; }
set -a
# shellcheck source=/dev/null
source "$stage_dir/stage.env"
set +a

# As a company installs its authority: the system's store trusts it from now.
wine "$build_dir/tests/windows/torv_add_root_certificate.exe" "$(winepath -w "$TORV_TEST_SYSTEM_CA")"

failed=()
for test in "${tests[@]}"; do
  echo "wine-tests: $test"
  # Started from a C: folder so that nothing depends on the build folder's
  # Z: path being the current directory.
  if ! (cd "$WINEPREFIX/drive_c" && wine "$build_dir/tests/windows/$test.exe" --gtest_color=no); then
    failed+=("$test")
  fi
done

# torv-installer.exe end to end on a workstation in the prefix, judged from
# the host, which builds the workstation with the tests' one builder.
echo "wine-tests: torv_unattended_under_wine_test"
if ! TORV_TEST_WINDOWS_BUILD="$build_dir" \
  "$host_build_dir/tests/windows_under_wine/torv_unattended_under_wine_test" --gtest_color=no; then
  failed+=(torv_unattended_under_wine_test)
fi

if ((${#failed[@]})); then
  echo "wine-tests: failed: ${failed[*]}"
  exit 1
fi
echo "wine-tests: all passed"
