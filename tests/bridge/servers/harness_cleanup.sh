#!/usr/bin/env bash
# The loopback servers leave nothing behind: after `ipp-servers.sh run` (whose
# command fails), after the process watched by `start --watch` is killed,
# after `stop`, and after `stop` of a start that was killed after any of its
# stages, no server process, port or runtime folder remains.
#
#   harness_cleanup.sh SCRATCH_DIR
set -euo pipefail

servers=$(cd "$(dirname "$0")/../../.." && pwd)/scripts/ipp-servers.sh
scratch=$1
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "FAILED: $*"
  exit 1
}

port_in_use() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# Waits up to 10 s for the servers described by a copy of their env file to be
# gone: processes, ports and runtime folder.
expect_gone() {
  local env_copy=$1 what=$2 runtime ports port open
  runtime=$(sed -n 's/^IPP_SERVERS_RUNTIME=//p' "$env_copy")
  ports=$(sed -n 's/^\(IPP_PRINTER_PORT\|CUPS_PORT\|CUPS_LOGIN_PORT\)=//p' "$env_copy")
  [[ -n $runtime ]] || fail "$what: no runtime folder in the env file"
  for _ in $(seq 100); do
    open=
    for port in $ports; do
      port_in_use "$port" && open+=" $port"
    done
    if [[ ! -e $runtime && -z $open ]] && ! pgrep -f -- "$runtime" >/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  pgrep -a -f -- "$runtime" || true
  fail "$what: servers still there ($runtime, ports$open)"
}

# run: the command sees the servers, its exit status is passed on, and
# everything is stopped afterwards.
status=0
"$servers" run "$scratch/run" bash -c '
  [[ -S ${DBUS_SYSTEM_BUS_ADDRESS#unix:path=} ]] || exit 10
  (exec 3<>"/dev/tcp/127.0.0.1/$IPP_PRINTER_PORT") || exit 11
  (exec 3<>"/dev/tcp/127.0.0.1/$CUPS_PORT") || exit 12
  [[ $CUPS_LOGIN != running ]] || (exec 3<>"/dev/tcp/127.0.0.1/$CUPS_LOGIN_PORT") || exit 13
  cp "$0" "$1"
  exit 3' "$scratch/run/servers.env" "$scratch/run-env" || status=$?
if grep -q '^IPP_SERVERS=missing' "$scratch/run/servers.env" 2>/dev/null || ((status == 77)); then
  echo "IPP servers skipped: server programs not installed"
  exit 0
fi
((status == 3)) || fail "run: exit status $status, expected the command's 3"
[[ ! -e $scratch/run/servers.env ]] || fail "run: env file left behind"
expect_gone "$scratch/run-env" run

# start --watch: killing the watched process stops the servers.
sleep 300 &
watched=$!
"$servers" start "$scratch/watch" --watch "$watched" >/dev/null
cp "$scratch/watch/servers.env" "$scratch/watch-env"
kill "$watched"
wait "$watched" 2>/dev/null || true
expect_gone "$scratch/watch-env" "start --watch"

# stop after start: the same, and a second stop is harmless.
"$servers" start "$scratch/stop" >/dev/null
cp "$scratch/stop/servers.env" "$scratch/stop-env"
"$servers" stop "$scratch/stop"
expect_gone "$scratch/stop-env" stop
"$servers" stop "$scratch/stop"

# A start killed outright (as a test driver's time-out would) is cleaned up by
# the next stop, whatever it had started by then: killed right after each
# stage, which the start announces through the fifo it then blocks on.
for stage in bus printer cupsd queue login; do
  state=$scratch/killed-$stage
  mkdir -p "$state"
  mkfifo "$state/hold"
  exec 3<>"$state/hold"
  IPP_SERVERS_HOLD_AT=$stage "$servers" start "$state" >/dev/null 2>&1 &
  starter=$!
  until read -r -t 1 -u 3 reached; do
    kill -0 "$starter" 2>/dev/null || {
      "$servers" stop "$state"
      fail "killed start: it ended before reaching $stage"
    }
  done
  kill -KILL "$starter"
  wait "$starter" 2>/dev/null || true
  exec 3<&-
  [[ $reached == "$stage" ]] || fail "killed start: held at '$reached', expected $stage"
  cp "$state/servers.env" "$scratch/killed-env" || fail "killed at $stage: no env file"
  runtime=$(sed -n 's/^IPP_SERVERS_RUNTIME=//p' "$scratch/killed-env")
  pgrep -f -- "$runtime" >/dev/null || fail "killed at $stage: no server was running"
  "$servers" stop "$state"
  expect_gone "$scratch/killed-env" "stop after a start killed at $stage"
done

rm -rf "$scratch"
echo "servers stopped and removed in all ways"
