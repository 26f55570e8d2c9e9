#!/usr/bin/env bash
# IPP servers on loopback for the bridge's tests: a private D-Bus system bus,
# ippeveprinter serving the test printer (tests/bridge/servers/data), a cupsd
# with one queue for that printer, a mailto subscription on it and the strings
# files in its document root, and a second queue for the same printer without
# the subscription (listed after the first, for the tests that name a queue), and a second cupsd (the login server) with the
# same queue that takes a login to change it. Everything listens on 127.0.0.1
# (and the printer also on ::1) at free ports, runs from one temporary folder,
# and is stopped and removed again by `stop`, by the end of `run`, or when the
# process that ran `start --watch PID` goes away.
#
#   scripts/ipp-servers.sh start STATE_DIR [--watch PID | --watch-parent]
#       starts the servers, writes STATE_DIR/servers.env (KEY=VALUE lines, see
#       write_env) and prints it; a run left over in STATE_DIR is stopped first.
#       Exit 77 when a server program is not installed (the env file then says
#       IPP_SERVERS=missing).
#   scripts/ipp-servers.sh stop STATE_DIR
#   scripts/ipp-servers.sh run STATE_DIR COMMAND [ARGS...]
#       start, run COMMAND with the env file's variables exported, stop.
set -euo pipefail

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly script_dir
readonly data_dir=$script_dir/../tests/bridge/servers/data
readonly queue=loopback
readonly plain_queue=plain
readonly mail_recipient=mailto:print-operator@example.com
readonly programs=(dbus-daemon ippeveprinter cupsd lpadmin ipptool)
# The login server's one account: a test fixture, not a secret. Its password
# is checked by a PAM service of the login server's own (pam_pwdfile and a
# password file in the runtime folder), which cupsd finds as /etc/pam.d/cups
# in a private mount namespace; the machine's own PAM files stay untouched.
readonly login_user=printer-admin
readonly login_password=loopback-test-password
readonly skip_code=77

die() {
  echo "ipp-servers: $*" >&2
  exit 1
}

# --- free ports --------------------------------------------------------------

port_in_use() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# A port from the dynamic range that nothing listens on now. Whoever binds it
# may still lose it to another process; start_* retry with another port then.
pick_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 30000))
    port_in_use "$port" || {
      echo "$port"
      return 0
    }
  done
  die "no free port found"
}

