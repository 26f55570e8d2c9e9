# shellcheck shell=bash
# A throw-away Wine prefix and a virtual X server to run Windows programs in.
# Sourced by the scripts that run them (wine-tests.sh, bench-logwindow.sh):
#
#   . "$(dirname "$0")/lib/wine-prefix.sh"
#   wine_prefix_create NAME [ARCH]    # prefix in /tmp/vezavodi-NAME.XXXXXX, removed on exit;
#                                     # ARCH win64 (the default) or win32
#   ...                               # place files in "$WINEPREFIX/drive_c" or "drive_d"
#   wine_prefix_run SECONDS COMMAND [ARGS...]
#
# wine_prefix_create sets an EXIT trap of its own (which stops the prefix's
# wineserver and removes the prefix); the sourcing script sets none.

# Makes the prefix and exports WINEPREFIX, WINEARCH, WINEDEBUG and
# WINEDLLOVERRIDES: no crash dialogs, unmanaged windows, Wine's fonts
# installed, and drive D: mapped to "$WINEPREFIX/drive_d" (where tests place
# the fallback library). A win32 prefix is 32-bit Wine alone (wine32:i386).
wine_prefix_create() {
  export WINEARCH=${2:-win64}
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  WINEPREFIX=$(mktemp -d "/tmp/vezavodi-${1:?prefix name}.XXXXXX")
  export WINEPREFIX
  trap wine_prefix_remove EXIT

  wine wineboot -i >/dev/null 2>&1
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  mkdir -p "$WINEPREFIX/drive_d"
  ln -sfn ../drive_d "$WINEPREFIX/dosdevices/d:"
  wineserver -w
}

wine_prefix_remove() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}

# Runs COMMAND (ctest, or wine with a program) in a virtual X server against
# the prefix, for at most SECONDS; returns COMMAND's exit status.
wine_prefix_run() {
  local seconds=${1:?seconds}
  shift
  # shellcheck disable=SC2016 # the inner shell expands them
  timeout -k 10 "$seconds" xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    wineserver -p
    wine cmd /c exit 0 </dev/null >/dev/null 2>&1
    # Keep the desktop process alive for the whole run: otherwise it exits when
    # idle, and the next program that opens a window starts it again with the
    # output pipes of that program, which a waiting ctest then waits on until
    # its timeout.
    wine notepad </dev/null >/dev/null 2>&1 &
    sleep 2
    "$@" </dev/null; rc=$?
    wineserver -k; exit $rc' sh "$@"
}
