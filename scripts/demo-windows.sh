#!/usr/bin/env bash
# `make demo-windows`: the Windows program of the installer folder
# (build/mingw/package/) under Wine, on the demo's workstation built into a
# Wine prefix of its own (build/mingw/demo-windows/) and against the demo's
# download server on a loopback address of its own (HTTPS with a demo
# authority, FTP on port 2121 of that address). Needs a display.
set -euo pipefail
host_build=$(realpath "${1:-build/default}")
cross_build=$(realpath "${2:-build/mingw}")
root="$cross_build/demo-windows"

if [[ -z "${DISPLAY:-}" ]]; then
  echo "demo-windows: no display here (DISPLAY is not set); 'make demo' runs the unattended program instead." >&2
  exit 1
fi

export WINEPREFIX="$root/prefix" WINEARCH=win64 WINEDEBUG=-all
# No .NET or Gecko prompts, and no menu entries in the host's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
unset QT_QPA_PLATFORM
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "demo-windows: making the Wine prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1
  wineserver -w
fi
installer=$("$host_build/tools/make_demo_workstation" --wine-prefix "$WINEPREFIX" "$root/machine")
# The program with its Qt from the installer folder; the workstation keeps
# its own payload (the stand-in databases).
(cd "$cross_build/package/TORV AutoCAD Installer" &&
  find . -type f ! -name '*.mdb' ! -name config.ini -exec cp --parents -t "$installer" {} +)

# shellcheck source=scripts/demo-servers.sh
source "$(dirname "$0")/demo-servers.sh"
trap 'stop_demo_servers; wineserver -k 2>/dev/null || true' EXIT
start_demo_servers "$host_build" "$root/servers" "$(dirname "$0")/../data/product.json" "$root/servers.log" demo-windows
mkdir -p "$installer/keys"
cp "$TORV_DEMO_CA" "$installer/keys/demo-ca.pem"
printf '[Download]\r\nServer=%s\r\nCaBundle=keys\\demo-ca.pem\r\n\r\n[Database]\r\nDriver=SQLite3\r\n' \
  "$TORV_DEMO_SERVER" >"$installer/config.ini"

echo "demo-windows: the workstation is in $WINEPREFIX/drive_c (installer in C:\\TORV AutoCAD Installer\\)"
echo "demo-windows: download server https://$TORV_DEMO_SERVER, FTP on ${TORV_DEMO_SERVER%:*}:2121"
cd "$installer"
wine TORV_AutoCAD_Installer.exe
