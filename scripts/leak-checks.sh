#!/usr/bin/env bash
# Memory checks on the native build without sanitizers:
#   1. the end-to-end tests (and the many-threads stress test through the
#      simulator) under valgrind memcheck: any memory error or any definitely
#      lost block fails the run;
#   2. the long-loop test: 100,000 open/query/close cycles on one context must
#      not grow the heap or the simulator's outstanding allocations.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset native >/dev/null
cmake --build build/native -j"$(nproc)" --target e2e_tests threads_e2e_tests long_loop_tests

root=$(mktemp -d /tmp/vezavodi-leaks.XXXXXX)
trap 'rm -rf "$root"' EXIT
export VEZAVODI_ROOT=$root

echo "-- end-to-end tests under valgrind memcheck"
memcheck() {
  local log=$1 status=0
  shift
  valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
    --show-leak-kinds=definite --log-file="$log" "$@" || status=$?
  grep -E "definitely lost|indirectly lost|ERROR SUMMARY" "$log" | sed 's/^==[0-9]*== */   /'
  if [ "$status" -ne 0 ]; then
    cat "$log"
    exit "$status"
  fi
}
memcheck "$root/memcheck.log" build/native/bin/e2e_tests --gtest_brief=1
memcheck "$root/memcheck-threads.log" build/native/bin/threads_e2e_tests --gtest_brief=1 '--gtest_filter=*/simulator_*'

echo "-- long loop"
build/native/bin/long_loop_tests --gtest_brief=1
