# Options of the sanitizers for the test run and the fuzzers; sourced, not run.
# WOX_LEAKS=1 turns leak detection on.
san_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="detect_leaks=${WOX_LEAKS:-0}:halt_on_error=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$san_dir/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="suppressions=$san_dir/ubsan.supp:print_stacktrace=1:halt_on_error=1"
