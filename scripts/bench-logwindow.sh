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

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d /tmp/vezavodi-bench-wine.XXXXXX)
export WINEPREFIX
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

wine wineboot -i >/dev/null 2>&1
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
printf '[Corvane]\r\nShowLogWindow=on\r\n' >"$WINEPREFIX/drive_c/Corvane.ini"
wineserver -w

timeout -k 10 300 xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  wineserver -p
  wine "$0" "$1" </dev/null; rc=$?
  wineserver -k; exit $rc' "$program" "$seconds"
