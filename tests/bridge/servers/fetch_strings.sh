#!/usr/bin/env bash
# The display texts are served over plain HTTP: English by the printer (its
# printer-strings-uri, fetched as http), English and German by cupsd.
#
#   fetch_strings.sh ENV_FILE
set -euo pipefail

env_file=$1
declare -A env=()
while IFS='=' read -r key value; do
  [[ $key =~ ^[A-Z_]+$ ]] && env[$key]=$value
done <"$env_file"
if [[ ${env[IPP_SERVERS]:-} != running ]]; then
  echo "IPP servers skipped: ${env[IPP_SERVERS]:-no env file}"
  exit 0
fi

# Body of an HTTP/1.1 GET of an http:// URI on this machine; fails unless the
# status is 200. The body is read by its Content-Length: a server may keep the
# connection open after it.
http_get() {
  local uri=$1 rest host port path status line length=
  rest=${uri#http://}
  host=${rest%%/*} path=/${rest#*/}
  port=${host##*:} host=${host%:*}
  [[ $host == localhost || $host == 127.0.0.1 ]] || return 1
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'GET %s HTTP/1.1\r\nHost: %s:%s\r\nConnection: close\r\n\r\n' "$path" "$host" "$port" >&3
  IFS= read -r -t 10 status <&3 || return 1
  while IFS= read -r -t 10 line <&3; do
    line=${line%$'\r'}
    [[ -z $line ]] && break
    [[ ${line,,} =~ ^content-length:\ *([0-9]+)$ ]] && length=${BASH_REMATCH[1]}
  done
  [[ ${status%$'\r'} =~ ^HTTP/1\.[01]\ 200 ]] || {
    echo "GET $uri: ${status%$'\r'}" >&2
    return 1
  }
  if [[ -n $length ]]; then
    timeout 10 head -c "$length" <&3
  else
    timeout 10 cat <&3
  fi
  exec 3<&-
}

check() {
  local what=$1 uri=$2 line=$3 body
  body=$(http_get "$uri") || {
    echo "FAILED: $what: $uri not served"
    exit 1
  }
  grep -qxF -- "$line" <<<"$body" || {
    echo "FAILED: $what: $uri lacks the line $line"
    printf '%s\n' "$body"
    exit 1
  }
  echo "$what: $uri has $line"
}

check "printer, English" "${env[IPP_PRINTER_STRINGS_URI]}" '"print-color-mode.monochrome" = "Black and white";'
check "cupsd, English" "${env[STRINGS_EN_URI]}" '"print-quality.5" = "Best";'
check "cupsd, German" "${env[STRINGS_DE_URI]}" '"print-color-mode.monochrome" = "Schwarzweiß";'
check "cupsd, German" "${env[STRINGS_DE_URI]}" '"print-rendering-intent.relative" = "Relativ farbmetrisch";'
