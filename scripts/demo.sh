#!/usr/bin/env bash
# `make demo`: a simulated workstation with the maker's catalog, a download
# server on a loopback address of its own (HTTPS with a demo authority, FTP
# on port 2121 of that address), and the
# installer on it: the window when a display is there, else the unattended
# installation of every group with the 3D models, the footprint generation
# and their reports.
set -euo pipefail
build=$(realpath "${1:-build/default}")
source_dir=$(realpath "$(dirname "$0")/..")
root="$build/demo"

installer=$("$build/tools/make_demo_workstation" "$root")
# Under the name the update scripts rename and start, as on Windows.
cp "$build/app/TORV_AutoCAD_Installer" "$installer/TORV_AutoCAD_Installer.exe"
cp "$build/console/torv-installer" "$installer/"

# The demo's own update key pair: the public half beside the installer.
mkdir -p "$installer/keys"
bash "$source_dir/tools/sign-update.sh" keygen "$root/update-private.pem" "$installer/keys/demo-update-key.pem" \
  >"$root/keygen.log" 2>&1 || { cat "$root/keygen.log" >&2; exit 1; }

# shellcheck source=scripts/demo-servers.sh
source "$source_dir/scripts/demo-servers.sh"
trap 'stop_demo_servers' EXIT
start_demo_servers "$build" "$root/servers" "$source_dir/data/product.json" "$root/servers.log" demo
cp "$TORV_DEMO_CA" "$installer/keys/demo-ca.pem"
printf '[Download]\r\nServer=%s\r\nCaBundle=keys\\demo-ca.pem\r\n\r\n[Update]\r\nPublicKey=keys\\demo-update-key.pem\r\n' \
  "$TORV_DEMO_SERVER" >"$installer/config.ini"

# The simulated Windows: drives C: and D:, the user's folders, and room on
# C: for the 3D models whatever this disk holds.
cat >"$root/env.sh" <<ENV
export TORV_DRIVES='$root/drives'
export USERPROFILE='C:\\Users\\Инженер' PUBLIC='C:\\Users\\Public'
export APPDATA='C:\\Users\\Инженер\\AppData\\Roaming' LOCALAPPDATA='C:\\Users\\Инженер\\AppData\\Local'
export TORV_FREE_SPACE='C=107374182400' LANG=ru_RU.UTF-8
ENV
cat >"$root/torv-installer.sh" <<RUN
#!/usr/bin/env bash
# The unattended program on the demo's workstation.
source '$root/env.sh'
cd '$installer' && exec ./torv-installer "\$@"
RUN
chmod +x "$root/torv-installer.sh"
# shellcheck source=/dev/null
source "$root/env.sh"

echo "demo: simulated workstation in $root (drives C: and D: under $TORV_DRIVES)"
echo "demo: download server https://$TORV_DEMO_SERVER (demo authority in keys\\demo-ca.pem), FTP on ${TORV_DEMO_SERVER%:*}:2121"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "demo: no display here, so the unattended program installs every group with the 3D models:"
  echo "demo: $root/torv-installer.sh install all --models"
  status=0
  "$root/torv-installer.sh" install all --models || status=$?
  echo
  echo "demo: then it fills the footprint table from the series table:"
  echo "demo: $root/torv-installer.sh footprints"
  "$root/torv-installer.sh" footprints || status=$?
  echo
  echo "demo: exit status $status; the install log is in $TORV_DRIVES/C/Users/Инженер/AppData/Local/ТОРВ AutoCAD Installer/install.log"
  echo "demo: the download server ends with the demo, so the commands below also say that the update"
  echo "      check could not reach it; the command itself runs as before."
  echo "demo: to see what a removal would take, and then to remove it:"
  echo "  $root/torv-installer.sh remove all"
  echo "  $root/torv-installer.sh remove all --yes"
  echo "demo: to go back to the files before the installation: $root/torv-installer.sh backups, then restore <name>"
  exit "$status"
fi
cd "$installer"
./TORV_AutoCAD_Installer.exe