# Whether PID itself has a TCP socket listening on PORT (IPv4 or IPv6): a port
# another process holds does not count, so a server that lost its port to
# someone else is never taken for ready.
listens_on() {
  local pid=$1 port=$2 inodes
  inodes=$(find "/proc/$pid/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n')
  [[ -n $inodes ]] || return 1
  awk -v port="$(printf ':%04X' "$port")" -v inodes="$inodes" '
    BEGIN { split(inodes, list, "\n"); for (i in list) ours[list[i]] = 1 }
    $4 == "0A" && substr($2, length($2) - 4) == port && ($10 in ours) { found = 1; exit }
    END { exit !found }' /proc/net/tcp /proc/net/tcp6
}

# Waits until PID listens on PORT; fails when PID ends or after 15 s.
wait_for_port() {
  local pid=$1 port=$2
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || return 1
    listens_on "$pid" "$port" && return 0
    sleep 0.05
  done
  return 1
}

# --- processes -----------------------------------------------------------------

# Starts a daemon in its own session with its output in LOG and records its
# pid; every daemon's command line names the runtime folder, which is how stop
# tells our processes from any other with the same pid.
spawn() {
  local log=$1
  shift
  setsid "$@" </dev/null >>"$log" 2>&1 &
  echo $! >>"$runtime/pids"
  last_pid=$!
}

is_ours() {
  local pid=$1 dir=$2
  [[ -r /proc/$pid/cmdline ]] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$dir"
}

# Our processes recorded in DIR/pids that are still running, newest first
# (the caller itself left out).
live_pids() {
  local dir=$1 pid pids=()
  mapfile -t pids < <(tac "$dir/pids")
  for pid in "${pids[@]}"; do
    if [[ $pid != "$$" ]] && is_ours "$pid" "$dir"; then
      echo "$pid"
    fi
  done
}

# Ends the processes of runtime folder DIR (TERM, after 5 s KILL) and removes it.
stop_runtime() {
  local dir=$1 pid
  if [[ -f $dir/pids ]]; then
    for pid in $(live_pids "$dir"); do
      kill -TERM "$pid" 2>/dev/null || true
    done
    for _ in $(seq 50); do
      [[ -z $(live_pids "$dir") ]] && break
      sleep 0.1
    done
    for pid in $(live_pids "$dir"); do
      kill -KILL "$pid" 2>/dev/null || true
    done
  fi
  rm -rf "$dir"
}

# --- the servers ---------------------------------------------------------------

# Set by start_cupsd and start_login_server (spawn_cupsd).
cups_port=
login_port=

start_bus() {
  sed "s|@SOCKET@|$runtime/bus/system_bus_socket|" "$data_dir/system-bus.conf.in" >"$runtime/bus/system-bus.conf"
  spawn "$runtime/log/bus.log" dbus-daemon --nofork --nopidfile --config-file="$runtime/bus/system-bus.conf"
  for _ in $(seq 100); do
    [[ -S $runtime/bus/system_bus_socket ]] && break
    kill -0 "$last_pid" 2>/dev/null || die "the D-Bus daemon did not start: $(cat "$runtime/log/bus.log")"
    sleep 0.1
  done
  [[ -S $runtime/bus/system_bus_socket ]] || die "the D-Bus daemon did not start"
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$runtime/bus/system_bus_socket"
}

# A server makes its self-signed certificate at its first TLS handshake;
# tests that start at once would each get a certificate of its own (and see
# the one pinned as changed). One handshake now makes the one they all see.
make_certificate() {
  timeout 10 openssl s_client -connect "127.0.0.1:$1" -servername localhost </dev/null >/dev/null 2>&1 || true
}

start_printer() {
  local attempt
  for attempt in 1 2 3 4 5; do
    printer_port=$(pick_port)
    spawn "$runtime/log/printer.log" ippeveprinter -n localhost -r off -p "$printer_port" \
      -a "$data_dir/printer.conf" -S "$data_dir/strings/en.strings" -d "$runtime/printer" -K "$runtime/printer-keys" \
      "Loopback Production"
    if wait_for_port "$last_pid" "$printer_port"; then
      make_certificate "$printer_port"
      return 0
    fi
    kill "$last_pid" 2>/dev/null || true
    echo "ipp-servers: printer did not start on port $printer_port (attempt $attempt)" >&2
  done
  die "ippeveprinter did not start: $(tail -5 "$runtime/log/printer.log")"
}

# An installed folder of CUPS (cups-config OPTION), or FALLBACK.
cups_dir() {
  local dir
  dir=$(cups-config "$1" 2>/dev/null) && [[ -d $dir ]] && echo "$dir" || echo "$2"
}

# Writes the configuration of a cupsd whose folders lie in ROOT/cups, listening
# on PORT, taking logins of AUTH_TYPE (None, Basic) where ADMIN_LIMIT (a file
# of <Limit> blocks for its policy, or /dev/null) asks for one.
write_cups_config() {
  local root=$1 port=$2 auth_type=$3 admin_limit=$4
  local conf=$root/cups/etc
  mkdir -p "$root"/cups/{etc,spool,cache,state,log,temp,ssl,doc/texts}
  sed -e "s|@PORT@|$port|g" -e "s|@AUTH_TYPE@|$auth_type|g" -e "/@ADMIN_LIMIT@/{r $admin_limit" -e "d}" "$data_dir/cupsd.conf.in" >"$conf/cupsd.conf"
  sed -e "s|@RUNTIME@|$root|g" -e "s|@DATA@|$data_dir|g" \
    -e "s|@SERVER_BIN@|$(cups_dir --serverbin /usr/lib/cups)|g" -e "s|@DATA_DIR@|$(cups_dir --datadir /usr/share/cups)|g" \
    -e "s|@USER@|$cups_user|g" -e "s|@GROUP@|$cups_group|g" -e "s|@SYSTEM_GROUP@|$system_group|g" \
    "$data_dir/cups-files.conf.in" >"$conf/cups-files.conf"
  cp "$data_dir/strings/en.strings" "$data_dir/strings/de.strings" "$root/cups/doc/texts/"
}

# Starts cupsd on a free port with the configuration of ROOT, AUTH_TYPE and
# ADMIN_LIMIT (write_cups_config), through the command prefix WRAPPER... (none,
# or one giving it its own PAM files); sets PORT_VARIABLE to the port.
spawn_cupsd() {
  local root=$1 auth_type=$2 admin_limit=$3 port_variable=$4 attempt port
  shift 4
  for attempt in 1 2 3 4 5; do
    port=$(pick_port)
    write_cups_config "$root" "$port" "$auth_type" "$admin_limit"
    spawn "$root/cups/log/cupsd.out" "$@" cupsd -f -c "$root/cups/etc/cupsd.conf" -s "$root/cups/etc/cups-files.conf"
    if wait_for_port "$last_pid" "$port"; then
      printf -v "$port_variable" '%s' "$port"
      return 0
    fi
    kill "$last_pid" 2>/dev/null || true
    echo "ipp-servers: cupsd did not start on port $port (attempt $attempt)" >&2
  done
  die "cupsd did not start: $(tail -5 "$root/cups/log/cupsd.out" "$root/cups/log/error_log" 2>/dev/null)"
}

# Who cupsd runs what it starts as. Run as root, cupsd drops to the
# unprivileged user for what it runs (notifiers, backends) and insists on
# root-owned configuration; run as anyone else, it runs everything as that user.
choose_cups_user() {
  if (($(id -u) == 0)); then
    cups_user=lp cups_group=lp
    getent passwd lp >/dev/null || cups_user=nobody
    getent group lp >/dev/null || cups_group=nogroup
  else
    cups_user=$(id -un) cups_group=$(id -gn)
  fi
  # Administrators' group; cupsd refuses one that equals Group. No request
  # is authenticated here (loopback only, see cupsd.conf.in), so it grants nothing.
  system_group=root
  [[ $cups_group != root ]] || system_group=adm
}

start_cupsd() {
  choose_cups_user
  spawn_cupsd "$runtime" None /dev/null cups_port
  make_certificate "$cups_port"
}

create_queue() {
  local printer_uri=ipp://localhost:$printer_port/ipp/print
  lpadmin -h "127.0.0.1:$cups_port" -p "$queue" -v "$printer_uri" -m everywhere -E \
    -D "Loopback production printer" >>"$runtime/log/setup.log" 2>&1 ||
    die "lpadmin could not create the queue: $(tail -5 "$runtime/log/setup.log")"
  ipptool -d "recipient=$mail_recipient" "ipp://127.0.0.1:$cups_port/printers/$queue" \
    "$data_dir/create-mail-subscription.test" >>"$runtime/log/setup.log" 2>&1 ||
    die "the mailto subscription could not be created: $(tail -5 "$runtime/log/setup.log")"
  lpadmin -h "127.0.0.1:$cups_port" -p "$plain_queue" -v "$printer_uri" -m everywhere -E \
    -D "Loopback printer without e-mail notification" >>"$runtime/log/setup.log" 2>&1 ||
    die "lpadmin could not create the second queue: $(tail -5 "$runtime/log/setup.log")"
}

# --- the login server ------------------------------------------------------------

# The command prefix that runs a program with ROOT/pam.d as its /etc/pam.d, in
# a mount namespace of its own: as root directly, as anyone else inside a user
# namespace (mapped to root for the mount, then back to the user).
own_pam_prefix() {
  local pam_dir=$1/pam.d
  # shellcheck disable=SC2016 # the inner shell expands its own arguments
  if (($(id -u) == 0)); then
    own_pam=(unshare --mount sh -c 'mount --bind "$0" /etc/pam.d && exec "$@"' "$pam_dir")
  else
    own_pam=(unshare --user --map-root-user --mount sh -c
      'uid=$1 gid=$2; shift 2; mount --bind "$0" /etc/pam.d && exec unshare --user --map-user="$uid" --map-group="$gid" "$@"'
      "$pam_dir" "$(id -u)" "$(id -g)")
  fi
}

# Why the login server cannot run here, if it cannot.
login_unavailable() {
  compgen -G '/usr/lib/*/security/pam_pwdfile.so' >/dev/null || compgen -G '/lib/*/security/pam_pwdfile.so' >/dev/null ||
    { echo "pam_pwdfile is not installed (libpam-pwdfile)"; return; }
  command -v openssl >/dev/null || { echo "openssl is not installed"; return; }
  "${own_pam[@]}" true 2>/dev/null || echo "no private mount namespace for its PAM files (needs root or user namespaces)"
}

start_login_server() {
  local root=$runtime/login
  mkdir -p "$root/pam.d"
  own_pam_prefix "$root"
  login_status=$(login_unavailable)
  if [[ -n $login_status ]]; then
    login_status="missing $login_status"
    echo "ipp-servers: no login server: $login_status" >&2
    return 0
  fi
  printf '%s:%s\n' "$login_user" "$(openssl passwd -6 "$login_password")" >"$root/passwd"
  chmod 0644 "$root/passwd"
  # nodelay: a wrong password is refused at once (no pause for the tests).
  printf 'auth required pam_pwdfile.so pwdfile=%s nodelay\naccount required pam_permit.so\n' "$root/passwd" \
    >"$root/pam.d/cups"
  spawn_cupsd "$root" Basic "$data_dir/cupsd-login-limit.conf" login_port "${own_pam[@]}"
  # The queue as the first cupsd made it (its PPD), added with the login;
  # over ipps, so that cupsd makes its certificate now (which takes seconds)
  # rather than at a test's first TLS connection.
  ipptool -T 30 -d "device=ipp://localhost:$printer_port/ipp/print" -d "ppd=$runtime/cups/etc/ppd/$queue.ppd" \
    "ipps://$login_user:$login_password@127.0.0.1:$login_port/printers/$queue" \
    "$data_dir/create-login-queue.test" >>"$runtime/log/setup.log" 2>&1 ||
    die "the login server's queue could not be created: $(tail -n 5 "$runtime/log/setup.log" "$root/cups/log/error_log")"
  login_status=running
}

write_env() {
  local env=$state_dir/servers.env
  cat >"$env.tmp" <<EOF
IPP_SERVERS=running
IPP_SERVERS_RUNTIME=$runtime
IPP_PRINTER_PORT=$printer_port
IPP_PRINTER_URI=ipp://localhost:$printer_port/ipp/print
IPP_PRINTER_STRINGS_URI=http://localhost:$printer_port/en.strings
CUPS_PORT=$cups_port
CUPS_SERVER=127.0.0.1:$cups_port
CUPS_SERVER_URI=ipp://127.0.0.1:$cups_port
CUPS_QUEUE=$queue
CUPS_QUEUE_URI=ipp://127.0.0.1:$cups_port/printers/$queue
CUPS_PLAIN_QUEUE=$plain_queue
CUPS_MAIL_RECIPIENT=$mail_recipient
STRINGS_EN_URI=http://127.0.0.1:$cups_port/texts/en.strings
STRINGS_DE_URI=http://127.0.0.1:$cups_port/texts/de.strings
DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SYSTEM_BUS_ADDRESS
CUPS_LOGIN=$login_status
CUPS_LOGIN_PORT=${login_port:-}
CUPS_LOGIN_QUEUE_URI=ipp://127.0.0.1:${login_port:-}/printers/$queue
CUPS_LOGIN_QUEUE_IPPS_URI=ipps://127.0.0.1:${login_port:-}/printers/$queue
CUPS_LOGIN_USER=$login_user
CUPS_LOGIN_PASSWORD=$login_password
EOF
  mv "$env.tmp" "$env"
}

# Stops the servers when the watched process (the test driver) is gone, so an
# interrupted test run leaves nothing behind. tail notices the end of PID
# within 0.1 s; its command line names the runtime folder, so stop ends it
# with the rest. Ended by stop while PID lives, the watcher leaves the
# stopping to stop.
watch() {
  local pid=$1 dir=$2
  tail --pid="$pid" -s 0.1 -f "$dir/pids" >/dev/null &
  echo $! >>"$dir/pids"
  wait $! || true
  kill -0 "$pid" 2>/dev/null || stop_runtime "$dir"
}

# For the cleanup test: with IPP_SERVERS_HOLD_AT=STAGE, start writes STAGE
# into the fifo STATE_DIR/hold once that stage is done and then blocks for
# good, so the test can kill it at a known point.
readonly stages=(bus printer cupsd queue login)

check_hold() {
  local hold=${IPP_SERVERS_HOLD_AT:-}
  [[ -z $hold ]] && return 0
  [[ " ${stages[*]} " == *" $hold "* ]] || die "IPP_SERVERS_HOLD_AT: no stage '$hold' (${stages[*]})"
  [[ -p $state_dir/hold ]] || die "IPP_SERVERS_HOLD_AT needs the fifo $state_dir/hold"
}

reached() {
  local stage=$1 hold=$state_dir/hold
  [[ ${IPP_SERVERS_HOLD_AT:-} == "$stage" ]] || return 0
  echo "$stage" >"$hold"
  # Holding both ends of a fifo of its own, nobody else ever writes to it.
  mkfifo "$runtime/held"
  read -r _ <>"$runtime/held"
  die "held start resumed"
}

# --- commands -----------------------------------------------------------------

stop_servers() {
  local env=$state_dir/servers.env dir
  [[ -f $env ]] || return 0
  dir=$(sed -n 's/^IPP_SERVERS_RUNTIME=//p' "$env")
  # Only a folder this script made: a stray value must not remove anything else.
  if [[ -n $dir && $(basename "$dir") == vezavodi-ipp.* && -f $dir/pids ]]; then
    stop_runtime "$dir"
  fi
  rm -f "$env"
}

start_servers() {
  local watch_pid=${1:-}
  mkdir -p "$state_dir"
  stop_servers
  local missing=()
  for program in "${programs[@]}"; do
    command -v "$program" >/dev/null || missing+=("$program")
  done
  if ((${#missing[@]})); then
    echo "IPP_SERVERS=missing ${missing[*]}" >"$state_dir/servers.env"
    echo "IPP servers skipped: not installed: ${missing[*]} (scripts/install-deps.sh installs them)"
    exit "$skip_code"
  fi

  check_hold
  runtime=$(mktemp -d "${TMPDIR:-/tmp}/vezavodi-ipp.XXXXXX")
  chmod 0755 "$runtime"
  mkdir -p "$runtime"/{bus,log,printer,printer-keys}
  : >"$runtime/pids"
  # Whatever fails from here on, nothing stays behind; and should this script
  # be killed outright, the next start or stop finds the folder through the
  # env file, and the watcher still stops everything with its process.
  trap 'stop_runtime "$runtime"; rm -f "$state_dir/servers.env"' EXIT
  trap 'exit 130' INT TERM HUP
  printf 'IPP_SERVERS=starting\nIPP_SERVERS_RUNTIME=%s\n' "$runtime" >"$state_dir/servers.env"
  if [[ -n $watch_pid ]]; then
    spawn "$runtime/log/watch.log" "$script_dir/ipp-servers.sh" watch "$watch_pid" "$runtime"
  fi

  start_bus
  reached bus
  start_printer
  reached printer
  start_cupsd
  reached cupsd
  create_queue
  reached queue
  start_login_server
  reached login
  write_env
  trap - EXIT INT TERM HUP
  cat "$state_dir/servers.env"
}

usage() {
  sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2
  exit 2
}

command=${1:-}
case $command in
  start)
    state_dir=$(realpath -m "${2:?state folder}")
    case ${3:-} in
      --watch) start_servers "${4:?pid to watch}" ;;
      --watch-parent) start_servers "$PPID" ;;
      *) start_servers ;;
    esac
    ;;
  stop)
    state_dir=$(realpath -m "${2:?state folder}")
    stop_servers
    ;;
  run)
    state_dir=$(realpath -m "${2:?state folder}")
    shift 2
    (($#)) || usage
    start_servers >/dev/null
    trap stop_servers EXIT
    trap 'exit 130' INT TERM HUP
    set -a
    # shellcheck source=/dev/null
    . "$state_dir/servers.env"
    set +a
    "$@"
    ;;
  watch)
    watch "${2:?pid}" "${3:?runtime folder}"
    ;;
  *) usage ;;
esac
