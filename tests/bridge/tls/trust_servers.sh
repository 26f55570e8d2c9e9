#!/usr/bin/env bash
# TLS servers for the certificate-trust tests: a test CA of its own, the
# certificates the tests judge (issued by it, expired, for another name, by a
# CA nobody trusts, self-signed), and one `openssl s_server` per certificate on
# 127.0.0.1, each on a port the system picks. The tests make the test CA
# trusted for themselves only (Linux: SSL_CERT_FILE names it; Windows: the
# test program adds it to its own Wine prefix's root store).
#
#   trust_servers.sh start DIR   certificates and servers in DIR, DIR/servers.env lists their ports
#   trust_servers.sh stop DIR    ends the servers started there
set -euo pipefail
action=$1 dir=$2

stop() {
  local pid
  for pidfile in "$dir"/*.pid; do
    [[ -e $pidfile ]] || continue
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null || true
    rm -f "$pidfile"
  done
}

if [[ $action == stop ]]; then
  stop
  exit 0
fi

stop
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"

# key NAME: a P-256 key in NAME.key.
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1.key" 2>/dev/null; }

# authority NAME CN: a self-signed CA.
authority() {
  key "$1"
  openssl req -x509 -new -key "$1.key" -out "$1.pem" -subj "/CN=$2" -days 2 \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
}

# leaf NAME ISSUER SAN [START END]: a server certificate issued by ISSUER (dates YYYYMMDDHHMMSSZ).
leaf() {
  local name=$1 issuer=$2 san=$3 start=${4:-} end=${5:-}
  key "$name"
  local first=${san%%,*}
  openssl req -new -key "$name.key" -out "$name.csr" -subj "/CN=${first#*:}" 2>/dev/null
  mkdir -p "ca-$issuer"
  touch "ca-$issuer/index.txt"
  cat >"ca-$issuer/ca.conf" <<CONF
[ca]
default_ca = test
[test]
database = ca-$issuer/index.txt
new_certs_dir = ca-$issuer
serial = ca-$issuer/serial
default_md = sha256
policy = anything
copy_extensions = none
unique_subject = no
[anything]
commonName = supplied
[server]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = $san
CONF
  [[ -e ca-$issuer/serial ]] || openssl rand -hex 8 >"ca-$issuer/serial"
  local dates=(-days 2)
  [[ -z $start ]] || dates=(-startdate "$start" -enddate "$end")
  openssl ca -batch -notext -config "ca-$issuer/ca.conf" -extensions server -cert "$issuer.pem" \
    -keyfile "$issuer.key" -in "$name.csr" -out "$name.pem" "${dates[@]}" 2>/dev/null
}

# self_signed NAME: a self-signed server certificate for localhost.
self_signed() {
  key "$1"
  openssl req -x509 -new -key "$1.key" -out "$1.pem" -subj /CN=localhost -days 2 \
    -addext subjectAltName=DNS:localhost,IP:127.0.0.1 2>/dev/null
}

authority test-ca "VEZAVODI test CA"
authority other-ca "Untrusted test CA"
leaf trusted test-ca "DNS:localhost,IP:127.0.0.1"
leaf renewed test-ca "DNS:localhost,IP:127.0.0.1"
leaf expired test-ca "DNS:localhost,IP:127.0.0.1" 20200101000000Z 20200102000000Z
leaf wrong-name test-ca "DNS:printer.invalid"
leaf foreign other-ca "DNS:localhost,IP:127.0.0.1"
self_signed self-signed
self_signed self-signed-2

# serve NAME: an s_server for NAME.pem on 127.0.0.1, its port in servers.env.
serve() {
  # Bounded in time: a server whose stop never comes ends by itself.
  # The log exists before the server starts: the background job opens it
  # only once it runs, and the first look at it may come before that.
  : >"$1.log"
  timeout 900 openssl s_server -accept 127.0.0.1:0 -cert "$1.pem" -key "$1.key" -www >>"$1.log" 2>&1 &
  echo $! >"$1.pid"
  for _ in $(seq 100); do
    port=$(sed -n 's/^ACCEPT 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$1.log")
    if [[ -n $port ]]; then
      echo "PORT_${1//-/_}=$port" >>servers.env
      return 0
    fi
    sleep 0.05
  done
  echo "s_server for $1 did not start: $(cat "$1.log")" >&2
  exit 1
}
: >servers.env
for name in trusted expired wrong-name foreign self-signed; do serve "$name"; done
