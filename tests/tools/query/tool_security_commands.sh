#!/usr/bin/env bash
# vezavodi-query's credentials and certificate commands as a user runs them:
# credentials stored from a pipe (Linux: into a private file) and forgotten
# again; a printer's certificate (ippeveprinter on loopback, started and
# stopped here, on the IPP servers fixture's D-Bus bus) shown, pinned, changed
# and refused, trusted again and forgotten. With EMULATOR (wine), the Windows
# tool: TLS through Schannel, credentials in the Credential Manager.
#
#   tool_security_commands.sh TOOL SERVERS_ENV WORK_DIR [EMULATOR]
set -euo pipefail
tool=$1 servers_env=$2 work=$3 emulator=${4:-}

bus=$(sed -n 's/^DBUS_SYSTEM_BUS_ADDRESS=//p' "$servers_env" 2>/dev/null || true)
if [[ -z $bus ]] || ! command -v ippeveprinter >/dev/null; then
  echo "IPP servers skipped: no fixture or no ippeveprinter"
  exit 0
fi

rm -rf "$work"
mkdir -p "$work"
# A Windows program reaches the Unix file system through drive Z:.
folders=$work
[[ -z $emulator ]] || folders=Z:$work
export VEZAVODI_CONFIG=$folders/config IPPBRIDGE_STATE=$folders/state
# The tool's output with Windows line ends made Unix ones.
query() {
  # shellcheck disable=SC2086 # the emulator is one word or none
  $emulator "$tool" "$@" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}
printer_pid=
stop_printer() {
  if [[ -n $printer_pid ]]; then
    kill "$printer_pid" 2>/dev/null || true
    wait "$printer_pid" 2>/dev/null || true
    printer_pid=
  fi
}
trap stop_printer EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
# expect REGEX COMMAND...: runs the tool, which must succeed and print REGEX.
expect() {
  local pattern=$1 output
  shift
  output=$(query "$@" 2>&1) || fail "vezavodi-query $* exited $?: $output"
  grep -qE -- "$pattern" <<<"$(tr '\n' ' ' <<<"$output")" || fail "vezavodi-query $* printed: $output (expected $pattern)"
}

# --- credentials -----------------------------------------------------------------
output=$(printf 'pass word%%\n' | query credentials set Printer.Example alice 2>&1) || fail "set: $output"
if [[ -z $emulator ]]; then
  store="$work/config/credentials"
else
  store="Windows Credential Manager, generic credentials VEZAVODI:<entry>"
fi
grep -qF "Stored the IPP login of printer.example (user alice) in $store" <<<"$output" || fail "$output"
grep -qv "pass word" <<<"$output" || fail "the password was shown"
if [[ -z $emulator ]]; then
  [[ $(stat -c %a "$work/config/credentials") == 600 && $(stat -c %a "$work/config") == 700 ]] || fail "modes"
  chmod 644 "$work/config/credentials"
  if output=$(printf 'x\n' | query credentials set printer.example bob 2>&1); then fail "a readable file was used"; fi
  grep -q "may be read by others" <<<"$output" || fail "$output"
  chmod 600 "$work/config/credentials"
fi
if query credentials set printer.example >/dev/null 2>&1; then fail "no user: not a usage error"; fi
if query credentials set printer.example bob secret >/dev/null 2>&1; then fail "a password argument was taken"; fi
expect "Forgot the IPP login of printer.example" credentials forget printer.example
expect "Nothing stored as the IPP login of printer.example" credentials forget printer.example
# (The Windows store is the prefix's own, which other tests use too.)
[[ -n $emulator ]] || expect "Nothing stored" credentials list

