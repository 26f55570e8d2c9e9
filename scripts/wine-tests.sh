#!/usr/bin/env bash
# Runs the tests of a mingw-w64 build under Wine in a virtual X server, in a
# throw-away Wine prefix of the build's architecture (its C: and D: drives
# hold the test's c:\Corvane.ini and D:\ZEDEVUV\CORVANE.DLL): x86_64 builds in
# a 64-bit prefix, i686 builds in a 32-bit one (wine32:i386).
#
#   scripts/wine-tests.sh BUILD_DIR [extra ctest arguments]
set -euo pipefail

build_dir=$(realpath "${1:?usage: wine-tests.sh BUILD_DIR [ctest args]}")
shift

# The target processor the build was configured for.
processor=$(sed -n 's/^set(CMAKE_SYSTEM_PROCESSOR "\(.*\)")$/\1/p' "$build_dir"/CMakeFiles/*/CMakeSystem.cmake | head -n1)
case $processor in
  x86_64) arch=win64 ;;
  i686) arch=win32 ;;
  *) echo "wine-tests.sh: $build_dir is no mingw-w64 build (processor '$processor')" >&2; exit 2 ;;
esac

# shellcheck source=lib/wine-prefix.sh
. "$(dirname "$0")/lib/wine-prefix.sh"
wine_prefix_create "wine-$processor" "$arch"

# A Wine process now and then dies at start-up before the test runs (no
# output at all); such a test is run once more.
wine_prefix_run 1800 ctest --test-dir "$build_dir" --timeout 120 --output-on-failure --repeat until-pass:2 "$@"
