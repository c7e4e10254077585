#!/usr/bin/env bash
# The maker's signing of installer updates with an ECDSA P-256 key and the
# openssl command (docs/signing.md). A signature is the DER signature of the
# SHA-256 of the whole file, written beside it as "<file>.sig".
#
#   tools/sign-update.sh keygen <private.pem> <public.pem>
#   tools/sign-update.sh sign <private.pem> <file>...
#   tools/sign-update.sh verify <public.pem> <file>...
#   tools/sign-update.sh manifest <private.pem> <YYYY-MM-DD> <folder> <name>...
#       writes and signs <folder>/update-manifest.txt for the files <name>...
#       of <folder> (names relative to it, with "/")
set -euo pipefail

usage() {
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

(($# >= 3)) || usage
command=$1 key=$2
shift 2

sign() {
  openssl dgst -sha256 -sign "$key" -out "$1.sig" "$1"
}

case "$command" in
  keygen)
    (($# == 1)) || usage
    (umask 077 && openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$key")
    openssl pkey -in "$key" -pubout -out "$1"
    ;;
  sign)
    for file in "$@"; do sign "$file"; done
    ;;
  verify)
    for file in "$@"; do
      openssl dgst -sha256 -verify "$key" -signature "$file.sig" "$file" >/dev/null ||
        { echo "sign-update: $file: the signature does not match" >&2; exit 1; }
    done
    ;;
  manifest)
    (($# >= 3)) || usage
    date=$1 folder=$2
    shift 2
    [[ $date =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || { echo "sign-update: $date is not YYYY-MM-DD" >&2; exit 2; }
    manifest="$folder/update-manifest.txt"
    {
      printf 'date=%s\n' "$date"
      for name in "$@"; do
        size=$(stat -c %s "$folder/$name")
        hash=$(openssl dgst -sha256 -r "$folder/$name" | cut -d' ' -f1)
        printf '%s %s %s\n' "$size" "$hash" "$name"
      done
    } >"$manifest.tmp"
    mv "$manifest.tmp" "$manifest"
    sign "$manifest"
    ;;
  *) usage ;;
esac
