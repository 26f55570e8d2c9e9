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

# A stage's workflow preset (CMakePresets.json): configure, build and, where
# it has one, its test run with its environment and time-out; builds use
# every processor.
workflow() {
  CMAKE_BUILD_PARALLEL_LEVEL=$jobs cmake --workflow --preset "$1"
}

echo "== native (sanitizers) =="
CTEST_PARALLEL_LEVEL=$jobs workflow sanitize

echo "== native: many threads under ThreadSanitizer =="
workflow tsan

echo "== native: valgrind memcheck and long loop =="
scripts/leak-checks.sh

echo "== Windows x86_64 under Wine =="
workflow mingw-x64
scripts/wine-tests.sh build/mingw-x64 -j"$jobs"

echo "== Windows i686 under 32-bit Wine =="
workflow mingw-x86
scripts/wine-tests.sh build/mingw-x86 -j"$jobs"

echo "== fuzz targets, short runs =="
scripts/fuzz.sh 5
