#!/usr/bin/env bash
# Runs the tests of a mingw-w64 x86_64 build under Wine in a virtual X server,
# in a throw-away Wine prefix (its C: and D: drives hold the test's
# c:\Corvane.ini and D:\ZEDEVUV\CORVANE.DLL).
#
#   scripts/wine-tests.sh BUILD_DIR [extra ctest arguments]
set -euo pipefail

build_dir=$(realpath "${1:?usage: wine-tests.sh BUILD_DIR [ctest args]}")
shift

# shellcheck source=lib/wine-prefix.sh
. "$(dirname "$0")/lib/wine-prefix.sh"
wine_prefix_create wine

# A Wine process now and then dies at start-up before the test runs (no
# output at all); such a test is run once more.
wine_prefix_run 1800 ctest --test-dir "$build_dir" --timeout 120 --output-on-failure --repeat until-pass:2 "$@"
