#!/usr/bin/env bash
# Runs every libFuzzer harness of a fuzz build for the given seconds, a few at a time. An input
# that breaks a reader is written straight into fuzz/regressions/<harness>/, where the normal
# test run replays it from then on. Usage: run.sh <build folder> <seconds> [parallel runs]
#
# Each harness ends in one of three ways, told apart from its log, not from its exit code alone:
#   clean     libFuzzer ran out its time and the process ended without a report;
#   finding   a sanitizer or libFuzzer itself reported a fault (crash, leak, timeout, memory
#             limit), with or without an input kept for it (a leak found at exit has none);
#   broken    the harness did not run (missing, refused its corpus, ended without a report).
set -uo pipefail
build="$(cd "$1" && pwd)"
seconds="${2:-60}"
parallel="${3:-1}"
root="$(cd "$(dirname "$0")/.." && pwd)"
WOX_LEAKS=1 source "$root/tools/sanitizers/env.sh"

# One harness; its verdict goes to <log>.verdict as "<verdict> <inputs run> <detail>".
fuzz_one() {
  local name="$1"
  local corpus="$build/corpus/$name" kept="$root/fuzz/regressions/$name"
  local log="$build/fuzz-$name.log"
  mkdir -p "$corpus" "$kept"
  # A harness without seeds starts from its corpus alone (libFuzzer refuses a missing folder).
  local seeds=()
  [ -d "$root/fuzz/seeds/$name" ] && seeds=("$root/fuzz/seeds/$name")
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$kept/" -print_final_stats=1 "$corpus" "${seeds[@]}" "$kept" >"$log" 2>&1
  local rc=$?
  local inputs written report
  inputs="$(grep -E '^stat::number_of_executed_units:' "$log" | tail -1 | awk '{print $2}')"
  written="$(grep -oE 'Test unit written to [^ ]+' "$log" | sed 's/^Test unit written to //' | tr '\n' ' ')"
  report="$(grep -E '^(==[0-9]+==ERROR|SUMMARY: |.*runtime error: )' "$log" | head -1)"
  if [ -n "$written" ] || [ -n "$report" ]; then
    echo "finding ${inputs:-?} ${report:-libFuzzer stopped} ${written:+(kept: $written)}" >"$log.verdict"
  elif [ $rc -ne 0 ] || [ -z "$inputs" ]; then
    echo "broken ${inputs:-0} exit $rc without a report: $(tail -1 "$log")" >"$log.verdict"
  else
    echo "clean $inputs" >"$log.verdict"
  fi
}

names=$(cat "$build/fuzz-harnesses.txt")
running=0
for name in $names; do
  echo "fuzz: $name, ${seconds} s"
  fuzz_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
printf '%-20s %-8s %12s  %s\n' harness result inputs detail
for name in $names; do
  read -r verdict inputs detail <"$build/fuzz-$name.log.verdict"
  printf '%-20s %-8s %12s  %s\n' "$name" "$verdict" "$inputs" "$detail"
  [ "$verdict" = clean ] || status=1
done
if [ $status -ne 0 ]; then
  echo "fuzz: findings or broken runs above (inputs kept in fuzz/regressions/, logs in $build)"
  exit 1
fi
echo "fuzz: no findings"
