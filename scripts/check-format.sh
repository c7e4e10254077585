#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what .clang-format
# makes of it; `scripts/check-format.sh --fix` rewrites them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/torv-format.$$; then
  grep -E '^[^ ].*(warning|error):' /tmp/torv-format.$$ | cut -d: -f1 | sort -u | sed 's/^/format: /'
  rm -f /tmp/torv-format.$$
  echo "format: run scripts/check-format.sh --fix"
  exit 1
fi
rm -f /tmp/torv-format.$$
echo "format: clean"
