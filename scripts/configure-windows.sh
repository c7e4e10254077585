#!/usr/bin/env bash
# Configures the MinGW cross build of the window, the programs and their
# Windows tests: Qt for MinGW from its cache (scripts/build-qt-mingw.sh builds
# it the first time) and the installer folder's payload, by default the
# demo's stand-in, which the host build's make_windows_demo_payload writes
# (a setup made from it is not for release).
# Usage: scripts/configure-windows.sh [cross build folder, default build/mingw]
#                                     [host build folder, default build/default]
# TORV_WINDOWS_PAYLOAD names a maker's payload instead of the demo's, and
# TORV_CODE_SIGNING_CERT the maker's code-signing certificate (PKCS#12; its
# password in TORV_CODE_SIGNING_PASSWORD when the build signs). Without one,
# the build signs with a test certificate of its own, made here once
# (test-signing/ in the cross build folder, with the authority that
# `osslsigncode verify -CAfile` checks it against).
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

certificate="${TORV_CODE_SIGNING_CERT:-}"
if [[ -z "$certificate" ]]; then
  signing="$build_dir/test-signing"
  certificate="$signing/code-signing.p12"
  if [[ ! -f "$certificate" ]]; then
    mkdir -p "$signing"
    (
      cd "$signing"
      openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 3650 \
        -subj "/CN=TORV test code-signing authority" \
        -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign
      openssl req -newkey rsa:2048 -nodes -keyout code-signing.key -out code-signing.csr -subj "/CN=TORV test code signing"
      printf 'keyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\nbasicConstraints=CA:FALSE\n' >extensions
      openssl x509 -req -in code-signing.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650 \
        -extfile extensions -out code-signing.pem
      openssl pkcs12 -export -in code-signing.pem -inkey code-signing.key -certfile ca.pem \
        -passout pass: -out code-signing.p12.new
      mv code-signing.p12.new code-signing.p12
    ) >"$build_dir/test-signing.log" 2>&1 || { cat "$build_dir/test-signing.log" >&2; exit 1; }
  fi
fi

cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DTORV_BUILD_WINDOW=ON \
  -DTORV_BUILD_TESTS=ON \
  -DTORV_QT_MINGW="$qt" \
  -DTORV_WINDOWS_PAYLOAD="$payload" \
  -DTORV_CODE_SIGNING_CERT="$certificate" >/dev/null
