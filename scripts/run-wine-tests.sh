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

for tool in wine wineboot wineserver winepath x86_64-w64-mingw32-g++-posix nginx tinyproxy openssl \
  Xvfb xdotool import osslsigncode makensis; do
  command -v "$tool" >/dev/null || { echo "wine-tests: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

bash "$source_dir/scripts/configure-windows.sh" "$build_dir" "$host_build_dir"
cmake --build "$build_dir" -j2
# The host side: the servers and the signing material, from the test fixtures.
[[ -f "$host_build_dir/CMakeCache.txt" ]] || cmake -S "$source_dir" -B "$host_build_dir" -G Ninja >/dev/null
cmake --build "$host_build_dir" -j2 --target torv_wine_stage_servers torv_unattended_under_wine_test \
  torv_window_under_wine_test

stage_dir="$(mktemp -d "${TMPDIR:-/tmp}/torv-wine-stage.XXXXXX")"
# A prefix of our own, with no display, no .NET or Gecko installer prompts,
# and the Russian user locale the product's users have.
WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/torv-wine.XXXXXX")"
export WINEPREFIX
main_prefix="$WINEPREFIX"
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
unset DISPLAY WAYLAND_DISPLAY
servers_pid=""
display_pid=""
window_prefix=""
cleanup() {
  WINEPREFIX="$main_prefix" wineserver -k 2>/dev/null || true
  [[ -z "$window_prefix" ]] || WINEPREFIX="$window_prefix" wineserver -k 2>/dev/null || true
  if [[ -n "$display_pid" ]]; then
    kill "$display_pid" 2>/dev/null || true
    wait "$display_pid" 2>/dev/null || true
  fi
  if [[ -n "$servers_pid" ]]; then
    kill "$servers_pid" 2>/dev/null || true
    wait "$servers_pid" 2>/dev/null || true
  fi
  rm -rf "$main_prefix" "$stage_dir" ${window_prefix:+"$window_prefix"}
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

# The window's stage: a display of its own (Xvfb takes a free one and says
# which: -displayfd), a prefix of its own with Wine's menu builder off (no
# .desktop files in the home folder), and Qt on its "windows" platform, not
# the offscreen one the host's window tests use.
wineserver -k 2>/dev/null || true
window_prefix="$(mktemp -d "${TMPDIR:-/tmp}/torv-wine-window.XXXXXX")"
export WINEPREFIX="$window_prefix" WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset QT_QPA_PLATFORM
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$stage_dir/display" >"$stage_dir/xvfb.log" 2>&1 &
display_pid=$!
for ((attempt = 0; attempt < 100; ++attempt)); do
  [[ -s "$stage_dir/display" ]] && break
  sleep 0.1
done
[[ -s "$stage_dir/display" ]] || { echo "wine-tests: Xvfb did not start:"; cat "$stage_dir/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n 1 "$stage_dir/display")"
wineboot --init >/dev/null 2>&1
wineserver -w
wine "$build_dir/tests/windows/torv_add_root_certificate.exe" "$(winepath -w "$TORV_TEST_SYSTEM_CA")"

folder="$build_dir/package/TORV AutoCAD Installer"
export TORV_TEST_INSTALLER_FOLDER="$folder"
export TORV_TEST_SETUP="$(ls "$build_dir"/package/TORV_AutoCAD_Installer_setup*.exe)"
export TORV_TEST_SIGNING_CA="$build_dir/test-signing/ca.pem"
export TORV_TEST_SCREENSHOTS="$build_dir/wine-screenshots"

# The boxes on Qt's windows platform, with the folder's Qt beside the test.
echo "wine-tests: torv_windows_dialogs_test"
cp -r "$folder" "$WINEPREFIX/drive_c/dialogs"
cp "$build_dir/tests/windows/torv_windows_dialogs_test.exe" "$WINEPREFIX/drive_c/dialogs/"
if ! (cd "$WINEPREFIX/drive_c/dialogs" && wine torv_windows_dialogs_test.exe -platform windows --gtest_color=no); then
  failed+=(torv_windows_dialogs_test)
fi
rm -rf "$WINEPREFIX/drive_c/dialogs"

echo "wine-tests: torv_window_under_wine_test"
if ! TORV_TEST_WINDOWS_BUILD="$build_dir" \
  "$host_build_dir/tests/windows_under_wine/torv_window_under_wine_test" --gtest_color=no; then
  failed+=(torv_window_under_wine_test)
fi

if ((${#failed[@]})); then
  # What the servers saw, for a failure that only a loaded machine shows.
  for log in "$TORV_TEST_ACCESS_LOG" "$TORV_TEST_SYSTEM_ACCESS_LOG"; do
    for file in "$(dirname "$log")/error.log" "$log"; do
      echo "wine-tests: $file (last lines):"
      tail -n 20 "$file" 2>/dev/null || true
    done
  done
  echo "wine-tests: failed: ${failed[*]}"
  exit 1
fi
echo "wine-tests: all passed"
