#!/usr/bin/env bash
# Runs an ipptool test file against one of the loopback IPP servers and checks
# the printed response.
#
#   run_ipptool.sh ENV_FILE URI_VARIABLE TEST_FILE [--shows REGEX]...
#
# URI_VARIABLE names the env file's URI to send to (IPP_PRINTER_URI,
# CUPS_QUEUE_URI, ...); every variable of the env file is also given to the
# test file in lower case (ipptool -d cups_queue=...). Each --shows REGEX
# (extended) must match a line of ipptool's verbose output.
set -euo pipefail

env_file=$1 uri_variable=$2 test_file=$3
shift 3

# shellcheck source=servers_env.sh
. "$(dirname "$0")/servers_env.sh"
read_servers_env "$env_file"

if [[ ${env[IPP_SERVERS]:-} != running ]]; then
  echo "IPP servers skipped: ${env[IPP_SERVERS]:-no env file}"
  exit 0
fi

defines=()
for key in "${!env[@]}"; do
  defines+=(-d "${key,,}=${env[$key]}")
done
uri=${env[$uri_variable]:?no $uri_variable in $env_file}

status=0
output=$(ipptool -T 30 -tv "${defines[@]}" "$uri" "$test_file" 2>&1) || status=$?
echo "$output"
((status == 0)) || exit "$status"

while (($#)); do
  [[ $1 == --shows ]] || {
    echo "run_ipptool.sh: unknown argument $1" >&2
    exit 2
  }
  grep -qE -- "$2" <<<"$output" || {
    echo "FAILED: no line of the response matches: $2"
    exit 1
  }
  shift 2
done
