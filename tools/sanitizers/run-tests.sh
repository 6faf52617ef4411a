#!/usr/bin/env bash
# Runs the whole test suite of a sanitized build folder: the logic areas with leak detection,
# the window, browser and program areas without (Qt's and Chromium's process-wide state
# reads as leaks there). Usage: run-tests.sh <build folder> <jobs> [logic]
# With "logic" only the first part runs (make test-asan-logic builds no window areas).
set -uo pipefail
build="$1"
jobs="${2:-$(nproc)}"
only_logic="${3:-}"
# Areas without windows of their own; "fuzz" is the regression inputs of the harnesses.
logic='^(platform|core|store|mail|mailstore|dbfix|fuzz)$'
here="$(cd "$(dirname "$0")" && pwd)"
cd "$build"
status=0
WOX_LEAKS=1 bash -c "source '$here/env.sh'; ctest -L '$logic' --output-on-failure -j $jobs --timeout 1200" || status=1
[ "$only_logic" = logic ] && exit $status
WOX_LEAKS=0 bash -c "source '$here/env.sh'; ctest -LE '$logic' --output-on-failure -j $jobs --timeout 1200" || status=1
exit $status
