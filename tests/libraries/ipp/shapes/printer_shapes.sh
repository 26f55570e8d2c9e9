#!/usr/bin/env bash
# Starts and stops one fixture printer per printer shape (printers/NAME.attrs
# on top of the fixture printer's identity), for the shape tests.
#
#   printer_shapes.sh start STATE_DIR PROGRAM DATA_DIR SHAPES_DIR NAME[:OPTION...]...
#       Starts PROGRAM (fixture_printer) for every shape NAME with the
#       identity DATA_DIR/fixture-printer.attrs, SHAPES_DIR/NAME.attrs and the
#       shape's options (":refuse-ipp2" becomes --refuse-ipp2), and writes
#       STATE_DIR/shapes.env: PRINTER_SHAPES=running and SHAPE_<NAME>=<its
#       ipp:// URI> (NAME in capitals). A shape that does not start stops
#       the others and fails the start.
#   printer_shapes.sh stop STATE_DIR
#       Stops every printer this state folder started.
set -euo pipefail
script=$(cd "$(dirname "$0")/../../.." && pwd)/fixtures/fixture_printer/fixture-printer.sh

start() {
  local state=$1 program=$2 data=$3 shapes=$4
  shift 4
  stop "$state"
  mkdir -p "$state"
  local env="$state/shapes.env" row name options
  rm -f "$env"
  for row in "$@"; do
    name=${row%%:*}
    options=()
    if [[ $row == *:* ]]; then
      IFS=: read -ra extra <<<"${row#*:}"
      for option in "${extra[@]}"; do options+=("--$option"); done
    fi
    if ! "$script" start "$state/$name" "$program" --attributes "$data/fixture-printer.attrs" \
        --attributes "$shapes/$name.attrs" --file "/en.strings=$data/strings/en.strings" \
        --lifetime 600 "${options[@]}" >/dev/null; then
      stop "$state"
      echo "printer shape $name did not start" >&2
      exit 1
    fi
    # shellcheck disable=SC1091
    uri=$(. "$state/$name/printer.env" && echo "$FIXTURE_PRINTER_URI")
    echo "SHAPE_${name^^}=$uri" >>"$state/shapes.pending"
  done
  { echo "PRINTER_SHAPES=running"; cat "$state/shapes.pending"; } >"$env"
  rm -f "$state/shapes.pending"
  cat "$env"
}

stop() {
  local state=$1 folder
  [ -d "$state" ] || return 0
  for folder in "$state"/*/; do
    [ -f "$folder/pid" ] && "$script" stop "$folder"
  done
  rm -f "$state/shapes.env" "$state/shapes.pending"
}

case "${1:-}" in
  start) start "${2:?state folder}" "${3:?fixture_printer}" "${4:?data folder}" "${5:?shapes folder}" "${@:6}" ;;
  stop) stop "${2:?state folder}" ;;
  *) echo "usage: $0 start STATE_DIR PROGRAM DATA_DIR SHAPES_DIR NAME[:OPTION]... | stop STATE_DIR" >&2; exit 2 ;;
esac
