#!/usr/bin/env bash
# Saving a color default through vezavodi-query, VEZAVODI and the IPP bridge
# on the login server's queue (tests/fixtures/ipp_servers/ipp-servers.sh), which takes a login to
# change it: refused without stored credentials and with a wrong password, the
# tool's hint naming the command that stores them; saved with the right ones
# over ipps, and read back by the next process; never with Basic over plain
# ipp. The password shows nowhere: not in any output, not in the bridge's
# state. With EMULATOR (wine), the Windows tool: Schannel, Credential Manager.
#
#   login_tool.sh TOOL SERVERS_ENV WORK_DIR [EMULATOR]
set -euo pipefail
tool=$1 servers_env=$2 work=$3 emulator=${4:-}

# shellcheck source=servers_env.sh
. "$(dirname "$0")/../../../fixtures/ipp_servers/servers_env.sh"
read_servers_env "$servers_env"
if [[ ${env[IPP_SERVERS]:-} != running || ${env[CUPS_LOGIN]:-} != running ]]; then
  echo "IPP servers skipped: login server ${env[CUPS_LOGIN]:-not started}"
  exit 0
fi

rm -rf "$work"
mkdir -p "$work/root"
folders=$work
[[ -z $emulator ]] || folders=Z:$work # a Windows program's view of the folder
export VEZAVODI_CONFIG=$folders/config IPPBRIDGE_STATE=$folders/state VEZAVODI_ROOT=$folders/root

user=${env[CUPS_LOGIN_USER]} password=${env[CUPS_LOGIN_PASSWORD]}
ipps=${env[CUPS_LOGIN_QUEUE_IPPS_URI]} ipp=${env[CUPS_LOGIN_QUEUE_URI]}
host=127.0.0.1
log=$work/outputs.log

fail() {
  echo "FAILED: $*"
  exit 1
}
# Runs the tool; its output (Windows line ends made Unix ones) in $output,
# also kept in the log, and its exit status returned.
query() {
  local status=0
  # shellcheck disable=SC2086 # the emulator is one word or none
  output=$($emulator "$tool" "$@" 2>&1 </dev/null | tr -d '\r'; exit "${PIPESTATUS[0]}") || status=$?
  printf '$ %s\n%s\n' "$*" "$output" >>"$log"
  return "$status"
}
store() {
  # shellcheck disable=SC2086
  printf '%s\n' "$1" | $emulator "$tool" credentials set "$host" "$user" >>"$log" 2>&1 || fail "credentials set"
}
saved_option() {
  query --ipp "$ipps" --json color || fail "reading the color defaults: $output"
  python3 -c 'import json, sys; print(json.load(sys.stdin)["colorDefaults"][0]["selected"]["option"])' <<<"$output"
}
# A save that must be refused for want of a login, leaving the default as it was.
expect_refused() {
  local uri=$1 what=$2 before
  before=$(saved_option)
  if query --ipp "$uri" color set print-color-mode monochrome; then fail "$what: saved: $output"; fi
  grep -q "credentials set" <<<"$output" || fail "$what: the hint names no command: $output"
  [[ $(saved_option) == "$before" ]] || fail "$what: the default changed"
}

# The queue starts from color, whatever an earlier run left.
store "$password"
query --ipp "$ipps" color set print-color-mode color || fail "setting up: $output"
query credentials forget "$host" || fail "forget: $output"

expect_refused "$ipps" "no credentials"
store "wrong-$password"
expect_refused "$ipps" "a wrong password"
store "$password"
expect_refused "$ipp" "Basic over plain ipp"

query --ipp "$ipps" color set print-color-mode monochrome || fail "not saved with the login: $output"
[[ $(saved_option) == monochrome ]] || fail "the next process does not read the saved default"
query --ipp "$ipps" color set print-color-mode color || fail "saving back: $output"
[[ $(saved_option) == color ]] || fail "the default saved back is not read"

if grep -qF -- "$password" "$log"; then fail "the password was shown: $log"; fi
if grep -rqF -- "$password" "$work/state" 2>/dev/null; then fail "the password is in the bridge's state"; fi
echo "login: refused without and with wrong credentials and over plain ipp, saved with them over ipps"