# Every kind an entry of its own on one host; a replaced entry is said.
set_entry() { # SECRET NAME [USER]: stores, prints what the tool said
  printf '%s\n' "$1" | query credentials set "${@:2}" 2>&1 || fail "credentials set ${*:2}"
}
set_entry ipp-a printer.example userA >/dev/null
output=$(set_entry ipp-b printer.example userB)
grep -qF "Replaced the IPP login of printer.example (was user userA, now userB)" <<<"$output" || fail "$output"
grep -qF "credentials set snmpv3://userA@printer.example" <<<"$output" || fail "no word of the v3 user: $output"
output=$(set_entry auth-a snmpv3://userA@Printer.Example)
grep -qF "Stored the SNMPv3 user userA of printer.example" <<<"$output" || fail "$output"
set_entry auth-b snmpv3://userB@printer.example >/dev/null
output=$(set_entry priv-a 'snmpv3://userA@printer.example#priv')
grep -qF "Stored the SNMPv3 privacy passphrase of userA of printer.example" <<<"$output" || fail "$output"
output=$(set_entry 'com munity' SNMP://Printer.Example)
grep -qF "Stored the SNMP community of printer.example in $store" <<<"$output" || fail "$output"
output=$(set_entry 'com munity2' snmp://printer.example)
grep -qF "Replaced the SNMP community of printer.example" <<<"$output" || fail "$output"
output=$(query credentials list 2>&1) || fail "list: $output"
for row in "IPP login +printer.example +userB +printer.example" \
  "SNMPv3 user +printer.example +userA +snmpv3://userA@printer.example" \
  "SNMPv3 user +printer.example +userB +snmpv3://userB@printer.example" \
  "SNMPv3 privacy passphrase +printer.example +userA +snmpv3://userA@printer.example#priv" \
  "SNMP community +printer.example +community +snmp://printer.example"; do
  grep -qE "^$row\$" <<<"$output" || fail "list lacks $row: $output"
done
! grep -q -e ipp-b -e auth- -e priv-a -e munity2 <<<"$output" || fail "list showed a secret: $output"

# Names no look-up uses are refused before anything is read, with the one
# that is, and without repeating what was written.
refused() { # EXPECTED NAME...: exit 2, no prompt, EXPECTED in the message
  local rc=0 output
  output=$(printf 'x\n' | query credentials set "${@:2}" 2>&1) || rc=$?
  [[ $rc == 2 ]] || fail "credentials set ${*:2} exited $rc: $output"
  ! grep -qE "Password of|Community for|passphrase of .* at |s3cret" <<<"$output" ||
    fail "credentials set ${*:2}: $output"
  grep -qF -- "$1" <<<"$output" || fail "credentials set ${*:2} did not name $1: $output"
}
refused "credentials set printer.example USER" printer.example:21823 u
refused "credentials set printer.example USER" ipp://printer.example/ u
refused "credentials set snmpv3://userA@printer.example" snmpv3://userA@printer.example:161
refused "credentials set snmpv3://USER@printer.example#priv" 'printer.example#priv' userA
refused "credentials set snmpv3://userA@printer.example" snmpv3://userA@printer.example userA
refused "the names are HOST" $'bad\thost' u
refused "the names are HOST" htp://printer.example u
for form in snmp://printer.example:161 snmp://s3cret@printer.example snmpv1://printer.example \
  snmp://printer.example/; do
  refused "credentials set snmp://printer.example" "$form"
done
refused "takes no USER" snmp://printer.example bob

expect "Forgot the SNMPv3 user userA of printer.example Forgot the SNMPv3 privacy passphrase of userA" \
  credentials forget snmpv3://userA@printer.example
for name in snmpv3://userB@printer.example snmp://printer.example printer.example; do
  query credentials forget "$name" >/dev/null || fail "forget $name"
done
output=$(query credentials list 2>&1) || fail "list: $output"
! grep -q printer.example <<<"$output" || fail "entries left: $output"

# --- certificates ------------------------------------------------------------------
# shellcheck source=../../fixtures/loopback_ports.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../fixtures/loopback_ports.sh"
# start_printer KEYS [PORT]: ippeveprinter with its certificate in KEYS, on PORT
# (the pins name it) or else on a free port, which another server may take
# first: then another port, five times at most.
start_printer() {
  local wanted=${2:-} attempt
  mkdir -p "$work/$1" "$work/spool"
  for attempt in 1 2 3 4 5; do
    port=${wanted:-$(pick_port)}
    DBUS_SYSTEM_BUS_ADDRESS=$bus ippeveprinter -K "$work/$1" -d "$work/spool" -n localhost -r off -p "$port" \
      "Tool TLS" >"$work/printer.log" 2>&1 &
    printer_pid=$!
    wait_for_port "$printer_pid" "$port" && return 0
    echo "ippeveprinter did not start on $port (attempt $attempt): $(cat "$work/printer.log")" >&2
    stop_printer
    [[ -z $wanted ]] || sleep 1
  done
  fail "ippeveprinter did not start"
}
fingerprint() {
  openssl x509 -in "$work/$1/localhost.crt" -noout -fingerprint -sha256 | sed 's/.*=//'
}

# ippeveprinter makes its certificate at the first TLS connection.
start_printer keys-a
expect "System trust  no.*Pinned        nothing yet" certificate show "localhost:$port"
first=$(fingerprint keys-a)
expect "Fingerprint   $first .*Pinned        nothing yet" certificate show "localhost:$port"
expect "Trusted localhost:$port: $first" certificate trust "ipps://localhost:$port/ipp/print"
expect "Pinned        this certificate" certificate show "localhost:$port"
stop_printer

start_printer keys-b "$port"
expect "Pinned        another certificate: $first" certificate show "localhost:$port"
# VEZAVODI hands the refusal on as the bridge gave it, and the tool names it.
if output=$(query --ipp "ipps://localhost:$port/ipp/print" 2>&1); then fail "changed certificate accepted: $output"; fi
grep -qF "CORVANE_RESULT_CERTIFICATE_CHANGED (-104)" <<<"$output" || fail "$output"
grep -qF "vezavodi-query certificate trust SERVER" <<<"$output" || fail "no hint: $output"
second=$(fingerprint keys-b)
expect "Fingerprint   $second.*Pinned        another certificate: $first.*certificate trust localhost:$port" \
  certificate show "localhost:$port"
expect "Trusted localhost:$port: $second" certificate trust "localhost:$port"
expect "Pinned        this certificate" certificate show "localhost:$port"
expect "Forgot the certificate of localhost:$port" certificate forget "localhost:$port"
expect "Pinned        nothing yet" certificate show "localhost:$port"
stop_printer

if output=$(query certificate show "localhost:$port" 2>&1); then fail "no server, yet: $output"; fi
grep -q "no TLS connection to localhost:$port" <<<"$output" || fail "$output"
echo "security commands: all checks passed"
