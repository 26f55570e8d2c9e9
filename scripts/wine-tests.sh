#!/usr/bin/env bash
# Runs the tests of a mingw-w64 x86_64 build under Wine in a virtual X server,
# in a throw-away Wine prefix (its C: and D: drives hold the test's
# c:\Corvane.ini and D:\ZEDEVUV\CORVANE.DLL).
#
#   scripts/wine-tests.sh BUILD_DIR [extra ctest arguments]
set -euo pipefail

build_dir=$(realpath "${1:?usage: wine-tests.sh BUILD_DIR [ctest args]}")
shift

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d /tmp/vezavodi-wine.XXXXXX)
export WINEPREFIX
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

wine wineboot -i >/dev/null 2>&1
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
mkdir -p "$WINEPREFIX/drive_d"
ln -sfn ../drive_d "$WINEPREFIX/dosdevices/d:"
wineserver -w

timeout -k 10 1800 xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  wineserver -p
  wine cmd /c exit 0 </dev/null >/dev/null 2>&1
  # Keep the desktop process alive for the whole run: otherwise it exits when
  # idle and the next test that opens a window starts it again with that
  # test'"'"'s output pipes, which ctest then waits on until its timeout.
  wine notepad </dev/null >/dev/null 2>&1 &
  sleep 2
  # A Wine process now and then dies at start-up before the test runs (no
  # output at all); such a test is run once more.
  ctest --test-dir "$0" --timeout 120 --output-on-failure --repeat until-pass:2 "$@"; rc=$?
  wineserver -k; exit $rc' "$build_dir" "$@"
