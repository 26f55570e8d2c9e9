#!/usr/bin/env bash
# Screenshots of each page of vezavodi-panel against the bundled sample
# printer, under Wine in a virtual X server, into docs/panel-<page>.png.
# Not run by CI; installs xwd (x11-apps) and ImageMagick when missing.
#
#   scripts/panel-screenshots.sh [BUILD_DIR]     # default: build/mingw-x64, built first
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath "${1:-$root/build/mingw-x64}")
docs="$root/docs"

need=()
command -v xwd >/dev/null || need+=(x11-apps)
[ -x /usr/bin/convert ] || need+=(imagemagick)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=(); [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y "${need[@]}"
fi

if [ -z "${1:-}" ]; then
  [ -d "$build_dir" ] || cmake --preset mingw-x64 -S "$root"
  cmake --build "$build_dir" -j2 --target vezavodi-panel
fi
panel="$build_dir/bin/vezavodi-panel.exe"
[ -f "$panel" ] || { echo "no $panel: build the vezavodi-panel target" >&2; exit 1; }
mkdir -p "$docs"

# shellcheck source=lib/wine-prefix.sh
. "$(dirname "$0")/lib/wine-prefix.sh"
wine_prefix_create screenshots
state=$(mktemp -d /tmp/vezavodi-panel-state.XXXXXX)
export CORVANE_SIM_STATE="Z:$state"

# One panel per page: wait for its window, give the reading a moment to
# arrive, then take the window alone.
# shellcheck disable=SC2016 # the inner shell expands them
wine_prefix_run 300 sh -c '
  panel=$1 docs=$2; shift 2
  for page in ${PANEL_PAGES:-trays supplies features color templates}; do
    wine "$panel" --page "$page" </dev/null >/dev/null 2>&1 &
    pid=$!
    tries=0
    until xwd -name "Printer status - localhost" -display "$DISPLAY" -silent >/dev/null 2>&1; do
      tries=$((tries + 1)); [ $tries -lt 120 ] || { echo "no panel window for $page" >&2; exit 1; }
      sleep 0.5
    done
    sleep 3
    xwd -name "Printer status - localhost" -display "$DISPLAY" -silent | /usr/bin/convert xwd:- "png:$docs/panel-$page.png"
    echo "$docs/panel-$page.png"
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
  done' sh "$panel" "$docs"
rm -rf "$state"
