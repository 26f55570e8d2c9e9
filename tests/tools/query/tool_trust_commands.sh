#!/usr/bin/env bash
# vezavodi-query against the trust fixture's servers (trust_servers.sh): a
# certificate the system refuses for more than being self-signed is refused
# at connect with its own result and hint, `certificate show` says why and
# names the command, and `certificate trust` lets the next connection in. The
# test CA is not trusted here (on Linux not named by SSL_CERT_FILE; Schannel
# under Wine cannot be given it), so the expired certificate fails the system's
# check for its issuer or its dates. With EMULATOR (wine), the Windows tool.
#
#   tool_trust_commands.sh TOOL SERVERS_ENV WORK_DIR [EMULATOR]
set -euo pipefail
tool=$1 servers_env=$2 work=$3 emulator=${4:-}

# shellcheck disable=SC1090 # the fixture's ports
. "$servers_env"
rm -rf "$work"
mkdir -p "$work"
folders=$work
[[ -z $emulator ]] || folders=Z:$work
export IPPBRIDGE_STATE=$folders/state VEZAVODI_CONFIG=$folders/config
unset SSL_CERT_FILE

query() {
  # shellcheck disable=SC2086 # the emulator is one word or none
  $emulator "$tool" "$@" 2>&1 | tr -d '\r'
  return "${PIPESTATUS[0]}"
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
flat() { tr '\n' ' ' <<<"$1"; }

server=localhost:$PORT_expired
if output=$(query --ipp "ipps://$server/ipp/print"); then fail "an untrusted certificate was accepted: $output"; fi
grep -qE "CORVANE_RESULT_CERTIFICATE_UNTRUSTED \(-105\)" <<<"$output" || fail "$output"
grep -qF "fails the system's check" <<<"$output" || fail "no hint: $output"
grep -qF "vezavodi-query certificate trust SERVER" <<<"$output" || fail "no command in the hint: $output"

output=$(query certificate show "$server") || fail "show: $output"
grep -qE "System trust  no: .+ \(not self-signed\).*Pinned        nothing: refused.*certificate trust $server" \
  <<<"$(flat "$output")" || fail "show: $output"

output=$(query certificate trust "$server") || fail "trust: $output"
output=$(query certificate show "$server") || fail "show: $output"
grep -qF "Pinned        this certificate" <<<"$output" || fail "after trust: $output"
# The connection is let in now: what fails next is the server, which speaks no IPP.
output=$(query --ipp "ipps://$server/ipp/print") || true
if grep -qE "CERTIFICATE_(UNTRUSTED|CHANGED)" <<<"$output"; then fail "still refused after trust: $output"; fi

# A self-signed certificate is a first use.
output=$(query certificate show "localhost:$PORT_self_signed") || fail "show: $output"
grep -qE "System trust  no: self-signed, trusted by its pin.*Pinned        nothing yet" <<<"$(flat "$output")" ||
  fail "self-signed: $output"
echo "trust commands: all checks passed"
