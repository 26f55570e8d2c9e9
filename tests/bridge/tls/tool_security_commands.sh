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
  store="Windows Credential Manager, generic credentials VEZAVODI:<host>"
fi
grep -qF "Stored the credentials of alice for Printer.Example ($store)" <<<"$output" || fail "$output"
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
expect "Forgot the credentials for printer.example" credentials forget printer.example
expect "No credentials stored for printer.example" credentials forget printer.example

# An SNMP community: an entry of its own, snmp://HOST, beside the host's login.
output=$(printf 'alice-pw\n' | query credentials set printer.example alice 2>&1) || fail "set: $output"
output=$(printf 'com munity\n' | query credentials set SNMP://Printer.Example 2>&1) || fail "set community: $output"
grep -qF "Stored the community for snmp://Printer.Example ($store)" <<<"$output" || fail "$output"
grep -qv "com munity" <<<"$output" || fail "the community was shown"
# Forms never looked up are refused before anything is read, without repeating them.
for form in snmp://printer.example:161 snmp://s3cret@printer.example snmpv1://printer.example \
  snmp://printer.example/ "snmp://printer.example bob"; do
  rc=0
  # shellcheck disable=SC2086 # the last form is two arguments
  output=$(printf 'x\n' | query credentials set $form 2>&1) || rc=$?
  [[ $rc == 2 ]] || fail "credentials set $form exited $rc: $output"
  ! grep -q -e "Community for" -e s3cret <<<"$output" || fail "credentials set $form: $output"
done
expect "Forgot the credentials for snmp://printer.example" credentials forget snmp://printer.example
expect "Forgot the credentials for printer.example" credentials forget printer.example

# --- certificates ------------------------------------------------------------------
port=$((20000 + RANDOM % 30000))
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((20000 + RANDOM % 30000)); done
start_printer() {
  mkdir -p "$work/$1" "$work/spool"
  DBUS_SYSTEM_BUS_ADDRESS=$bus ippeveprinter -K "$work/$1" -d "$work/spool" -n localhost -r off -p "$port" \
    "Tool TLS" >"$work/printer.log" 2>&1 &
  printer_pid=$!
  for _ in $(seq 150); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    kill -0 "$printer_pid" 2>/dev/null || fail "ippeveprinter ended: $(cat "$work/printer.log")"
    sleep 0.1
  done
  fail "ippeveprinter did not start on $port"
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

start_printer keys-b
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
