#!/usr/bin/env bash
# Signs a Windows program or setup in place with Authenticode (osslsigncode),
# with the PKCS#12 code-signing certificate TORV_CODE_SIGNING_CERT names. Its
# password comes from TORV_CODE_SIGNING_PASSWORD at signing time (empty when
# unset), never from the build's configuration; it reaches osslsigncode
# through a pipe, not its command line. TORV_CODE_SIGNING_TIMESTAMP names a
# time-stamping server (RFC 3161), so that signatures outlive the certificate.
# Usage: scripts/sign-windows.sh <file>
set -euo pipefail
file="$1"
: "${TORV_CODE_SIGNING_CERT:?names no certificate}"
command -v osslsigncode >/dev/null || { echo "sign-windows: osslsigncode is missing (scripts/setup.sh installs it)" >&2; exit 1; }
timestamp=()
[[ -n "${TORV_CODE_SIGNING_TIMESTAMP:-}" ]] && timestamp=(-ts "$TORV_CODE_SIGNING_TIMESTAMP")
signed="$file.signing"
rm -f "$signed"
sign() {
  osslsigncode sign -pkcs12 "$TORV_CODE_SIGNING_CERT" "$@" -n "ТОРВ AutoCAD Installer" -h sha256 "${timestamp[@]}" \
    -in "$file" -out "$signed" >/dev/null
}
# A certificate without a password takes an empty one (osslsigncode reads no
# empty password file).
if [[ -n "${TORV_CODE_SIGNING_PASSWORD:-}" ]]; then
  sign -readpass <(printf '%s\n' "$TORV_CODE_SIGNING_PASSWORD")
else
  sign -pass ""
fi
mv -f "$signed" "$file"
