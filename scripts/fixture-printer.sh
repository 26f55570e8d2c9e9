#!/usr/bin/env bash
# Starts and stops the fixture printer (tests/bridge/servers/fixture_printer,
# a loopback IPP printer of ours) for tests and by hand.
#
#   scripts/fixture-printer.sh start STATE_DIR PROGRAM [fixture_printer options...]
#       Starts PROGRAM (the built fixture_printer) on a free port of
#       127.0.0.1 with the given options (at least --attributes FILE) and
#       --lifetime 900 unless one is given, and writes STATE_DIR/printer.env:
#       FIXTURE_PRINTER=running, FIXTURE_PRINTER_PORT,
#       FIXTURE_PRINTER_URI (ipp://127.0.0.1:PORT/ipp/print),
#       FIXTURE_PRINTER_IPPS_URI (the same over TLS). Its log is
#       STATE_DIR/printer.log.
#   scripts/fixture-printer.sh stop STATE_DIR
#       Ends the printer this state folder started and returns once it has
#       ended (at most about 10 s).
set -euo pipefail

fail() {
  echo "fixture-printer: $*" >&2
  exit 1
}

start() {
  local state=$1 program=$2
  shift 2
  [ -x "$program" ] || fail "no program $program"
  mkdir -p "$state"
  state=$(cd "$state" && pwd)  # as stop finds it on the printer's command line
  stop "$state"
  rm -f "$state/printer.env" "$state/port"
  local lifetime=(--lifetime 900)
  [[ " $* " == *" --lifetime "* ]] && lifetime=()
  setsid "$program" --port-file "$state/port" "${lifetime[@]}" "$@" </dev/null >/dev/null 2>"$state/printer.log" &
  echo $! >"$state/pid"
  for _ in $(seq 1 100); do
    if [ -s "$state/port" ]; then
      local port
      port=$(cat "$state/port")
      {
        echo "FIXTURE_PRINTER=running"
        echo "FIXTURE_PRINTER_PORT=$port"
        echo "FIXTURE_PRINTER_URI=ipp://127.0.0.1:$port/ipp/print"
        echo "FIXTURE_PRINTER_IPPS_URI=ipps://127.0.0.1:$port/ipp/print"
      } >"$state/printer.env"
      cat "$state/printer.env"
      return 0
    fi
    alive "$(cat "$state/pid")" || break
    sleep 0.1
  done
  stop "$state"
  fail "the printer did not start: $(cat "$state/printer.log")"
}

# Whether process PID runs (and has not ended as a zombie). While starting,
# the printer's pid may still be the shell that forks it, which is why start
# asks only this.
alive() {
  local status
  status=$(sed -E 's/.*\) ([A-Za-z]).*/\1/' "/proc/$1/stat" 2>/dev/null) || return 1
  [ "$status" != Z ]
}

# Whether process PID of this state folder still runs: it names the folder's
# port file on its command line (a reused pid does not).
printer_runs() {
  local pid=$1 state=$2
  alive "$pid" && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$state/port"
}

stop() {
  local state=$1
  [ -f "$state/pid" ] || return 0
  state=$(cd "$state" && pwd)
  local pid signal
  pid=$(cat "$state/pid")
  for signal in TERM KILL; do
    printer_runs "$pid" "$state" || break
    kill -"$signal" "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      printer_runs "$pid" "$state" || break
      sleep 0.1
    done
  done
  rm -f "$state/pid"
}

case "${1:-}" in
  start) start "${2:?state folder}" "${3:?fixture_printer program}" "${@:4}" ;;
  stop) stop "${2:?state folder}" ;;
  *) fail "usage: $0 start STATE_DIR PROGRAM [OPTIONS...] | stop STATE_DIR" ;;
esac
