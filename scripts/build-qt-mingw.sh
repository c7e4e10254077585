#!/usr/bin/env bash
# Builds Qt (Core, Gui, Widgets, the "windows" platform plugin) for 64-bit
# Windows with MinGW-w64 from Debian's qt6-base source package, as shared
# libraries on MinGW's shared C++ runtime, and prints the folder it is
# installed in. Debian's own moc, rcc and uic serve the build.
#
# The build is cached outside the work tree, under a key of the source
# version, the options, the compiler and the toolchain file, so that every
# clone and every CI run on this machine reuses it. It is built under a lock
# and moved into place with one rename: a folder of the cache is whole or
# absent, and two runs never build it at once.
#
# Environment: TORV_QT_CACHE (the cache folder; default /var/cache/torv-qt
# when writable, else ~/.cache/torv-qt), TORV_QT_JOBS (default 8 at most).
# Progress goes to stderr; stdout carries only the installed folder.
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
toolchain="$source_dir/cmake/mingw-w64.cmake"
compiler=x86_64-w64-mingw32-g++-posix

say() { echo "qt-mingw: $*" >&2; }

for tool in "$compiler" gcc cmake ninja dpkg-query flock; do
  command -v "$tool" >/dev/null || { say "$tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

# The source matches the host's Qt, whose tools build it.
version="$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)"
[[ -n "$version" ]] || { say "qt6-base-dev is not installed (scripts/setup.sh installs it)"; exit 1; }

options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -dumpmachine)/cmake"
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_testlib=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_pcre2=OFF
  # Debian's tarball lacks src/3rdparty/wintab.
  -DFEATURE_tabletevent=OFF
  # Without Direct2D, DirectWrite 3 leaves QWindowsDirectWriteFontDatabase
  # unresolved at link time.
  -DFEATURE_direct2d=OFF
  -DFEATURE_directwrite3=OFF
)

key="$(
  {
    echo "qt6-base $version"
    printf '%s\n' "${options[@]}"
    "$compiler" --version | head -n 1
    dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev 2>/dev/null || true
    cat "$toolchain"
  } | sha256sum | cut -c1-16
)"

if [[ -n "${TORV_QT_CACHE:-}" ]]; then
  cache="$TORV_QT_CACHE"
elif mkdir -p /var/cache/torv-qt 2>/dev/null && [[ -w /var/cache/torv-qt ]]; then
  cache=/var/cache/torv-qt
else
  cache="${XDG_CACHE_HOME:-$HOME/.cache}/torv-qt"
fi
mkdir -p "$cache"
prefix="$cache/qt-${version//[^A-Za-z0-9.]/_}-mingw-$key"

if [[ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ]]; then
  echo "$prefix"
  exit 0
fi

exec 9>"$cache/build.lock"
say "waiting for the cache's lock ($cache/build.lock)"
flock 9
# Another run may have built it while this one waited.
if [[ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ]]; then
  echo "$prefix"
  exit 0
fi

work="$(mktemp -d "$cache/building.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The source package comes from the deb-src line of the same suite; this
# file serves only this build.
sources_file=/etc/apt/sources.list.d/torv-qt-source.sources
if [[ ! -f "$sources_file" ]]; then
  say "adding $sources_file"
  suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$suite" | $sudo tee "$sources_file" >/dev/null
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -q >&2
fi

say "fetching the source of qt6-base $version"
(cd "$work" && apt-get source -q "qt6-base=$version" >&2)
qt_source="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)"
[[ -d "$qt_source" ]] || { say "apt-get source gave no source folder"; exit 1; }

# A failed step's log stays in the cache folder for reading.
failed() {
  cp "$work/$1" "$cache/failed-$1"
  grep -m 5 -B 2 -A 8 -E 'error|Error' "$work/$1" >&2 || tail -n 40 "$work/$1" >&2
  say "failed; the log is $cache/failed-$1"
  exit 1
}
jobs="${TORV_QT_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"
say "configuring (key $key)"
cmake -S "$qt_source" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$work/install" \
  "${options[@]}" >"$work/configure.log" 2>&1 || failed configure.log
say "building with $jobs jobs"
started=$SECONDS
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || failed build.log
cmake --install "$work/build" >"$work/install.log" 2>&1 || failed install.log
# The licence texts go into the installer folder beside the libraries.
mkdir -p "$work/install/licenses"
cp "$qt_source"/LICENSES/LGPL-3.0-only.txt "$qt_source"/LICENSES/GPL-3.0-only.txt "$work/install/licenses/" 2>/dev/null ||
  cp "$qt_source"/LICENSE.LGPL3 "$qt_source"/LICENSE.GPL3 "$work/install/licenses/"
echo "qt6-base $version" >"$work/install/licenses/SOURCE-VERSION"
say "built in $((SECONDS - started)) s"

mv -T "$work/install" "$prefix"
rm -f "$cache"/failed-*.log
echo "$prefix"
