#!/usr/bin/env bash
# Runs every libFuzzer harness of a fuzz build for the given seconds. An input that breaks a
# reader is written straight into fuzz/regressions/<harness>/, where the normal test run
# replays it from then on. Usage: run.sh <build folder> <seconds>
set -uo pipefail
build="$(cd "$1" && pwd)"
seconds="${2:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
WOX_LEAKS=1 source "$root/tools/sanitizers/env.sh"
failed=()
for name in $(cat "$build/fuzz-harnesses.txt"); do
  corpus="$build/corpus/$name"
  kept="$root/fuzz/regressions/$name"
  mkdir -p "$corpus" "$kept"
  log="$build/fuzz-$name.log"
  echo "fuzz: $name, ${seconds} s"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -artifact_prefix="$kept/" -print_final_stats=1 "$corpus" "$root/fuzz/seeds/$name" "$kept" >"$log" 2>&1; then
    failed+=("$name")
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -5
  fi
  grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$log" | tail -1
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (inputs kept in fuzz/regressions/, logs in $build)"
  exit 1
fi
echo "fuzz: no findings"
