#!/usr/bin/env bash
# Lines per second the log window takes, under Wine in a virtual X server: runs
# vezavodi_logwindow_bench of a mingw-w64 x86_64 build in a throw-away Wine
# prefix whose c:\Corvane.ini switches the log window on.
#
#   scripts/bench-logwindow.sh BUILD_DIR [seconds]
set -euo pipefail

build_dir=$(realpath "${1:?usage: bench-logwindow.sh BUILD_DIR [seconds]}")
seconds=${2:-3}
program="$build_dir/bin/vezavodi_logwindow_bench.exe"
[[ -f "$program" ]] || { echo "no $program: build the mingw-x64 preset first" >&2; exit 1; }

# shellcheck source=lib/wine-prefix.sh
. "$(dirname "$0")/lib/wine-prefix.sh"
wine_prefix_create bench-wine
printf '[Corvane]\r\nShowLogWindow=on\r\n' >"$WINEPREFIX/drive_c/Corvane.ini"

wine_prefix_run 300 wine "$program" "$seconds"
