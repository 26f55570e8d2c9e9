#!/usr/bin/env bash
# The login server guards changes: saving a color default on its queue is
# refused without a login and with a wrong password, and done with the right
# one (over ipps, the way a client that never sends Basic in the clear asks);
# reading the queue takes no login.
#
#   login_server.sh ENV_FILE SAVE_DEFAULTS_TEST
set -euo pipefail
env_file=$1 save_test=$2

# shellcheck source=servers_env.sh
. "$(dirname "$0")/servers_env.sh"
read_servers_env "$env_file"
if [[ ${env[IPP_SERVERS]:-} != running || ${env[CUPS_LOGIN]:-} != running ]]; then
  echo "IPP servers skipped: login server ${env[CUPS_LOGIN]:-not started}"
  exit 0
fi

fail() {
  echo "FAILED: $*"
  exit 1
}
queue=${env[CUPS_LOGIN_QUEUE_URI]#ipp://}
login=${env[CUPS_LOGIN_USER]}:${env[CUPS_LOGIN_PASSWORD]}
save() {
  ipptool -T 30 -tv -d user="${env[CUPS_LOGIN_USER]}" "$1" "$save_test" 2>&1
}

ipptool -T 30 -t "ipp://$queue" get-printer-attributes.test >/dev/null || fail "reading the queue took a login"
for uri in "ipp://$queue" "ipps://${env[CUPS_LOGIN_USER]}:wrong-password@$queue"; do
  output=$(save "$uri") && fail "saved without a valid login: $output"
  grep -q "client-error-not-authenticated" <<<"$output" || fail "not refused for want of a login: $output"
done
output=$(save "ipps://$login@$queue") || fail "not saved with the login: $output"
echo "login server: changes take a login, reading does not"
