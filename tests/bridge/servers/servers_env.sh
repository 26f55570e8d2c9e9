# shellcheck shell=bash
# Reads the loopback servers' env file (scripts/ipp-servers.sh) into the
# associative array `env` (KEY -> value). Sourced by the servers' test scripts:
#
#   . "$(dirname "$0")/servers_env.sh"
#   read_servers_env FILE

# shellcheck disable=SC2034 # read by the sourcing script
declare -gA env=()

read_servers_env() {
  local key value
  while IFS='=' read -r key value; do
    [[ $key =~ ^[A-Z_]+$ ]] && env[$key]=$value
  done <"$1"
}
