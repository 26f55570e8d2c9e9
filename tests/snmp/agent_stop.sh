#!/usr/bin/env bash
# snmp-agent.sh stop returns only once the agent has ended, a second stop is
# harmless, and a pid file naming a process the folder did not start (a
# reused pid) leaves that process alone.
#
#   agent_stop.sh SNMP_AGENT_SCRIPT SCRATCH_DIR
set -euo pipefail

agent=$1
scratch=$2
rm -rf "$scratch"

fail() {
  echo "FAILED: $*"
  exit 1
}

"$agent" start "$scratch"
if ! grep -q '^SNMP_AGENT=running' "$scratch/agent.env"; then
  echo "snmpd skipped: $(sed -n 's/^SNMP_AGENT=//p' "$scratch/agent.env")"
  exit 0
fi
pid=$(cat "$scratch/pid")
kill -0 "$pid" 2>/dev/null || fail "the agent ($pid) is not running after start"
"$agent" stop "$scratch"
# The agent's session (the wrapper is its leader): ended processes may stay
# zombies until reaped.
if ps -o stat= --sid "$pid" | grep -qv '^Z'; then
  ps -o pid,stat,args --sid "$pid" || true
  fail "the agent ($pid) still runs after stop returned"
fi
[ ! -e "$scratch/pid" ] || fail "pid file left behind"
"$agent" stop "$scratch" || fail "a second stop failed"

sleep 300 &
stranger=$!
echo "$stranger" >"$scratch/pid"
"$agent" stop "$scratch"
ps -o stat= -p "$stranger" | grep -qv '^Z' || fail "stop ended a process the agent's folder did not start"
kill "$stranger"
wait "$stranger" 2>/dev/null || true

rm -rf "$scratch"
echo "the agent stopped and waited for"
