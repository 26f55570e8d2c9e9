#!/usr/bin/env bash
# Starts and stops Debian's snmpd on a free loopback port, serving the SNMP
# tests' printer model (tests/snmp/data/printer.model) for the communities
# "public" and "s3cret", v1 and v2c, and for two SNMPv3 users at authPriv
# (AES-128 privacy): "alice" (HMAC-SHA-256, a privacy passphrase of her own)
# and "bob" (HMAC-SHA-1, one passphrase for both). Their passphrases are the
# tests' own and are written to agent.env for them.
#
#   scripts/snmp-agent.sh start STATE_DIR [MODEL]
#       Serves MODEL (a model file in the same form; default the tests'
#       printer model). Writes STATE_DIR/agent.env: SNMP_AGENT=running (or "skipped: why"),
#       SNMP_PORT, SNMP_ADDRESS (snmp://127.0.0.1:PORT), SNMP_V3_USERS (user
#       auth-protocol auth-passphrase priv-passphrase, "," between users).
#       Each user's authentication passphrase is in STATE_DIR/USER.passphrase,
#       the community other than "public" in STATE_DIR/community.
#       The agent keeps its persistent files in STATE_DIR/persist. It ends by
#       itself after 15 minutes should nobody stop it.
#   scripts/snmp-agent.sh stop STATE_DIR
#       Ends the agent this state folder started (by its process id) and
#       returns once it has ended (at most about 10 s).
set -euo pipefail

script_dir=$(cd "$(dirname "$0")" && pwd)
model=$script_dir/../tests/snmp/data/printer.model
snmpd=/usr/sbin/snmpd
lifetime=900
v3_users="alice SHA-256 alice-auth-1 alice-priv-1,bob SHA bob-both-1 bob-both-1"
community=s3cret

fail() {
  echo "snmp-agent: $*" >&2
  exit 1
}

# The agent answers the model's first object.
answers() {
  local port=$1 first
  first=$(awk '!/^#/ && NF { print $1; exit }' "$model")
  MIBS= MIBDIRS=/nonexistent snmpget -v2c -c public -t 1 -r 0 -On "127.0.0.1:$port" "$first" 2>/dev/null |
    grep -v 'No Such' | grep -qF -- "$first = "
}

start() {
  local state=$1
  model=${2:-$model}
  [ -f "$model" ] || fail "no model file $model"
  mkdir -p "$state"
  state=$(cd "$state" && pwd)  # as stop finds it on the agent's command line
  rm -f "$state/agent.env"
  if [ ! -x "$snmpd" ] || ! command -v snmpwalk >/dev/null; then
    echo "SNMP_AGENT=skipped: snmpd or snmpwalk is not installed (scripts/install-deps.sh)" >"$state/agent.env"
    return 0
  fi
  local attempt port
  for attempt in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 30000))
    {
      echo "agentaddress udp:127.0.0.1:$port"
      echo "rocommunity public 127.0.0.1"
      echo "rocommunity $community 127.0.0.1"
      (umask 077 && echo "$community" >"$state/community")
      local user protocol auth priv
      while IFS=' ' read -r user protocol auth priv; do
        echo "createUser $user $protocol $auth AES $priv"
        echo "rouser $user priv"
        (umask 077 && echo "$auth" >"$state/$user.passphrase")
      done <<<"${v3_users//,/$'\n'}"
      grep -v -e '^#' -e '^$' "$model" | sed 's/^/override /'
    } >"$state/snmpd.conf"
    # Only the modules the model needs: the overrides, community and user
    # access, and the USM users.
    rm -rf "$state/persist"
    SNMP_PERSISTENT_DIR=$state/persist MIBS= MIBDIRS=/nonexistent setsid timeout "$lifetime" "$snmpd" -f \
      -Lf "$state/snmpd.log" -C -c "$state/snmpd.conf" -I override,vacm_conf,usmConf >/dev/null 2>&1 </dev/null &
    echo $! >"$state/pid"
    local tries
    for tries in $(seq 1 50); do
      if answers "$port"; then
        {
          echo "SNMP_AGENT=running"
          echo "SNMP_PORT=$port"
          echo "SNMP_ADDRESS=snmp://127.0.0.1:$port"
          echo "SNMP_V3_USERS=$v3_users"
        } >"$state/agent.env"
        return 0
      fi
      kill -0 "$(cat "$state/pid")" 2>/dev/null || break
      sleep 0.1
    done
    stop "$state"
    echo "snmp-agent: snmpd did not answer on port $port (attempt $attempt)" >&2
  done
  fail "snmpd did not start; see $state/snmpd.log"
}

# Whether process PID of this state folder still runs: it names the folder's
# snmpd.conf on its command line (a reused pid does not), and has not ended
# (a zombie left to the shell that started it has).
agent_runs() {
  local pid=$1 state=$2 status
  status=$(sed -E 's/.*\) ([A-Za-z]).*/\1/' "/proc/$pid/stat" 2>/dev/null) || return 1
  [ "$status" != Z ] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$state/snmpd.conf"
}

stop() {
  local state=$1
  [ -f "$state/pid" ] || return 0
  state=$(cd "$state" && pwd)
  local pid
  pid=$(cat "$state/pid")
  # The timeout wrapper, started in a session of its own, and snmpd under it:
  # TERM to both, KILL after 5 s; the wrapper ends after snmpd.
  local signal
  for signal in TERM KILL; do
    agent_runs "$pid" "$state" || break
    kill -"$signal" -- "-$pid" 2>/dev/null || kill -"$signal" "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      agent_runs "$pid" "$state" || break
      sleep 0.1
    done
  done
  rm -f "$state/pid"
}

case "${1:-}" in
  start) start "${2:?state folder}" "${3:-}" ;;
  stop) stop "${2:?state folder}" ;;
  *) fail "usage: $0 start|stop STATE_DIR" ;;
esac
