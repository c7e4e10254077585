#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on Debian 12, and the
# Russian locale. Fast when everything is there already.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config git
  googletest libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  unixodbc unixodbc-dev odbcinst libsqliteodbc libsqlite3-dev sqlite3 odbc-mdbtools
  libcurl4-openssl-dev libssl-dev openssl
  7zip nginx python3-pyftpdlib tinyproxy
  g++-mingw-w64-x86-64
  clang libclang-rt-14-dev
  wine wine64
  dpkg-dev xvfb xdotool imagemagick nsis osslsigncode
  nlohmann-json3-dev
  locales fonts-dejavu-core
  clang-format clang-tidy
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The installer's users are on a Russian locale; dates like "09.09.1999" only
# convert there.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  echo "setup: generating ru_RU.UTF-8"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
