#!/usr/bin/env bash
# The whole test run: installs what tests need, then
#   1. native build with AddressSanitizer + UndefinedBehaviorSanitizer, all tests;
#   2. native build with ThreadSanitizer: only the many-threads stress test
#      (the tsan presets build and run nothing else), 20 cycles a thread,
#      through the simulator, the IPP bridge (ipp and ipps against the fixture
#      printer) and the SNMP bridge (v2c and v3 against snmpd), 0 reports;
#   3. native build without sanitizers: end-to-end tests under valgrind memcheck,
#      and the long-loop growth test (scripts/leak-checks.sh);
#   4. Windows x86_64 build (mingw-w64), all tests under Wine in a virtual X server;
#   5. Windows i686 build, all of it: the same tests under 32-bit Wine, in a
#      prefix of their own (export and import tables included);
#   6. the fuzz targets (clang, libFuzzer), a few seconds each (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)

echo "== native (sanitizers) =="
cmake --preset sanitize >/dev/null
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize -j"$jobs" --output-on-failure --timeout 300

echo "== native: many threads under ThreadSanitizer =="
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$jobs"
VEZAVODI_STRESS_CYCLES=20 TSAN_OPTIONS=halt_on_error=1 ctest --preset tsan --timeout 600

echo "== native: valgrind memcheck and long loop =="
scripts/leak-checks.sh

echo "== Windows x86_64 under Wine =="
cmake --preset mingw-x64 >/dev/null
cmake --build build/mingw-x64 -j"$jobs"
scripts/wine-tests.sh build/mingw-x64 -j"$jobs"

echo "== Windows i686 under 32-bit Wine =="
cmake --preset mingw-x86 >/dev/null
cmake --build build/mingw-x86 -j"$jobs"
scripts/wine-tests.sh build/mingw-x86 -j"$jobs"

echo "== fuzz targets, short runs =="
scripts/fuzz.sh 5
