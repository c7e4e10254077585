#!/usr/bin/env bash
# The libFuzzer harnesses (fuzz/), built with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz.
#   scripts/run-fuzz.sh replay           runs every seed of fuzz/corpus once (CTest label "fuzz")
#   scripts/run-fuzz.sh explore [SECONDS] explores with each harness for SECONDS (default 60),
#                                         from its seeds; new inputs go to build/fuzz/corpus/<harness>,
#                                         findings to build/fuzz/findings/<harness>
# Exits non-zero when a build step fails or a harness finds something.
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$source_dir/build/fuzz"
mode="${1:-replay}"
seconds="${2:-60}"
harnesses=(settings_fuzzer series_fuzzer menu_codecs_fuzzer update_fuzzer template_sql_fuzzer cmd_fuzzer)

for tool in clang++ cmake ninja; do
  command -v "$tool" >/dev/null || { echo "fuzz: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

cd "$source_dir"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
case "$mode" in
  replay)
    ctest --test-dir "$build_dir" -L fuzz --output-on-failure
    ;;
  explore)
    failed=()
    for harness in "${harnesses[@]}"; do
      corpus="$build_dir/corpus/$harness"
      findings="$build_dir/findings/$harness"
      mkdir -p "$corpus" "$findings"
      echo "fuzz: $harness for ${seconds}s"
      # The committed seeds are read, never written: new inputs land in the
      # build folder. A script that waits or loops is not a finding.
      if ! "$build_dir/fuzz/$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" "$source_dir/fuzz/corpus/$harness"; then
        failed+=("$harness")
      fi
    done
    if ((${#failed[@]})); then
      echo "fuzz: findings in ${failed[*]} (build/fuzz/findings/)"
      exit 1
    fi
    echo "fuzz: nothing found"
    ;;
  *)
    echo "usage: scripts/run-fuzz.sh replay | explore [SECONDS]"
    exit 2
    ;;
esac
